/*
 * Checks how the processor loads its preset folder and window size from a settings file and saves
 * them again. A typical test prepares the file through the fixture's write helpers, constructs a
 * processor, compares what it reports, lets it go out of scope and reads the file back. That order
 * matters, because the values are expected on disk once the processor is destroyed. Other tests
 * stay in memory and look at the shared preset name and the preset paths.
 */
#include <gtest/gtest.h>

#include "TempHome.h"
#include "core/KalmoraAudioProcessor.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
class Settings : public ::testing::Test
{
protected:
    kalmora_test::ScopedFreshHome home;

    // An empty location leaves the presetLocation entry out altogether. The arguments go into the
    // XML unescaped, so they must not hold quotes, ampersands or angle brackets.
    void writeSettings (const juce::String& width, const juce::String& height, const juce::String& location = {})
    {
        juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n";
        if (location.isNotEmpty())
            text << "  <VALUE name=\"presetLocation\" val=\"" << location << "\"/>\n";
        text << "  <VALUE name=\"window_width\" val=\"" << width << "\"/>\n"
             << "  <VALUE name=\"window_height\" val=\"" << height << "\"/>\n</PROPERTIES>\n";
        writeRaw (text);
    }

    // Has to return void, because ASSERT_TRUE leaves the function with a plain return. A failed
    // write ends this helper, not the test that called it.
    void writeRaw (const juce::String& text)
    {
        home.settingsFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (home.settingsFile().replaceWithText (text));
    }

    // key -> value as stored in the settings file
    juce::StringPairArray storedValues()
    {
        // StringPairArray ignores case in keys by default, and a repeated key replaces the earlier
        // value. A missing or unparsable file gives an empty array, which the callers' checks then
        // report.
        juce::StringPairArray values;
        if (auto xml = juce::parseXML (home.settingsFile()))
        {
            EXPECT_EQ (xml->getTagName(), juce::String ("PROPERTIES"));
            for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
                values.set (e->getStringAttribute ("name"), e->getStringAttribute ("val"));
        }
        return values;
    }

    juce::String defaultPresetFolder() const
    {
        return home.home().getChildFile ("Documents").getChildFile ("Qelvix").getChildFile ("Kalmora").getFullPathName();
    }
};

// The using declaration makes applyChosenPresetFolder public, so a test can hand over a folder
// without a dialog.
struct ExposedProcessor : KalmoraAudioProcessor
{
    using PluginSettingState::applyChosenPresetFolder;
};
} // namespace

TEST_F (Settings, FirstStartUsesTheDefaultsAndWritesThem)
{
    ASSERT_FALSE (home.settingsFile().exists());
    {
        // The inner block destroys the processor before the file is read, since its values must be
        // stored by then.
        KalmoraAudioProcessor p;
        EXPECT_EQ (p.getPresetFolder(), defaultPresetFolder());
        EXPECT_EQ (p.getWindowSize(), std::make_pair (718, 222));
        EXPECT_EQ (p.defaultWidth, 718);
        EXPECT_EQ (p.defaultHeight, 222);
        EXPECT_FALSE (juce::File (p.getPresetFolder()).exists()); // not created
    }

    const auto stored = storedValues();
    EXPECT_EQ (stored.size(), 3);
    EXPECT_EQ (stored["presetLocation"], defaultPresetFolder());
    EXPECT_EQ (stored["window_width"], juce::String ("718"));
    EXPECT_EQ (stored["window_height"], juce::String ("222"));
}

TEST_F (Settings, TheFileLivesBelowXdgConfigHome)
{
    {
        KalmoraAudioProcessor p;
    }
    EXPECT_TRUE (home.configHome().getChildFile ("Qelvix").getChildFile ("Kalmora.ini").existsAsFile());
    EXPECT_FALSE (home.home().getChildFile ("Qelvix").exists());
}

TEST_F (Settings, WithoutXdgConfigHomeTheFileGoesToDotConfig)
{
    // Copied into a String because setenv and unsetenv may invalidate the pointer that getenv
    // returns.
    const juce::String previous = std::getenv ("XDG_CONFIG_HOME");
    for (const char* value : { "", "relative/path" })
    {
        // The empty entry stands for a variable that is not set at all. A relative path must be
        // ignored in the same way, as XDG base directories have to be absolute.
        if (*value == 0)
            unsetenv ("XDG_CONFIG_HOME");
        else
            setenv ("XDG_CONFIG_HOME", value, 1);

        EXPECT_EQ (PluginSettingState::getSettingsFile(),
                   home.home().getChildFile (".config").getChildFile ("Qelvix").getChildFile ("Kalmora.ini"))
            << value;
    }
    setenv ("XDG_CONFIG_HOME", previous.toRawUTF8(), 1);
}

