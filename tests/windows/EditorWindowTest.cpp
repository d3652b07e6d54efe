#include <gtest/gtest.h>

#include "PluginHost.h"
#include "core/MessageLoop.h"

#include <atomic>
#include <cmath>
#include <thread>

using kalmora_host::Format;

namespace
{
class HostedEditor : public ::testing::TestWithParam<Format>
{
};
} // namespace

// The host opens the plug-in's window twice while its audio thread keeps
// processing, lets it lay out and paint (through GDI), and closes it again.
TEST_P (HostedEditor, OpensAndClosesInAHostWindowWhileProcessing)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "Wine's window driver needs an X display";

    auto loaded = kalmora_host::loadPlugin (GetParam(), 48000.0, 512);
    ASSERT_NE (loaded.instance, nullptr) << loaded.error;
    auto& plugin = *loaded.instance;
    ASSERT_TRUE (plugin.hasEditor());
    plugin.prepareToPlay (48000.0, 512);

    std::atomic<bool> stop { false };
    std::atomic<bool> finite { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        while (! stop)
        {
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.25f, 512);
            plugin.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        finite = false;
            juce::Thread::sleep (2);
        }
    });

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setVisible (true);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        kalmora_test::runMessageLoopFor (400);

        ASSERT_NE (editor->getPeer(), nullptr);
        EXPECT_GT (editor->getWidth(), 0);
        EXPECT_GT (editor->getHeight(), 0);

        editor->repaint();
        kalmora_test::runMessageLoopFor (100);
        editor.reset();
        kalmora_test::runMessageLoopFor (100);
    }

    stop = true;
    audio.join();
    plugin.releaseResources();
    EXPECT_TRUE (finite);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedEditor, ::testing::ValuesIn (kalmora_host::formatsUnderTest()),
                          kalmora_host::testNameOf);
