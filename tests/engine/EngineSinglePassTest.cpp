/*
 * Drives three engines with the same parameters, noise and random seed and requires equal output:
 * one on the path it starts with, one on singlePass, and one on stageByStage, which is the
 * reference. A table of scenarios changes the settings before prepare and again before each block,
 * and both tests loop over the whole table. Filters, ramps and the LFO carry state from block to
 * block, so the engines must receive the same calls in the same order, or they drift apart.
 */
#include <gtest/gtest.h>

#include "engine/Kalmora_EngineMain.h"
#include "EngineTestSupport.h"

#include <functional>
#include <iterator>

using namespace engine_test;

// The fused per-sample loop against the stage-by-stage chain of framework
// filters: the same output, bit for bit, in every mode the engine has.
namespace
{
// perBlock runs for each engine with the same block number and must depend on that number alone; a
// counter or random draw inside it would give the engines different settings. The first test also
// searches the name for "silence".
struct Scenario
{
    const char* name;
    int channels;
    int blockSize;
    std::function<void (Kalmora_EngineMain&)> setUp;                 // before prepare
    std::function<void (Kalmora_EngineMain&, int block)> perBlock;   // before each block
    bool synced = false;
};

void set (Kalmora_EngineMain& e, const char* id, float v) { e.setParameterById (id, v); }

// Integer division holds a setting for several blocks and the remainder cycles it: (b / 6) % 8
// gives waveform 0 for blocks 0 to 5, 1 for 6 to 11, and is back at 0 at block 48. A value set at
// block 0 replaces the one from setUp before any audio runs.
const Scenario scenarios[] = {
    { "defaults", 2, 512, [] (auto&) {}, [] (auto&, int) {} },
    { "defaults mono", 1, 256, [] (auto&) {}, [] (auto&, int) {} },
    { "every waveform, auto-pan", 2, 128,
      [] (auto& e) { set (e, "tp_width", 1.0f); set (e, "lfo_smooth", 0.4f); },
      [] (auto& e, int b) { set (e, "lfo_wave", (float) ((b / 6) % 8)); } },
    { "every waveform, width 0", 2, 100,
      [] (auto& e) { set (e, "tp_rate", 0.9f); },
      [] (auto& e, int b) { set (e, "lfo_wave", (float) ((b / 5) % 8)); } },
    { "every waveform, mono", 1, 64,
      [] (auto& e) { set (e, "tp_width", 0.5f); set (e, "lfo_phase", 0.3f); },
      [] (auto& e, int b) { set (e, "lfo_wave", (float) ((b / 4) % 8)); } },
    { "sample and hold with offset and width ramps", 2, 333,
      [] (auto& e) { set (e, "lfo_wave", 7.0f); set (e, "lfo_phase", 0.6f); set (e, "tp_rate", 1.0f); },
      [] (auto& e, int b) { if (b % 10 == 0) set (e, "tp_width", (float) ((b / 10) % 3) * 0.5f); } },
    { "shelf and depth ramps", 2, 64,
      [] (auto& e) { set (e, "lfo_wave", 4.0f); },
      [] (auto& e, int b)
      {
          // Within a run the periods 9, 13 and 7 all coincide only at block 0, so later ramps
          // start at staggered blocks and overlap in changing combinations.
          if (b % 9 == 0) set (e, "filter_low", (float) ((b / 9) % 5) * 0.25f);
          if (b % 13 == 0) set (e, "filter_high", 1.0f - (float) ((b / 13) % 3) * 0.5f);
          if (b % 7 == 0) set (e, "tp_depth", (float) ((b / 7) % 4) / 3.0f);
      } },
    { "bypass ramping both ways, master", 2, 32,
      [] (auto& e) { set (e, "mastervol", 0.8f); set (e, "lfo_wave", 1.0f); },
      [] (auto& e, int b)
      {
          // A bypass fade takes 19 blocks at 48 kHz, so 25 blocks let it finish and leave a few at
          // the settled mix before it turns round.
          if (b % 25 == 0) set (e, "bypass", (float) ((b / 25) % 2));
          if (b % 11 == 0) set (e, "mastervol", (float) ((b / 11) % 5) * 0.25f);
      } },
    { "bypass mono", 1, 32,
      [] (auto& e) { set (e, "bypass", 1.0f); },
      [] (auto& e, int b) { if (b == 40) set (e, "bypass", 0.0f); } },
    { "over-long blocks", 2, 1500,
      [] (auto& e) { set (e, "filter_low", 0.2f); set (e, "tp_width", 0.3f); },
      [] (auto& e, int b) { if (b == 3) set (e, "bypass", 1.0f); } },
    { "tempo sync with the song position", 2, 256,
      [] (auto& e) { set (e, "tp_ratesync", 1.0f); set (e, "tp_rate", 0.5f); set (e, "lfo_wave", 6.0f); },
      [] (auto& e, int b) { if (b % 17 == 0) set (e, "tp_rate", (float) (b % 21) / 21.0f); }, true },
    { "slow smoothing on silence-like input", 2, 512,
      [] (auto& e) { set (e, "lfo_smooth", 1.0f); set (e, "filter_low", 1.0f); },
      [] (auto&, int) {} },
};
} // namespace

