#include <gtest/gtest.h>

#include "PluginHost.h"

#include <cmath>
#include <initializer_list>
#include <string>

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
    // JUCE's VST2 host lists a plug-in under its file's name ("Kalmora(x64)" on
    // 64-bit Windows); the plug-in itself answers with its own name.
    const auto listedName = GetParam() == Format::vst2
                                ? kalmora_host::moduleFile (Format::vst2).getFileNameWithoutExtension()
                                : juce::String ("Kalmora");
    EXPECT_EQ (loaded.description.name, listedName);
    EXPECT_EQ (loaded.description.manufacturerName, juce::String ("Qelvix"));
    EXPECT_FALSE (loaded.description.isInstrument);
    EXPECT_EQ (plugin().getName(), juce::String ("Kalmora"));
    EXPECT_FALSE (plugin().acceptsMidi());
    EXPECT_FALSE (plugin().producesMidi());
    EXPECT_TRUE (plugin().hasEditor());

    // VST2 carries the version as one number of three parts (0x10000 for 1.0.0),
    // which JUCE's host spells with a fourth of 0; LV2 hosts get no version.
    const char* version = GetParam() == Format::vst3 ? "1.0.0.2" : GetParam() == Format::vst2 ? "1.0.0.0" : "";
    EXPECT_EQ (loaded.description.version, juce::String (version));
}

// A fresh instance hands the host the chunk of the default state: magic,
// little-endian length, the state element on one line, a zero byte.
TEST_P (HostedPlugin, DefaultStateChunkIsTheDefaultStateElement)
{
    if (GetParam() == Format::lv2)
        GTEST_SKIP() << "an LV2 host keeps the state as a property, not as the chunk";

    const std::string text =
        "<KALMORA pluginVersion=\"1\" presetName=\"Preset\" lastPresetFolder=\"\" lfo_wave=\"0\" lfo_phase=\"0\""
        " lfo_smooth=\"0\" tp_rate=\"0.5\" tp_ratesync=\"0\" tp_depth=\"1\" tp_width=\"0\" filter_low=\"0.5\""
        " filter_high=\"0.5\" mastervol=\"0.5\" bypass=\"0\"/>";
    juce::MemoryBlock expected;
    expected.append ("VC2!", 4);
    const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) text.size());
    expected.append (&length, 4);
    expected.append (text.data(), text.size());
    expected.append ("", 1);

    juce::MemoryBlock chunk;
    ASSERT_TRUE (kalmora_host::pluginStateChunk (GetParam(), plugin(), chunk));
    EXPECT_EQ (chunk.toString().substring (0, 4), juce::String ("VC2!"));
    EXPECT_EQ (std::string (static_cast<const char*> (chunk.getData()) + 8, chunk.getSize() > 9 ? chunk.getSize() - 9 : 0),
               text);
    EXPECT_EQ (chunk, expected);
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

INSTANTIATE_TEST_SUITE_P (Formats, HostedPlugin, ::testing::ValuesIn (kalmora_host::formatsUnderTest()),
                          kalmora_host::testNameOf);

namespace
{
void expectExports (Format format, std::initializer_list<const char*> symbols)
{
    const auto file = kalmora_host::moduleFile (format);
    juce::DynamicLibrary module;
    ASSERT_TRUE (module.open (file.getFullPathName())) << file.getFullPathName();
    for (const auto* symbol : symbols)
        EXPECT_NE (module.getFunction (symbol), nullptr) << symbol;
    module.close();
}
} // namespace

// Hosts that only look for the entry points (and older ones that call main;
// 64-bit Windows hosts never do).
TEST (Vst2Module, ExportsItsEntryPoints)
{
   #if JUCE_WINDOWS && JUCE_64BIT
    expectExports (Format::vst2, { "VSTPluginMain" });
   #else
    expectExports (Format::vst2, { "VSTPluginMain", "main" });
   #endif
}

TEST (Vst3Module, ExportsItsEntryPoints)
{
    if (! kalmora_host::isUnderTest (Format::vst3))
        GTEST_SKIP() << "no VST3 module for this architecture";

   #if JUCE_WINDOWS
    expectExports (Format::vst3, { "GetPluginFactory", "InitDll", "ExitDll" });
   #else
    expectExports (Format::vst3, { "GetPluginFactory", "ModuleEntry", "ModuleExit" });
   #endif
}
