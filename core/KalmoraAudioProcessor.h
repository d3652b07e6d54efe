#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "engine/Kalmora_EngineMain.h"

// The plug-in as the host sees it: identity, buses and the engine it drives.
class KalmoraAudioProcessor : public juce::AudioProcessor
{
public:
    KalmoraAudioProcessor();
    ~KalmoraAudioProcessor() override;

    const juce::String getName() const override { return "Kalmora"; }

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

private:
    std::unique_ptr<Kalmora_EngineMain> engine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KalmoraAudioProcessor)
};
