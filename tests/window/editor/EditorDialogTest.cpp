/*
 * Tests the editor's dialogs, alerts and menus with the desktop programs replaced by a fake that
 * records calls and gives prepared answers. A test prepares the answer, sends a menu id to the
 * editor or clicks a button, then runs the message loop until the asynchronous result has arrived.
 * It then checks the processor's preset settings, the files in a fresh folder, the recorded calls
 * and any open alert. The order matters: an answer must be set before the dialog starts, and an
 * alert must be closed before the next step looks for one.
 */
#include <gtest/gtest.h>

#include "editor/EditorTestSupport.h"
#include "editor/FakeDesktopTools.h"

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using kalmora_test::EditorTestProcessor;

namespace
{
// Runs the message loop in 10 ms slices between checks, because dialogs, clicks and menu results
// arrive as messages and a plain sleep would hold them back. The timeout adds up the slices, not
// real time, so a slow callback can make the wait longer.
bool waitUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
{
    for (int waited = 0; waited < timeoutMs; waited += 10)
    {
        if (condition())
            return true;

        kalmora_test::runMessageLoopFor (10);
    }

    // One more check, for a condition that became true during the last slice.
    return condition();
}

// Searches the desktop's windows from front to back and returns the first visible modal alert, or
// null. Passing false to isCurrentlyModal accepts an alert that has another modal component in
// front of it.
juce::AlertWindow* openAlert()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
            if (alert->isVisible() && alert->isCurrentlyModal (false))
                return alert;

    return nullptr;
}

// Texts come in child order, and the tests compare them as an ordered list.
juce::StringArray buttonTexts (juce::AlertWindow& alert)
{
    juce::StringArray texts;
    for (auto* child : alert.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            texts.add (button->getButtonText());
    return texts;
}

// triggerClick only posts the click, so the alert is still there while the loop runs on, and the
// wait afterwards lets the click be handled. The alert may be deleted by then, so callers must not
// use their pointer again. If no button has the text, the wait runs to its timeout.
void press (juce::AlertWindow& alert, const juce::String& text)
{
    for (auto* child : alert.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            if (button->getButtonText() == text)
                button->triggerClick();

    waitUntil ([] { return openAlert() == nullptr; });
}

// Gives each test a new processor, editor and preset folder. The editor holds on to the processor,
// so it is declared after it and is destroyed before it.
class EditorDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tools.clear();
        dir = kalmora_test::freshFolder ("dialogs");
        // Set before the editor is built, so that the editor finds the folder from its first
        // moment.
        processor->setPresetFolder (dir.getFullPathName());
        editor = std::make_unique<KalmoraAudioProcessorEditor> (*processor);
    }

    void TearDown() override
    {
        // The editor goes first, since an alert can outlive it; whatever is left open is closed
        // afterwards.
        editor.reset();

        // Ending the modal state takes the alert out of openAlert's search, so the loop moves on
        // to the next one and stops after the last.
        while (auto* alert = openAlert())
            alert->exitModalState (0);

        juce::PopupMenu::dismissAllActiveMenus();
        // Lets the callbacks and deletions posted by the closing windows run while the processor
        // and the folder still exist.
        kalmora_test::runMessageLoopFor (50);
    }

    // Runs "Save as..." with zenity answering `choice` (empty: cancel).
    void saveAs (const juce::String& choice)
    {
        tools.setNextChoice (choice);
        editor->handleMenuResult (100000002);
        // A failed ASSERT leaves this helper but not the test that called it, which goes on with
        // its own checks.
        ASSERT_TRUE (editor->isSaveDialogOpen());
        ASSERT_TRUE (waitUntil ([this] { return ! editor->isSaveDialogOpen(); }));
    }

    struct Settings
    {
        juce::String name, current, lastFolder;
        bool operator== (const Settings& o) const { return name == o.name && current == o.current && lastFolder == o.lastFolder; }
    };

    // Bundles the three values a save may change, so that a test can compare them in one step and
    // prove that none of them moved.
    Settings settings() const
    {
        return { processor->getPresetName(), processor->getCurrentPresetFile(), processor->getLastPresetFolder() };
    }

    kalmora_test::ScopedFreshHome home;
    kalmora_test::FakeDesktopTools& tools = kalmora_test::FakeDesktopTools::install();
    std::unique_ptr<EditorTestProcessor> processor = std::make_unique<EditorTestProcessor>();
    std::unique_ptr<KalmoraAudioProcessorEditor> editor;
    juce::File dir;
};
} // namespace

