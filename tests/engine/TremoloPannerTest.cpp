/*
 * Compares a tremolo and auto-pan processor with a sample-by-sample model and checks its phase,
 * ramps and random steps separately. In the model, a phase accumulator drives a waveform for each
 * channel, a low-pass smooths the result, and depth mixes it with the dry input. Depth moves once
 * per block and width once per sample, so block size is part of the expected result. Both sides
 * have to receive their changes at the same block boundary and start from the same random seed.
 */
#include <gtest/gtest.h>

#include "engine/QxTremoloPanner.h"
#include "EngineTestSupport.h"

#include <vector>

using namespace engine_test;

namespace
{
// At 32768 Hz the quarter-note divisions at 120 BPM give phase increments that
// are powers of two, so the reference's phase runs exactly like the panner's.
constexpr double exactRate = 32768.0;

struct TremoloCase
{
    const char* name;
    int waveform;
    float depth, width, smooth, offset;
    int channels;
    int division;          // tempo division at 120 BPM (synced rate)
    // A negative value means no change, because 0 is a real target, as in the case whose width
    // returns to 0.
    float laterDepth = -1, laterWidth = -1;   // changed after a third of the blocks
};

float divisionHz (int division)
{
    switch (division)
    {
        case 6:  return 0.5f;
        case 8:  return 1.0f;
        case 11: return 2.0f;
        case 14: return 4.0f;
        case 17: return 8.0f;
        // An unlisted division gives 0 Hz, so the reference phase would stand still.
        default: return 0.0f;
    }
}

using Channels = std::vector<std::vector<float>>;

// The panner's behaviour on a constant input, written out sample by sample.
Channels referenceTremolo (const TremoloCase& c, int numBlocks, int blockSize, float input, juce::int64 seed)
{
    const Table table (c.waveform);
    const float increment = (float) ((double) divisionHz (c.division) / exactRate);
    // Smoothing 0 gives 100 Hz and 1 gives 0.5 Hz. The eighth root puts much of the change near 0:
    // at 0.5 the cutoff is already down to about 8.8 Hz.
    const float cutoff = 100.0f - std::pow (c.smooth, 0.125f) * 99.5f;

    Ramp depth, width;
    // The controls are converted before they are ramped: depth by its square root, width to at
    // most half a cycle.
    depth.current = depth.target = std::sqrt (c.depth);
    width.current = width.target = 0.5f * c.width;
    // Counted in blocks: floor(26.2) = 26. The width length below is counted in samples:
    // floor(1638.4) = 1638, or about six and a half blocks of 256.
    depth.length = (int) std::floor (exactRate * 0.0008);
    width.length = (int) std::floor (exactRate * 0.05);

    FirstOrderRunner smoothing[2];
    juce::Random random (seed);
    float held = 0.0f;
    float phase = 0.0f;

    Channels out ((size_t) c.channels);

    for (int b = 0; b < numBlocks; ++b)
    {
        if (b == numBlocks / 3)
        {
            if (c.laterDepth >= 0) depth.setTarget (std::sqrt (c.laterDepth));
            if (c.laterWidth >= 0) width.setTarget (0.5f * c.laterWidth);
        }

        std::vector<float> mod[2];

        for (int i = 0; i < blockSize; ++i)
        {
            // The phase advances before it is used, so the first sample sits one increment into
            // the cycle, not at 0.
            phase += increment;
            bool newCycle = false;

            if (phase >= 1.0f)
            {
                // Set to 0, not reduced by 1: any overshoot is dropped, and every cycle starts
                // from the same value.
                phase = 0.0f;
                newCycle = true;
            }

            float left = c.offset + phase;
            // One subtraction is enough while the offset is below 1, since the phase is below 1 as
            // well.
            if (left >= 1.0f) left -= 1.0f;

            // Called on every sample whatever the waveform, because this call also moves the ramp.
            float right = width.next() + left;
            if (right >= 1.0f) right -= 1.0f;

            float m0;

            if (c.waveform == 7)
            {
                // A new value is drawn only when the accumulator wraps, so the output stays at the
                // initial 0 throughout the first cycle.
                if (newCycle)
                    held = random.nextFloat();

                m0 = held;
            }
            else
            {
                m0 = table (left);
            }

            float m1 = m0;

            // Tests the target, not the current width. When the width is sent to 0, the right
            // channel takes the left value at once, even though the ramp is still running.
            if (width.target != 0.0f)
                m1 = c.waveform == 7 ? 1.0f - m0 : table (right);

            mod[0].push_back (m0);
            mod[1].push_back (m1);
        }

        // Only the coefficients are set again for each block; the filter histories carry over, so
        // there is no jump at block edges.
        for (auto& s : smoothing)
            s.c = designFirstOrderLowPass (exactRate, cutoff);

        const float d = depth.next();

        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < blockSize; ++i)
            {
                // A mix of modulated and dry signal. With d = 0.5 and s = 0 the output is half the
                // input; with d = 0 it is the input itself.
                const float s = smoothing[ch] (mod[ch][(size_t) i]);
                out[(size_t) ch].push_back (input * s * d + input * (1.0f - d));
            }
    }

