/*
 * Turns an LFO into a gain for the left and right channels. For a block, process() takes the
 * waiting targets, saves the dry input, fills phaseBuffer, turns the phases into modulation in
 * modBlock, smooths that and blends the result with the dry copy. prepare() must run first,
 * because it allocates the memory that process() writes into. Width ramps one step per sample in
 * nextPhases(), depth one step per process() call.
 */
#include "engine/QxTremoloPanner.h"

#include <cmath>
#include <cstring>

namespace
{
// At 44100 Hz this makes 35 ramp steps; process() takes one per block, so a depth change spreads
// over 35 blocks.
constexpr double depthRampSeconds = 0.0008;
constexpr double widthRampSeconds = 0.05;
} // namespace

QxTremoloPanner::QxTremoloPanner()
{
    depth.setCurrentAndTargetValue (1.0f);
    width.setCurrentAndTargetValue (0.0f);
    lfo.updatePhaseIncrement();
    depth.reset (44100.0, depthRampSeconds);
    width.reset (44100.0, widthRampSeconds);
}

void QxTremoloPanner::setDepth (float value) noexcept
{
    // The square root lifts small settings: 0.25 stores 0.5. A negative value would store NaN.
    depthTarget.store (std::sqrt (value), std::memory_order_relaxed);
}

void QxTremoloPanner::setWidth (float value) noexcept
{
    widthTarget.store (0.5f * value, std::memory_order_relaxed);
}

void QxTremoloPanner::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // Must precede updatePhaseIncrement(), which divides by the sample rate held in lfo.spec.
    lfo.prepare (spec);

    dryBlock = juce::dsp::AudioBlock<float> (dryMemory, spec.numChannels, spec.maximumBlockSize);
    modBlock = juce::dsp::AudioBlock<float> (modMemory, spec.numChannels, spec.maximumBlockSize);
    dryBlock.clear();
    modBlock.clear();

    phaseBuffer.setSize (2, (int) spec.maximumBlockSize);
    phaseBuffer.clear();

    lfo.smoothingFilter.prepare (spec);
    lfo.updatePhaseIncrement();

    depth.setCurrentAndTargetValue (depthTarget.load (std::memory_order_relaxed));
    width.setCurrentAndTargetValue (widthTarget.load (std::memory_order_relaxed));
    depth.reset (spec.sampleRate, depthRampSeconds);
    width.reset (spec.sampleRate, widthRampSeconds);
}

void QxTremoloPanner::takeNewTargets() noexcept
{
    depth.setTargetValue (depthTarget.load (std::memory_order_relaxed));
    width.setTargetValue (widthTarget.load (std::memory_order_relaxed));
}

void QxTremoloPanner::updateSmoothingCoefficients() noexcept
{
    const float cutoff = lfo.smoothCutoffHz.load (std::memory_order_relaxed);
    auto& shared = *lfo.smoothingFilter.state;
    auto& last = lastSmoothing;
    constexpr auto bytes = sizeof (last.values);

    // The stored values are compared too because lfo.prepare() writes a 10 Hz design straight into
    // the shared set, which an unchanged cutoff and sample rate would not reveal. The size test
    // comes before memcmp, which reads three floats.
    if (last.valid
        && last.sampleRate == spec.sampleRate
        && std::memcmp (&last.cutoffHz, &cutoff, sizeof (float)) == 0
        && shared.coefficients.size() == 3
        && std::memcmp (shared.getRawCoefficients(), last.values, bytes) == 0)
        return;

    shared = juce::dsp::IIR::ArrayCoefficients<float>::makeFirstOrderLowPass (spec.sampleRate, cutoff);

    last.sampleRate = spec.sampleRate;
    last.cutoffHz = cutoff;
    last.valid = shared.coefficients.size() == 3;

    if (last.valid)
        std::memcpy (last.values, shared.getRawCoefficients(), bytes);
}

void QxTremoloPanner::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    auto&& block = context.getOutputBlock();
    const auto numSamples = block.getNumSamples();
    const auto numChannels = block.getNumChannels();
    const int n = (int) numSamples;

    takeNewTargets();
    lfo.updatePhaseIncrement();

    dryBlock.copyFrom (block);

    const float offset = lfo.phaseOffset.load (std::memory_order_relaxed);
    auto* leftPhases = phaseBuffer.getWritePointer (0);
    auto* rightPhases = phaseBuffer.getWritePointer (1);

    const int waveform = lfo.waveIndex.load (std::memory_order_relaxed);
    auto* leftMod = modBlock.getChannelPointer (0);

    if (waveform == QxWaveTableLfo::sampleAndHoldWaveform)
    {
        // The held value changes where the accumulator resets, which only the
        // phase step knows.
        for (int i = 0; i < n; ++i)
        {
            bool cycleStarts = false;
            leftPhases[i] = nextPhases (offset, rightPhases[i], cycleStarts);
            leftMod[i] = lfo.sampleAndHoldAt (cycleStarts);
        }
    }
    else
    {
        // With offset 0.25 and width 0.5, an accumulator at 0.5 gives a left phase of 0.75 and a
        // right one of 1.25, wrapped to 0.25.
        for (int i = 0; i < n; ++i)
        {
            bool cycleStarts = false;
            leftPhases[i] = nextPhases (offset, rightPhases[i], cycleStarts);
        }

        lfo.renderWave (leftPhases, leftMod, waveform, n);
    }

    if (numChannels == 2)
    {
        auto* rightMod = modBlock.getChannelPointer (1);

        // The target decides, not the ramped width, so a target of 0 makes both sides equal at
        // once. A held value has no shape to shift, so other widths mirror it: 0.3 becomes 0.7.
        if (width.getTargetValue() == 0.0f)
            juce::FloatVectorOperations::copy (rightMod, leftMod, n);
        else if (waveform != QxWaveTableLfo::sampleAndHoldWaveform)
            lfo.renderWave (rightPhases, rightMod, waveform, n);
        else
            for (int i = 0; i < n; ++i)
                rightMod[i] = 1.0f - leftMod[i];
    }

    updateSmoothingCoefficients();
    // modBlock is sized for the largest block; cutting it to the current one keeps the filter
    // state from running past the samples in use.
    auto modulation = modBlock.getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples);
    lfo.smoothingFilter.process (juce::dsp::ProcessContextReplacing<float> (modulation));

    const float d = depth.getNextValue();

    for (size_t c = 0; c < numChannels; ++c)
    {
        auto* out = block.getChannelPointer (c);
        juce::FloatVectorOperations::multiply (out, modBlock.getChannelPointer (c), n);
        juce::FloatVectorOperations::multiply (out, d, n);
        // With d = 0.5 and modulation 0.2, the wet part adds 0.1 and the dry copy 0.5, a gain of
        // 0.6.
        juce::FloatVectorOperations::addWithMultiply (out, dryBlock.getChannelPointer (c), 1.0f - d, n);
    }
}
