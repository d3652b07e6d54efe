/*
 * Tests a pair of shelving filters from control value to filtered sound. Control values are turned
 * into expected gains here, and the coefficients read back from the filters are compared with
 * reference designs for the same rate and gain. Values set before prepare take effect at once,
 * while a value set afterwards is reached through a ramp that moves one step per coefficient
 * update. The tests depend on that order of calls.
 */
#include <gtest/gtest.h>

#include "engine/QxShelfFilter.h"
#include "EngineTestSupport.h"

using namespace engine_test;

namespace
{
// Level in dB for a control value: -6..0 dB below 0.5, 0..+8 dB above.
float levelFor (float v)
{
    // Both slopes meet at 0 dB here. They differ on either side: 0.75 gives 16 x 0.25 = 4 dB, 0.25
    // gives 12 x 0.25 - 6 = -3 dB.
    if (v == 0.5f)
        return 0.0f;

    return v > 0.5f ? 16.0f * (v - 0.5f) : 12.0f * v - 6.0f;
}

float gainFor (float v)
{
    return std::pow (10.0f, levelFor (v) / 20.0f);
}

// Refills the buffer on each call because processing replaces its contents. The alternating signal
// is a tone at half the sample rate; it starts at +1 in every block, so it continues without a
// break only for even block lengths.
void runConstant (QxShelfFilter& shelves, juce::AudioBuffer<float>& buffer, bool alternate)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, alternate ? (i % 2 == 0 ? 1.0f : -1.0f) : 1.0f);

    juce::dsp::AudioBlock<float> block (buffer);
    shelves.process (juce::dsp::ProcessContextReplacing<float> (block));
}
} // namespace

TEST (ShelfFilter, GainsAndShelfLevels)
{
    // The decibels are written out by hand, so the magnitude checks below don't rest on levelFor
    // being right.
    struct Case { float value; float db; };
    const Case cases[] = { { 1.0f, 8.0f }, { 0.75f, 4.0f }, { 0.5f, 0.0f }, { 0.25f, -3.0f }, { 0.0f, -6.0f },
                           { 0.6f, 1.6f }, { 0.1f, -4.8f } };

    for (const auto& c : cases)
    {
        for (double rate : { 44100.0, 48000.0, 96000.0 })
        {
            QxShelfFilter shelves;
            shelves.setLowGain (c.value);
            shelves.setHighGain (c.value);
            shelves.prepare ({ rate, 256, 2 });

            EXPECT_NEAR (shelves.lowGain.getCurrentValue(), gainFor (c.value), 1e-6f) << c.value;
            EXPECT_NEAR (shelves.highGain.getCurrentValue(), gainFor (c.value), 1e-6f) << c.value;
            // Shows that prepare jumped to the target; the coefficients read next would otherwise
            // belong to a gain still under way.
            EXPECT_FALSE (shelves.lowGain.isSmoothing());

            const auto low = readBiquad (*shelves.lowShelf().state);
            const auto high = readBiquad (*shelves.highShelf().state);
            expectClose (low, designLowShelf (rate, 800.0f, 0.71f, gainFor (c.value)));
            expectClose (high, designHighShelf (rate, 660.0f, 0.71f, gainFor (c.value)));

            // The low shelf's level holds at DC, the high shelf's at the top of the band.
            EXPECT_NEAR (magnitudeDb (low, 0.0, rate), c.db, 1e-3) << c.value << " at " << rate;
            EXPECT_NEAR (magnitudeDb (high, rate / 2.0, rate), c.db, 1e-3) << c.value << " at " << rate;
        }
    }
}

TEST (ShelfFilter, CentreValueIsExactlyUnityAndFlat)
{
    QxShelfFilter shelves;
    shelves.setLowGain (0.5f);
    shelves.setHighGain (0.5f);
    shelves.prepare ({ 44100.0, 256, 2 });

    EXPECT_EQ (shelves.lowGain.getCurrentValue(), 1.0f);
    EXPECT_EQ (shelves.highGain.getCurrentValue(), 1.0f);

    // Steps by a factor of 1.5 from 20 Hz to about 19.7 kHz, 18 frequencies in all.
    for (double hz = 20.0; hz < 20000.0; hz *= 1.5)
    {
        EXPECT_NEAR (magnitudeDb (readBiquad (*shelves.lowShelf().state), hz, 44100.0), 0.0, 1e-5) << hz;
        EXPECT_NEAR (magnitudeDb (readBiquad (*shelves.highShelf().state), hz, 44100.0), 0.0, 1e-5) << hz;
    }
}

