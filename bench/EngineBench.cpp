/*
 * Times a single engine instance on its own, across three processing paths, two parameter loads
 * and four block sizes. Each registered function hands a load and a path to runEngine, which
 * builds and prepares a fresh engine before the timed loop starts. The loop then processes one
 * buffer in place again and again, so the output of each pass is the input of the next and the
 * noise is written only once.
 */
#include <benchmark/benchmark.h>

#include "engine/Kalmora_EngineMain.h"

#include <juce_events/juce_events.h>

// Engine cost per stereo frame at 48 kHz, as the plug-in drives it. Read the
// "per frame" figure: the benchmark's time divided by the block length.
namespace
{
// Puts the engine in one known state before each run, so that runs differ only in path, load and
// block size.
void pushDefaults (Kalmora_EngineMain& engine)
{
    const std::pair<const char*, float> defaults[] = {
        { "lfo_wave", 0.0f }, { "lfo_phase", 0.0f }, { "lfo_smooth", 0.0f }, { "tp_rate", 0.5f },
        { "tp_ratesync", 0.0f }, { "tp_depth", 1.0f }, { "tp_width", 0.0f }, { "filter_low", 0.5f },
        { "filter_high", 0.5f }, { "mastervol", 0.5f }, { "bypass", 0.0f }
    };

    for (const auto& [id, value] : defaults)
        engine.setParameterById (id, value);
}

enum class Load { defaults, ramping };

using Path = Kalmora_EngineMain::ProcessingPath;

void runEngine (benchmark::State& state, Load load, Path path)
{
    // Declared first so that it is destroyed last, after the engine and the buffer.
    juce::ScopedJuceInitialiser_GUI juceInit;
    const auto blockSize = (int) state.range (0);

    Kalmora_EngineMain engine;
    pushDefaults (engine);
    engine.setProcessingPath (path);
    engine.prepare ({ 48000.0, (juce::uint32) blockSize, 2 });

    juce::AudioBuffer<float> buffer (2, blockSize);
    // The fixed seed gives every run the same noise. nextFloat is in 0..1, so samples lie between
    // -0.25 and +0.25.
    juce::Random random (1);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (c, i, 0.5f * (random.nextFloat() - 0.5f));

    // Built outside the loop so that constructing the strings is not timed.
    const juce::String lowId ("filter_low"), highId ("filter_high"), bypassId ("bypass");
    int block = 0;

    for (auto _ : state)
    {
        if (load == Load::ramping)
        {
            // Keep both shelf gains and the bypass crossfade ramping all the
            // time: a new target every 8 blocks, each ramp 19 blocks long.
            if (block % 8 == 0)
            {
                // Blocks 0, 16 and 32 send the "up" targets, blocks 8, 24 and 40 the others: (8 /
                // 8) % 2 is 1. These calls are inside the timed loop, so their cost is part of the
                // ramping figures.
                const bool up = (block / 8) % 2 == 0;
                engine.setParameterById (lowId, up ? 0.9f : 0.1f);
                engine.setParameterById (highId, up ? 0.2f : 0.8f);
                engine.setParameterById (bypassId, up ? 0.7f : 0.3f);
            }

            ++block;
        }

        juce::dsp::AudioBlock<float> audio (buffer);
        engine.process (juce::dsp::ProcessContextReplacing<float> (audio), blockSize);
        // Together these two make the compiler assume the samples are read, so it cannot drop the
        // engine's writes.
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
    // The rate is frames per second and the inversion makes it seconds per frame: 64000 frames in
    // 0.00064 s give 1e-8, which is 10 ns.
    state.counters["ns_per_frame"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The shipping path (both channels in one vector register), and for comparison
// the scalar fused loop and the stage-by-stage chain.
void BM_EngineDefaults (benchmark::State& state)        { runEngine (state, Load::defaults, Path::singlePassVector); }
void BM_EngineRamping (benchmark::State& state)         { runEngine (state, Load::ramping, Path::singlePassVector); }
void BM_EngineScalarDefaults (benchmark::State& state)  { runEngine (state, Load::defaults, Path::singlePass); }
void BM_EngineScalarRamping (benchmark::State& state)   { runEngine (state, Load::ramping, Path::singlePass); }
void BM_EngineStagedDefaults (benchmark::State& state)  { runEngine (state, Load::defaults, Path::stageByStage); }
void BM_EngineStagedRamping (benchmark::State& state)   { runEngine (state, Load::ramping, Path::stageByStage); }
} // namespace

// Each Arg becomes state.range (0), the block length. Short blocks show the fixed cost of a call,
// long ones spread it over many frames.
BENCHMARK (BM_EngineDefaults)->Arg (32)->Arg (64)->Arg (512)->Arg (4096);
BENCHMARK (BM_EngineRamping)->Arg (32)->Arg (64)->Arg (512)->Arg (4096);
BENCHMARK (BM_EngineScalarDefaults)->Arg (32)->Arg (64)->Arg (512)->Arg (4096);
BENCHMARK (BM_EngineScalarRamping)->Arg (32)->Arg (64)->Arg (512)->Arg (4096);
BENCHMARK (BM_EngineStagedDefaults)->Arg (32)->Arg (64)->Arg (512)->Arg (4096);
BENCHMARK (BM_EngineStagedRamping)->Arg (32)->Arg (64)->Arg (512)->Arg (4096);
