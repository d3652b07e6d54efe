#include <gtest/gtest.h>

#include "PluginHost.h"

#include <cmath>
#include <dlfcn.h>

using kalmora_host::Format;

class HostedPlugin : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        loaded = kalmora_host::loadPlugin (GetParam());
        ASSERT_NE (loaded.instance, nullptr) << loaded.error;
    }

    juce::AudioPluginInstance& plugin() { return *loaded.instance; }

    kalmora_host::LoadedPlugin loaded;
};

TEST_P (HostedPlugin, ReportsIdentity)
{
    EXPECT_EQ (loaded.description.name, juce::String ("Kalmora"));
    EXPECT_EQ (loaded.description.manufacturerName, juce::String ("Qelvix"));
    EXPECT_FALSE (loaded.description.isInstrument);
    EXPECT_EQ (plugin().getName(), juce::String ("Kalmora"));
    EXPECT_FALSE (plugin().acceptsMidi());
    EXPECT_FALSE (plugin().producesMidi());
    EXPECT_TRUE (plugin().hasEditor());
}

TEST_P (HostedPlugin, HasStereoBusesAndAcceptsOnlyMatchingMonoOrStereo)
{
    EXPECT_EQ (plugin().getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin().getTotalNumOutputChannels(), 2);

    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    // An LV2 bundle declares its ports in the manifest, so a host sees stereo only there.
    const bool monoPossible = GetParam() != Format::lv2;
    // VST2 has no way to ask the plug-in beforehand: JUCE's VST2 host accepts any
    // layout within the channel counts, and the plug-in refuses it when applied.
    const bool mismatchRefused = GetParam() != Format::vst2;

    struct Case { juce::AudioChannelSet in, out; bool accepted; };
    const Case cases[] = {
        { stereo, stereo, true },
        { mono, mono, monoPossible },
        { stereo, mono, ! mismatchRefused },
        { mono, stereo, ! mismatchRefused },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (plugin().checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST_P (HostedPlugin, ProcessesFiniteAudio)
{
    constexpr int blockSize = 512;
    plugin().prepareToPlay (48000.0, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (int block = 0; block < 16; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, 0.5f * std::sin (0.05f * float (block * blockSize + i) + float (ch)));

        plugin().processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << "block " << block << " ch " << ch;
    }

    plugin().releaseResources();
}

TEST_P (HostedPlugin, StateRoundTripsThroughTheHostApi)
{
    juce::MemoryBlock first;
    plugin().getStateInformation (first);

    plugin().setStateInformation (first.getData(), (int) first.getSize());

    juce::MemoryBlock second;
    plugin().getStateInformation (second);
    EXPECT_EQ (first, second);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedPlugin, ::testing::Values (Format::vst3, Format::lv2, Format::vst2),
                          [] (const auto& info) { return std::string (kalmora_host::formatName (info.param)); });

// Hosts that only look for the entry points (and older ones that call main).
TEST (Vst2Module, ExportsItsEntryPoints)
{
    auto* handle = dlopen (KALMORA_VST2_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (handle, nullptr) << dlerror();
    EXPECT_NE (dlsym (handle, "VSTPluginMain"), nullptr);
    EXPECT_NE (dlsym (handle, "main"), nullptr);
    dlclose (handle);
}