// The stored height counts only with a usable width that differs from the default: 900 by 278 is
// taken, while 718 by 300 comes out as 718 by 222.
TEST_F (Settings, StoredSizesAndTheWidthRule)
{
    struct Case { const char* width; const char* height; std::pair<int, int> expected; };
    const Case cases[] = {
        { "900", "278", { 900, 278 } },
        { "718", "300", { 718, 222 } }, // unchanged width: the stored height is not taken
        { "0", "500", { 718, 222 } },   // a width below 1 answers the default size
        { "-5", "500", { 718, 222 } },
        { "wide", "tall", { 718, 222 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        // The previous iteration's processor is already destroyed, so it cannot write over the
        // file prepared here.
        writeSettings (c.width, c.height, "/somewhere/Presets");
        KalmoraAudioProcessor p;
        EXPECT_EQ (p.getWindowSize(), c.expected);
        EXPECT_EQ (p.getPresetFolder(), juce::String ("/somewhere/Presets"));
    }
}

TEST_F (Settings, AStoredWidthBelowOneIsWrittenBackAsTheDefault)
{
    writeSettings ("0", "500");
    {
        KalmoraAudioProcessor p;
    }
    EXPECT_EQ (storedValues()["window_width"], juce::String ("718"));
    EXPECT_EQ (storedValues()["window_height"], juce::String ("222"));
}

TEST_F (Settings, SetWindowSizeStoresOnlyANewWidth)
{
    {
        KalmoraAudioProcessor p;
        // The width equals the current 718, so the call changes nothing and the 500 is dropped.
        p.setWindowSize ({ 718, 500 });
        EXPECT_EQ (p.getWindowSize(), std::make_pair (718, 222));
        p.setWindowSize ({ 1000, 309 });
        EXPECT_EQ (p.getWindowSize(), std::make_pair (1000, 309));
    }

    EXPECT_EQ (storedValues()["window_width"], juce::String ("1000"));
    EXPECT_EQ (storedValues()["window_height"], juce::String ("309"));

    KalmoraAudioProcessor next;
    EXPECT_EQ (next.getWindowSize(), std::make_pair (1000, 309));
}

TEST_F (Settings, AnInstanceWithoutChangesLeavesTheFileAlone)
{
    // The three known keys are present and the width is usable, so there is no default to write
    // back. The fourth key would expose a rewrite that keeps only known keys.
    const juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                              "  <VALUE name=\"presetLocation\" val=\"/p\"/>\n"
                              "  <VALUE name=\"window_width\" val=\"800\"/>\n"
                              "  <VALUE name=\"window_height\" val=\"248\"/>\n"
                              "  <VALUE name=\"someoneElses\" val=\"kept\"/>\n</PROPERTIES>\n";
    writeRaw (text);
    juce::MemoryBlock before;
    ASSERT_TRUE (home.settingsFile().loadFileAsData (before));
    {
        KalmoraAudioProcessor p;
        EXPECT_EQ (p.getWindowSize(), std::make_pair (800, 248));
    }
    juce::MemoryBlock after;
    ASSERT_TRUE (home.settingsFile().loadFileAsData (after));
    EXPECT_TRUE (before == after);
}

TEST_F (Settings, HostileFilesGiveTheDefaultsAndAreReplaced)
{
    juce::String bomb = "<?xml version=\"1.0\"?><!DOCTYPE PROPERTIES [<!ENTITY a \"aaaaaaaaaa\">";
    juce::String previous = "a";
    // Each entity refers ten times to the one before. Starting from 10 characters, a1 stands for
    // 100 and a8 for 1,000,000,000, so expanding the width value would need about a gigabyte.
    for (int i = 1; i < 9; ++i)
    {
        const auto name = "a" + juce::String (i);
        bomb << "<!ENTITY " << name << " \"" << juce::String ("&" + previous + ";").repeatedString ("&" + previous + ";", 10) << "\">";
        previous = name;
    }
    bomb << "]><PROPERTIES><VALUE name=\"window_width\" val=\"&" << previous << ";\"/></PROPERTIES>";

    // A parser that recurses once per level could exhaust the stack before it notices the missing
    // end tags.
    std::string deepText = "<PROPERTIES>";
    for (int i = 0; i < 100000; ++i)
        deepText += "<a>";
    const juce::String deep (deepText);

    juce::MemoryBlock compressed;
    compressed.append ("CPRP", 4);
    compressed.append ("\x1f\x8b\x08\x00\x00\x00\x00\x00", 8);

    // The plain binary form with a key of malformed UTF-8.
    juce::MemoryBlock binary;
    // The literal is split because a hex escape takes in all hex digits that follow, so 900 would
    // become part of it. The size is explicit as the data holds zero bytes: 4 + 4 + 12 + 1 + 1 + 3
    // + 1 = 26.
    binary.append ("PROP\x01\x00\x00\x00window_width\xff\x00" "900\x00", 26);

    juce::MemoryBlock latin1;
    // The value starts with 9, so a reader that skipped the two bad bytes could report a width of
    // 9. Expecting 718 shows that the file is turned down as a whole.
    latin1.append ("<PROPERTIES><VALUE name=\"window_width\" val=\"9\xe9\xff\"/></PROPERTIES>", 63);

    for (int which = 0; which < 5; ++which)
    {
        SCOPED_TRACE (which);
        // The replaceWithData branches bypass writeRaw, so the folder has to exist before them.
        home.settingsFile().getParentDirectory().createDirectory();
        if (which == 0)
            writeRaw (bomb);
        else if (which == 1)
            writeRaw (deep);
        else if (which == 2)
            home.settingsFile().replaceWithData (compressed.getData(), compressed.getSize());
        else if (which == 3)
            home.settingsFile().replaceWithData (binary.getData(), binary.getSize());
        else
            home.settingsFile().replaceWithData (latin1.getData(), latin1.getSize());

        {
            KalmoraAudioProcessor p;
            EXPECT_EQ (p.getWindowSize(), std::make_pair (718, 222));
            EXPECT_EQ (p.getPresetFolder(), defaultPresetFolder());
        }

        const auto stored = storedValues();
        EXPECT_EQ (stored.size(), 3);
        EXPECT_EQ (stored["window_width"], juce::String ("718"));
        EXPECT_EQ (stored["presetLocation"], defaultPresetFolder());
    }
}

TEST_F (Settings, BrokenXmlGivesTheDefaults)
{
    writeRaw ("<PROPERTIES><VALUE name=\"window_width\" val=\"900\"");
    KalmoraAudioProcessor p;
    EXPECT_EQ (p.getPresetFolder(), defaultPresetFolder());
}

TEST_F (Settings, PresetNameValueIsShared)
{
    KalmoraAudioProcessor p;
    // Taken before the name changes: copies of a juce::Value refer to one source, so this copy
    // must follow setPresetName.
    auto taken = p.getPresetNameValue();
    EXPECT_EQ (taken.toString(), juce::String ("Preset"));
    p.setPresetName ("init*");
    EXPECT_EQ (taken.toString(), juce::String ("init*"));
    EXPECT_EQ (p.getPresetName(), juce::String ("init*"));
}

TEST_F (Settings, PresetFilesAndFolders)
{
    ExposedProcessor p;
    EXPECT_EQ (p.getCurrentPresetFile(), juce::String());
    EXPECT_EQ (p.getLastPresetFolder(), juce::String());
    p.setCurrentPresetFile ("/a/b.qxpreset");
    p.setLastPresetFolder ("/a");
    EXPECT_EQ (p.getCurrentPresetFile(), juce::String ("/a/b.qxpreset"));
    EXPECT_EQ (p.getLastPresetFolder(), juce::String ("/a"));

    const auto before = p.getPresetFolder();
    // A default-constructed File stands for a cancelled choice and must leave the folder as it
    // was.
    p.applyChosenPresetFolder (juce::File()); // the user cancelled
    EXPECT_EQ (p.getPresetFolder(), before);
    p.applyChosenPresetFolder (juce::File ("/chosen/folder"));
    EXPECT_EQ (p.getPresetFolder(), juce::String ("/chosen/folder"));
}

TEST_F (Settings, AChosenFolderIsSavedAtDestruction)
{
    {
        ExposedProcessor p;
        p.applyChosenPresetFolder (juce::File ("/chosen/folder"));
    }
    EXPECT_EQ (storedValues()["presetLocation"], juce::String ("/chosen/folder"));

    KalmoraAudioProcessor next;
    EXPECT_EQ (next.getPresetFolder(), juce::String ("/chosen/folder"));
}

TEST_F (Settings, AbsentKeysTakeTheirDefaultsOneByOne)
{
    struct Case { const char* values; std::pair<int, int> size; bool defaultFolder; };
    // In the first row the absent height becomes 222 and is not scaled to the width of 900. In the
    // second, the width falls back to 718, so the width rule discards the 300. The last row shows
    // that key names are matched with their case.
    const Case cases[] = {
        { "<VALUE name=\"window_width\" val=\"900\"/>", { 900, 222 }, true },
        { "<VALUE name=\"window_height\" val=\"300\"/>", { 718, 222 }, true },
        { "<VALUE name=\"presetLocation\" val=\"/p/q\"/>", { 718, 222 }, false },
        { "<VALUE name=\"Window_Width\" val=\"900\"/><VALUE name=\"PRESETLOCATION\" val=\"/p/q\"/>", { 718, 222 }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.values);
        writeRaw (juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>") + c.values + "</PROPERTIES>\n");
        {
            KalmoraAudioProcessor p;
            EXPECT_EQ (p.getWindowSize(), c.size);
            EXPECT_EQ (p.getPresetFolder(), c.defaultFolder ? defaultPresetFolder() : juce::String ("/p/q"));
        }

        // Written back: the three keys with what the instance held.
        const auto stored = storedValues();
        EXPECT_EQ (stored["window_width"], juce::String (c.size.first));
        EXPECT_EQ (stored["window_height"], juce::String (c.size.second));
        EXPECT_EQ (stored["presetLocation"], c.defaultFolder ? defaultPresetFolder() : juce::String ("/p/q"));
    }
}
