/*
 * Checks the wavetable LFO's arithmetic: table lookups, the mapping of its waveform, smooth and
 * rate settings, and the rendered sample and hold. Each test builds its own LFO and reads or sets
 * its public fields directly, so no state passes between tests. The rate tests set rate and tempo
 * first, call updatePhaseIncrement(), and then read phaseIncrement. Several expected values come
 * from a formula repeated here, which is itself compared with literal numbers so that a slip in
 * the formula shows up too.
 */
#include <gtest/gtest.h>

#include "engine/QxWaveTableLfo.h"
#include "EngineTestSupport.h"

using namespace engine_test;

namespace
{
void prepareLfo (QxWaveTableLfo& lfo, double sampleRate)
{
    // The tests that use this read phaseIncrement, in cycles per sample, and render nothing, so
    // the sample rate is the one value they vary.
    lfo.prepare ({ sampleRate, 512, 2 });
}
} // namespace

TEST (WaveTableLfo, TablePointsMatchTheShapes)
{
    QxWaveTableLfo lfo;

    // Shapes 0 to 6 are compared with tables; index 7 is the random sample and hold, which the
    // last test covers.
    for (int k = 0; k < 7; ++k)
    {
        const Table reference (k);

        // 256 points span phases 0 to 1 with both ends included, so the spacing is 1/255 and phase
        // i/255 lands on point i.
        for (int i = 0; i < 256; ++i)
            EXPECT_NEAR (lfo.lookup (k, (float) i / 255.0f), reference.points[(size_t) i], 2e-6f)
                << "waveform " << k << " point " << i;

        // Between the points: linear interpolation.
        juce::Random random (k + 1);

        // The generator's seed is k + 1, so a shape meets the same 200 phases in every run and a
        // failure can be repeated.
        for (int j = 0; j < 200; ++j)
        {
            const float phase = random.nextFloat();
            EXPECT_NEAR (lfo.lookup (k, phase), reference (phase), 2e-6f) << "waveform " << k << " at " << phase;
        }
    }
}

TEST (WaveTableLfo, LookupEdgeCases)
{
    QxWaveTableLfo lfo;

    // Square: point 127 is high, point 128 low, so the lookup at 0.5 is half-way.
    EXPECT_EQ (lfo.lookup (6, 127.0f / 255.0f), 1.0f);
    EXPECT_EQ (lfo.lookup (6, 0.5f), 0.5f);
    EXPECT_EQ (lfo.lookup (6, 128.0f / 255.0f), 0.0f);

    // Half-way between the first two points of the rising ramp.
    EXPECT_NEAR (lfo.lookup (2, 1.0f / 510.0f), 1.0f / 510.0f, 1e-9f);

    // Smooth bump: 0 at the ends; 0.5 lies between points 127 and 128, both just
    // below the peak of 1. The phase 1 reads the guard point.
    EXPECT_NEAR (waveShape (0, 0.0f), 0.0f, 1e-7f);
    EXPECT_NEAR (waveShape (0, 0.5f), 1.0f, 1e-7f);
    EXPECT_NEAR (lfo.lookup (0, 0.0f), 0.0f, 1e-7f);
    // Phases 127/255 and 128/255 lie equally far from 0.5 on either side of the peak, so the mean
    // of the two points equals either one.
    EXPECT_NEAR (lfo.lookup (0, 0.5f), waveShape (0, 127.0f / 255.0f), 1e-6f);
    EXPECT_NEAR (lfo.lookup (0, 0.5f), 1.0f, 1e-4f);
    EXPECT_NEAR (lfo.lookup (0, 1.0f), 0.0f, 1e-7f);
    EXPECT_NEAR (lfo.lookup (3, 1.0f), 0.0f, 1e-7f);
}

TEST (WaveTableLfo, WaveformAndSmoothSetters)
{
    QxWaveTableLfo lfo;

    struct Case { float value; int index; };
    // Fractions are cut off, not rounded: 6.9 gives 6. Values above 7 stay at 7 and negative ones
    // at 0.
    const Case waves[] = { { 0.0f, 0 }, { 0.99f, 0 }, { 3.0f, 3 }, { 6.9f, 6 }, { 7.0f, 7 },
                           { 9.5f, 7 }, { -0.5f, 0 }, { -3.0f, 0 } };

    for (const auto& c : waves)
    {
        lfo.setWaveform (c.value);
        EXPECT_EQ (lfo.waveIndex.load(), c.index) << c.value;
    }

    struct SmoothCase { float value, hz, tolerance; };
    // The cutoff falls steeply at small settings: 0.5 to the power 0.125 is about 0.917, and 100 -
    // 0.917 * 99.5 is about 8.76 Hz.
    const SmoothCase smooths[] = { { 0.0f, 100.0f, 0.0f }, { 1.0f, 0.5f, 1e-5f }, { 0.5f, 8.76f, 0.01f } };

    for (const auto& c : smooths)
    {
        lfo.setSmooth (c.value);
        EXPECT_NEAR (lfo.smoothCutoffHz.load(), c.hz, c.tolerance) << c.value;
        EXPECT_FLOAT_EQ (lfo.smoothCutoffHz.load(), 100.0f - std::pow (c.value, 0.125f) * 99.5f);
    }
}

