/*
 * Checks the engine through its public calls: tests set parameters, prepare, process buffers, then
 * read the output samples or the state of the LFO, shelves and bypass mix. Expected values come
 * from reference maths, or from a second engine that differs in one respect and gets the same
 * noise and, where it matters, the same random seed. Order matters: a parameter set before prepare
 * is in force at once, while a shelf gain or bypass set afterwards ramps in over several blocks.
 * Processing replaces the buffer's content, so a test that needs the input later copies it first.
 */
#include <gtest/gtest.h>

#include "engine/Kalmora_EngineMain.h"
#include "EngineTestSupport.h"

using namespace engine_test;

namespace
{
// Engine with the defaults, but no modulation: depth 0 leaves the tremolo as
// a pass-through, so the output is pre-filter, shelves and master.
void makeNeutral (Kalmora_EngineMain& engine, double rate, int blockSize, int channels = 2)
{
    pushDefaults (engine);
    // Set before prepare so that the depth starts at 0; a later change could fade in and leave
    // modulation in the first blocks. Shelves and master stay at 0.5, which is 0 dB for both.
    engine.setParameterById ("tp_depth", 0.0f);
    engine.prepare ({ rate, (juce::uint32) blockSize, (juce::uint32) channels });
}

// The cast makes each product double, so thousands of small squares add up with little rounding. n
// must be above zero, or the result is 0 / 0.
double rms (const float* x, int n)
{
    double sum = 0;

    for (int i = 0; i < n; ++i)
        sum += (double) x[i] * x[i];

    return std::sqrt (sum / n);
}

// Level in dB of a sine after the engine, measured over its steady state.
double sineGainDb (double rate, double hz)
{
    Kalmora_EngineMain engine;
    constexpr int n = 16384;
    makeNeutral (engine, rate, n);

    juce::AudioBuffer<float> buffer (2, n);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < n; ++i)
            buffer.setSample (c, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate));

    processBuffer (engine, buffer);
    // The first 4096 samples hold the filter's start-up and are left out; 12288 remain. Dividing
    // by 0.5 / sqrt(2), about 0.354, the RMS of the input sine, makes an unchanged level 0 dB.
    const int settle = 4096;
    return 20.0 * std::log10 (rms (buffer.getReadPointer (0) + settle, n - settle) / (0.5 / std::sqrt (2.0)));
}
} // namespace