    return out;
}

// Meant to be called before prepare, so that depth and width start at their targets. It sets no
// tempo, so agreement with the reference relies on the LFO starting at 120 BPM.
void configure (QxTremoloPanner& t, const TremoloCase& c, juce::int64 seed)
{
    t.lfo.tempoSync = true;
    // The added half keeps the rate clear of whole multiples of 1/21, where rounding could tip it
    // into a neighbouring division: 14 becomes 14.5 / 21, about 0.690. Division 21 would exceed 1
    // that way, so it gets 1 directly.
    t.lfo.rate = c.division == 21 ? 1.0f : ((float) c.division + 0.5f) / 21.0f;
    t.lfo.setWaveform ((float) c.waveform);
    t.lfo.setSmooth (c.smooth);
    t.lfo.phaseOffset = c.offset;
    t.lfo.randomGenerator.setSeed (seed);
    t.setDepth (c.depth);
    t.setWidth (c.width);
}

void processConstant (QxTremoloPanner& t, juce::AudioBuffer<float>& buffer, float input)
{
    fillConstant (buffer, input);
    juce::dsp::AudioBlock<float> block (buffer);
    t.process (juce::dsp::ProcessContextReplacing<float> (block));
}

const TremoloCase tremoloCases[] = {
    { "bump, full depth",              0, 1.0f, 0.0f, 0.0f, 0.0f, 2, 14 },
    { "ramp, half depth, offset",      2, 0.25f, 0.5f, 0.5f, 0.3f, 2, 11 },
    { "square, auto-pan",              6, 1.0f, 1.0f, 0.0f, 0.0f, 2, 14 },
    { "curve, slow smoothing",         4, 0.6f, 0.3f, 1.0f, 0.75f, 2, 17 },
    { "falling curve, mono",           5, 0.8f, 0.7f, 0.2f, 0.1f, 1, 11 },
    { "triangle, depth 0",             1, 0.0f, 0.4f, 0.0f, 0.0f, 2, 8 },
    { "sample and hold, mirrored",     7, 1.0f, 0.6f, 0.0f, 0.0f, 2, 17 },
    { "sample and hold, width 0",      7, 0.9f, 0.0f, 0.1f, 0.0f, 2, 17 },
    { "falling ramp, ramps midway",    3, 1.0f, 0.0f, 0.0f, 0.2f, 2, 14, 0.3f, 0.8f },
    { "triangle, width back to 0",     1, 0.5f, 1.0f, 0.3f, 0.0f, 2, 17, 1.0f, 0.0f },
};
} // namespace

