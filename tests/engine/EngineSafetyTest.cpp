/*
 * Drives the engine outside its normal run: processing before prepare, blocks and channels beyond
 * the prepared size, unusable parameter and play head values, and parameter changes from a second
 * thread. Many tests run two engines side by side, or keep a copy of the input, and compare
 * samples with no tolerance. The usual order is to push the defaults, prepare, and then change
 * parameters, so that the changes reach an engine that is already set up. Processing is in place,
 * so a test must copy its input before the call.
 */
#include <gtest/gtest.h>

#include "engine/Kalmora_EngineMain.h"
#include "EngineTestSupport.h"
#include "support/AllocationCounter.h"

#include <atomic>
#include <limits>
#include <thread>

using namespace engine_test;

namespace
{
const char* const parameterIds[] = { "lfo_wave", "lfo_phase", "lfo_smooth", "tp_rate", "tp_ratesync", "tp_depth",
                                     "tp_width", "filter_low", "filter_high", "mastervol", "bypass" };

// Feeds both engines the same noise block by block and demands identical samples. Both engines
// keep their state from block to block, so they must enter in the same state. A failed ASSERT
// leaves only this helper, and the calling test goes on with its next case.
void expectSameOutput (Kalmora_EngineMain& a, Kalmora_EngineMain& b, int blocks, int blockSize, const char* what)
{
    juce::AudioBuffer<float> x (2, blockSize), y (2, blockSize);

    for (int block = 0; block < blocks; ++block)
    {
        fillNoise (x, block);
        y.makeCopyOf (x);
        processBuffer (a, x);
        processBuffer (b, y);

        // Checked first because NaN never equals itself and would otherwise be reported as a
        // difference between the engines. The second buffer needs no check of its own, since it
        // must match the first.
        ASSERT_TRUE (allFinite (x)) << what;

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (x.getSample (c, i), y.getSample (c, i)) << what << " block " << block;
    }
}
} // namespace

TEST (EngineSafety, ProcessBeforePrepareLeavesTheAudioAlone)
{
    Kalmora_EngineMain engine;
    pushDefaults (engine);

    juce::AudioBuffer<float> buffer (2, 4096), original (2, 4096);
    fillNoise (original, 1);
    buffer.makeCopyOf (original);
    processBuffer (engine, buffer);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 4096; ++i)
            ASSERT_EQ (buffer.getSample (c, i), original.getSample (c, i));

    // Invalid specs are no preparation either.
    engine.prepare ({ 0.0, 512, 2 });
    engine.prepare ({ -44100.0, 512, 2 });
    engine.prepare ({ std::numeric_limits<double>::infinity(), 512, 2 });
    engine.prepare ({ std::numeric_limits<double>::quiet_NaN(), 512, 2 });
    engine.prepare ({ 44100.0, 0, 2 });
    EXPECT_FALSE (engine.isPrepared());
    processBuffer (engine, buffer);
    EXPECT_EQ (buffer.getSample (1, 4095), original.getSample (1, 4095));

    // The first real prepare works even when it matches the start-up values.
    engine.prepare ({ 100.0, 10, 2 });
    EXPECT_TRUE (engine.isPrepared());
}

TEST (EngineSafety, OverlongBlockIsProcessedInPreparedPieces)
{
    Kalmora_EngineMain whole, pieces;

    for (auto* e : { &whole, &pieces })
    {
        pushDefaults (*e);
        // This value is set before prepare and moved to 0.1 after it, so the gain still has a
        // distance to travel when processing starts.
        e->setParameterById ("filter_low", 0.9f);    // a gain ramp and
        e->setParameterById ("lfo_wave", 2.0f);
        // Room for 64 samples only, so the block of 1000 has to be split inside the engine.
        e->prepare ({ 44100.0, 64, 2 });
        e->setParameterById ("bypass", 1.0f);        // a crossfade, both per piece
        e->setParameterById ("filter_low", 0.1f);
    }

    juce::AudioBuffer<float> big (2, 1000), reference (2, 1000);
    fillNoise (big, 4);
    reference.makeCopyOf (big);

    processBuffer (whole, big);

    // Repeats by hand the split expected of the engine: 15 pieces of 64 make 960, and the last
    // piece has 40. A ramp spread over all 1000 samples, or pieces cut elsewhere, would give
    // different samples.
    for (int start = 0; start < 1000; start += 64)
    {
        const int n = std::min (64, 1000 - start);
        // The block only refers to these pointers and does not own the samples, so the results
        // land in the reference buffer.
        float* channels[2] = { reference.getWritePointer (0) + start, reference.getWritePointer (1) + start };
        juce::dsp::AudioBlock<float> block (channels, 2, (size_t) n);
        pieces.process (juce::dsp::ProcessContextReplacing<float> (block), n);
    }

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ (big.getSample (c, i), reference.getSample (c, i)) << i;
}