TEST (Engine, BaseAnswers)
{
    Kalmora_EngineMain engine;
    EXPECT_EQ (engine.getName(), juce::String ("Kalmora"));
    EXPECT_EQ (engine.getBpm(), 120.0f);
    EXPECT_EQ (engine.getNumPrograms(), 1);
    EXPECT_EQ (engine.getCurrentProgram(), 0);
    EXPECT_TRUE (engine.getProgramName (0).isEmpty());
    EXPECT_EQ (engine.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (engine.acceptsMidi());
    EXPECT_FALSE (engine.producesMidi());
    EXPECT_EQ (engine.createEditor(), nullptr);

    // The engine's own dummy parameter, never one of the host parameters.
    ASSERT_EQ (engine.getParameters().size(), 1);
    auto* test = dynamic_cast<juce::AudioParameterFloat*> (engine.getParameters()[0]);
    ASSERT_NE (test, nullptr);
    EXPECT_EQ (test->getParameterID(), juce::String ("test"));
    EXPECT_FLOAT_EQ (test->get(), 0.1f);

    EXPECT_EQ (engine.getSpec().sampleRate, 100.0);
    EXPECT_EQ (engine.getSpec().maximumBlockSize, 10u);
    EXPECT_EQ (engine.getSpec().numChannels, 2u);
}

TEST (Engine, PreFilterIsTheFixed44100Design)
{
    // -3.01 dB at 13 kHz at 44.1 kHz; the same coefficients at 48 kHz put the
    // corner at 13000 x 48000 / 44100 (about 14150 Hz).
    const auto design = designLowPass (44100.0, 13000.0f, 0.70710677f);
    // With q at 1 / sqrt(2) the gain at the corner equals q, and 20 log10(0.7071) is -3.0103 dB.
    // The response depends only on frequency over rate, and 13000 / 44100 equals 14149.7 / 48000,
    // hence the same level in the second check.
    EXPECT_NEAR (magnitudeDb (design, 13000.0, 44100.0), -3.0103, 0.001);
    EXPECT_NEAR (magnitudeDb (design, 13000.0 * 48000.0 / 44100.0, 48000.0), -3.0103, 0.001);

    EXPECT_NEAR (sineGainDb (44100.0, 13000.0), -3.01, 0.05);
    EXPECT_NEAR (sineGainDb (48000.0, 14150.0), -3.01, 0.05);
    EXPECT_NEAR (sineGainDb (48000.0, 13000.0), magnitudeDb (design, 13000.0, 48000.0), 0.05);
    EXPECT_NEAR (sineGainDb (96000.0, 1000.0), 0.0, 0.01);

    // Sample for sample, on noise: the reference low-pass (shelves flat).
    for (double rate : { 44100.0, 48000.0, 88200.0 })
    {
        Kalmora_EngineMain engine;
        makeNeutral (engine, rate, 512);
        // One runner per channel, living across all eight blocks: each holds its own two delay
        // values and has to see its channel's samples once and in order.
        BiquadRunner reference[2] = { { design }, { design } };

        juce::AudioBuffer<float> buffer (2, 512);
        float worst = 0;

        for (int b = 0; b < 8; ++b)
        {
            fillNoise (buffer, b);
            juce::AudioBuffer<float> input (buffer);
            processBuffer (engine, buffer);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                    worst = std::max (worst, std::abs (buffer.getSample (c, i) - reference[c] (input.getSample (c, i))));
        }

        EXPECT_LT (worst, 1e-5f) << rate;
    }
}

TEST (Engine, MasterVolume)
{
    struct Case { float value; float db; };
    // The mapping is linear in dB, 24 x (value - 0.5): 0.25 gives -6 dB.
    const Case cases[] = { { 0.0f, -12.0f }, { 0.25f, -6.0f }, { 0.5f, 0.0f }, { 0.75f, 6.0f }, { 1.0f, 12.0f } };

    for (const auto& c : cases)
    {
        // The engines differ only in the master volume, so whatever the tremolo and filters do is
        // the same in both outputs and the ratio is the gain alone. It is set before prepare, so
        // the full gain applies from the first sample.
        Kalmora_EngineMain unity, engine;
        pushDefaults (unity);
        pushDefaults (engine);
        engine.setParameterById ("mastervol", c.value);
        EXPECT_FLOAT_EQ (engine.getMasterVolDb(), c.db);

        unity.prepare ({ 44100.0, 256, 2 });
        engine.prepare ({ 44100.0, 256, 2 });
        unity.getTremolo().lfo.randomGenerator.setSeed (1);
        engine.getTremolo().lfo.randomGenerator.setSeed (1);

        const float gain = std::pow (10.0f, 0.05f * c.db);
        juce::AudioBuffer<float> a (2, 256), b (2, 256);

        for (int block = 0; block < 5; ++block)
        {
            fillNoise (a, block);
            b.makeCopyOf (a);
            processBuffer (unity, a);
            processBuffer (engine, b);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    ASSERT_FLOAT_EQ (b.getSample (ch, i), a.getSample (ch, i) * gain) << c.value;
        }
    }
}

TEST (Engine, BypassCrossfadesInSeventeenBlocksThenPassesTheInput)
{
    Kalmora_EngineMain engine;
    makeNeutral (engine, 44100.0, 64);
    // This also keeps wet apart from the dry 1.0: at equal levels a fade would be invisible and
    // the share computed below would divide by zero.
    engine.setParameterById ("mastervol", 0.0f);   // the processed signal is 12 dB down

    juce::AudioBuffer<float> buffer (2, 64);

    for (int b = 0; b < 100; ++b)
    {
        fillConstant (buffer, 1.0f);
        processBuffer (engine, buffer);
    }

    const float wet = buffer.getSample (0, 63);
    EXPECT_NEAR (wet, std::pow (10.0f, -0.6f), 1e-5f);

    engine.setParameterById ("bypass", 1.0f);
    std::vector<float> shares;

    for (int b = 1; b <= 17; ++b)
    {
        fillConstant (buffer, 1.0f);
        processBuffer (engine, buffer);

        for (int i = 1; i < 64; ++i)
            ASSERT_EQ (buffer.getSample (0, i), buffer.getSample (0, 0));   // one step per block

        // Inverts wet + share x (1 - wet). With wet at about 0.2512 the first block gives about
        // 0.2952, so the share is 0.044 / 0.7488, or 1/17.
        shares.push_back ((buffer.getSample (0, 0) - wet) / (1.0f - wet));
    }

    for (int k = 1; k <= 17; ++k)
        EXPECT_NEAR (shares[(size_t) k - 1], (float) k / 17.0f, 2e-5f) << k;

    // From now on the output is the input, sample for sample, and the LFO runs on.
    const float phaseBefore = engine.getTremolo().lfo.phase;

    for (int b = 0; b < 5; ++b)
    {
        fillNoise (buffer, 100 + b);
        juce::AudioBuffer<float> input (buffer);
        processBuffer (engine, buffer);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 64; ++i)
                ASSERT_EQ (buffer.getSample (c, i), input.getSample (c, i));
    }

    // 320 samples at about 2.75 Hz are some 0.02 of a cycle, so the phase cannot have come round
    // to the same value.
    EXPECT_NE (engine.getTremolo().lfo.phase, phaseBefore);

    // 48 kHz: 19 steps.
    Kalmora_EngineMain other;
    makeNeutral (other, 48000.0, 32);
    other.setParameterById ("bypass", 1.0f);
    int blocks = 0;
    juce::AudioBuffer<float> small (2, 32);

    // The limit of 100 ends the loop if the mix never arrives. The ramp must land exactly on 1,
    // since a value just below it would keep the loop going.
    while (other.getBypassMix().getCurrentValue() < 1.0f && blocks < 100)
    {
        processBuffer (other, small);
        ++blocks;
    }

    EXPECT_EQ (blocks, 19);
}