TEST_F (EditorDialogs, SaveAsNamesTheFileWithThePresetExtension)
{
    // The extension is added unless the typed name already ends in it, whatever the case of its
    // letters. Other extensions are kept: bass.txt becomes bass.txt.qxpreset, and the preset is
    // named bass.txt because just the preset extension is taken off.
    struct Case { const char* typed; const char* written; const char* name; };
    const Case cases[] = {
        { "bass", "bass.qxpreset", "bass" },
        { "bass.txt", "bass.txt.qxpreset", "bass.txt" },
        { "bass.QXPRESET", "bass.QXPRESET", "bass" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // 0.625 is 5/8, which binary floating point holds exactly, so the value read back from the
        // file can be compared without a tolerance.
        processor->setParam ("tp_depth", 0.625f);
        saveAs (dir.getChildFile (c.typed).getFullPathName());

        const auto file = dir.getChildFile (c.written);
        ASSERT_TRUE (file.existsAsFile());
        EXPECT_EQ (settings(), (Settings { c.name, file.getFullPathName(), dir.getFullPathName() }));

        const auto xml = juce::parseXML (file);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getStringAttribute ("presetName"), juce::String (c.name));
        // Despite its name, this attribute holds the full path of the file, while the processor's
        // last folder, checked above, is the folder alone.
        EXPECT_EQ (xml->getStringAttribute ("lastPresetFolder"), file.getFullPathName());
        EXPECT_EQ (xml->getDoubleAttribute ("tp_depth"), 0.625);
        EXPECT_EQ (openAlert(), nullptr);
    }

    // Nothing may be left under the name as typed, without the added extension.
    EXPECT_FALSE (dir.getChildFile ("bass").exists());
    EXPECT_FALSE (dir.getChildFile ("bass.txt").exists());

    // The dialog: native save mode with the overwrite question, the title and the pattern.
    const auto calls = tools.zenityCalls();
    ASSERT_EQ (calls.size(), 3);
    // The recorded arguments are joined by " | ". Including the separator keeps a longer argument
    // with the same beginning from matching.
    for (const auto* arg : { "--file-selection | ", "--save | ", "--confirm-overwrite | ",
                             "--title=save preset as... | ", "--file-filter=*.qxpreset | " })
        EXPECT_TRUE (calls[0].contains (arg)) << arg << " in " << calls[0];
}

TEST_F (EditorDialogs, SaveAsStartsInTheLastSaveFolderElseThePresetFolder)
{
    saveAs ({});
    ASSERT_EQ (tools.zenityCalls().size(), 1);
    // The starting folder reaches the dialog as its working directory, which the fake records at
    // the start of the call.
    EXPECT_TRUE (tools.zenityCalls()[0].startsWith ("cwd=" + dir.getFullPathName() + " | "));
    EXPECT_EQ (settings(), (Settings { "Preset", {}, {} })); // cancelled: nothing changed

    // A folder different from the preset folder, so that the third call shows which of the two is
    // used once a save has succeeded.
    const auto other = kalmora_test::freshFolder ("elsewhere");
    saveAs (other.getChildFile ("x").getFullPathName());
    EXPECT_EQ (processor->getLastPresetFolder(), other.getFullPathName());

    saveAs ({});
    ASSERT_EQ (tools.zenityCalls().size(), 3);
    // Call 0 was cancelled, call 1 saved into the other folder, and call 2 must therefore start
    // there.
    EXPECT_TRUE (tools.zenityCalls()[2].startsWith ("cwd=" + other.getFullPathName() + " | "));
}

TEST_F (EditorDialogs, SaveAsDropsALocalhostPrefix)
{
    // The path after the prefix is absolute, so the answer reads /localhost/ and then the real
    // path; both the file written and the path remembered must lack the prefix.
    saveAs ("/localhost" + dir.getChildFile ("x.qxpreset").getFullPathName());
    EXPECT_TRUE (dir.getChildFile ("x.qxpreset").existsAsFile());
    EXPECT_EQ (processor->getCurrentPresetFile(), dir.getChildFile ("x.qxpreset").getFullPathName());

}

