#pragma once

#include "engine/QxProcessorBase.h"

// The sound engine. For now a pass-through with the engine's public interface.
class Kalmora_EngineMain : public QxProcessorBase
{
public:
    Kalmora_EngineMain();

    void prepare (const juce::dsp::ProcessSpec& newSpec);
    void process (const juce::dsp::ProcessContextReplacing<float>& context, int numSamples) override;
    void setParameterById (const juce::String& parameterId, float value) override;
    void resetState() override {}
    void initialise() override {}

private:
    juce::dsp::ProcessSpec spec { 100.0, 10, 2 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kalmora_EngineMain)
};