// Engine b is the control that gets no second prepare. Block 10 falls in running audio, so a
// repeat that cleared the filters or restarted the LFO would show as a difference. filter_low at
// 0.8 makes the low shelf active, so its state counts too.
TEST (Engine, SecondPrepareWithSmallerBlockChangesNothing)
{
    Kalmora_EngineMain a, b;

    for (auto* e : { &a, &b })
    {
        pushDefaults (*e);
        e->setParameterById ("filter_low", 0.8f);
        e->prepare ({ 44100.0, 512, 2 });
        e->getTremolo().lfo.randomGenerator.setSeed (9);
    }

    juce::AudioBuffer<float> x (2, 256), y (2, 256);

    for (int block = 0; block < 20; ++block)
    {
        if (block == 10)
        {
            a.prepare ({ 44100.0, 256, 2 });
            EXPECT_EQ (a.getSpec().maximumBlockSize, 512u);
        }

        fillNoise (x, block);
        y.makeCopyOf (x);
        processBuffer (a, x);
        processBuffer (b, y);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ (x.getSample (c, i), y.getSample (c, i)) << block;
    }

    // A larger block prepares again and is kept; another rate keeps the larger size.
    a.prepare ({ 44100.0, 1024, 2 });
    EXPECT_EQ (a.getSpec().maximumBlockSize, 1024u);
    a.prepare ({ 48000.0, 128, 2 });
    EXPECT_EQ (a.getSpec().maximumBlockSize, 1024u);
    EXPECT_EQ (a.getSpec().sampleRate, 48000.0);
    a.prepare ({ 48000.0, 128, 1 });
    EXPECT_EQ (a.getSpec().numChannels, 1u);
    EXPECT_EQ (a.getTotalNumInputChannels(), 1);
    EXPECT_EQ (a.getSampleRate(), 48000.0);
}

