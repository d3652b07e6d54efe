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

BENCHMARK_MAIN();