TEST (ShelfFilter, FilteringReachesTheShelfLevels)
{
    QxShelfFilter shelves;
    // Opposite directions keep the shelves apart: if they were swapped, the first measurement
    // would not come to +8 dB.
    shelves.setLowGain (1.0f);
    shelves.setHighGain (0.0f);
    shelves.prepare ({ 44100.0, 512, 2 });

    juce::AudioBuffer<float> buffer (2, 512);

    // DC: the low shelf's +8 dB, the high shelf is flat there.
    for (int b = 0; b < 40; ++b)
        runConstant (shelves, buffer, false);

    const float dcGain = buffer.getSample (0, 511);
    EXPECT_NEAR (20.0f * std::log10 (dcGain), 8.0f, 0.02f);
    // Equal input must give equal output, which shows that both channels use the same coefficients
    // and separate, equal histories.
    EXPECT_EQ (buffer.getSample (0, 511), buffer.getSample (1, 511));

    // Half the sample rate: the high shelf's -6 dB.
    for (int b = 0; b < 40; ++b)
        runConstant (shelves, buffer, true);

    // Index 511 is odd, where the input is -1, so the sign has to go before the logarithm is
    // taken.
    EXPECT_NEAR (20.0f * std::log10 (std::abs (buffer.getSample (0, 511))), -6.0f, 0.02f);
}

TEST (ShelfFilter, ValueSetBeforePrepareIsDesignedForThePreparedRate)
{
    QxShelfFilter shelves;
    shelves.setHighGain (0.9f);
    shelves.prepare ({ 48000.0, 128, 2 });

    EXPECT_FALSE (shelves.highGain.isSmoothing());
    expectClose (readBiquad (*shelves.highShelf().state), designHighShelf (48000.0, 660.0f, 0.71f, gainFor (0.9f)));
    // The low control was never set, so its shelf must be the unity design, also at 48 kHz.
    expectClose (readBiquad (*shelves.lowShelf().state), designLowShelf (48000.0, 800.0f, 0.71f, 1.0f));
}

TEST (ShelfFilter, GainRampsOverSeventeenBlocksAndRestartsFromWhereItIs)
{
    QxShelfFilter shelves;
    shelves.prepare ({ 44100.0, 64, 2 });

    Ramp reference;
    reference.current = reference.target = 1.0f;
    reference.length = 17;    // floor (44100 x 0.0004)

    // Set after prepare, so it starts a ramp; before prepare it would have been taken over at
    // once.
    shelves.setLowGain (1.0f);
    reference.setTarget (gainFor (1.0f));
    const auto highBefore = readBiquad (*shelves.highShelf().state);

    for (int step = 1; step <= 20; ++step)
    {
        if (step == 8)
        {
            // A new value mid-way: again 17 steps, from the gain reached.
            shelves.setLowGain (0.0f);
            reference.setTarget (gainFor (0.0f));
        }

        // Read before next() uses up a step, so that the step which lands on the target would
        // still have its coefficients compared.
        const bool wasRamping = reference.remaining > 0;
        // One call is one ramp step, so the filter and the reference must each advance exactly
        // once per pass.
        shelves.updateCoefficients();
        const float g = reference.next();

        EXPECT_NEAR (shelves.lowGain.getCurrentValue(), g, 1e-6f) << step;

        if (wasRamping)
            expectClose (readBiquad (*shelves.lowShelf().state), designLowShelf (44100.0, 800.0f, 0.71f, g));
    }

    EXPECT_TRUE (shelves.lowGain.isSmoothing());    // 7 + 13 of the second ramp's 17 steps

    // Seven steps belong to the first ramp and 13 to the second, so these four complete its 17.
    for (int step = 21; step <= 24; ++step)
        shelves.updateCoefficients();

    EXPECT_FALSE (shelves.lowGain.isSmoothing());
    // Exact equality: the ramp must end on the target itself, without leftover rounding from its
    // steps.
    EXPECT_EQ (shelves.lowGain.getCurrentValue(), gainFor (0.0f));
    const auto settled = readBiquad (*shelves.lowShelf().state);
    expectClose (settled, designLowShelf (44100.0, 800.0f, 0.71f, gainFor (0.0f)));

    // Settled shelves keep their coefficients; the high shelf never moved.
    shelves.updateCoefficients();
    const auto after = readBiquad (*shelves.lowShelf().state);
    EXPECT_EQ (after.b0, settled.b0);
    EXPECT_EQ (after.a1, settled.a1);
    EXPECT_EQ (readBiquad (*shelves.highShelf().state).b0, highBefore.b0);
}
