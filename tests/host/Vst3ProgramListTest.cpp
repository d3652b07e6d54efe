#include <gtest/gtest.h>

#include "PluginHost.h"

#include <pluginterfaces/vst/ivstunits.h>

// The program list as a VST3 host reads it through the unit interface (JUCE's
// own host only looks for a program-change parameter, which a plug-in with a
// single program does not have): one list, one program, and it has a name.
TEST (Vst3ProgramList, OneNamedProgram)
{
    using namespace Steinberg;

    if (! kalmora_host::isUnderTest (kalmora_host::Format::vst3))
        GTEST_SKIP() << "this host loads no VST3";

    auto loaded = kalmora_host::loadPlugin (kalmora_host::Format::vst3);
    ASSERT_NE (loaded.instance, nullptr) << loaded.error;

    struct ComponentFinder : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        void* component = nullptr;
    } finder;

    loaded.instance->getExtensions (finder);
    auto* component = static_cast<FUnknown*> (finder.component);
    ASSERT_NE (component, nullptr);

    Vst::IUnitInfo* units = nullptr;
    ASSERT_EQ (component->queryInterface (Vst::IUnitInfo::iid, reinterpret_cast<void**> (&units)), kResultOk);
    ASSERT_NE (units, nullptr);

    ASSERT_EQ (units->getProgramListCount(), 1);
    Vst::ProgramListInfo list {};
    ASSERT_EQ (units->getProgramListInfo (0, list), kResultTrue);
    EXPECT_EQ (list.programCount, 1);

    Vst::String128 name {};
    ASSERT_EQ (units->getProgramName (list.id, 0, name), kResultTrue);
    EXPECT_EQ (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name))),
               juce::String ("Default"));

    units->release();
}
