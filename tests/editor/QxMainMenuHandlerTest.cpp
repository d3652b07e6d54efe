/*
 * Checks the menu handler's two menus, their sizes, colours and links, and the stepping from one
 * preset to the next. The preset tests work on real files: they fill a fresh folder, let the
 * handler scan it, and compare the menu entries, the list kept in presetFiles and the ids
 * returned. A preset's id is its position in that list plus one, which leaves 0 free to mean that
 * there is no preset. Menus are read back item by item through a helper and are not shown on
 * screen.
 */
#include <gtest/gtest.h>

#include "../core/TempHome.h"
#include "editor/QxMainMenuHandler.h"

#include <unistd.h>

namespace
{
// A plain copy of one menu item, so that a test can keep it after the temporary menu it came from
// is destroyed. The sub-menu is reduced to whether there is one.
struct MenuEntry
{
    int id;
    juce::String text;
    bool separator, enabled, ticked, hasSubMenu;
};

std::vector<MenuEntry> entriesOf (const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> result;

    // The iterator starts before the first item, so next() has to run before getItem(). By default
    // it stays on the top level, so the items inside sub-menus are not part of the result.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        result.push_back ({ item.itemID, item.text, item.isSeparator, item.isEnabled, item.isTicked,
                            item.subMenu != nullptr });
    }

    return result;
}

// Gives each test its own handler and its own empty folder, with helpers that take paths relative
// to that folder.
class PresetFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The counter is static because the framework builds a new fixture object for each test; a
        // plain member would start again at zero and give every test the same folder.
        static int counter = 0;
        root = kalmora_test::temporaryRoot().getChildFile ("presets-" + juce::String (++counter));
        // Files left by an earlier run would show up as extra menu entries, so the folder is
        // emptied before it is created.
        root.deleteRecursively();
        ASSERT_TRUE (root.createDirectory());
    }

    // Creates the parent folders as needed, so "Synth/Pads/soft.qxpreset" works in an empty root.
    // The check is an EXPECT because the ASSERT macros return without a value and so need a void
    // function.
    juce::File make (const juce::String& relativePath) const
    {
        const auto f = root.getChildFile (relativePath);
        f.getParentDirectory().createDirectory();
        EXPECT_TRUE (f.replaceWithText ("<KALMORA/>"));
        return f;
    }

    juce::File folder (const juce::String& relativePath) const
    {
        const auto f = root.getChildFile (relativePath);
        EXPECT_TRUE (f.createDirectory());
        return f;
    }

    // The target is written as a full path, so the link resolves the same way at any depth.
    // symlink does not create parent folders, so the folder that holds the link must exist before
    // this call.
    void link (const juce::String& relativePath, const juce::File& target) const
    {
        ASSERT_EQ (symlink (target.getFullPathName().toRawUTF8(),
                            root.getChildFile (relativePath).getFullPathName().toRawUTF8()), 0);
    }

    // Paths relative to the root keep the expectations independent of where the temporary folder
    // lies. The handler's order is kept, since that order decides the ids.
    juce::StringArray listedNames() const
    {
        juce::StringArray names;
        for (const auto& f : handler.presetFiles)
            names.add (f.getRelativePathFrom (root));
        return names;
    }

    QxMainMenuHandler handler;
    juce::File root;
};
} // namespace

TEST (QxMainMenuHandler, PluginMenuItemsIdsAndSeparatorsInOrder)
{
    QxMainMenuHandler handler;
    const auto entries = entriesOf (handler.createMainMenu());

    // A null text stands for a separator. For those rows only the separator flag is compared, so
    // the 0 is just a filler.
    const std::vector<std::pair<int, const char*>> expected {
        { 100000001, "Save" }, { 100000002, "Save as..." }, { 0, nullptr },
        { 100000003, "Initialize All Param Values" }, { 0, nullptr },
        { 100000006, "Set Preset Folder Location" }, { 100000007, "Open Preset Folder" }, { 0, nullptr },
        { 100000014, "Reset Window Size" }, { 0, nullptr },
        { 100000008, "Visit Qelvix" }, { 100000009, "Visit qvd" }, { 100000010, "Bug Report" }, { 0, nullptr },
        { 100000013, "About" }
    };

    // Stops here on a different length, because the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ (entries.size(), expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (entries[i].separator, expected[i].second == nullptr);

        if (expected[i].second != nullptr)
        {
            EXPECT_EQ (entries[i].id, expected[i].first);
            EXPECT_EQ (entries[i].text, juce::String (expected[i].second));
            EXPECT_TRUE (entries[i].enabled);
            EXPECT_FALSE (entries[i].ticked);
            EXPECT_FALSE (entries[i].hasSubMenu);
        }
    }
}

