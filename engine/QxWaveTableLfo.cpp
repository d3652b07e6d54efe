/*
 * Produces the tremolo's modulation: settings become a phase step per sample, and phases become
 * waveform values read from tables filled in the constructor. prepare() and setBpm() store the
 * sample rate and the tempo; updatePhaseIncrement() must run after them before a change reaches
 * the phase step. Waveform 7 bypasses the tables and holds a random value between cycle starts.
 */
#include "engine/QxWaveTableLfo.h"

#include "core/qxutils.h"

#include <cmath>
#include <cstring>

namespace
{
// Length of one LFO cycle in bars (four beats) per tempo division.
constexpr float divisionBars[QxWaveTableLfo::numTempoDivisions] = {
    8.0f, 6.0f, 4.0f, 3.0f, 2.0f, 1.5f, 1.0f,
    0.5f, 0.5f, 0.5f,
    0.25f, 0.25f, 0.25f,
    0.125f, 0.125f, 0.125f,
    0.0625f, 0.0625f, 0.0625f,
    0.03125f, 0.03125f, 0.03125f
};

// Dotted notes last 3/2 as long, so they run at 2/3 of the plain frequency;
// triplets last 2/3 as long and run 1.5 times as fast.
enum class NoteKind { whole, dotted, plain, triplet };

constexpr NoteKind divisionKind[QxWaveTableLfo::numTempoDivisions] = {
    NoteKind::whole, NoteKind::whole, NoteKind::whole, NoteKind::whole,
    NoteKind::whole, NoteKind::whole, NoteKind::whole,
    NoteKind::dotted, NoteKind::plain, NoteKind::triplet,
    NoteKind::dotted, NoteKind::plain, NoteKind::triplet,
    NoteKind::dotted, NoteKind::plain, NoteKind::triplet,
    NoteKind::dotted, NoteKind::plain, NoteKind::triplet,
    NoteKind::dotted, NoteKind::plain, NoteKind::triplet
};

// Comparing bits lets a NaN match itself, and treats 0 and -0 as different.
inline bool sameBits (float a, float b) noexcept
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

constexpr float dottedFactor = 2.0f / 3.0f;
constexpr float tripletFactor = 1.5f;

float waveformValue (int waveform, float x)
{
    switch (waveform)
    {
        // At x = 0 this gives 0.46 - 0.5 + 0.04 = 0, and at x = 0.5 it gives 0.46 + 0.5 + 0.04 =
        // 1.
        case 0:  return 0.46f - 0.5f * std::cos (6.2831855f * x) + 0.04f * std::cos (12.566371f * x);
        case 1:  return 2.0f * x <= 1.0f ? 2.0f * x : 2.0f - 2.0f * x;
        case 2:  return x;
        case 3:  return 1.0f - x;
        case 4:  return std::pow (x, 2.3f);
        case 5:  return 1.0f - std::pow (x, 0.43f);
        // The table interpolates between 256 points, so the drop at 0.5 becomes a slope 1/255 of a
        // cycle wide.
        case 6:  return x <= 0.5f ? 1.0f : 0.0f;
        default: return 0.0f; // sample-and-hold: the table is never read
    }
}
} // namespace

QxWaveTableLfo::QxWaveTableLfo()
{
    randomGenerator.setSeedRandomly();
    makeWaveformTables();
}

void QxWaveTableLfo::makeWaveformTables()
{
    for (int k = 0; k < numWaveforms; ++k)
        waveTables[(size_t) k].initialise ([k] (float x) { return waveformValue (k, x); },
                                           0.0f, 1.0f, tablePoints);
}

void QxWaveTableLfo::setWaveform (float value) noexcept
{
    // Truncating toward zero and then limiting to 0..7 is the same as limiting
    // first; limiting first also keeps the conversion to int defined.
    const float limited = value >= 0.0f ? (value < 7.0f ? value : 7.0f) : 0.0f;
    waveIndex.store ((int) limited, std::memory_order_relaxed);
}

void QxWaveTableLfo::setSmooth (float value) noexcept
{
    // The eighth root makes the cutoff fall steeply near 0: a value of 0.5 already gives 100 -
    // 0.917 x 99.5, about 8.8 Hz.
    smoothCutoffHz.store (100.0f - std::pow (value, 0.125f) * 99.5f, std::memory_order_relaxed);
}

void QxWaveTableLfo::setBpm (float newBpm) noexcept
{
    bpm = newBpm;
    // At 44100 Hz and 120 bpm this is 22050. A tempo of 0 must not reach this division.
    samplesPerBeat = (float) (spec.sampleRate * 60.0 / (double) bpm);
}

void QxWaveTableLfo::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    *smoothingFilter.state = juce::dsp::IIR::ArrayCoefficients<float>::makeFirstOrderLowPass (spec.sampleRate, 10.0f);
    samplesPerBeat = (float) (spec.sampleRate * 60.0 / (double) bpm);
}

void QxWaveTableLfo::updatePhaseIncrement() noexcept
{
    const float currentRate = rate.load (std::memory_order_relaxed);
    const bool synced = tempoSync.load (std::memory_order_relaxed);

    // The increment is a function of these inputs alone: the same inputs give
    // the same bits, so there is nothing to recompute.
    if (lastIncrement.valid
        && sameBits (lastIncrement.rate, currentRate)
        && lastIncrement.tempoSync == synced
        && sameBits (lastIncrement.bpm, bpm)
        && lastIncrement.sampleRate == spec.sampleRate
        && sameBits (lastIncrement.increment, phaseIncrement))
        return;

    float hz = 0.0f;

    if (! synced)
    {
        hz = qxutils::expCurve (currentRate) * 14.99f + 0.01f;
    }
    else
    {
        // A rate of 0.5 gives 10.5, truncated to division 10; within 0..1 only a rate of 1 reaches
        // division 21. An index outside the table gives 0 Hz, which stops the phase.
        const int index = (int) (currentRate * 21.0f);
        hz = (index >= 0 && index < numTempoDivisions) ? getSyncedFrequency (index, bpm) : 0.0f;
    }

    phaseIncrement = (float) ((double) hz / spec.sampleRate);
    lastIncrement = { currentRate, bpm, phaseIncrement, spec.sampleRate, synced, true };
}

float QxWaveTableLfo::getSyncedFrequency (int divisionIndex, float tempo) const noexcept
{
    // Division 10 at 120 bpm: 0.5 s per beat, 2 s per bar, 0.5 s for a quarter of a bar, so 2 Hz,
    // which the dotted factor lowers to 1.33 Hz.
    float t = 60.0f / tempo;
    t = t * 4.0f;
    t = t * divisionBars[divisionIndex];
    float hz = 1.0f / t;

    if (divisionKind[divisionIndex] == NoteKind::dotted)
        hz = hz * dottedFactor;
    else if (divisionKind[divisionIndex] == NoteKind::triplet)
        hz = hz * tripletFactor;

    return hz;
}

void QxWaveTableLfo::renderWave (const float* phases, float* output, int waveform, int numSamples) noexcept
{
    if (waveform != sampleAndHoldWaveform)
    {
        // The phases are not range-checked here: one outside 0..1 would read beyond the table.
        waveTables[(size_t) waveform].processUnchecked (phases, output, (size_t) numSamples);
        return;
    }

    // The exact comparison works because nextPhases() assigns 0 at a reset instead of subtracting
    // 1.
    for (int i = 0; i < numSamples; ++i)
        output[i] = sampleAndHoldAt (phases[i] == 0.0f);
}