TEST (TremoloPanner, GainOnConstantInputMatchesReference)
{
    constexpr int blockSize = 256, numBlocks = 60;
    constexpr float input = 0.8f;
    constexpr juce::int64 seed = 1234;

    for (const auto& c : tremoloCases)
    {
        QxTremoloPanner tremolo;
        configure (tremolo, c, seed);
        tremolo.prepare ({ exactRate, (juce::uint32) blockSize, (juce::uint32) c.channels });

        const auto expected = referenceTremolo (c, numBlocks, blockSize, input, seed);
        juce::AudioBuffer<float> buffer (c.channels, blockSize);
        float worst = 0.0f;

        for (int b = 0; b < numBlocks; ++b)
        {
            // Block 20 of 60, as in the reference, and before the block is processed. Both ramps
            // still have time to finish: depth needs 26 blocks.
            if (b == numBlocks / 3)
            {
                if (c.laterDepth >= 0) tremolo.setDepth (c.laterDepth);
                if (c.laterWidth >= 0) tremolo.setWidth (c.laterWidth);
            }

            processConstant (tremolo, buffer, input);

            for (int ch = 0; ch < c.channels; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    worst = std::max (worst, std::abs (buffer.getSample (ch, i)
                                                       - expected[(size_t) ch][(size_t) (b * blockSize + i)]));
        }

        EXPECT_LT (worst, 2e-6f) << c.name;
    }
}

TEST (TremoloPanner, DepthZeroPassesAndFullDepthFollowsTheModulation)
{
    QxTremoloPanner tremolo;
    tremolo.setDepth (0.0f);
    tremolo.lfo.setWaveform (6.0f);
    tremolo.prepare ({ 44100.0, 128, 2 });

    juce::AudioBuffer<float> buffer (2, 128), original (2, 128);
    fillNoise (original, 3);

    for (int b = 0; b < 20; ++b)
    {
        buffer.makeCopyOf (original);
        juce::dsp::AudioBlock<float> block (buffer);
        tremolo.process (juce::dsp::ProcessContextReplacing<float> (block));

        // Exact equality is possible because the modulated part is multiplied by 0 and the dry
        // part by 1.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 128; ++i)
                ASSERT_EQ (buffer.getSample (ch, i), original.getSample (ch, i));
    }

    // tp_depth 0.25 means half depth (square root).
    tremolo.setDepth (0.25f);
    // Preparing again ends the ramp just started, so the new depth can be read without processing
    // a block.
    tremolo.prepare ({ 48000.0, 128, 2 });
    EXPECT_EQ (tremolo.depth.getCurrentValue(), 0.5f);
}

TEST (TremoloPanner, DepthRampTakesItsStepsOncePerBlock)
{
    QxTremoloPanner tremolo;
    tremolo.prepare ({ 44100.0, 64, 2 });
    // Set after prepare, otherwise there would be no ramp to observe.
    tremolo.setDepth (0.0f);

    juce::AudioBuffer<float> buffer (2, 64);
    std::vector<float> depths;

    for (int b = 0; b < 40; ++b)
    {
        processConstant (tremolo, buffer, 1.0f);
        depths.push_back (tremolo.depth.getCurrentValue());
    }

    // 35 steps at 44.1 kHz, from 1 to 0.
    for (int k = 1; k <= 35; ++k)
        EXPECT_NEAR (depths[(size_t) k - 1], 1.0f - (float) k / 35.0f, 1e-6f) << k;

    EXPECT_EQ (depths[34], 0.0f);
    EXPECT_EQ (depths[39], 0.0f);
}

TEST (TremoloPanner, PhaseWrapsToZeroAndOffsetWraps)
{
    // Rate 1 is 15 Hz; at 50 Hz the increment is 0.3 per sample.
    QxTremoloPanner tremolo;
    tremolo.lfo.rate = 1.0f;
    tremolo.prepare ({ 50.0, 8, 2 });
    EXPECT_NEAR (tremolo.lfo.phaseIncrement, 0.3f, 1e-6f);

    juce::AudioBuffer<float> buffer (2, 8);
    processConstant (tremolo, buffer, 1.0f);

    // 0.9 + 0.3 passes 1 and becomes 0, not 0.2, so the pattern repeats every four samples.
    const float expected[8] = { 0.3f, 0.6f, 0.9f, 0.0f, 0.3f, 0.6f, 0.9f, 0.0f };

    for (int i = 0; i < 8; ++i)
    {
        EXPECT_NEAR (tremolo.phaseBuffer.getSample (0, i), expected[i], 1e-6f) << i;

        if (expected[i] == 0.0f)
        {
            EXPECT_EQ (tremolo.phaseBuffer.getSample (0, i), 0.0f);
        }
    }

    // Offset 0.75 on a raw phase of 0.5 gives a left phase of 0.25.
    tremolo.lfo.phaseOffset = 0.75f;
    // One sample takes the phase to 0.2 + 0.3 = 0.5. The LFO keeps this raw value; the offset
    // shows only in the phase buffer, where 1.25 wraps to 0.25.
    tremolo.lfo.phase = 0.2f;
    juce::AudioBuffer<float> one (2, 1);
    processConstant (tremolo, one, 1.0f);
    EXPECT_NEAR (tremolo.lfo.phase, 0.5f, 1e-6f);
    EXPECT_NEAR (tremolo.phaseBuffer.getSample (0, 0), 0.25f, 1e-6f);
}

TEST (TremoloPanner, FreeRateOneIsA2940SampleCycleAt44100)
{
    QxTremoloPanner tremolo;
    tremolo.lfo.rate = 1.0f;
    tremolo.prepare ({ 44100.0, 4096, 2 });

    juce::AudioBuffer<float> buffer (2, 4096);
    std::vector<int> resets;

    for (int b = 0; b < 4; ++b)
    {
        processConstant (tremolo, buffer, 1.0f);

        // An exact 0 marks a wrap, which works only because the offset is 0 here.
        for (int i = 0; i < 4096; ++i)
            if (tremolo.phaseBuffer.getSample (0, i) == 0.0f)
                resets.push_back (b * 4096 + i);
    }

    // Four blocks hold 16384 samples, enough for five wraps. The assertion also protects the
    // access to resets[0] below.
    ASSERT_GE (resets.size(), 4u);

    // 44100 / 15 = 2940. Restarting from exactly 0 makes the rounding of the summed phase the same
    // in each cycle, so the distance must not drift.
    for (size_t k = 1; k < resets.size(); ++k)
        EXPECT_EQ (resets[k] - resets[k - 1], 2940);

    // The first cycle starts from phase 0, so it ends after one cycle too.
    EXPECT_EQ (resets[0], 2939);
}

TEST (TremoloPanner, WidthPutsTheRightPhaseAhead)
{
    QxTremoloPanner tremolo;
    tremolo.lfo.setWaveform (6.0f);
    tremolo.lfo.phaseOffset = 0.1f;
    tremolo.setWidth (1.0f);
    tremolo.prepare ({ 44100.0, 512, 2 });

    juce::AudioBuffer<float> buffer (2, 512);
    processConstant (tremolo, buffer, 1.0f);

    for (int i = 0; i < 512; ++i)
    {
        // The left phase already includes the offset, so only the half cycle is added: 0.7 becomes
        // 1.2 and wraps to 0.2.
        float expectedRight = tremolo.phaseBuffer.getSample (0, i) + 0.5f;
        if (expectedRight >= 1.0f) expectedRight -= 1.0f;
        EXPECT_FLOAT_EQ (tremolo.phaseBuffer.getSample (1, i), expectedRight) << i;
    }

    // The width ramps per sample: 2205 steps at 44.1 kHz.
    tremolo.setWidth (0.0f);
    processConstant (tremolo, buffer, 1.0f);
    // The block ends within the ramp: 512 of 2205 steps take the width from 0.5 to about 0.384.
    EXPECT_NEAR (tremolo.width.getCurrentValue(), 0.5f - 512.0f * 0.5f / 2205.0f, 1e-5f);
}

TEST (TremoloPanner, SampleAndHoldDrawsWhereTheAccumulatorResets)
{
    // Quarter notes at 120 BPM and 32768 Hz: increment 2^-14, the accumulator
    // resets on the last sample of every 256th block of 64. With an offset the
    // left phase wraps elsewhere (at a quarter of the cycle for 0.75); the held
    // value still changes only where the accumulator resets.
    for (float offset : { 0.0f, 0.75f, 0.5f })
    {
        QxTremoloPanner t;
        t.prepare ({ exactRate, 64, 2 });
        t.lfo.tempoSync = true;
        t.lfo.rate = 11.5f / 21.0f;
        t.lfo.setWaveform (7.0f);
        t.lfo.phaseOffset = offset;
        t.lfo.randomGenerator.setSeed (21);
        t.setWidth (0.5f);

        juce::Random reference (21);
        // Entry 0 is the value before any draw. The braces evaluate from left to right, so the
        // draws come in the order the LFO makes them.
        const float held[] = { 0.0f, reference.nextFloat(), reference.nextFloat() };

        juce::AudioBuffer<float> buffer (2, 64);

        for (int block = 1; block <= 2 * 256 + 100; ++block)
        {
            processConstant (t, buffer, 1.0f);
            // The wrap falls on the last sample of block 256, so that block already ends with the
            // first draw: blocks 1 to 255 use entry 0, 256 to 511 entry 1, and 512 to 612 entry 2.
            ASSERT_EQ (t.lfo.sampleAndHold, held[block / 256]) << "offset " << offset << " block " << block;
        }
    }
}