TEST (EngineSafety, ChannelsBeyondThePreparedOnesAreLeftAlone)
{
    // Prepared mono, given stereo: the second channel stays as it was.
    {
        // The second engine gets a true mono buffer and serves as the reference for the first
        // channel.
        Kalmora_EngineMain engine, mono;
        pushDefaults (engine);
        pushDefaults (mono);
        engine.prepare ({ 44100.0, 256, 1 });
        mono.prepare ({ 44100.0, 256, 1 });

        juce::AudioBuffer<float> stereo (2, 256), single (1, 256);
        fillNoise (stereo, 2);
        single.copyFrom (0, 0, stereo, 0, 0, 256);
        juce::AudioBuffer<float> original (stereo);

        processBuffer (engine, stereo);
        processBuffer (mono, single);

        for (int i = 0; i < 256; ++i)
        {
            ASSERT_EQ (stereo.getSample (0, i), single.getSample (0, i));
            ASSERT_EQ (stereo.getSample (1, i), original.getSample (1, i));
        }
    }

    // Prepared and given three channels: the engine works on two.
    {
        Kalmora_EngineMain engine;
        pushDefaults (engine);
        engine.prepare ({ 44100.0, 256, 3 });

        juce::AudioBuffer<float> three (3, 256);
        fillNoise (three, 3);
        juce::AudioBuffer<float> original (three);
        processBuffer (engine, three);

        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (three.getSample (2, i), original.getSample (2, i));

        // Shows that the engine did work on the first channel; a process call that did nothing
        // would also leave the third one unchanged.
        EXPECT_NE (three.getSample (0, 100), original.getSample (0, 100));
    }
}

TEST (EngineSafety, SampleCountBeyondTheBlockIsLimitedToTheBlock)
{
    Kalmora_EngineMain engine;
    pushDefaults (engine);
    engine.prepare ({ 44100.0, 512, 2 });

    juce::AudioBuffer<float> buffer (2, 128);
    fillNoise (buffer, 8);
    juce::AudioBuffer<float> original (buffer);

    juce::dsp::AudioBlock<float> block (buffer);
    // Claims 100000 samples for a block of 128. Trusting the count would run far past the buffer's
    // end.
    engine.process (juce::dsp::ProcessContextReplacing<float> (block), 100000);
    EXPECT_TRUE (allFinite (buffer));

    // A shorter count processes only the start.
    juce::dsp::AudioBlock<float> again (buffer);
    // Copying between buffers of equal size keeps the storage, so the block made above still
    // points at the restored samples.
    buffer.makeCopyOf (original);
    engine.process (juce::dsp::ProcessContextReplacing<float> (again), 50);
    // Sample 10 lies inside the 50 processed samples and must change; sample 60 lies behind them
    // and must not.
    EXPECT_NE (buffer.getSample (0, 10), original.getSample (0, 10));
    EXPECT_EQ (buffer.getSample (0, 60), original.getSample (0, 60));

    engine.process (juce::dsp::ProcessContextReplacing<float> (again), 0);
    engine.process (juce::dsp::ProcessContextReplacing<float> (again), -5);
    EXPECT_EQ (buffer.getSample (1, 127), original.getSample (1, 127));
}

TEST (EngineSafety, NonFiniteParameterValuesCountAsZero)
{
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };

    for (const char* id : parameterIds)
        for (float value : bad)
        {
            Kalmora_EngineMain withBad, withZero;

            for (auto* e : { &withBad, &withZero })
            {
                pushDefaults (*e);
                // Starts from values other than zero, so that for these parameters the step to
                // zero is a real change.
                e->setParameterById ("lfo_wave", 6.0f);
                e->setParameterById ("tp_width", 0.7f);
                e->setParameterById ("filter_high", 0.7f);
                e->prepare ({ 44100.0, 256, 2 });
                // Equal seeds make both engines draw the same random values; otherwise their
                // outputs could differ for a reason unrelated to the parameter under test.
                e->getTremolo().lfo.randomGenerator.setSeed (11);
            }

            // The bad value must act as 0, not be ignored: tp_width falls from 0.7 to 0 in both
            // engines. Keeping the old 0.7 would fail the comparison.
            withBad.setParameterById (id, value);
            withZero.setParameterById (id, 0.0f);
            expectSameOutput (withBad, withZero, 6, 256, id);
        }
}