TEST (Engine, SyncPhaseFollowsTheSongPosition)
{
    ScriptedPlayHead playHead;
    playHead.bpm = 120.0;
    playHead.playing = true;

    Kalmora_EngineMain engine;
    pushDefaults (engine);
    engine.setParameterById ("tp_ratesync", 1.0f);
    engine.setParameterById ("tp_rate", 0.5f);           // dotted quarter
    engine.prepare ({ 48000.0, 512, 2 });
    engine.setPlayHead (&playHead);

    auto& lfo = engine.getTremolo().lfo;
    // A one-sample block leaves the phase at the locked value plus a single increment, so the
    // value set at the block's start can be worked out.
    juce::AudioBuffer<float> one (2, 1);

    // Dotted quarter at 120 BPM: 2 Hz x 2/3.
    const float increment = (float) ((double) (1.0f / (60.0f / 120.0f * 4.0f * 0.25f) * (2.0f / 3.0f)) / 48000.0);
    const float samplesPerBeat = 24000.0f;

    for (double ppq : { 0.0, 0.37, 1.0, 2.25, 13.0, 77.7 })
    {
        playHead.ppq = ppq;
        processBuffer (engine, one);

        // Cycles since the song's start: increment x 24000 is 2/3 of a cycle per beat, so position
        // 2.25 gives 1.5 cycles and a phase of 0.5. The single processed sample then adds one
        // increment.
        const float x = increment * samplesPerBeat * (float) ppq;
        EXPECT_NEAR (lfo.phase, (x - std::floor (x)) + increment, 1e-5f) << ppq;
    }

    // A dotted quarter lasts 1.5 beats: 150 beats are 100 whole cycles, so the
    // phase is back at the cycle start, not half a cycle off.
    playHead.ppq = 150.0;
    processBuffer (engine, one);
    const float atBar = lfo.phase - increment;
    // Rounding can put the phase just under 1 as well as just above 0; the smaller of the two
    // distances accepts both.
    EXPECT_LT (std::min (atBar, 1.0f - atBar), 1e-3f);

    // Stopped: the tempo follows, the phase runs on from where it was.
    playHead.playing = false;
    // The head still reports beat 150, but while stopped this must not lock the phase. The factor
    // 0.75 below is 90 / 120.
    playHead.bpm = 90.0;
    const float before = lfo.phase;
    processBuffer (engine, one);
    EXPECT_EQ (engine.getBpm(), 90.0f);
    EXPECT_FLOAT_EQ (lfo.samplesPerBeat, 48000.0f * 60.0f / 90.0f);
    EXPECT_NEAR (lfo.phase, before + increment * 0.75f, 1e-6f);   // the new tempo's increment

    // Free-running mode: never locked.
    playHead.playing = true;
    engine.setParameterById ("tp_ratesync", 0.0f);
    playHead.ppq = 3.0;
    const float freeBefore = lfo.phase;
    processBuffer (engine, one);
    EXPECT_NEAR (lfo.phase, freeBefore + lfo.phaseIncrement, 1e-6f);
}

