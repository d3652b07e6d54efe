#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>

// The two tone controls: a low shelf at 800 Hz and a high shelf at 660 Hz, Q 0.71,
// each with a gain of -6..+8 dB. A gain change ramps; while it ramps the shelf is
// redesigned once per block.
//
// setLowGain / setHighGain may run on any thread: they store the new gain
// factor, which updateCoefficients() picks up on the audio thread.
class QxShelfFilter
{
public:
    using Shelf = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>,
                                                 juce::dsp::IIR::Coefficients<float>>;

    static constexpr float lowShelfHz = 800.0f;
    static constexpr float highShelfHz = 660.0f;
    static constexpr float shelfQ = 0.71f;

    QxShelfFilter();

    // Value 0..1: -6 dB at 0, 0 dB at 0.5, +8 dB at 1.
    void setLowGain (float value) noexcept;
    void setHighGain (float value) noexcept;

    // Redesigns each shelf whose gain is ramping, one ramp step per call.
    void updateCoefficients() noexcept;

    void prepare (const juce::dsp::ProcessSpec& newSpec);

    // updateCoefficients, then the low shelf, then the high shelf over every channel.
    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

    // Linear gain factor for a control value (0 dB at exactly 0.5).
    static float gainFactorFor (float value) noexcept;

    Shelf& lowShelf() noexcept { return filters.get<0>(); }
    Shelf& highShelf() noexcept { return filters.get<1>(); }

    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    juce::dsp::ProcessorChain<Shelf, Shelf> filters;
    juce::LinearSmoothedValue<float> lowGain;
    juce::LinearSmoothedValue<float> highGain;

    std::atomic<float> lowTarget { 1.0f };
    std::atomic<float> highTarget { 1.0f };

private:
    void designLow (float gainFactor) noexcept;
    void designHigh (float gainFactor) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxShelfFilter)
};
