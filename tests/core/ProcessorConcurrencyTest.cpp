#include <gtest/gtest.h>

#include "core/KalmoraAudioProcessor.h"

#include <atomic>
#include <cmath>
#include <thread>

// Hosts call from several threads at once: the audio thread keeps processing
// while the state is saved and restored elsewhere and the editor's thread moves
// parameters. Nothing may crash, and the audio stays finite and clipped.
TEST (ProcessorConcurrency, ProcessingWhileStateAndParametersChangeOnOtherThreads)
{
    KalmoraAudioProcessor p;
    p.prepareToPlay (48000.0, 128);

    juce::MemoryBlock defaults;
    p.getStateInformation (defaults);

    p.setParamValue (3, 1.0f);  // fast rate
    p.setParamValue (6, 1.0f);  // full width
    p.setParamValue (7, 1.0f);  // low shelf up
    juce::MemoryBlock changed;
    p.getStateInformation (changed);

    std::atomic<bool> audioFailed { false };
    std::atomic<int> blocksDone { 0 };
    constexpr int numBlocks = 3000;

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;

        for (int block = 0; block < numBlocks; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 128; ++i)
                    buffer.setSample (ch, i, 0.8f * std::sin (0.03f * (float) (block * 128 + i)));

            p.processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 128; ++i)
                {
                    const auto s = buffer.getSample (ch, i);
                    if (! std::isfinite (s) || std::abs (s) > 10.0f)
                        audioFailed = true;
                }

            blocksDone = block + 1;
        }
    });

    // A host's worker thread saving and restoring the state.
    std::thread worker ([&] {
        for (int i = 0; blocksDone < numBlocks && i < 2000; ++i)
        {
            const auto& chunk = (i % 2 == 0) ? changed : defaults;
            p.setStateInformation (chunk.getData(), (int) chunk.getSize());

            juce::MemoryBlock saved;
            p.getStateInformation (saved);
            if (saved.getSize() < 9)
                audioFailed = true;
        }
    });

    // This thread (the message thread) moves parameters the way the editor does.
    for (int i = 0; blocksDone < numBlocks && i < 2000; ++i)
        p.setParamValue (i % 10, (float) (i % 13) / 12.0f);

    audio.join();
    worker.join();

    EXPECT_FALSE (audioFailed.load());
    EXPECT_EQ (blocksDone.load(), numBlocks);

    // Afterwards the state still reads back as a valid chunk that restores cleanly.
    juce::MemoryBlock finalState;
    p.getStateInformation (finalState);
    KalmoraAudioProcessor other;
    other.setStateInformation (finalState.getData(), (int) finalState.getSize());
    juce::MemoryBlock again;
    other.getStateInformation (again);
    EXPECT_EQ (finalState, again);
}