TEST (Engine, BlocksAtTheSameSongPositionGiveTheSameOutput)
{
    ScriptedPlayHead headA, headB;

    for (auto* h : { &headA, &headB })
    {
        h->bpm = 128.0;
        h->playing = true;
    }

    Kalmora_EngineMain a, b;

    for (auto* e : { &a, &b })
    {
        pushDefaults (*e);
        e->setParameterById ("tp_ratesync", 1.0f);
        // 14.5 / 21 lies halfway between two multiples of 1 / 21, so rounding cannot tip it over
        // to a neighbour; 11.5 / 21 in the tests below works the same way.
        e->setParameterById ("tp_rate", 14.5f / 21.0f);    // eighth notes
        e->setParameterById ("tp_width", 0.5f);
        e->setParameterById ("lfo_wave", 6.0f);
        e->prepare ({ 44100.0, 512, 2 });
    }

    a.setPlayHead (&headA);
    b.setPlayHead (&headB);

    const double beatsPerBlock = 512.0 / (44100.0 * 60.0 / 128.0);
    juce::AudioBuffer<float> x (2, 512), y (2, 512);
    juce::Random jumps (5);

    for (int block = 0; block < 60; ++block)
    {
        // b wanders around the song for a while (a loop, a relocation), then
        // plays along with a.
        headA.ppq = block * beatsPerBlock;
        headB.ppq = block < 20 ? jumps.nextDouble() * 64.0 : block * beatsPerBlock;

        fillNoise (x, block);
        y.makeCopyOf (x);
        processBuffer (a, x);
        processBuffer (b, y);

        // The lock derives the phase from the position, so the engines agree exactly from the
        // first common block, wherever b was before.
        if (block >= 20)
        {
            EXPECT_EQ (a.getTremolo().lfo.phase, b.getTremolo().lfo.phase) << block;
        }

        // The output needs longer, because filters and smoothing still carry b's wandering past.
        // Another 20 blocks, or 10240 samples, let it fade below the tolerance.
        if (block >= 40)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                    ASSERT_NEAR (x.getSample (c, i), y.getSample (c, i), 1e-6f) << block;
        }
    }
}

TEST (Engine, MonoIsTheLeftChannelOfStereo)
{
    for (int waveform : { 0, 4, 6, 7 })
    {
        Kalmora_EngineMain mono, stereo;

        for (auto* e : { &mono, &stereo })
        {
            pushDefaults (*e);
            e->setParameterById ("lfo_wave", (float) waveform);
            e->setParameterById ("lfo_smooth", 0.3f);
            e->setParameterById ("filter_high", 0.8f);
            e->setParameterById ("tp_rate", 0.8f);
        }

        mono.prepare ({ 44100.0, 300, 1 });
        stereo.prepare ({ 44100.0, 300, 2 });
        // With one seed for both, waveform 7 also checks that stereo draws no extra values for the
        // right channel: that would shift the sequence and change the left one.
        mono.getTremolo().lfo.randomGenerator.setSeed (77);
        stereo.getTremolo().lfo.randomGenerator.setSeed (77);

        juce::AudioBuffer<float> m (1, 300), s (2, 300);

        for (int block = 0; block < 30; ++block)
        {
            fillNoise (s, block);
            m.copyFrom (0, 0, s, 0, 0, 300);

            // Starts a depth change in running audio. If stereo advanced the ramp once per
            // channel, it would finish sooner than mono and the left channels would part.
            if (block == 10)
                for (auto* e : { &mono, &stereo })
                    e->setParameterById ("tp_depth", 0.4f);

            processBuffer (mono, m);
            processBuffer (stereo, s);

            for (int i = 0; i < 300; ++i)
                ASSERT_EQ (m.getSample (0, i), s.getSample (0, i)) << "waveform " << waveform;
        }
    }
}

TEST (Engine, TempoSyncSwitchesOnFromHalf)
{
    struct Case { float value; bool sync; };
    const Case cases[] = { { 0.0f, false }, { 0.2f, false }, { 0.49f, false }, { 0.5f, true }, { 0.9f, true }, { 1.0f, true } };

    for (const auto& c : cases)
    {
        Kalmora_EngineMain engine;
        pushDefaults (engine);
        engine.setParameterById ("tp_ratesync", c.value);
        engine.prepare ({ 48000.0, 64, 2 });

        juce::AudioBuffer<float> buffer (2, 64);
        // The increment is read after a block has run. With no play head the tempo is 120, so a
        // dotted quarter lasts 0.75 s, which is 4/3 Hz.
        processBuffer (engine, buffer);

        // Rate 0.5: dotted quarter (4/3 Hz) in sync, about 2.749 Hz free.
        const float hz = engine.getTremolo().lfo.phaseIncrement * 48000.0f;
        EXPECT_EQ (engine.getTremolo().lfo.tempoSync.load(), c.sync) << c.value;
        EXPECT_NEAR (hz, c.sync ? 4.0f / 3.0f : 2.749f, 1e-3f) << c.value;
    }
}