TEST (QxMainMenuHandler, MenuOptionsFollowTheEditorSize)
{
    juce::Component button, window;
    // The button needs a parent here: the preset menu's options are expected to name that parent,
    // while the main menu's options must name none.
    window.addChildComponent (button);

    struct Case { int w, h, mainWidth, presetWidth, itemHeight; };
    // Sizes are cut, not rounded: 359 * 0.2 = 71.8 gives 71, and 111 * 0.07 = 7.77 gives 7.
    const Case cases[] = {
        { 718, 222, 186, 143, 15 },  // 718 * 0.26 = 186.68, 718 * 0.2 = 143.6, 222 * 0.07 = 15.54
        { 359, 111, 93, 71, 7 },
        { 4308, 1332, 1120, 861, 93 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.w);
        const auto main = QxMainMenuHandler::mainMenuOptions (c.w, c.h, &button);
        EXPECT_EQ (main.getMinimumWidth(), c.mainWidth);
        EXPECT_EQ (main.getStandardItemHeight(), c.itemHeight);
        EXPECT_EQ (main.getMaximumNumColumns(), 16);
        EXPECT_EQ (main.getTargetComponent(), &button);
        EXPECT_EQ (main.getParentComponent(), nullptr);

        const auto preset = QxMainMenuHandler::presetMenuOptions (c.w, c.h, &button);
        EXPECT_EQ (preset.getMinimumWidth(), c.presetWidth);
        EXPECT_EQ (preset.getStandardItemHeight(), c.itemHeight);
        EXPECT_EQ (preset.getMaximumNumColumns(), 8);
        EXPECT_EQ (preset.getTargetComponent(), &button);
        EXPECT_EQ (preset.getParentComponent(), &window);
    }
}

TEST (QxMainMenuHandler, MenuColoursAndLinkAddresses)
{
    QxMainMenuHandler handler;
    EXPECT_EQ (handler.menuLaf.findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0xff121212u);
    EXPECT_EQ (handler.menuLaf.findColour (juce::PopupMenu::textColourId).getARGB(), 0xffbbbbbbu);
    EXPECT_EQ (handler.menuLaf.findColour (juce::PopupMenu::highlightedBackgroundColourId).getARGB(), 0xffb3b3b3u);
    EXPECT_EQ (handler.menuLaf.findColour (juce::PopupMenu::highlightedTextColourId).getARGB(), 0xff121212u);
    EXPECT_EQ (handler.menuLaf.findColour (juce::PopupMenu::headerTextColourId).getARGB(), 0xff121212u);

    // Well-formed https addresses on the plug-in's own domain.
    const juce::URL lv2Uri (JucePlugin_LV2URI);
    juce::StringArray seen;

    for (auto& button : handler.linkButtons)
    {
        const auto url = button.getURL();
        EXPECT_TRUE (url.isWellFormed());
        EXPECT_TRUE (url.toString (false).startsWith ("https://"));
        EXPECT_EQ (url.getDomain(), lv2Uri.getDomain());
        EXPECT_FALSE (button.isVisible());
        // Passing false leaves out the query part, and duplicates are dropped, so the count of 3
        // below means three different addresses even without their parameters.
        seen.addIfNotAlreadyThere (url.toString (false));
    }

    EXPECT_EQ (seen.size(), 3);
}