// The native dialog asks about the name as typed, here "bass", which doesn't exist. The file that
// would be overwritten is "bass.qxpreset", known only once the extension is added, so the editor
// has to ask for itself.
TEST_F (EditorDialogs, SaveAsAsksBeforeReplacingAFileUnderTheAddedExtension)
{
    const auto existing = dir.getChildFile ("bass.qxpreset");
    kalmora_test::writePreset (existing, "mine");
    processor->setPresetName ("Before");

    saveAs (dir.getChildFile ("bass").getFullPathName());
    auto* alert = openAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), juce::String ("Replace preset?"));
    EXPECT_TRUE (alert->getDescription().contains ("\"bass.qxpreset\" already exists"));
    EXPECT_EQ (buttonTexts (*alert), juce::StringArray ({ "Replace", "Cancel" }));

    press (*alert, "Cancel");
    EXPECT_EQ (existing.loadFileAsString(), juce::String ("mine"));
    // Cancelling keeps the settings as well as the file: no path or folder of the abandoned save
    // is remembered.
    EXPECT_EQ (settings(), (Settings { "Before", {}, {} }));

    saveAs (dir.getChildFile ("bass").getFullPathName());
    alert = openAlert();
    ASSERT_NE (alert, nullptr);
    press (*alert, "Replace");
    // The old content "mine" is not XML, so a successful parse proves that the file was replaced.
    ASSERT_NE (juce::parseXML (existing), nullptr);
    EXPECT_EQ (settings(), (Settings { "bass", existing.getFullPathName(), dir.getFullPathName() }));

    // A name the dialog itself confirmed is not asked about again.
    saveAs (existing.getFullPathName());
    EXPECT_EQ (openAlert(), nullptr);
}

TEST_F (EditorDialogs, AFailedWriteChangesNothingAndSaysSo)
{
    const auto aFile = dir.getChildFile ("plain-file");
    kalmora_test::writePreset (aFile, "x");
    // A folder occupies the target name, so no file can be written there even with full
    // permissions.
    dir.getChildFile ("taken.qxpreset").createDirectory();
    const auto readOnly = dir.getChildFile ("read-only");
    readOnly.createDirectory();
    chmod (readOnly.getFullPathName().toRawUTF8(), 0555);
    const auto lockedFile = dir.getChildFile ("locked.qxpreset");
    kalmora_test::writePreset (lockedFile, "locked");
    // The file is read-only but its folder is not, so swapping in a new file by renaming would
    // succeed. The test expects the save to be refused all the same.
    chmod (lockedFile.getFullPathName().toRawUTF8(), 0444);

    struct Case { juce::File target; bool needsNonRoot; };
    const Case cases[] = {
        { aFile.getChildFile ("bass.qxpreset"), false },  // a file where the folder should be
        { dir.getChildFile ("taken.qxpreset"), false },   // a folder of that name
        { readOnly.getChildFile ("bass.qxpreset"), true },
        { lockedFile, true },
    };

    processor->setPresetName ("Before");
    processor->setCurrentPresetFile (dir.getChildFile ("Before.qxpreset").getFullPathName());
    processor->setLastPresetFolder (dir.getFullPathName());
    const auto before = settings();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.target.getFullPathName());

        if (c.needsNonRoot && geteuid() == 0)
            continue; // root writes into read-only folders

        // Runs each target through both commands: "Save as..." gets the path from the dialog,
        // plain Save from the processor's current file.
        for (bool viaSaveAs : { true, false })
        {
            if (viaSaveAs)
            {
                saveAs (c.target.getFullPathName());
            }
            else
            {
                // Save has no dialog to take a path from, so the target is made the current file
                // first. That is why the expected current file below differs between the two
                // routes.
                processor->setCurrentPresetFile (c.target.getFullPathName());
                editor->handleMenuResult (100000001);
            }

            auto* alert = openAlert();
            ASSERT_NE (alert, nullptr);
            EXPECT_EQ (alert->getName(), juce::String ("Preset not saved"));
            EXPECT_TRUE (alert->getDescription().contains (c.target.getFullPathName()));
            press (*alert, "OK");

            EXPECT_EQ (processor->getPresetName(), before.name);
            EXPECT_EQ (processor->getLastPresetFolder(), before.lastFolder);
            // A failed "Save as..." keeps the former file. A failed Save keeps the target, which
            // was already current before the command ran.
            EXPECT_EQ (processor->getCurrentPresetFile(), viaSaveAs ? before.current : c.target.getFullPathName());
            // Puts the starting state back for the next round, since the Save route changed it.
            processor->setCurrentPresetFile (before.current);
        }
    }

    // The failed attempts must also leave the disk as it was: old content intact, no partial or
    // temporary file in the read-only folder, and the folder with the preset's name still a
    // folder.
    EXPECT_EQ (lockedFile.loadFileAsString(), juce::String ("locked"));
    EXPECT_TRUE (readOnly.findChildFiles (juce::File::findFilesAndDirectories, false, "*").isEmpty());
    EXPECT_TRUE (dir.getChildFile ("taken.qxpreset").isDirectory());
    chmod (readOnly.getFullPathName().toRawUTF8(), 0755);
}

