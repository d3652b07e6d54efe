#include <gtest/gtest.h>

#include "PluginHost.h"

#include <map>

using kalmora_host::Format;

namespace
{
// Where the plug-in keeps its per-user settings on this platform.
juce::File expectedSettingsFile()
{
   #if JUCE_WINDOWS
    const auto base = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
   #else
    // The host-test run points XDG_CONFIG_HOME into a temporary folder.
    const auto base = juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", "~/.config"));
   #endif
    return base.getChildFile ("Qelvix").getChildFile ("Kalmora.ini");
}

std::map<juce::String, juce::String> storedValues (const juce::File& file)
{
    std::map<juce::String, juce::String> values;
    if (auto xml = juce::parseXML (file))
        for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
            values[e->getStringAttribute ("name")] = e->getStringAttribute ("val");
    return values;
}

class HostedSettings : public ::testing::TestWithParam<Format>
{
};
} // namespace

// A first start writes the settings file, when the instance goes, where users
// of the platform look for it: the default preset folder below the documents
// folder and the default window size.
TEST_P (HostedSettings, AFirstStartWritesTheDefaultsWhereThePlatformKeepsThem)
{
    const auto file = expectedSettingsFile();
    ASSERT_TRUE (file.deleteFile());

    {
        auto loaded = kalmora_host::loadPlugin (GetParam());
        ASSERT_NE (loaded.instance, nullptr) << loaded.error;
    }

    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
    auto stored = storedValues (file);
    EXPECT_EQ (stored["presetLocation"], juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                                             .getChildFile ("Qelvix")
                                             .getChildFile ("Kalmora")
                                             .getFullPathName());
    EXPECT_EQ (stored["window_width"], juce::String ("718"));
    EXPECT_EQ (stored["window_height"], juce::String ("222"));
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedSettings, ::testing::ValuesIn (kalmora_host::formatsUnderTest()),
                          kalmora_host::testNameOf);