TEST_F (PresetFolder, SubFoldersFirstThenRootPresetsEachSortedIgnoringCase)
{
    make ("a.qxpreset");
    // In plain byte order B would come before a, so the expected order a, B, c shows that case is
    // ignored.
    make ("B.qxpreset");
    make ("c.qxpreset");
    make ("Bass/x.qxpreset");
    folder ("bass2");

    const auto menu = handler.createPresetMenu (root.getFullPathName());
    const auto entries = entriesOf (menu);

    ASSERT_EQ (entries.size(), 5u);
    EXPECT_EQ (entries[0].text, juce::String ("Bass"));
    EXPECT_TRUE (entries[0].hasSubMenu);
    EXPECT_EQ (entries[1].text, juce::String ("bass2"));
    EXPECT_TRUE (entries[1].hasSubMenu);

    // Ids run on across sub-menus: x inside Bass takes 1, the empty bass2 takes none, and the
    // root's own presets therefore start at 2.
    const std::pair<int, const char*> rootItems[] = { { 2, "a" }, { 3, "B" }, { 4, "c" } };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (entries[(size_t) i + 2].id, rootItems[i].first);
        EXPECT_EQ (entries[(size_t) i + 2].text, juce::String (rootItems[i].second));
        EXPECT_FALSE (entries[(size_t) i + 2].separator);
    }

    // The sub-menus' own items; the framework greys the empty one.
    juce::PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    const auto bass = entriesOf (*it.getItem().subMenu);
    ASSERT_EQ (bass.size(), 1u);
    EXPECT_EQ (bass[0].id, 1);
    EXPECT_EQ (bass[0].text, juce::String ("x"));
    ASSERT_TRUE (it.next());
    EXPECT_FALSE (it.getItem().subMenu->containsAnyActiveItems());

    EXPECT_EQ (listedNames(), juce::StringArray ({ "Bass/x.qxpreset", "a.qxpreset", "B.qxpreset", "c.qxpreset" }));
}

TEST_F (PresetFolder, NestedFoldersStandSideBySideInPathOrder)
{
    make ("Synth/Pads/soft.qxpreset");
    make ("Synth/lead.qxpreset");
    make ("Synth-Old/old.qxpreset");
    make ("aux/one.qxpreset");

    // Each folder gets its own top-level sub-menu titled with its last name only, so Synth/Pads
    // appears as Pads beside its parent and not inside it.
    const auto entries = entriesOf (handler.createPresetMenu (root.getFullPathName()));
    juce::StringArray titles;
    for (const auto& e : entries)
        titles.add (e.text);

    // '-' sorts before '/', so Synth-Old comes between Synth and Synth/Pads.
    EXPECT_EQ (titles, juce::StringArray ({ "aux", "Synth", "Synth-Old", "Pads" }));
    EXPECT_EQ (listedNames(), juce::StringArray ({ "aux/one.qxpreset", "Synth/lead.qxpreset",
                                                   "Synth-Old/old.qxpreset", "Synth/Pads/soft.qxpreset" }));
}

TEST_F (PresetFolder, HiddenFilesAndFoldersOtherFilesAndFoldersNamedLikePresets)
{
    make (".hidden.qxpreset");        // hidden in the root: not listed
    make ("Sub/.secret.qxpreset");    // hidden inside a sub-folder: listed
    make (".HiddenDir/y.qxpreset");   // a hidden folder and all below it: not listed
    make (".HiddenDir/Deeper/z.qxpreset");
    make ("notes.txt");
    make ("Sub/readme.md");
    folder ("x.qxpreset");            // a folder, so a sub-menu and not a preset
    make ("real.qxpreset");

    const auto entries = entriesOf (handler.createPresetMenu (root.getFullPathName()));
    juce::StringArray titles;
    for (const auto& e : entries)
        titles.add (e.text);

    // A sub-menu keeps the folder's full name, while a preset file loses its extension: the folder
    // stays "x.qxpreset" but the file becomes "real".
    EXPECT_EQ (titles, juce::StringArray ({ "Sub", "x.qxpreset", "real" }));
    EXPECT_TRUE (entries[1].hasSubMenu);
    EXPECT_EQ (listedNames(), juce::StringArray ({ "Sub/.secret.qxpreset", "real.qxpreset" }));
}

