/*
 * Tests the processor as a host drives it: choosing a bus layout, preparing, passing blocks and
 * changing parameters. The recorder shows how a block is handed to the engine, the buffer shows
 * what comes out, and the allocation counter shows whether a call took memory. Output levels are
 * checked with bypass settled, so that only the clip changes the samples, and limitOutput is also
 * called directly for exact bit patterns.
 */
#include <gtest/gtest.h>

#include "EngineRecorder.h"
#include "core/KalmoraAudioProcessor.h"
#include "support/AllocationCounter.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <thread>
#include <vector>

namespace
{
using Set = juce::AudioChannelSet;

// Its position is empty because the tests only compare the address that is handed over.
struct FixedPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return PositionInfo {}; }
};

// Builds a layout with exactly one input and one output bus.
juce::AudioProcessor::BusesLayout layout (const Set& in, const Set& out)
{
    juce::AudioProcessor::BusesLayout l;
    l.inputBuses.add (in);
    l.outputBuses.add (out);
    return l;
}

void fill (juce::AudioBuffer<float>& buffer, float value)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, buffer.getNumSamples());
}

// Bypass fully on: once its crossfade has run, the engine hands the input through
// unchanged, so what leaves the processor is the input after the clip.
void settleBypassed (KalmoraAudioProcessor& p, int blockSize)
{
    p.setParamValue (10, 1.0f);
    juce::AudioBuffer<float> silence (2, blockSize);
    juce::MidiBuffer midi;
    // With blocks of 64 samples this runs 12800 samples, about 0.29 s at 44.1 kHz.
    for (int i = 0; i < 200; ++i)
    {
        // processBlock writes its output into the same buffer, so the silence is renewed for each
        // block.
        silence.clear();
        p.processBlock (silence, midi);
    }
}
} // namespace

TEST (Processor, AcceptsMatchingMonoOrStereoOnly)
{
    KalmoraAudioProcessor p;
    struct Case { Set in, out; bool accepted; };
    // Input and output must match and be mono or stereo. The quad and 5.1 rows show that matching
    // alone is not enough, and the disabled rows that a missing bus is refused.
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), false },
        { Set::mono(), Set::stereo(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::disabled(), Set::disabled(), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (p.isBusesLayoutSupported (layout (c.in, c.out)), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
}

TEST (Processor, ProgramsAndIdentity)
{
    KalmoraAudioProcessor p;
    EXPECT_EQ (p.getNumPrograms(), 1);
    // An index beyond the single program is ignored, and the current one stays 0.
    p.setCurrentProgram (3);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), juce::String ("Default"));
    EXPECT_EQ (p.getProgramName (1), juce::String()); // there is no second program
    p.changeProgramName (0, "x");
    EXPECT_EQ (p.getProgramName (0), juce::String ("Default"));
    EXPECT_TRUE (p.hasEditor());
    EXPECT_FALSE (p.supportsDoublePrecisionProcessing());
}

TEST (Processor, ClipsToPlusMinusTen)
{
    KalmoraAudioProcessor p;
    p.prepareToPlay (44100.0, 64);
    // Without this the filters and gain would alter the level, and the exact comparisons below
    // would not test the clip alone.
    settleBypassed (p, 64);

    struct Case { float in, out; };
    // 10 itself passes unchanged, as the limit is inclusive. 1.0e-40 is below the smallest normal
    // float, about 1.18e-38, and must come out as zero.
    const Case cases[] = { { 25.0f, 10.0f }, { -300.0f, -10.0f }, { 10.0f, 10.0f }, { -10.0f, -10.0f },
                           { 9.75f, 9.75f }, { -0.5f, -0.5f },   { 0.0f, 0.0f },   { 1.0e-40f, 0.0f } };

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;

    for (const auto& c : cases)
    {
        fill (buffer, c.in);
        p.processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                ASSERT_EQ (buffer.getSample (ch, i), c.out) << "in " << c.in << " ch " << ch << " i " << i;
    }
}

TEST (Processor, NonFiniteInputNeverLeavesAsNonFinite)
{
    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity() })
    {
        // A new processor for each bad value, so that nothing one of them leaves in the engine can
        // affect the next.
        KalmoraAudioProcessor p;
        // 67 is 16 x 4 + 3, so the samples pass through the limiter's four-at-a-time loop and its
        // loop for the rest.
        p.prepareToPlay (44100.0, 67);
        juce::AudioBuffer<float> buffer (2, 67);
        juce::MidiBuffer midi;

        for (int block = 0; block < 4; ++block)
        {
            // Only the first block is bad. The three ordinary ones after it show whether something
            // kept from it, such as filter state, still comes out as a non-finite value.
            fill (buffer, block == 0 ? bad : 0.25f);
            p.processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 67; ++i)
                {
                    const auto x = buffer.getSample (ch, i);
                    ASSERT_TRUE (std::isfinite (x) && std::abs (x) <= 10.0f) << bad << " block " << block;
                    ASSERT_TRUE (x == 0.0f || std::abs (x) >= FLT_MIN) << "denormal";
                }
        }
    }
}