TEST_F (EditorDialogs, SaveWritesOnlyPresetFilesWithoutAsking)
{
    const auto notes = dir.getChildFile ("notes.txt");
    kalmora_test::writePreset (notes, "my notes");

    // Four current files that Save must not write to: none at all, an existing file with another
    // extension, a relative path, and a missing file with another extension.
    for (const auto& current : { juce::String(), notes.getFullPathName(), juce::String ("relative.qxpreset"),
                                 dir.getChildFile ("script.sh").getFullPathName() })
    {
        SCOPED_TRACE (current);
        // Empties the record of calls, so that the count of 1 below belongs to this round alone.
        tools.clear();
        processor->setCurrentPresetFile (current);
        processor->setPresetName ("Before");

        editor->handleMenuResult (100000001); // runs "Save as..." instead
        ASSERT_TRUE (editor->isSaveDialogOpen());
        ASSERT_TRUE (waitUntil ([this] { return ! editor->isSaveDialogOpen(); }));

        // Exactly one dialog shows that Save turned into "Save as...". It was given no answer and
        // so ends as a cancel, which must leave the name and the current file alone.
        EXPECT_EQ (tools.zenityCalls().size(), 1);
        EXPECT_EQ (processor->getPresetName(), juce::String ("Before"));
        EXPECT_EQ (processor->getCurrentPresetFile(), current);
    }

    EXPECT_EQ (notes.loadFileAsString(), juce::String ("my notes"));
    EXPECT_FALSE (dir.getChildFile ("script.sh").exists());
}

// The commands sent while the first dialog is open must not start another one, whether they save
// or choose a folder.
TEST_F (EditorDialogs, OneSaveDialogAtATimeAndNoneAfterTheEditorCloses)
{
    tools.setNextChoice (dir.getChildFile ("late").getFullPathName());
    editor->savePresetAs();
    editor->handleMenuResult (100000002);
    editor->handleMenuResult (100000001);
    editor->handleMenuResult (100000006); // the folder chooser neither
    EXPECT_TRUE (editor->isSaveDialogOpen());

    // The host closes the window while the dialog is up: the answer goes nowhere.
    editor.reset();
    // Long enough for a late answer to arrive, so that the checks below would notice if it were
    // still acted upon.
    kalmora_test::runMessageLoopFor (400);
    // At most one rather than exactly one, because the editor may be gone before the fake has
    // recorded the first call.
    EXPECT_LE (tools.zenityCalls().size(), 1);
    EXPECT_FALSE (dir.getChildFile ("late.qxpreset").exists());
    // An unchanged folder shows that the answer did not reach the folder chooser's command either.
    EXPECT_EQ (processor->getPresetFolder(), dir.getFullPathName());
    EXPECT_EQ (processor->getCurrentPresetFile(), juce::String());
}

TEST_F (EditorDialogs, SetPresetFolderLocationUsesAFolderChooser)
{
    const auto chosen = kalmora_test::freshFolder ("chosen");
    tools.setNextChoice (chosen.getFullPathName());
    editor->handleMenuResult (100000006);
    // The result is awaited through the processor, since the new folder is what shows that the
    // chooser has finished.
    ASSERT_TRUE (waitUntil ([this, chosen] { return processor->getPresetFolder() == chosen.getFullPathName(); }));
    ASSERT_EQ (tools.zenityCalls().size(), 1);
    EXPECT_TRUE (tools.zenityCalls()[0].contains ("--directory | "));
}

TEST_F (EditorDialogs, OpenPresetFolderOnlyOpensFolders)
{
    const auto aFile = dir.getChildFile ("run-me");
    // A file that exists but is a script: handing its path to the desktop's opener could run it
    // instead of showing a folder.
    kalmora_test::writePreset (aFile, "#!/bin/sh\n");

    // A missing path, an existing path that is not a folder, and a relative path must all end in
    // the same message.
    for (const auto& folder : { dir.getChildFile ("missing").getFullPathName(), aFile.getFullPathName(),
                                juce::String ("relative/folder") })
    {
        SCOPED_TRACE (folder);
        processor->setPresetFolder (folder);
        editor->handleMenuResult (100000007);

        auto* alert = openAlert();
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getName(), juce::String());
        EXPECT_TRUE (alert->getDescription().contains ("Preset folder not found"));
        EXPECT_EQ (buttonTexts (*alert), juce::StringArray ({ "OK" }));
        press (*alert, "OK");
    }

    // The opener would be a separate process, so an empty list read at once would prove little;
    // this gives a call time to be recorded.
    kalmora_test::runMessageLoopFor (200);
    EXPECT_TRUE (tools.opened().isEmpty());
}