TEST (EngineSafety, OutOfRangeValuesAreLimitedToTheParameterRange)
{
    struct Case { const char* id; float value; float limited; };
    // The last number is the nearest end of the range: 0 to 7 for lfo_wave and 0 to 1 for the
    // others. So 12 counts as 7, 3.7 as 1 and -0.4 as 0.
    const Case cases[] = { { "lfo_wave", 12.0f, 7.0f }, { "lfo_wave", -4.0f, 0.0f },
                           { "lfo_phase", 3.7f, 1.0f }, { "lfo_phase", -0.4f, 0.0f },
                           { "lfo_smooth", -1.0f, 0.0f }, { "lfo_smooth", 5.0f, 1.0f },
                           { "tp_rate", -2.0f, 0.0f }, { "tp_rate", 40.0f, 1.0f },
                           { "tp_depth", -1.0f, 0.0f }, { "tp_depth", 9.0f, 1.0f },
                           { "tp_width", 6.0f, 1.0f }, { "tp_width", -1.0f, 0.0f },
                           { "filter_low", 100.0f, 1.0f }, { "filter_high", -100.0f, 0.0f },
                           { "mastervol", 1e6f, 1.0f }, { "bypass", -3.0f, 0.0f }, { "bypass", 2.0f, 1.0f } };

    for (const auto& c : cases)
    {
        Kalmora_EngineMain outside, limited;

        for (auto* e : { &outside, &limited })
        {
            pushDefaults (*e);
            e->setParameterById ("lfo_wave", 1.0f);
            e->prepare ({ 48000.0, 256, 2 });
            e->getTremolo().lfo.randomGenerator.setSeed (5);
        }

        outside.setParameterById (c.id, c.value);
        limited.setParameterById (c.id, c.limited);
        expectSameOutput (outside, limited, 6, 256, c.id);
    }
}

TEST (EngineSafety, UnusablePlayHeadAnswersChangeNothing)
{
    struct Case { const char* name; bool answers; juce::Optional<double> bpm, ppq; bool playing; };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row has one flaw and is otherwise usable. The first gives 140 as its tempo, so reading
    // the values without regard to the refused answer would show up as a tempo other than 120.
    const Case cases[] = { { "no answer", false, 140.0, 4.0, true },
                           { "no tempo", true, juce::nullopt, 4.0, true },
                           { "zero tempo", true, 0.0, 4.0, true },
                           { "negative tempo", true, -120.0, 4.0, true },
                           { "NaN tempo", true, nan, 4.0, true } };

    for (const auto& c : cases)
    {
        // Declared before the engines, so it is destroyed after them; the engine is handed only
        // its address.
        ScriptedPlayHead head;
        head.answers = c.answers;
        head.bpm = c.bpm;
        head.ppq = c.ppq;
        head.playing = c.playing;

        Kalmora_EngineMain withHead, without;

        for (auto* e : { &withHead, &without })
        {
            pushDefaults (*e);
            // Sync is switched on so that the play head's tempo matters to the sound.
            e->setParameterById ("tp_ratesync", 1.0f);
            e->prepare ({ 44100.0, 256, 2 });
        }

        withHead.setPlayHead (&head);
        expectSameOutput (withHead, without, 4, 256, c.name);
        EXPECT_EQ (withHead.getBpm(), 120.0f) << c.name;
    }

    // Positions and tempi beyond what a float holds: the output stays finite
    // and the phase stays in its range.
    const Case extremes[] = { { "infinite position", true, 120.0, inf, true },
                              { "huge position", true, 120.0, 1e300, true },
                              { "NaN position", true, 120.0, nan, true },
                              { "negative position", true, 120.0, -8.0, true },
                              { "infinite tempo", true, inf, 16.0, true },
                              { "huge tempo", true, 1e300, 16.0, true },
                              { "tiny tempo", true, 1e-300, 16.0, true } };

    for (const auto& c : extremes)
    {
        ScriptedPlayHead head;
        head.bpm = c.bpm;
        head.ppq = c.ppq;
        head.playing = c.playing;

        Kalmora_EngineMain engine;
        pushDefaults (engine);
        engine.setParameterById ("tp_ratesync", 1.0f);
        engine.setParameterById ("tp_width", 1.0f);
        engine.prepare ({ 44100.0, 256, 2 });
        engine.setPlayHead (&head);

        juce::AudioBuffer<float> buffer (2, 256);

        // Several blocks are run so that a phase spoiled in one block is carried into the next and
        // is noticed there.
        for (int b = 0; b < 4; ++b)
        {
            fillNoise (buffer, b);
            processBuffer (engine, buffer);
            EXPECT_TRUE (allFinite (buffer)) << c.name;
            const float phase = engine.getTremolo().lfo.phase;
            // The range excludes 1. NaN fails both comparisons, so it is caught here as well.
            EXPECT_TRUE (phase >= 0.0f && phase < 1.0f) << c.name << " " << phase;
        }
    }
}