TEST (Processor, PlayHeadIsHandedOverOnceOnTheFirstBlockEvenWhenEmpty)
{
    EngineRecorder recorder;
    KalmoraAudioProcessor p { &recorder };
    FixedPlayHead first, second;
    p.setPlayHead (&first);
    p.prepareToPlay (48000.0, 32);

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    // An empty block still hands over the play head, but the engine is not run, so processed stays
    // empty.
    p.processBlock (empty, midi);

    ASSERT_EQ (recorder.playHeads.size(), 1u);
    EXPECT_EQ (recorder.playHeads[0], &first);
    EXPECT_TRUE (recorder.processed.empty());

    p.setPlayHead (&second);
    juce::AudioBuffer<float> buffer (2, 32);
    fill (buffer, 0.5f);
    p.processBlock (buffer, midi);

    // Still one entry: replacing the play head after the first block does not reach the engine.
    EXPECT_EQ (recorder.playHeads.size(), 1u);
    ASSERT_EQ (recorder.processed.size(), 1u);
    EXPECT_EQ (recorder.processed[0], std::make_pair ((size_t) 2, 32));
}

TEST (Processor, PrepareToPlayIgnoresInvalidArguments)
{
    EngineRecorder recorder;
    KalmoraAudioProcessor p { &recorder };

    p.prepareToPlay (44100.0, 0);
    p.prepareToPlay (0.0, 512);
    p.prepareToPlay (-48000.0, 512);
    // NaN needs its own case because every ordered comparison with it is false, so a test for
    // "zero or less" would let it through.
    p.prepareToPlay (std::numeric_limits<double>::quiet_NaN(), 512);
    EXPECT_TRUE (recorder.prepares.empty());

    p.prepareToPlay (96000.0, 128);
    ASSERT_EQ (recorder.prepares.size(), 1u);
    EXPECT_EQ (recorder.prepares[0].sampleRate, 96000.0);
    EXPECT_EQ (recorder.prepares[0].maximumBlockSize, 128u);
    EXPECT_EQ (recorder.prepares[0].numChannels, 2u);

    // The channel count passed to the engine follows the layout in force when preparing: 2 before,
    // 1 after this change.
    ASSERT_TRUE (p.setBusesLayout (layout (Set::mono(), Set::mono())));
    p.prepareToPlay (44100.0, 64);
    ASSERT_EQ (recorder.prepares.size(), 2u);
    EXPECT_EQ (recorder.prepares[1].numChannels, 1u);
}

TEST (Processor, BlocksBeyondWhatWasPreparedAreSplitOrNarrowed)
{
    EngineRecorder recorder;
    KalmoraAudioProcessor p { &recorder };
    juce::MidiBuffer midi;

    // Before any prepare: the engine's own preparation (10 samples, 2 channels).
    juce::AudioBuffer<float> early (2, 25);
    fill (early, 0.5f);
    p.processBlock (early, midi);
    // 25 samples at no more than 10 each make pieces of 10, 10 and 5.
    ASSERT_EQ (recorder.processed.size(), 3u);
    EXPECT_EQ (recorder.processed[2], std::make_pair ((size_t) 2, 5));

    // Emptied so that the count and the indices below refer to the next block alone.
    recorder.processed.clear();
    p.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> large (2, 200);
    fill (large, 0.5f);
    p.processBlock (large, midi);
    // 200 is 3 x 64 + 8, so three full pieces and one of 8.
    ASSERT_EQ (recorder.processed.size(), 4u);
    EXPECT_EQ (recorder.processed[0], std::make_pair ((size_t) 2, 64));
    EXPECT_EQ (recorder.processed[3], std::make_pair ((size_t) 2, 8));

    recorder.processed.clear();
    ASSERT_TRUE (p.setBusesLayout (layout (Set::mono(), Set::mono())));
    p.prepareToPlay (48000.0, 64);
    // Two channels although the layout is now mono: the engine must be given only the one it was
    // prepared for.
    juce::AudioBuffer<float> wide (2, 64);
    fill (wide, 0.5f);
    p.processBlock (wide, midi);
    ASSERT_EQ (recorder.processed.size(), 1u);
    EXPECT_EQ (recorder.processed[0].first, 1u);
}

TEST (Processor, OversizedBlocksAllocateNothing)
{
    KalmoraAudioProcessor p;
    p.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 4096);
    juce::MidiBuffer midi;
    fill (buffer, 0.25f);
    // The first block is left out of the count, as it also hands over the play head. 4096 samples
    // make 64 pieces of the prepared size.
    p.processBlock (buffer, midi);

    kalmora_test::ScopedAllocationCounter counter;
    p.processBlock (buffer, midi);
    EXPECT_EQ (counter.count(), 0u);
}