TEST (Engine, UnknownIdsChangeNothing)
{
    Kalmora_EngineMain a, b;
    pushDefaults (a);
    pushDefaults (b);
    // Near misses of a real ID: other case, then a trailing space. "test" is the engine's own
    // parameter and must not be reachable this way either.
    b.setParameterById ("LFO_WAVE", 5.0f);
    b.setParameterById ("lfo_wave ", 5.0f);
    b.setParameterById ("", 1.0f);
    b.setParameterById ("test", 1.0f);

    for (auto* e : { &a, &b })
    {
        e->prepare ({ 44100.0, 128, 2 });
        e->getTremolo().lfo.randomGenerator.setSeed (3);
    }

    EXPECT_EQ (b.getTremolo().lfo.waveIndex.load(), 0);

    juce::AudioBuffer<float> x (2, 128), y (2, 128);
    fillNoise (x, 1);
    y.makeCopyOf (x);
    processBuffer (a, x);
    processBuffer (b, y);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 128; ++i)
            ASSERT_EQ (x.getSample (c, i), y.getSample (c, i));
}

TEST (Engine, ParametersReachTheirParts)
{
    Kalmora_EngineMain engine;
    pushDefaults (engine);
    // The fraction is cut off, not rounded: 6.9 selects waveform 6.
    engine.setParameterById ("lfo_wave", 6.9f);
    engine.setParameterById ("lfo_phase", 0.25f);
    engine.setParameterById ("lfo_smooth", 1.0f);
    engine.setParameterById ("tp_rate", 0.3f);
    engine.setParameterById ("tp_depth", 0.25f);
    engine.setParameterById ("tp_width", 0.6f);
    engine.setParameterById ("filter_high", 1.0f);
    engine.prepare ({ 44100.0, 64, 2 });

    auto& tremolo = engine.getTremolo();
    EXPECT_EQ (tremolo.lfo.waveIndex.load(), 6);
    EXPECT_EQ (tremolo.lfo.phaseOffset.load(), 0.25f);
    EXPECT_NEAR (tremolo.lfo.smoothCutoffHz.load(), 0.5f, 1e-5f);
    EXPECT_EQ (tremolo.lfo.rate.load(), 0.3f);
    // Read straight after prepare, with no block processed, so the current values must already sit
    // at their targets. Width arrives halved, 0.6 as 0.3, and the high shelf at 1 means +8 dB, a
    // factor of about 2.512.
    EXPECT_EQ (tremolo.depth.getCurrentValue(), 0.5f);
    EXPECT_FLOAT_EQ (tremolo.width.getCurrentValue(), 0.3f);
    EXPECT_NEAR (engine.getShelves().highGain.getCurrentValue(), std::pow (10.0f, 8.0f / 20.0f), 1e-6f);

    // A shelf change made while playing takes 17 blocks at 44.1 kHz.
    engine.setParameterById ("filter_low", 0.0f);
    juce::AudioBuffer<float> buffer (2, 64);

    for (int b = 1; b <= 17; ++b)
    {
        fillNoise (buffer, b);
        processBuffer (engine, buffer);
        // The gain moves one step per block: still smoothing after block 16, done after block 17.
        // The last step must land on the target itself, which the equality after the loop checks.
        EXPECT_EQ (engine.getShelves().lowGain.isSmoothing(), b < 17) << b;
    }

    EXPECT_EQ (engine.getShelves().lowGain.getCurrentValue(), engine.getShelves().lowGain.getTargetValue());
    EXPECT_NEAR (engine.getShelves().lowGain.getCurrentValue(), std::pow (10.0f, -6.0f / 20.0f), 1e-6f);
}

