#include <gtest/gtest.h>

#include "PluginHost.h"

#include <vector>

using kalmora_host::Format;

// How a host learns the steps of the parameters, and that a stepped value it
// set comes back from the saved state exactly as it was set.
namespace
{
struct StepRow
{
    const char* name;
    int numSteps; // 0: continuous
    bool isSwitch;
};

const StepRow stepTable[] = {
    { "Waveform", 8, false }, { "Phase", 0, false },     { "Smooth", 0, false }, { "Rate", 0, false },
    { "Rate Sync", 0, false }, { "Depth", 0, false },    { "Width", 0, false },  { "Low Gain", 0, false },
    { "High Gain", 0, false }, { "Master Vol", 0, false }, { "Bypass", 2, true },
};

// The plug-in's own parameter of that name (an LV2 host adds the wrapper's
// "enabled" switch and orders the others by URI).
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const char* name)
{
    for (auto* p : instance.getParameters())
        if (p != instance.getBypassParameter() || instance.getPluginDescription().pluginFormatName != "LV2")
            if (p->getName (100) == juce::String (name))
                return p;
    return nullptr;
}

class HostedSteps : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        loaded = kalmora_host::loadPlugin (GetParam(), 44100.0, 256);
        ASSERT_NE (loaded.instance, nullptr) << loaded.error;
    }

    kalmora_host::LoadedPlugin loaded;
};
} // namespace

TEST_P (HostedSteps, EveryParameterDeclaresItsSteps)
{
    auto& plugin = *loaded.instance;

    for (const auto& row : stepTable)
    {
        SCOPED_TRACE (row.name);
        auto* p = findParameter (plugin, row.name);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->isDiscrete(), row.numSteps != 0);
        EXPECT_EQ (p->getNumSteps(), row.numSteps != 0 ? row.numSteps : juce::AudioProcessor::getDefaultNumParameterSteps());

        // VST3 carries only the step count (7 and 1); LV2 also marks the switch.
        if (GetParam() == Format::lv2)
        {
            EXPECT_EQ (p->isBoolean(), row.isSwitch);
        }
    }
}

// Each step the host offers shows the plug-in's own text for that step, so the
// steps the host lists lie where the plug-in's steps are.
TEST_P (HostedSteps, EachStepShowsThePluginsTextForIt)
{
    auto& plugin = *loaded.instance;
    auto* wave = findParameter (plugin, "Waveform");
    auto* bypass = findParameter (plugin, "Bypass");
    ASSERT_NE (wave, nullptr);
    ASSERT_NE (bypass, nullptr);

    for (int step = 0; step <= 7; ++step)
        EXPECT_EQ (wave->getText ((float) step / 7.0f, 100), juce::String ((float) step / 7.0f, 2)) << step;

    EXPECT_EQ (bypass->getText (0.0f, 100), juce::String ("0.00"));
    EXPECT_EQ (bypass->getText (1.0f, 100), juce::String ("1.00"));
}

// The host sets a step through its normalised value, saves the plug-in's state
// and restores it into a new instance: it reads back what it set, every step.
TEST_P (HostedSteps, AStepSetByTheHostSurvivesSaveAndRestore)
{
    struct Case
    {
        const char* name;
        int step;
        int lastStep;
    };

    std::vector<Case> cases;
    for (int step = 0; step <= 7; ++step)
        cases.push_back ({ "Waveform", step, 7 });
    cases.push_back ({ "Bypass", 1, 1 });
    cases.push_back ({ "Bypass", 0, 1 });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " step " + juce::String (c.step));
        auto& plugin = *loaded.instance;
        auto* p = findParameter (plugin, c.name);
        ASSERT_NE (p, nullptr);

        const auto normalised = (float) c.step / (float) c.lastStep;
        p->setValueNotifyingHost (normalised);
        kalmora_host::processOneBlock (plugin); // an LV2 plug-in sees host changes with the next block
        const auto shown = p->getCurrentValueAsText();

        juce::MemoryBlock state;
        plugin.getStateInformation (state);

        auto reopened = kalmora_host::loadPlugin (GetParam(), 44100.0, 256);
        ASSERT_NE (reopened.instance, nullptr) << reopened.error;
        reopened.instance->setStateInformation (state.getData(), (int) state.getSize());
        kalmora_host::processOneBlock (*reopened.instance);

        auto* restored = findParameter (*reopened.instance, c.name);
        ASSERT_NE (restored, nullptr);
        EXPECT_NEAR (restored->getValue(), normalised, 1.0e-6f);
        EXPECT_EQ (restored->getCurrentValueAsText(), shown);
    }
}

// An LV2 host lists the one program as the bundle's one preset, by its name.
TEST (Lv2Presets, TheOneProgramIsANamedPreset)
{
    if (! kalmora_host::isUnderTest (Format::lv2))
        GTEST_SKIP() << "this host loads no LV2";

    auto loaded = kalmora_host::loadPlugin (Format::lv2);
    ASSERT_NE (loaded.instance, nullptr) << loaded.error;
    EXPECT_EQ (loaded.instance->getNumPrograms(), 1);
    EXPECT_EQ (loaded.instance->getProgramName (0), juce::String ("Default"));
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedSteps,
                          ::testing::ValuesIn (kalmora_host::formatsUnderTest ({ Format::vst3, Format::lv2 })),
                          kalmora_host::testNameOf);
// The 32-bit Windows host loads neither of them.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST (HostedSteps);