TEST_F (PresetFolder, SymbolicLinkLoopsAreScannedOnce)
{
    make ("Bass/x.qxpreset");
    make ("Bass/Deep/y.qxpreset");
    link ("Bass/Deep/up", root.getChildFile ("Bass")); // a loop below the root
    link ("Bass/self", root);                         // a loop through the root
    make ("Other/o.qxpreset");
    link ("Bass/other", root.getChildFile ("Other"));   // not a loop: followed

    // The returned menu is dropped; the call is made for the list it leaves in presetFiles.
    handler.createPresetMenu (root.getFullPathName());

    // A link back to a folder that contains it adds nothing. Bass/other leads to a folder outside
    // its own path, so o.qxpreset is listed twice, once under each path.
    EXPECT_EQ (listedNames(), juce::StringArray ({ "Bass/x.qxpreset", "Bass/Deep/y.qxpreset",
                                                   "Bass/other/o.qxpreset", "Other/o.qxpreset" }));
    // Stepping sees the same list as the menu: Bass/x.qxpreset has id 1, so the next one is 2.
    EXPECT_EQ (handler.getNeighbourPresetId (true, root.getChildFile ("Bass/x.qxpreset").getFullPathName(),
                                             root.getFullPathName()), 2);
}

TEST_F (PresetFolder, MissingEmptyOrRelativeFolderGivesNoPresets)
{
    // The last value is an existing file, given where a folder is expected. It lies in the root,
    // but no case scans the root itself.
    for (const auto& f : { root.getChildFile ("missing").getFullPathName(), juce::String(),
                           juce::String ("relative/path"), make ("file.qxpreset").getFullPathName() })
    {
        SCOPED_TRACE (f);
        // A planted entry shows that the list is emptied even when the folder cannot be used;
        // otherwise an id could still lead to a file of an earlier folder.
        handler.presetFiles.add (juce::File ("/stale.qxpreset"));
        const auto menu = handler.createPresetMenu (f);
        EXPECT_EQ (menu.getNumItems(), 0);
        EXPECT_TRUE (handler.presetFiles.isEmpty());
    }
}

TEST (QxMainMenuHandler, PathComparison)
{
    struct Case { const char* a; const char* b; int expected; };
    // A path that is the start of another sorts before it, so a folder precedes its sub-folders.
    // The '_' row tells the two ways of ignoring case apart: in lower case 'a' is 61, above 5F,
    // and the result would be -1.
    const Case cases[] = {
        { "/p/a", "/p/B", -1 }, { "/p/B", "/p/c", -1 }, { "/p/Bass", "/p/bass2", -1 },
        { "/p/bass", "/p/BASS", 0 }, { "/p/Synth", "/p/Synth/Pads", -1 }, { "/p/Synth-Old", "/p/Synth/Pads", -1 },
        { "/p/_x", "/p/a", 1 }, // upper case first: '_' (5F) is above 'A' (41)
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.a) + " vs " + c.b);
        EXPECT_EQ (QxMainMenuHandler::comparePaths (c.a, c.b), c.expected);
        // Swapping the arguments must flip the sign, as a consistent sort order requires; equal
        // paths give 0 both ways.
        EXPECT_EQ (QxMainMenuHandler::comparePaths (c.b, c.a), -c.expected);
    }
}

TEST_F (PresetFolder, SteppingFollowsMenuOrderAndWraps)
{
    const auto a = make ("a.qxpreset").getFullPathName();
    const auto b = make ("B.qxpreset").getFullPathName();
    const auto c = make ("c.qxpreset").getFullPathName();
    const auto dir = root.getFullPathName();

    struct Case { juce::String current; bool forward; int expected; };
    // The list is a = 1, B = 2, c = 3, so forward from c wraps to 1 and backward from a wraps to
    // 3. All cases share one handler: a listed current file decides the start, whatever position
    // the case before left behind.
    const Case cases[] = {
        { b, true, 3 }, { b, false, 1 }, { c, true, 1 }, { a, false, 3 }, { a, true, 2 }, { c, false, 2 },
    };

    for (const auto& s : cases)
    {
        SCOPED_TRACE (s.current + (s.forward ? " forward" : " backward"));
        EXPECT_EQ (handler.getNeighbourPresetId (s.forward, s.current, dir), s.expected);
        // The handler remembers the position counted from zero, one below the id it returns.
        EXPECT_EQ (handler.currentPresetIndex, s.expected - 1);
    }
}