TEST_F (EditorDialogs, AboutBox)
{
    editor->handleMenuResult (100000013);
    auto* alert = openAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), juce::String ("About Kalmora"));
    const auto text = alert->getDescription();
    EXPECT_TRUE (text.contains ("About Kalmora. Kalmora 1.0.0.2 by Qelvix, 2026\n")) << text;
    EXPECT_TRUE (text.contains ("GPL-3.0-or-later")) << text;
    EXPECT_TRUE (text.contains ("JUCE 7.0.5")) << text;
    EXPECT_EQ (buttonTexts (*alert), juce::StringArray ({ "OK" }));

    // Drawn with the editor's look.
    EXPECT_NE (dynamic_cast<QxCLAF_Main*> (&alert->getLookAndFeel()), nullptr);

    // The box outlives the editor and still closes.
    editor.reset();
    // The click is handled with the editor already destroyed, so neither the alert nor its
    // callback may depend on the editor.
    press (*alert, "OK");
    EXPECT_EQ (openAlert(), nullptr);
}

TEST_F (EditorDialogs, MenusOpenAsWindowsAndCloseWithTheEditor)
{
    // Gives the editor a native window of its own, as a host would, before menus are opened from
    // it.
    editor->addToDesktop (0);
    editor->setVisible (true);
    auto& menuButton = kalmora_test::buttonWithId (*editor, "plugin_menu");

    // Dismissed without a choice: the button goes back to normal.
    menuButton.setState (juce::Button::buttonDown);
    // The handler is called directly, without a mouse event, which is why the pressed state was
    // set by hand on the line before.
    editor->buttonClicked (&menuButton);
    EXPECT_TRUE (editor->isMenuOpen());
    juce::PopupMenu::dismissAllActiveMenus();
    // The menu reports its dismissal through a message, so the button's state changes some time
    // after the call above.
    ASSERT_TRUE (waitUntil ([&] { return menuButton.getState() == juce::Button::buttonNormal; }));
    EXPECT_FALSE (editor->isMenuOpen());

    // The preset menu lives inside the plug-in window.
    kalmora_test::writePreset (dir.getChildFile ("a.qxpreset"), kalmora_test::presetText ("A", 0.5f));
    editor->buttonClicked (&kalmora_test::buttonWithId (*editor, "preset"));
    ASSERT_TRUE (editor->isMenuOpen());
    auto* menuWindow = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE (menuWindow, nullptr);
    // Being a child of the editor sets this menu apart from the plug-in menu, which is checked to
    // be on the desktop further down.
    EXPECT_EQ (menuWindow->getParentComponent(), editor.get());
    // The file was written after the editor was built, so the count of 1 shows that the folder was
    // read later than that.
    EXPECT_EQ (editor->presetFiles.size(), 1);

    // The host closes the window with the menu open.
    editor.reset();
    kalmora_test::runMessageLoopFor (100);
    // No modal menu may stay behind, as it would block input to other components and refer to an
    // editor that is gone.
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);

    // And the plug-in menu, which is a window of its own.
    editor = std::make_unique<KalmoraAudioProcessorEditor> (*processor);
    editor->addToDesktop (0);
    editor->buttonClicked (&kalmora_test::buttonWithId (*editor, "plugin_menu"));
    ASSERT_TRUE (editor->isMenuOpen());
    EXPECT_TRUE (juce::Component::getCurrentlyModalComponent()->isOnDesktop());
    editor.reset();
    kalmora_test::runMessageLoopFor (100);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST_F (EditorDialogs, BothMenusOpenWithTheMenuLookAndAtLeastTheirMinimumWidth)
{
    editor->addToDesktop (0);
    editor->setVisible (true);
    kalmora_test::writePreset (dir.getChildFile ("a.qxpreset"), kalmora_test::presetText ("A", 0.5f));

    // At 718 x 222: trunc (718 * 0.26) for the plug-in menu, trunc (718 * 0.2) for the preset menu.
    const std::pair<const char*, int> menus[] = { { "plugin_menu", 186 }, { "preset", 143 } };

    for (const auto& [id, minimumWidth] : menus)
    {
        SCOPED_TRACE (id);
        editor->buttonClicked (&kalmora_test::buttonWithId (*editor, id));
        ASSERT_TRUE (editor->isMenuOpen());

        auto* menuWindow = juce::Component::getCurrentlyModalComponent();
        ASSERT_NE (menuWindow, nullptr);
        // The cast brings both sides to the base class, so that the addresses compared are of the
        // same type of object.
        EXPECT_EQ (&menuWindow->getLookAndFeel(), static_cast<juce::LookAndFeel*> (&editor->menuLaf));
        // A minimum, not an exact width, because a menu grows to fit its longest item.
        EXPECT_GE (menuWindow->getWidth(), minimumWidth);
        EXPECT_EQ (menuWindow->findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0xff121212u);

        juce::PopupMenu::dismissAllActiveMenus();
        // The first menu must be fully closed before the next round, or the search for the modal
        // component could find the old one.
        ASSERT_TRUE (waitUntil ([this] { return ! editor->isMenuOpen(); }));
    }
}

