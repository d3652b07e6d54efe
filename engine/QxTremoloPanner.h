#pragma once

#include "engine/QxWaveTableLfo.h"

// Gain modulator: advances the LFO sample by sample, derives a left and a right
// phase (the right one ahead by the width), looks the modulation up, smooths it
// and multiplies each channel by 1 - depth + depth x modulation.
//
// setDepth / setWidth may run on any thread: they only store the new targets,
// which the audio thread picks up at the start of its next block.
class QxTremoloPanner
{
public:
    QxTremoloPanner();

    // Depth target = square root of the value.
    void setDepth (float value) noexcept;

    // Width target = half the value, in cycles.
    void setWidth (float value) noexcept;

    void prepare (const juce::dsp::ProcessSpec& newSpec);

    // Processes a block of at most two channels and at most maximumBlockSize
    // samples in place.
    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

    //==========================================================================
    // Per-block steps, shared with the engine's single-pass loop.

    // Moves targets set from other threads into the ramps.
    void takeNewTargets() noexcept;

    // New smoothing coefficients at the current cutoff, copied into the set that
    // every channel filter shares. While the cutoff and the sample rate stay
    // and the set still holds the last design, the set is left as it is: the
    // design would give the very same values.
    void updateSmoothingCoefficients() noexcept;

    // Advances the phase accumulator by one sample and returns the left phase;
    // the right phase is written to rightPhase, and cycleStarts tells whether
    // the accumulator was reset to 0 on this sample.
    float nextPhases (float offset, float& rightPhase, bool& cycleStarts) noexcept
    {
        auto& p = lfo.phase;
        p = p + lfo.phaseIncrement;
        cycleStarts = p >= 1.0f;

        if (cycleStarts)
            p = 0.0f;

        float left = offset + p;

        if (left >= 1.0f)
            left = left - 1.0f;

        const float w = width.getNextValue();
        float right = w + left;

        if (right >= 1.0f)
            right = right - 1.0f;

        rightPhase = right;
        return left;
    }

    QxWaveTableLfo lfo;
    juce::dsp::ProcessSpec spec {};
    juce::LinearSmoothedValue<float> depth { 1.0f };
    juce::LinearSmoothedValue<float> width { 0.0f };
    juce::AudioBuffer<float> phaseBuffer;
    juce::dsp::AudioBlock<float> modBlock;
    juce::dsp::AudioBlock<float> dryBlock;

    std::atomic<float> depthTarget { 1.0f };
    std::atomic<float> widthTarget { 0.0f };

private:
    // The smoothing design last copied into the shared set, and its inputs.
    struct SmoothingDesign
    {
        double sampleRate = 0.0;
        float cutoffHz = 0.0f;
        float values[3] {};
        bool valid = false;
    };

    SmoothingDesign lastSmoothing;
    juce::HeapBlock<char> modMemory, dryMemory;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxTremoloPanner)
};
