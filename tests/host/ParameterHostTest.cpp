#include <gtest/gtest.h>

#include "PluginHost.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#if ! JUCE_WINDOWS
 #include <unistd.h>
#endif

using kalmora_host::Format;

namespace
{
#if ! JUCE_WINDOWS
// Every loaded instance reads and writes the per-user settings file: point HOME
// and XDG_CONFIG_HOME into a temporary folder for the whole host-test run.
// (The Windows host runs under Wine in a prefix of its own.)
class TemporaryHome : public ::testing::Environment
{
public:
    void SetUp() override
    {
        char pattern[] = "/tmp/kalmora-host-tests-XXXXXX";
        if (const char* made = mkdtemp (pattern))
        {
            root = juce::File (juce::String::fromUTF8 (made));
            root.getChildFile ("home").createDirectory();
            root.getChildFile ("config").createDirectory();
            setenv ("HOME", root.getChildFile ("home").getFullPathName().toRawUTF8(), 1);
            setenv ("XDG_CONFIG_HOME", root.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
        }
    }

    void TearDown() override
    {
        if (root != juce::File())
            root.deleteRecursively();
    }

private:
    juce::File root;
};

[[maybe_unused]] auto* const temporaryHome = ::testing::AddGlobalTestEnvironment (new TemporaryHome);
#endif

struct Row
{
    const char* name;
    float normalisedDefault;
};

const Row table[] = {
    { "Waveform", 0.0f }, { "Phase", 0.0f },    { "Smooth", 0.0f },    { "Rate", 0.5f },
    { "Rate Sync", 0.0f }, { "Depth", 1.0f },   { "Width", 0.0f },     { "Low Gain", 0.5f },
    { "High Gain", 0.5f }, { "Master Vol", 0.5f }, { "Bypass", 0.0f },
};

class HostedParameters : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        loaded = kalmora_host::loadPlugin (GetParam(), 44100.0, 256);
        ASSERT_NE (loaded.instance, nullptr) << loaded.error;
    }

    juce::AudioPluginInstance& plugin() { return *loaded.instance; }

    // The plug-in's own parameters as the host lists them. An LV2 host adds the
    // wrapper's "enabled" port (its own bypass switch) and orders the plug-in's
    // parameters by their URIs, so there they are found by name.
    static std::vector<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& instance)
    {
        std::vector<juce::AudioProcessorParameter*> result;
        const auto& params = instance.getParameters();

        if (instance.getPluginDescription().pluginFormatName != "LV2")
        {
            for (auto* p : params)
                result.push_back (p);
            return result;
        }

        for (const auto& row : table)
        {
            juce::AudioProcessorParameter* found = nullptr;
            for (auto* p : params)
                if (p != instance.getBypassParameter() && p->getName (100) == row.name)
                    found = p;
            result.push_back (found);
        }
        return result;
    }

    kalmora_host::LoadedPlugin loaded;
};
} // namespace

TEST_P (HostedParameters, ListsTheElevenParametersWithNamesLabelsAndDefaults)
{
    const auto params = ownParameters (plugin());
    ASSERT_EQ (params.size(), 11u);

    if (GetParam() == Format::lv2)
    {
        EXPECT_EQ (plugin().getParameters().size(), 12); // plus the wrapper's "enabled" port
    }
    else
    {
        EXPECT_EQ (plugin().getParameters().size(), 11); // exactly the table, in index order
    }

    for (size_t i = 0; i < 11; ++i)
    {
        SCOPED_TRACE (table[i].name);
        ASSERT_NE (params[i], nullptr);
        EXPECT_EQ (params[i]->getName (100), juce::String (table[i].name));
        // VST2 has no way to ask for a default: JUCE's host answers 0 for every one.
        if (GetParam() != Format::vst2)
        {
            EXPECT_NEAR (params[i]->getDefaultValue(), table[i].normalisedDefault, 1.0e-6);
        }
        EXPECT_NEAR (params[i]->getValue(), table[i].normalisedDefault, 1.0e-6);

        // VST3 and VST2 carry the unit text; an LV2 host sees names and ranges only.
        if (GetParam() != Format::lv2)
        {
            EXPECT_EQ (params[i]->getLabel(), juce::String (table[i].name));
        }
    }
}

TEST_P (HostedParameters, TheHostsBypassSwitch)
{
    auto* hostBypass = plugin().getBypassParameter();
    ASSERT_NE (hostBypass, nullptr);

    if (GetParam() == Format::vst3)
    {
        // The host's switch is the plug-in's own parameter: no twelfth one.
        EXPECT_EQ (hostBypass, plugin().getParameters()[10]);
        EXPECT_EQ (hostBypass->getName (100), juce::String ("Bypass"));
        return;
    }

    if (GetParam() == Format::vst2)
    {
        // VST2's bypass is an opcode: the host's switch is its own object, and
        // turning it on turns on the plug-in's parameter.
        auto* own = plugin().getParameters()[10];
        EXPECT_NE (hostBypass, own);
        EXPECT_EQ (own->getValue(), 0.0f);
        hostBypass->setValueNotifyingHost (1.0f);
        EXPECT_EQ (own->getValue(), 1.0f);
        hostBypass->setValueNotifyingHost (0.0f);
        EXPECT_EQ (own->getValue(), 0.0f);
        return;
    }

    // LV2: the wrapper's enabled port stays separate, and the plug-in's own
    // bypass, once set, is not overwritten by it block after block.
    auto* own = ownParameters (plugin())[10];
    EXPECT_NE (hostBypass, own);
    own->setValueNotifyingHost (1.0f);
    for (int i = 0; i < 5; ++i)
        kalmora_host::processOneBlock (plugin());
    EXPECT_EQ (own->getValue(), 1.0f);
}