TEST (Engine, SampleAndHoldDrawsOnlyWhereACycleStarts)
{
    // Quarter notes at 120 BPM and 32768 Hz: a phase increment of exactly 2^-14,
    // so one cycle is 16384 samples, 256 blocks of 64, and the accumulator resets
    // on the last sample of blocks 256, 512, 768, ...
    using Path = Kalmora_EngineMain::ProcessingPath;

    for (auto path : { Path::stageByStage, Path::singlePass, Path::singlePassVector })
    {
        Kalmora_EngineMain engine;
        engine.setProcessingPath (path);
        pushDefaults (engine);
        engine.setParameterById ("tp_ratesync", 1.0f);
        engine.setParameterById ("tp_rate", 11.5f / 21.0f);
        engine.setParameterById ("tp_width", 0.6f);
        engine.setParameterById ("lfo_wave", 7.0f);
        engine.prepare ({ 32768.0, 64, 2 });
        engine.getTremolo().lfo.randomGenerator.setSeed (99);

        // A generator with the same seed predicts the engine's draws, in order.
        juce::Random reference (99);
        const float first = reference.nextFloat();
        const float second = reference.nextFloat();

        juce::AudioBuffer<float> buffer (2, 64);
        int block = 0;
        // Runs up to an absolute block number. The counter lives outside, so runTo (256) after
        // runTo (255) processes a single block.
        const auto runTo = [&] (int lastBlock)
        {
            while (block < lastBlock)
            {
                fillConstant (buffer, 0.5f);
                processBuffer (engine, buffer);
                ++block;
            }
        };

        // 255 blocks end at sample 16320 of 16384, one block short of the reset.
        runTo (255);
        EXPECT_EQ (engine.getTremolo().lfo.sampleAndHold, 0.0f) << "nothing drawn before the first cycle ends";
        runTo (256);
        ASSERT_EQ (engine.getTremolo().lfo.sampleAndHold, first);

        // Up to phase 0.9 of the second cycle, then the smooth bump across the
        // start of the third cycle, back to sample-and-hold at phase 0.3.
        runTo (486);
        engine.setParameterById ("lfo_wave", 0.0f);
        // Blocks 486 and 589 lie at (486 - 256) / 256 = 0.898 and (589 - 512) / 256 = 0.301 of
        // their cycles. The cycle start at block 512 passes while waveform 0 is selected.
        runTo (589);
        engine.setParameterById ("lfo_wave", 7.0f);
        runTo (590);
        EXPECT_EQ (engine.getTremolo().lfo.sampleAndHold, first) << "no draw in the middle of a cycle";
        runTo (767);
        EXPECT_EQ (engine.getTremolo().lfo.sampleAndHold, first);
        runTo (768);
        // This is the second value, not the third: the cycle start passed under waveform 0 took
        // nothing from the generator.
        EXPECT_EQ (engine.getTremolo().lfo.sampleAndHold, second) << "the next draw where the fourth cycle starts";
    }
}