TEST_F (EditorDialogs, ChoosingAPresetInTheMenuLoadsItAndTakesTheKeyboardFocusAway)
{
    editor->addToDesktop (0);
    editor->setVisible (true);
    const auto file = dir.getChildFile ("a.qxpreset");
    kalmora_test::writePreset (file, kalmora_test::presetText ("Alpha", 0.25f));
    // Different from the 0.25 in the file, so that the value checked at the end can only come from
    // loading it.
    processor->setParam ("tp_depth", 0.75f);

    juce::TextEditor focusHolder;
    editor->addAndMakeVisible (focusHolder);
    focusHolder.setBounds (0, 0, 50, 20);
    focusHolder.grabKeyboardFocus();
    // The window system grants the focus asynchronously. Without this check the final one could
    // pass because nothing ever had the focus.
    ASSERT_TRUE (waitUntil ([&] { return focusHolder.hasKeyboardFocus (false); }, 1000));

    editor->buttonClicked (&kalmora_test::buttonWithId (*editor, "preset"));
    ASSERT_TRUE (editor->isMenuOpen());
    auto* menuWindow = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE (menuWindow, nullptr);

    // The one item, picked from the keyboard.
    menuWindow->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menuWindow->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // The choice is delivered after the menu has closed; the current file is awaited as the sign
    // that loading has taken place.
    ASSERT_TRUE (waitUntil ([this, file] { return processor->getCurrentPresetFile() == file.getFullPathName(); }));

    EXPECT_FLOAT_EQ (processor->param ("tp_depth"), 0.25f);
    EXPECT_EQ (processor->getPresetName(), juce::String ("Alpha"));

    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr);

    editor->removeChildComponent (&focusHolder);
}

TEST_F (EditorDialogs, AnItemPickedInThePluginMenuIsCarriedOutAndTheButtonGoesBackToNormal)
{
    // Stored before the new editor is built, which takes its size from there. The height keeps the
    // proportions of 718 x 222: 1000 * 222 / 718 is about 309.
    processor->setStoredWindowSize (1000, 309);
    // The new editor is constructed before the assignment destroys the old one, so two editors
    // share the processor for a moment.
    editor = std::make_unique<KalmoraAudioProcessorEditor> (*processor);
    editor->addToDesktop (0);
    editor->setVisible (true);
    // The reset is only visible if the editor starts at a size other than the default.
    ASSERT_EQ (editor->getWidth(), 1000);

    auto& menuButton = kalmora_test::buttonWithId (*editor, "plugin_menu");
    menuButton.setState (juce::Button::buttonDown);
    editor->buttonClicked (&menuButton);
    ASSERT_TRUE (editor->isMenuOpen());
    auto* menuWindow = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE (menuWindow, nullptr);

    // Save, Save as..., Initialize..., Set Preset Folder..., Open Preset Folder, Reset Window Size:
    // the separators are stepped over.
    for (int i = 0; i < 6; ++i)
        menuWindow->keyPressed (juce::KeyPress (juce::KeyPress::downKey));

    menuWindow->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (waitUntil ([this] { return editor->getWidth() == 718; }));
    EXPECT_EQ (editor->getHeight(), 222);
    // The reset must reach the stored size too, or the next editor would open at 1000 again.
    EXPECT_EQ (processor->storedWindowSize(), std::make_pair (718, 222));
    EXPECT_EQ (menuButton.getState(), juce::Button::buttonNormal);
    EXPECT_FALSE (editor->isMenuOpen());
}