TEST (EngineSinglePass, MatchesTheStageByStageChain)
{
    constexpr double rate = 48000.0;
    // Used for every scenario, whatever its own block size, so the 1500-sample scenario exceeds
    // the length that was prepared.
    constexpr int preparedBlock = 512;

    for (const auto& s : scenarios)
    {
        ScriptedPlayHead head;
        head.bpm = 123.0;
        head.playing = true;

        Kalmora_EngineMain vector, scalar, staged;
        scalar.setProcessingPath (Kalmora_EngineMain::ProcessingPath::singlePass);
        staged.setProcessingPath (Kalmora_EngineMain::ProcessingPath::stageByStage);

        for (auto* e : { &vector, &scalar, &staged })
        {
            pushDefaults (*e);
            s.setUp (*e);
            e->prepare ({ rate, (juce::uint32) preparedBlock, (juce::uint32) s.channels });
            // Sample and hold draws from this generator; without a common seed the held values
            // would differ between the engines.
            e->getTremolo().lfo.randomGenerator.setSeed (2024);

            if (s.synced)
                e->setPlayHead (&head);
        }

        juce::AudioBuffer<float> a (s.channels, s.blockSize), b (s.channels, s.blockSize),
                                 c1 (s.channels, s.blockSize);
        int mismatches = 0;

        for (int block = 0; block < 120; ++block)
        {
            // Beats at the block's start: samples so far over samples per beat, 48000 x 60 / 123
            // or about 23415. The 123 has to match head.bpm. The position moves on even while the
            // head reports stopped.
            head.ppq = block * s.blockSize / (rate * 60.0 / 123.0);
            head.playing = (block / 30) % 2 == 0;

            for (auto* e : { &vector, &scalar, &staged })
                s.perBlock (*e, block);

            fillNoise (a, block);

            // Three blocks at normal level fill the filter states first; then the input drops to
            // at most 5e-31 and the states decay towards the bottom of the float range, where the
            // paths must still agree.
            if (std::string (s.name).find ("silence") != std::string::npos && block > 2)
                a.applyGain (1.0e-30f);

            b.makeCopyOf (a);
            c1.makeCopyOf (a);
            processBuffer (vector, a);
            processBuffer (scalar, c1);
            processBuffer (staged, b);

            for (int c = 0; c < s.channels; ++c)
                for (int i = 0; i < s.blockSize; ++i)
                    if (a.getSample (c, i) != b.getSample (c, i) || c1.getSample (c, i) != b.getSample (c, i))
                        ++mismatches;

            ASSERT_EQ (mismatches, 0) << s.name << ", block " << block;

            // State can differ while the output agrees, for instance a held value the current
            // waveform does not use, so it is compared as well.
            for (auto* e : { &vector, &scalar })
            {
                ASSERT_EQ (e->getTremolo().lfo.phase, staged.getTremolo().lfo.phase) << s.name;
                ASSERT_EQ (e->getTremolo().lfo.sampleAndHold, staged.getTremolo().lfo.sampleAndHold) << s.name;
            }
        }
    }
}

TEST (EngineSinglePass, MatchesTheStageByStageChainAtEveryBlockLength)
{
    // The fused loops work in stretches of 64 samples, with two samples in
    // flight between the filters: lengths around those edges, and blocks of
    // one and two samples, in every scenario.
    const int lengths[] = { 1, 2, 3, 4, 5, 63, 64, 65, 66, 67, 127, 128, 129, 130, 2, 1, 600, 190, 3, 511 };
    constexpr double rate = 44100.0;

    for (const auto& s : scenarios)
    {
        ScriptedPlayHead head;
        head.bpm = 97.0;

        Kalmora_EngineMain vector, scalar, staged;
        scalar.setProcessingPath (Kalmora_EngineMain::ProcessingPath::singlePass);
        staged.setProcessingPath (Kalmora_EngineMain::ProcessingPath::stageByStage);

        for (auto* e : { &vector, &scalar, &staged })
        {
            pushDefaults (*e);
            s.setUp (*e);
            e->prepare ({ rate, 512, (juce::uint32) s.channels });
            e->getTremolo().lfo.randomGenerator.setSeed (77);

            if (s.synced)
                e->setPlayHead (&head);
        }

        double position = 0.0;

        for (int block = 0; block < 160; ++block)
        {
            // Twenty lengths over 160 blocks: the list runs eight times and meets different
            // scenario settings. Its 600 exceeds the prepared 512.
            const int n = lengths[block % (int) std::size (lengths)];
            // Lengths vary, so a running sample count gives the position. It is read before n is
            // added, because it belongs to the block's first sample.
            head.ppq = position / (rate * 60.0 / 97.0);
            head.playing = (block / 40) % 2 == 0;
            position += n;

            for (auto* e : { &vector, &scalar, &staged })
                s.perBlock (*e, block);

            juce::AudioBuffer<float> a (s.channels, n), b (s.channels, n), c (s.channels, n);
            // Here b goes through singlePass and c through stageByStage; in the test above, b is
            // the stage-by-stage copy.
            fillNoise (a, block + 1000);
            b.makeCopyOf (a);
            c.makeCopyOf (a);
            processBuffer (vector, a);
            processBuffer (scalar, b);
            processBuffer (staged, c);

            for (int ch = 0; ch < s.channels; ++ch)
                for (int i = 0; i < n; ++i)
                {
                    ASSERT_EQ (a.getSample (ch, i), c.getSample (ch, i))
                        << s.name << ", block " << block << " of " << n << ", channel " << ch << ", sample " << i;
                    ASSERT_EQ (b.getSample (ch, i), c.getSample (ch, i))
                        << s.name << ", scalar, block " << block << " of " << n << ", channel " << ch << ", sample " << i;
                }

            ASSERT_EQ (vector.getTremolo().lfo.phase, staged.getTremolo().lfo.phase) << s.name;
        }
    }
}