TEST_F (PresetFolder, SteppingFromAFileNotInTheList)
{
    make ("a.qxpreset");
    make ("B.qxpreset");
    make ("c.qxpreset");
    const auto dir = root.getFullPathName();
    const auto elsewhere = root.getSiblingFile ("elsewhere.qxpreset").getFullPathName();

    {
        // Each direction needs a new handler, because a step leaves a position behind. Without
        // one, forward begins at the first preset and backward at the last.
        QxMainMenuHandler fresh;
        EXPECT_EQ (fresh.getNeighbourPresetId (true, elsewhere, dir), 1);
    }
    {
        QxMainMenuHandler fresh;
        EXPECT_EQ (fresh.getNeighbourPresetId (false, elsewhere, dir), 3);
    }

    // Not in the list: stepping goes on from the last step's position.
    EXPECT_EQ (handler.getNeighbourPresetId (true, elsewhere, dir), 1);
    EXPECT_EQ (handler.getNeighbourPresetId (true, elsewhere, dir), 2);
    EXPECT_EQ (handler.getNeighbourPresetId (true, elsewhere, dir), 3);
    EXPECT_EQ (handler.getNeighbourPresetId (true, elsewhere, dir), 1);

    // The path is compared exactly: another letter case is another file.
    EXPECT_EQ (handler.getNeighbourPresetId (true, root.getChildFile ("C.qxpreset").getFullPathName(), dir), 2);
}

TEST_F (PresetFolder, SteppingWithNothingToStepThrough)
{
    const auto a = make ("a.qxpreset").getFullPathName();
    const auto empty = folder ("empty").getFullPathName();

    // The folder does hold a preset here, but an empty current path gives 0, unlike a path that is
    // merely not in the list.
    EXPECT_EQ (handler.getNeighbourPresetId (true, {}, root.getFullPathName()), 0);
    EXPECT_EQ (handler.getNeighbourPresetId (true, a, {}), 0);
    EXPECT_EQ (handler.getNeighbourPresetId (false, a, empty), 0);
    EXPECT_EQ (handler.getNeighbourPresetId (true, a, root.getChildFile ("missing").getFullPathName()), 0);
    // None of these calls may move the remembered position.
    EXPECT_EQ (handler.currentPresetIndex, -1);
}

TEST_F (PresetFolder, ShrunkListCanGiveAnIdBeyondIt)
{
    make ("a.qxpreset");
    make ("b.qxpreset");
    const auto c = make ("c.qxpreset");
    const auto dir = root.getFullPathName();

    EXPECT_EQ (handler.getNeighbourPresetId (true, c.getFullPathName(), dir), 1);
    // The step above wraps from c to a, and this one wraps back from a to c, leaving index 2 as
    // the remembered position.
    EXPECT_EQ (handler.getNeighbourPresetId (false, root.getChildFile ("a.qxpreset").getFullPathName(), dir), 3);
    ASSERT_TRUE (root.getChildFile ("b.qxpreset").deleteFile());
    ASSERT_TRUE (c.deleteFile());

    // Index 2 is remembered; backward gives 2 in a list of 1, which the editor ignores.
    EXPECT_EQ (handler.getNeighbourPresetId (false, "/not/listed.qxpreset", dir), 2);
    // Each step scans the folder again, so the list has already shrunk. The id 2 now lies beyond
    // it, and getPresetFile answers such ids with an empty file.
    EXPECT_EQ (handler.presetFiles.size(), 1);
}

TEST_F (PresetFolder, GetPresetFileOnlyForListedFilesThatStillExist)
{
    const auto a = make ("a.qxpreset");
    const auto b = make ("b.qxpreset");
    handler.createPresetMenu (root.getFullPathName());

    juce::String path ("untouched");
    EXPECT_EQ (handler.getPresetFile (2, path), b);
    EXPECT_EQ (path, b.getFullPathName());

    // With two presets, 3 is the first id past the end, and 100000001 is the main menu's Save. The
    // path argument is written only on success, so a caller's old value survives a failed lookup.
    for (int id : { 0, -1, 3, 100000001 })
    {
        path = "untouched";
        EXPECT_EQ (handler.getPresetFile (id, path), juce::File());
        EXPECT_EQ (path, juce::String ("untouched"));
    }

    // The folder is not scanned again after this, so id 1 still names a.qxpreset in the list; the
    // lookup itself has to check the disk.
    ASSERT_TRUE (a.deleteFile());
    ASSERT_TRUE (a.createDirectory()); // a folder where the file was is no preset
    path = "untouched";
    EXPECT_EQ (handler.getPresetFile (1, path), juce::File());
    EXPECT_EQ (path, juce::String ("untouched"));
}