TEST (Processor, OddBuffersDoNotCrash)
{
    KalmoraAudioProcessor p;
    p.prepareToPlay (48000.0, 64);
    juce::MidiBuffer midi;

    // One channel while the processor is prepared for two.
    juce::AudioBuffer<float> oneChannel (1, 64);
    fill (oneChannel, 0.5f);
    p.processBlock (oneChannel, midi);

    // There is no sample to inspect here; returning from the call is the whole check.
    juce::AudioBuffer<float> noChannels (0, 64);
    p.processBlock (noChannels, midi);

    for (int ch = 0; ch < 1; ++ch)
        for (int i = 0; i < 64; ++i)
            EXPECT_TRUE (std::isfinite (oneChannel.getSample (ch, i)));
}

TEST (Processor, ParameterChangesOnAnotherThreadNeitherAllocateNorTouchTheTimer)
{
    EngineRecorder recorder;
    KalmoraAudioProcessor p { &recorder };
    // Stopped first, so that if it runs at the end, the parameter change must have started it.
    p.stopTimer (KalmoraAudioProcessor::undoTimerId);

    std::size_t allocations = 1;
    std::thread audio ([&] {
        // Created inside the thread, so that the memory used to start the thread is not counted.
        kalmora_test::ScopedAllocationCounter counter;
        p.getParameters()[6]->setValue (0.75f); // as a wrapper applies automation
        allocations = counter.count();
    });
    // The join comes before the count is read, since the other thread writes it without a lock.
    audio.join();

    // Only the recorder's vector may have grown; with no observer nothing allocates.
    EXPECT_LE (allocations, 1u);
    EXPECT_FALSE (p.isTimerRunning (KalmoraAudioProcessor::undoTimerId));
    // tp_width runs from 0 to 1, so the engine receives the same 0.75 that was set as a normalised
    // value.
    EXPECT_EQ (recorder.parametersSoFar().back(), std::make_pair (juce::String ("tp_width"), 0.75f));
}

TEST (Processor, AutomationWithoutAnObserverAllocatesNothing)
{
    KalmoraAudioProcessor p;
    // Starts at 1, so the zero expected below can only have been written by the thread.
    std::size_t allocations = 1;
    std::thread audio ([&] {
        kalmora_test::ScopedAllocationCounter counter;
        // The index runs through all eleven parameters and the value through 0 to 6/7. As 11 and 7
        // share no factor, the first 77 rounds already cover every pairing.
        for (int i = 0; i < 100; ++i)
            p.getParameters()[i % 11]->setValue ((float) (i % 7) / 7.0f);
        allocations = counter.count();
    });
    audio.join();
    EXPECT_EQ (allocations, 0u);
}

TEST (Processor, OutputLimitTreatsEverySampleAlikeWhereverItSits)
{
    // Every value at every position of a buffer whose length is no multiple of
    // four, so that it passes through each lane of the four-at-a-time loop and
    // through the loop for the rest.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    struct Case { float in, out; };
    // Both limits are inclusive: 10 and FLT_MIN pass, the next float above 10 becomes 10, and the
    // next one below FLT_MIN becomes 0. NaN of either sign gives 0, infinities give plus or minus
    // 10, and negative zero or a tiny negative value gives positive zero.
    const Case cases[] = { { nan, 0.0f },       { -nan, 0.0f },           { inf, 10.0f },          { -inf, -10.0f },
                           { 25.0f, 10.0f },    { -300.0f, -10.0f },      { 10.0f, 10.0f },        { -10.0f, -10.0f },
                           { 9.75f, 9.75f },    { -0.5f, -0.5f },         { 0.0f, 0.0f },          { -0.0f, 0.0f },
                           { FLT_MIN, FLT_MIN }, { -FLT_MIN, -FLT_MIN },  { 1.0e-40f, 0.0f },      { -1.0e-40f, 0.0f },
                           { std::nextafter (10.0f, 11.0f), 10.0f },      { std::nextafter (FLT_MIN, 0.0f), 0.0f } };
    constexpr int numCases = (int) std::size (cases);

    // Lengths 1 and 3 use only the loop for the rest, 4 only the four-at-a-time loop, and 7 and 19
    // both, as 4 + 3 and 16 + 3. The shift moves the table along by one each time, so every case
    // visits every position.
    for (const int length : { 1, 3, 4, 7, 19 })
        for (int shift = 0; shift < numCases; ++shift)
        {
            std::vector<float> samples ((size_t) length);

            for (int i = 0; i < length; ++i)
                samples[(size_t) i] = cases[(i + shift) % numCases].in;

            KalmoraAudioProcessor::limitOutput (samples.data(), length);

            for (int i = 0; i < length; ++i)
            {
                const auto& c = cases[(i + shift) % numCases];
                // Compares the bits, because == treats 0.0 and -0.0 as equal and would miss a
                // wrong sign on zero.
                EXPECT_EQ (std::memcmp (&samples[(size_t) i], &c.out, sizeof (float)), 0)
                    << "in " << c.in << " at " << i << " of " << length << " gave " << samples[(size_t) i];
            }
        }
}
