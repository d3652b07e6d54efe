/*
 * Runs a low and a high shelf over each block, with gains that may change between blocks. A setter
 * stores a linear factor in a relaxed atomic; process() takes it as the ramp's target, redesigns a
 * shelf that is still ramping, then filters.
 */
#include "engine/QxShelfFilter.h"

namespace
{
constexpr double gainRampSeconds = 0.0004;
using Designs = juce::dsp::IIR::ArrayCoefficients<float>;
} // namespace

QxShelfFilter::QxShelfFilter()
{
    lowGain.setCurrentAndTargetValue (0.0f);
    highGain.setCurrentAndTargetValue (0.0f);

    spec.sampleRate = 44100.0;
    designLow (1.0f);
    designHigh (1.0f);

    spec.maximumBlockSize = 512;
    spec.numChannels = 2;
    lowShelf().prepare (spec);
    highShelf().prepare (spec);

    // Both gains start on a ramp from 0 to unity; the engine's prepare settles
    // them before the first block.
    lowGain.reset (spec.sampleRate, gainRampSeconds);
    highGain.reset (spec.sampleRate, gainRampSeconds);
    lowGain.setTargetValue (juce::Decibels::decibelsToGain (0.0f));
    highGain.setTargetValue (juce::Decibels::decibelsToGain (0.0f));
}

// Unity sits at 0.5, with up to +8 dB above and down to -6 dB below. So 0.75 gives 0.25 * 16 = +4
// dB, a factor near 1.58, and 0.25 gives 3 - 6 = -3 dB, near 0.71. Input outside 0 to 1 is not
// clamped.
float QxShelfFilter::gainFactorFor (float value) noexcept
{
    if (value == 0.5f)
        return 1.0f;

    const float levelDb = value > 0.5f ? (value - 0.5f) * 8.0f * 2.0f
                                       : value * 6.0f * 2.0f - 6.0f;
    return juce::Decibels::decibelsToGain (levelDb);
}

void QxShelfFilter::setLowGain (float value) noexcept
{
    lowTarget.store (gainFactorFor (value), std::memory_order_relaxed);
}

void QxShelfFilter::setHighGain (float value) noexcept
{
    highTarget.store (gainFactorFor (value), std::memory_order_relaxed);
}

void QxShelfFilter::designLow (float gainFactor) noexcept
{
    *lowShelf().state = Designs::makeLowShelf (spec.sampleRate, lowShelfHz, shelfQ, gainFactor);
}

void QxShelfFilter::designHigh (float gainFactor) noexcept
{
    *highShelf().state = Designs::makeHighShelf (spec.sampleRate, highShelfHz, shelfQ, gainFactor);
}

void QxShelfFilter::updateCoefficients() noexcept
{
    lowGain.setTargetValue (lowTarget.load (std::memory_order_relaxed));
    highGain.setTargetValue (highTarget.load (std::memory_order_relaxed));

    // Each call advances a ramp one step, whatever the block length: at 44100 Hz, 0.0004 s makes
    // 17 steps, hence 17 calls.
    if (lowGain.isSmoothing())
        designLow (lowGain.getNextValue());

    if (highGain.isSmoothing())
        designHigh (highGain.getNextValue());
}

void QxShelfFilter::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    lowShelf().prepare (spec);
    highShelf().prepare (spec);

    lowGain.setCurrentAndTargetValue (lowTarget.load (std::memory_order_relaxed));
    highGain.setCurrentAndTargetValue (highTarget.load (std::memory_order_relaxed));
    lowGain.reset (spec.sampleRate, gainRampSeconds);
    highGain.reset (spec.sampleRate, gainRampSeconds);

    // The gains are settled here and updateCoefficients() skips settled shelves, so without these
    // designs the previous sample rate's coefficients would remain.
    designLow (lowGain.getCurrentValue());
    designHigh (highGain.getCurrentValue());
}

void QxShelfFilter::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    updateCoefficients();
    filters.process (context);
}
