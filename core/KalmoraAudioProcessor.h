#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "core/PluginSettingState.h"
#include "core/QxParamBase.h"
#include "engine/Kalmora_EngineMain.h"

#include <atomic>
#include <memory>

// Sees every call the processor makes into its engine. Tests pass one to the
// processor's constructor; the plug-in itself never does.
class KalmoraEngineObserver
{
public:
    virtual ~KalmoraEngineObserver() = default;
    virtual void engineParameterSet (const juce::String& /*parameterId*/, float /*value*/) {}
    virtual void enginePrepared (const juce::dsp::ProcessSpec&) {}
    virtual void enginePlayHeadSet (juce::AudioPlayHead*) {}
    virtual void engineProcessed (size_t /*numChannels*/, int /*numSamples*/) {}
};

// The plug-in as the host sees it: identity, buses, the eleven parameters, the
// engine it drives, undo grouping of parameter changes, the state chunk and the
// settings file.
class KalmoraAudioProcessor : public juce::AudioProcessor,
                              public QxParamBase,
                              public PluginSettingState,
                              public juce::MultiTimer
{
public:
    explicit KalmoraAudioProcessor (KalmoraEngineObserver* engineObserver = nullptr);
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
    // The one program has a name: hosts that list programs (a VST3 program
    // list) expect every entry to be named.
    const juce::String getProgramName (int index) override { return index == 0 ? "Default" : juce::String(); }
    void changeProgramName (int, const juce::String&) override {}

    // The host's bypass switch is the plug-in's own "bypass" parameter (not in LV2).
    juce::AudioProcessorParameter* getBypassParameter() const override;

    // State: the "KALMORA" element, for the host chunk and for preset files.
    juce::XmlElement createStateXml();
    void fillStateXml (juce::XmlElement* element);
    void loadStateXml (const juce::XmlElement* element);
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    // What leaves processBlock: each sample limited to -10..+10, and every NaN,
    // denormal or zero written as +0.
    static void limitOutput (float* samples, int numSamples) noexcept;

    // Value-tree-state listener: the engine update and the undo-grouping timer.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Timer 0 groups parameter changes into undo steps.
    void timerCallback (int timerID) override;
    using juce::MultiTimer::getTimerInterval;
    using juce::MultiTimer::isTimerRunning;
    using juce::MultiTimer::startTimer;
    using juce::MultiTimer::stopTimer;

    static constexpr int undoTimerId = 0;
    static constexpr int undoTimerMs = 50;

private:
    // Picks up, on the message thread, what other threads could not do there
    // without blocking: restarting timer 0 and updating the preset-name value.
    class MessageThreadRelay : public juce::Timer
    {
    public:
        explicit MessageThreadRelay (KalmoraAudioProcessor& p) : owner (p) {}
        void timerCallback() override { owner.runMessageThreadRelay(); }

    private:
        KalmoraAudioProcessor& owner;
    };

    void runMessageThreadRelay();

    std::unique_ptr<Kalmora_EngineMain> engine;
    KalmoraEngineObserver* const observer;

    // The answer of getBypassParameter, found once: hosts ask on every block.
    juce::AudioProcessorParameter* bypassParameter = nullptr;
    MessageThreadRelay relay { *this };
    std::atomic<bool> undoTimerRestartPending { false };

    // What the engine was last prepared for (its constructor prepares it for
    // blocks of 10 samples, 2 channels): larger host blocks are split.
    std::atomic<int> engineMaxBlock { 10 };
    std::atomic<int> engineChannels { 2 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KalmoraAudioProcessor)
};