TEST (EngineSafety, ProcessNeverAllocates)
{
    ScriptedPlayHead head;
    head.bpm = 120.0;
    head.ppq = 0.0;
    head.playing = true;

    // Built before the counting starts, because making a juce::String from a literal allocates
    // memory.
    const juce::String ids[] = { "lfo_wave", "lfo_phase", "lfo_smooth", "tp_rate", "tp_ratesync", "tp_depth",
                                 "tp_width", "filter_low", "filter_high", "mastervol", "bypass" };

    using Path = Kalmora_EngineMain::ProcessingPath;

    for (auto path : { Path::singlePassVector, Path::singlePass, Path::stageByStage })
        for (int channels : { 1, 2 })
        {
            Kalmora_EngineMain engine;
            pushDefaults (engine);
            engine.prepare ({ 48000.0, 512, (juce::uint32) channels });
            engine.setPlayHead (&head);
            engine.setProcessingPath (path);

            juce::AudioBuffer<float> buffer (channels, 2048);
            fillNoise (buffer, 1);
            juce::Random random (42);

            // Counting starts only here, after the engine, the buffer and its noise are in place,
            // so their allocations stay out of the result.
            kalmora_test::ScopedAllocationCounter counter;

            for (int block = 0; block < 400; ++block)
            {
                // Every parameter, tempo and position changes as blocks go by.
                const auto& id = ids[block % 11];
                // The first id takes whole numbers from 0 to 7, the others a fraction from 0 up to
                // 1, so the values stay within the parameter ranges.
                engine.setParameterById (id, id == ids[0] ? (float) (block % 8) : random.nextFloat());
                head.bpm = 60.0 + (block % 7) * 20.0;
                head.ppq = block * 0.25;
                head.playing = (block / 50) % 2 == 0;

                juce::dsp::AudioBlock<float> whole (buffer);
                // Lengths run through the range unevenly: block 0 gives 1, block 10 gives 371 and
                // block 14 gives 519, the first above the prepared 512.
                const int n = 1 + (block * 37) % 2048;   // also longer than prepared
                auto part = whole.getSubBlock (0, (size_t) n);
                engine.process (juce::dsp::ProcessContextReplacing<float> (part), n);
            }

            EXPECT_EQ (counter.count(), 0u) << "path " << (int) path << ", channels " << channels;
        }
}

TEST (EngineSafety, ParametersFromAnotherThreadWhileProcessing)
{
    Kalmora_EngineMain engine;
    pushDefaults (engine);
    engine.prepare ({ 44100.0, 256, 2 });

    std::atomic<bool> done { false };
    std::thread writer ([&]
    {
        juce::Random random (7);
        const juce::String ids[] = { "lfo_wave", "lfo_phase", "lfo_smooth", "tp_rate", "tp_ratesync", "tp_depth",
                                     "tp_width", "filter_low", "filter_high", "mastervol", "bypass" };
        int k = 0;

        // Writes without a pause, so that changes can fall in the middle of a block as well as
        // between blocks.
        while (! done.load())
        {
            const auto& id = ids[k++ % 11];
            engine.setParameterById (id, id == ids[0] ? (float) random.nextInt (8) : random.nextFloat());
        }
    });

    juce::AudioBuffer<float> buffer (2, 256);
    // Failures are collected and not asserted in the loop: an ASSERT would return with the thread
    // still running, and destroying a thread that was not joined ends the whole program.
    bool finite = true;

    for (int block = 0; block < 3000; ++block)
    {
        fillNoise (buffer, block);
        processBuffer (engine, buffer);
        finite = finite && allFinite (buffer);
    }

    // The flag has to be set before the join, or the join would wait forever. The join in turn has
    // to come before the engine and the flag, which the thread uses by reference, go out of scope.
    done = true;
    writer.join();
    EXPECT_TRUE (finite);
}

TEST (EngineSafety, SilenceAfterSignalLeavesNoDenormals)
{
    Kalmora_EngineMain engine;
    pushDefaults (engine);
    engine.setParameterById ("lfo_smooth", 1.0f);
    engine.setParameterById ("filter_low", 1.0f);
    engine.setParameterById ("filter_high", 0.0f);
    engine.prepare ({ 44100.0, 512, 2 });

    juce::AudioBuffer<float> buffer (2, 512);
    fillNoise (buffer, 1);
    processBuffer (engine, buffer);

    // 2000 blocks of 512 samples are about 23 seconds of silence at 44100 Hz, time for decaying
    // filter and smoothing values to become very small.
    for (int block = 0; block < 2000; ++block)
    {
        // Cleared on each pass because the buffer holds the previous output, which would otherwise
        // be fed back in as input.
        buffer.clear();
        processBuffer (engine, buffer);
    }

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
        {
            const float x = buffer.getSample (c, i);
            // For floats, min() is the smallest positive normal number and not the most negative
            // one. A value below it that is not zero is denormal; NaN fails both tests too.
            ASSERT_TRUE (x == 0.0f || std::abs (x) >= std::numeric_limits<float>::min()) << x;
        }
}
