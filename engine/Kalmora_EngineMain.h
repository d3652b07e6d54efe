#pragma once

#include "engine/QxProcessorBase.h"
#include "engine/QxShelfFilter.h"
#include "engine/QxTremoloPanner.h"

#include <atomic>

// The sound engine: per block it follows the host tempo (and, in sync mode while
// the host plays, locks the LFO phase to the song position), keeps a scaled dry
// copy for the bypass crossfade, runs the fixed 13 kHz pre-filter, the
// tremolo/auto-pan, the two shelves and the master gain, then crossfades to the
// dry signal as far as the bypass asks.
//
// Threads: process() runs on the audio thread and never locks, waits or
// allocates. setParameterById() may run on any thread at the same time; every
// value it writes is a relaxed atomic that process() reads at the start of a
// block. prepare() must not overlap process().
class Kalmora_EngineMain : public QxProcessorBase
{
public:
    Kalmora_EngineMain();

    void prepare (const juce::dsp::ProcessSpec& newSpec);
    void process (const juce::dsp::ProcessContextReplacing<float>& context, int numSamples) override;
    void setParameterById (const juce::String& parameterId, float value) override;
    void resetState() override {}
    void initialise() override;

    //==========================================================================
    // Inspection, for tests and tools.
    const juce::dsp::ProcessSpec& getSpec() const noexcept     { return spec; }
    bool isPrepared() const noexcept                           { return prepared; }
    float getBpm() const noexcept                              { return bpm; }
    QxTremoloPanner& getTremolo() noexcept                     { return tremolo; }
    QxShelfFilter& getShelves() noexcept                       { return shelves; }
    const juce::LinearSmoothedValue<float>& getBypassMix() const noexcept { return bypassMix; }
    float getMasterVolDb() const noexcept                      { return masterVolDb.load (std::memory_order_relaxed); }
    float getMasterGain() const noexcept                       { return masterGain.getGainLinear(); }

    // How a block is computed. All three give the same output sample for sample:
    // stage by stage through the framework's filter objects, or one fused
    // per-sample loop, channel by channel or with both channels side by side in
    // vector registers (the default; the same as singlePass where the
    // processor has no SSE). Change it between blocks only.
    enum class ProcessingPath { stageByStage, singlePass, singlePassVector };
    void setProcessingPath (ProcessingPath newPath) noexcept    { path = newPath; }

private:
    using PreFilter = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>,
                                                     juce::dsp::IIR::Coefficients<float>>;

    // Filter memories of the fused loop, one set per channel, in the framework
    // filters' own layout (transposed direct form II).
    struct BiquadState     { float s1 = 0.0f, s2 = 0.0f; };
    struct FirstOrderState { float s1 = 0.0f; };

    struct SinglePassState
    {
        BiquadState pre[2], low[2], high[2];
        FirstOrderState smooth[2];
    };

    struct BlockValues;

    void readPlayHead() noexcept;
    void processPiece (const juce::dsp::AudioBlock<float>& block) noexcept;
    void processStageByStage (const juce::dsp::AudioBlock<float>& block, float mix, float master) noexcept;
    void processSinglePass (const juce::dsp::AudioBlock<float>& block, float mix, float master) noexcept;

    template <int numChannels, bool mixing, bool sampleHold, bool rightIsCopy>
    void runSinglePass (float* const* channels, int numSamples, const BlockValues& values) noexcept;

    template <bool mixing, bool sampleHold, bool rightIsCopy>
    void runStereoVector (float* const* channels, int numSamples, const BlockValues& values) noexcept;

    QxTremoloPanner tremolo;
    QxShelfFilter shelves;
    juce::AudioBuffer<float> dryBuffer;
    PreFilter preFilter;
    juce::dsp::ProcessSpec spec { 100.0, 10, 2 };
    juce::LinearSmoothedValue<float> bypassMix;
    std::atomic<float> masterVolDb { 0.0f };
    juce::dsp::Gain<float> wetGain;
    juce::dsp::Gain<float> masterGain;

    // The master level in dB and its linear gain, as last computed.
    struct MasterLevel { float db = 0.0f, gain = 1.0f; bool valid = false; };
    MasterLevel masterLevel;

    std::atomic<float> bypassTarget { 0.0f };
    bool prepared = false;
    ProcessingPath path = ProcessingPath::singlePassVector;
    SinglePassState fused;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kalmora_EngineMain)
};