TEST_P (HostedParameters, EveryParameterTextCanBeAsked)
{
    for (auto* p : plugin().getParameters())
    {
        for (const float v : { 0.0f, 0.5f, 1.0f })
        {
            const auto text = p->getText (v, 1024);
            EXPECT_TRUE (std::isfinite (p->getValueForText (text))) << p->getName (100) << " " << text;
            p->setValue (v);
            p->getCurrentValueAsText();
        }
    }
}

TEST_P (HostedParameters, StateRoundTripsToAFreshInstance)
{
    const auto params = ownParameters (plugin());
    ASSERT_EQ (params.size(), 11u);
    const float values[] = { 5.0f / 7.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.6f, 0.7f, 0.8f, 0.9f, 0.35f, 1.0f };
    for (size_t i = 0; i < 11; ++i)
        params[i]->setValueNotifyingHost (values[i]);

    kalmora_host::processOneBlock (plugin()); // an LV2 plug-in sees host changes with the next block

    juce::MemoryBlock state;
    plugin().getStateInformation (state);

    auto other = kalmora_host::loadPlugin (GetParam(), 44100.0, 256);
    ASSERT_NE (other.instance, nullptr) << other.error;
    other.instance->setStateInformation (state.getData(), (int) state.getSize());
    kalmora_host::processOneBlock (*other.instance); // and reports its own with the next block

    const auto restored = ownParameters (*other.instance);
    for (size_t i = 0; i < 11; ++i)
        EXPECT_NEAR (restored[i]->getValue(), values[i], 1.0e-5) << table[i].name;

    juce::MemoryBlock again;
    other.instance->getStateInformation (again);
    EXPECT_EQ (state, again);
}

TEST_P (HostedParameters, BypassedAudioLeavesAsItCame)
{
    constexpr int blockSize = 256;
    plugin().prepareToPlay (44100.0, blockSize);
    ownParameters (plugin())[10]->setValueNotifyingHost (1.0f);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (int block = 0; block < 60; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, 0.5f * std::sin (0.01f * float (block * blockSize + i) + float (ch)));

        juce::AudioBuffer<float> input (buffer);
        plugin().processBlock (buffer, midi);

        if (block >= 40) // the crossfade has long finished
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    ASSERT_NEAR (buffer.getSample (ch, i), input.getSample (ch, i), 1.0e-6) << block;
        }
    }

    plugin().releaseResources();
}

TEST_P (HostedParameters, LoudAudioIsClipped)
{
    constexpr int blockSize = 256;
    plugin().prepareToPlay (44100.0, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (int block = 0; block < 20; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, (i % 2 == 0 ? 400.0f : -400.0f));

        plugin().processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_LE (std::abs (buffer.getSample (ch, i)), 10.0f);
    }
}

// The sound as a host hears it: DC in, the LFO's gain out. Free rate at its top
// (15 Hz, a cycle of 2940 samples at 44.1 kHz), full depth; width 0 keeps both
// channels together, full width moves the right channel's phase away.
TEST_P (HostedParameters, TremoloAndAutoPanReachTheOutput)
{
    constexpr int blockSize = 256;
    constexpr int cycle = 2940;
    constexpr int numBlocks = 200; // about 1.2 s
    auto params = ownParameters (plugin());

    for (const float width : { 0.0f, 1.0f })
    {
        plugin().prepareToPlay (44100.0, blockSize);
        params[3]->setValueNotifyingHost (1.0f);  // rate
        params[4]->setValueNotifyingHost (0.0f);  // free running
        params[5]->setValueNotifyingHost (1.0f);  // depth
        params[6]->setValueNotifyingHost (width);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        std::vector<float> left, right;

        for (int block = 0; block < numBlocks; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, blockSize);

            plugin().processBlock (buffer, midi);

            for (int i = 0; i < blockSize; ++i)
            {
                left.push_back (buffer.getSample (0, i));
                right.push_back (buffer.getSample (1, i));
            }
        }

        // Look at the last four cycles, long after every ramp has settled.
        const auto from = left.size() - 4 * cycle;
        float minL = 1.0f, maxL = 0.0f, maxChannelDifference = 0.0f, maxPeriodError = 0.0f;

        for (auto i = from; i < left.size(); ++i)
        {
            ASSERT_TRUE (std::isfinite (left[i]) && std::isfinite (right[i]));
            minL = std::min (minL, left[i]);
            maxL = std::max (maxL, left[i]);
            maxChannelDifference = std::max (maxChannelDifference, std::abs (left[i] - right[i]));
            maxPeriodError = std::max (maxPeriodError, std::abs (left[i] - left[i - cycle]));
        }

        EXPECT_LT (minL, 0.05f) << "width " << width;
        EXPECT_GT (maxL, 0.45f) << "width " << width;
        EXPECT_LT (maxPeriodError, 1.0e-3f) << "width " << width;

        if (width == 0.0f)
            EXPECT_LT (maxChannelDifference, 1.0e-6f);
        else
            EXPECT_GT (maxChannelDifference, 0.3f);

        plugin().releaseResources();
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedParameters, ::testing::ValuesIn (kalmora_host::formatsUnderTest()),
                          kalmora_host::testNameOf);
