/*
 * Answers the framework's processor interface with inert defaults, so a concrete engine has to
 * supply only resetState() and overrides the other calls it needs. Audio passes through process()
 * with a dsp context, while the framework's own processBlock() leaves its buffer untouched. Saving
 * state writes nothing and restoring it changes nothing.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

// Base of the sound engine: a framework processor that is never hosted. The
// owning plug-in processor drives it through prepare / process / setParameterById.
class QxProcessorBase : public juce::AudioProcessor
{
public:
    QxProcessorBase();
    ~QxProcessorBase() override = default;

    virtual void resetState() = 0;
    virtual void process (const juce::dsp::ProcessContextReplacing<float>& context, int numSamples);
    virtual void setBpm (float newBpm);
    virtual void setParameterById (const juce::String& parameterId, float value);
    virtual void initialise() {}

    // juce::AudioProcessor
    const juce::String getName() const override { return "Kalmora"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

protected:
    // A plain float without synchronisation, so writes and reads belong on one thread or need
    // ordering by the caller.
    float bpm = 120.0f;
    // Not owned: the processor's parameter list deletes the object, so never delete it through
    // this pointer.
    juce::AudioParameterFloat* testParameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxProcessorBase)
};
