/*
 * Quick checks on a processor built without an observer: its name, buses and fixed answers, and
 * then that a prepared processor runs a block without allocating memory.
 */
#include <gtest/gtest.h>

#include "core/KalmoraAudioProcessor.h"
#include "support/AllocationCounter.h"

TEST (ProcessorSmoke, IdentityAndBuses)
{
    KalmoraAudioProcessor p;
    EXPECT_EQ (p.getName(), juce::String ("Kalmora"));
    // These counts are those of the default layout, as no other has been set.
    EXPECT_EQ (p.getTotalNumInputChannels(), 2);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (p.getBus (true, 0)->getName(), juce::String ("Input"));
    EXPECT_EQ (p.getBus (false, 0)->getName(), juce::String ("Output"));
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (p.getNumPrograms(), 1);
}

TEST (ProcessorSmoke, ProcessesWithoutAllocating)
{
    KalmoraAudioProcessor p;
    p.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    buffer.clear();
    p.processBlock (buffer, midi); // first block hands over the play head

    // A non-zero signal, so the measured block does not just repeat the silence of the first one.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            buffer.setSample (ch, i, 0.5f);

    // Created after the setup and the first block, so that only the call below is measured.
    kalmora_test::ScopedAllocationCounter counter;
    p.processBlock (buffer, midi);
    EXPECT_EQ (counter.count(), 0u);
}
