#include <benchmark/benchmark.h>

#include "core/KalmoraAudioProcessor.h"

#include <juce_events/juce_events.h>

// Whole-processor cost per stereo frame, as a host drives it.
static void BM_ProcessorBlock (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    const auto blockSize = static_cast<int> (state.range (0));

    KalmoraAudioProcessor processor;
    processor.prepareToPlay (48000.0, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (ch, i, 0.25f);

    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_ProcessorBlock)->Arg (32)->Arg (64)->Arg (512)->Arg (4096);

namespace
{
// A transport that plays on at 120 BPM, answering the way a host's does.
class RunningPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setTimeInSamples (samples);
        info.setPpqPosition ((double) samples / 24000.0);
        info.setIsPlaying (true);
        return info;
    }

    juce::int64 samples = 0;
};
} // namespace

// What the framework's VST3 wrapper does around every block: take the callback
// lock, set the offline flag, ask for the bypass parameter, then process. The
// input is fresh stereo noise each block (copied in, as a host fills its
// buffers) and the play head runs, so the engine reads tempo and position.
// Read "ns_per_frame": the time per block divided by the block length.
static void BM_ProcessorHostBlock (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    const auto blockSize = static_cast<int> (state.range (0));

    KalmoraAudioProcessor processor;
    RunningPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (48000.0, blockSize);

    juce::AudioBuffer<float> noise (2, blockSize), buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (7);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            noise.setSample (ch, i, 0.5f * (random.nextFloat() - 0.5f));

    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, noise, ch, 0, blockSize);

        {
            const juce::ScopedLock lock (processor.getCallbackLock());
            processor.setNonRealtime (false);

            if (processor.getBypassParameter() == nullptr)
                processor.processBlockBypassed (buffer, midi);
            else
                processor.processBlock (buffer, midi);
        }

        playHead.samples += blockSize;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["ns_per_frame"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_ProcessorHostBlock)->Arg (32)->Arg (64)->Arg (512)->Arg (4096);

BENCHMARK_MAIN();