TEST (Engine, TempoChangeWhilePlayingLocksWithTheIncrementOfTheBlockBefore)
{
    // The lock at a block's start multiplies the increment of the tempo before
    // this block by the samples per beat of the new tempo; the block itself then
    // runs at the new tempo's increment.
    struct Case { double oldBpm, newBpm, ppq; };
    // First case: 120 BPM gives an increment of 2 / 48000 and 90 BPM gives 32000 samples per beat,
    // so a beat counts as 1.3333 cycles; 5.3 beats make 7.0667, a phase of 0.0667. With the new
    // increment in the lock it would be 0.3.
    const Case cases[] = { { 120.0, 90.0, 5.3 }, { 100.0, 150.0, 2.7 }, { 140.0, 70.0, 9.125 } };

    for (const auto& c : cases)
    {
        ScriptedPlayHead playHead;
        playHead.bpm = c.oldBpm;
        playHead.playing = true;
        playHead.ppq = 0.0;

        Kalmora_EngineMain engine;
        pushDefaults (engine);
        engine.setParameterById ("tp_ratesync", 1.0f);
        engine.setParameterById ("tp_rate", 11.5f / 21.0f);   // quarter notes
        engine.prepare ({ 48000.0, 64, 2 });
        engine.setPlayHead (&playHead);

        juce::AudioBuffer<float> one (2, 1);
        // Runs at the old tempo and leaves its increment behind for the next lock.
        processBuffer (engine, one);

        // Quarter notes: bpm / 60 Hz.
        const auto quarterIncrement = [] (double bpm)
        {
            // The phase is compared exactly below, so the float and double steps and their order
            // matter; a rearranged formula of equal value could round differently.
            const float hz = 1.0f / (60.0f / (float) bpm * 4.0f * 0.25f);
            return (float) ((double) hz / 48000.0);
        };

        playHead.bpm = c.newBpm;
        playHead.ppq = c.ppq;
        processBuffer (engine, one);

        const float newSamplesPerBeat = (float) (48000.0 * 60.0 / c.newBpm);
        const float x = quarterIncrement (c.oldBpm) * newSamplesPerBeat * (float) c.ppq;
        const float expected = (x - std::floor (x)) + quarterIncrement (c.newBpm);

        EXPECT_EQ (engine.getTremolo().lfo.phase, expected) << c.oldBpm << " to " << c.newBpm;
        EXPECT_EQ (engine.getTremolo().lfo.samplesPerBeat, newSamplesPerBeat);
    }
}

TEST (Engine, SampleAndHoldIgnoresALockThatSetsThePhaseBack)
{
    // Quarter notes at 120 BPM and 32768 Hz: a phase increment of 2^-14, one
    // beat per cycle, 256 blocks of 64 samples per cycle. The host reports every
    // block two samples behind, so each lock sets the phase a little back; the
    // accumulator still resets only at the second sample of blocks 256, 512, ...
    using Path = Kalmora_EngineMain::ProcessingPath;

    for (auto path : { Path::stageByStage, Path::singlePass, Path::singlePassVector })
    {
        ScriptedPlayHead playHead;
        playHead.bpm = 120.0;
        playHead.playing = true;

        Kalmora_EngineMain engine;
        engine.setProcessingPath (path);
        pushDefaults (engine);
        engine.setParameterById ("tp_ratesync", 1.0f);
        engine.setParameterById ("tp_rate", 11.5f / 21.0f);
        engine.setParameterById ("tp_width", 0.3f);
        engine.setParameterById ("lfo_wave", 7.0f);
        engine.prepare ({ 32768.0, 64, 2 });
        engine.setPlayHead (&playHead);
        engine.getTremolo().lfo.randomGenerator.setSeed (5);

        juce::Random reference (5);
        // Indexed by completed cycles: 0 before the first one ends, then one draw for each.
        // Elements in braces are evaluated left to right, so the draws land in order.
        const float held[] = { 0.0f, reference.nextFloat(), reference.nextFloat(), reference.nextFloat() };

        juce::AudioBuffer<float> buffer (2, 64);

        for (int block = 0; block < 3 * 256 + 10; ++block)
        {
            // A beat has 16384 samples, so 2 / 16384 is two samples. Block 256 starts at 16382 /
            // 16384 and completes the cycle with its second sample, so the new value is already
            // held when that block ends.
            playHead.ppq = block / 256.0 - 2.0 / 16384.0;
            fillConstant (buffer, 0.5f);
            processBuffer (engine, buffer);

            // Checked after every block, since an extra draw in the middle of a cycle would
            // replace the held value.
            ASSERT_EQ (engine.getTremolo().lfo.sampleAndHold, held[block / 256]) << "block " << block;
        }
    }
}