TEST (WaveTableLfo, FreeRates)
{
    struct Case { double sampleRate; float rate; float hz; float tolerance; };
    const Case cases[] = { { 44100.0, 0.0f, 0.01f, 1e-7f },
                           { 44100.0, 0.5f, 2.749f, 1e-3f },
                           { 44100.0, 1.0f, 15.0f, 1e-5f },
                           { 48000.0, 0.25f, 0.058671f * 14.99f + 0.01f, 1e-5f },
                           { 96000.0, 0.75f, 0.445127f * 14.99f + 0.01f, 1e-5f } };

    for (const auto& c : cases)
    {
        QxWaveTableLfo lfo;
        prepareLfo (lfo, c.sampleRate);
        lfo.rate = c.rate;
        lfo.updatePhaseIncrement();

        // 20^rate runs from 1 to 20, so the fraction runs from 0 to 1 and the frequency from 0.01
        // to 15 Hz. Rate 0.5 gives 3.472 / 19 = 0.1827, hence 2.749 Hz.
        const float expectedHz = (std::pow (20.0f, c.rate) - 1.0f) / 19.0f * 14.99f + 0.01f;
        EXPECT_NEAR (expectedHz, c.hz, c.tolerance);
        // The tolerance is relative because increments are tiny: 0.01 Hz at 44.1 kHz is about
        // 2.3e-7, which a fixed 1e-6 could not tell from zero.
        EXPECT_NEAR (lfo.phaseIncrement, (float) (expectedHz / c.sampleRate), 1e-6f * lfo.phaseIncrement)
            << c.rate << " at " << c.sampleRate;
    }
}

TEST (WaveTableLfo, AllTempoDivisionsAt120Bpm)
{
    // Cycle length in bars and the factor of each division: dotted notes run at
    // 2/3 of the plain rate, triplets at 1.5 times.
    const float bars[22] = { 8, 6, 4, 3, 2, 1.5f, 1, 0.5f, 0.5f, 0.5f, 0.25f, 0.25f, 0.25f,
                             0.125f, 0.125f, 0.125f, 0.0625f, 0.0625f, 0.0625f, 0.03125f, 0.03125f, 0.03125f };
    const float hzAt120[22] = { 0.0625f, 0.083333f, 0.125f, 0.166667f, 0.25f, 0.333333f, 0.5f,
                                0.666667f, 1.0f, 1.5f, 1.333333f, 2.0f, 3.0f, 2.666667f, 4.0f, 6.0f,
                                5.333333f, 8.0f, 12.0f, 10.666667f, 16.0f, 24.0f };

    QxWaveTableLfo lfo;
    prepareLfo (lfo, 48000.0);
    lfo.setBpm (120.0f);
    lfo.tempoSync = true;

    for (int k = 0; k < 22; ++k)
    {
        // From index 7 on, the divisions come in threes of equal length: dotted, plain, triplet.
        // Indices 7, 8 and 9 share half a bar, 1 Hz at 120 BPM, and give 0.667, 1 and 1.5 Hz.
        float factor = 1.0f;

        if (k >= 7)
            factor = (k - 7) % 3 == 0 ? 2.0f / 3.0f : ((k - 7) % 3 == 2 ? 1.5f : 1.0f);

        const float expected = 1.0f / (60.0f / 120.0f * 4.0f * bars[k]) * factor;
        EXPECT_NEAR (expected, hzAt120[k], 1e-6f * 24.0f) << k;
        EXPECT_NEAR (lfo.getSyncedFrequency (k, 120.0f), expected, 1e-6f * expected) << k;

        // The rate value in the middle of the division's interval (1 for the last).
        lfo.rate = k == 21 ? 1.0f : ((float) k + 0.5f) / 21.0f;
        lfo.updatePhaseIncrement();
        EXPECT_NEAR (lfo.phaseIncrement * 48000.0f, expected, 2e-6f * expected) << k;
    }
}

TEST (WaveTableLfo, SyncedRateSelectsDivisions)
{
    QxWaveTableLfo lfo;
    prepareLfo (lfo, 44100.0);
    lfo.setBpm (120.0f);
    lfo.tempoSync = true;

    struct Case { float rate; float hz; };
    // The division index is rate * 21 cut to a whole number: 0.5 gives 10 (dotted quarter), 0.99
    // gives 20, and 21 needs a rate of exactly 1.
    const Case cases[] = { { 0.0f, 0.0625f }, { 0.5f, 4.0f / 3.0f }, { 0.99f, 16.0f }, { 1.0f, 24.0f } };

    for (const auto& c : cases)
    {
        lfo.rate = c.rate;
        lfo.updatePhaseIncrement();
        EXPECT_NEAR (lfo.phaseIncrement * 44100.0f, c.hz, 1e-5f * c.hz) << c.rate;
    }

    // Tempo follows: quarter notes at 90 BPM are 1.5 Hz.
    lfo.setBpm (90.0f);
    EXPECT_FLOAT_EQ (lfo.samplesPerBeat, 44100.0f * 60.0f / 90.0f);
    // The middle of division 11, the plain quarter, keeps clear of rounding at the interval's
    // borders. One beat is 29400 samples here, and 44100 / 29400 = 1.5.
    lfo.rate = 11.5f / 21.0f;
    lfo.updatePhaseIncrement();
    EXPECT_NEAR (lfo.phaseIncrement * 44100.0f, 1.5f, 1e-5f);
}

TEST (WaveTableLfo, RenderedSampleAndHoldDrawsWherePhasesStartACycle)
{
    QxWaveTableLfo lfo;
    lfo.randomGenerator.setSeed (3);
    juce::Random reference (3);
    const float first = reference.nextFloat();
    const float second = reference.nextFloat();

    // The two zeros start cycles and draw. The step back from 0.25 to 0.125 must not, so a falling
    // phase alone is no new cycle. Before the first draw the held value is 0.
    const float phases[] = { 0.5f, 0.75f, 0.0f, 0.25f, 0.125f, 0.9f, 0.0f, 0.5f };
    const float expected[] = { 0.0f, 0.0f, first, first, first, first, second, second };
    float out[8] {};

    lfo.renderWave (phases, out, 7, 8);

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (out[i], expected[i]) << i;
}
