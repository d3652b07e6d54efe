#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "FakeDesktopTools.h"

#include <sys/stat.h>

using kalmora_test::EditorTestProcessor;

namespace
{
class Editor : public ::testing::Test
{
protected:
    // Declared before the processor so that the home folders are already redirected when it is
    // constructed and still are when it is destroyed. An editor from open() refers to the
    // processor and has to go before it, which a local variable in the test body ensures.
    kalmora_test::ScopedFreshHome home;
    std::unique_ptr<EditorTestProcessor> processor = std::make_unique<EditorTestProcessor>();

    std::unique_ptr<KalmoraAudioProcessorEditor> open()
    {
        return std::make_unique<KalmoraAudioProcessorEditor> (*processor);
    }

    // Calls the listener method directly, without mouse events or the message loop, so the handler
    // has returned by the time the test checks its result. The id must belong to a button inside
    // the editor.
    static void click (KalmoraAudioProcessorEditor& editor, const char* id)
    {
        editor.buttonClicked (&kalmora_test::buttonWithId (editor, id));
    }
};
} // namespace

TEST_F (Editor, CreateEditorGivesThePluginWindow)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    ASSERT_NE (dynamic_cast<KalmoraAudioProcessorEditor*> (editor.get()), nullptr);
    EXPECT_TRUE (processor->hasEditor());
    EXPECT_EQ (editor->getWidth(), 718);
    EXPECT_EQ (editor->getHeight(), 222);

    for (const auto* id : { "plugin_menu", "preset", "preset_left", "preset_right", "undo", "redo", "randomize", "reset" })
        EXPECT_NE (dynamic_cast<juce::Button*> (kalmora_test::findById (*editor, id)), nullptr) << id;
}

TEST_F (Editor, OpensAtTheStoredSizeBroughtIntoTheLimits)
{
    // A stored width of zero or less discards both numbers: -5 x 300 opens at 718 x 222. Otherwise
    // each side is limited separately, to 359..4308 and 111..1332, without restoring the aspect
    // ratio. So 500 x 0 gives 500 x 111, and 1 x 5000 gives 359 x 1332.
    struct Case { int storedW, storedH, w, h; };
    const Case cases[] = {
        { 0, 0, 718, 222 },        // nothing stored yet
        { -5, 300, 718, 222 },
        { 1000, 309, 1000, 309 },
        { 1000, 200, 1000, 200 },  // inside the limits: applied as it is, aspect or not
        { 359, 1332, 359, 1332 },
        { 4308, 111, 4308, 111 },
        { 20000, 1, 4308, 111 },   // a corrupt settings file
        { 500, 0, 500, 111 },
        { 1, 5000, 359, 1332 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.storedW) + "x" + juce::String (c.storedH));
        processor->setStoredWindowSize (c.storedW, c.storedH);
        auto editor = open();
        EXPECT_EQ (editor->getWidth(), c.w);
        EXPECT_EQ (editor->getHeight(), c.h);
    }
}

TEST_F (Editor, ResizeCornerBoundsAndTheMainViewFollowTheSize)
{
    // The side s is the width times 0.021, rounded with ties to even: 500 gives 10.5 and so 10,
    // 1500 gives 31.5 and so 32. The height plays no part in it. The corner stays two pixels clear
    // of the right and bottom edges: 718 - 15 - 2 = 701 and 222 - 15 - 2 = 205.
    struct Case { int w, h, x, y, s; };
    const Case cases[] = {
        { 718, 222, 701, 205, 15 },    // 718 * 0.021 = 15.078
        { 359, 111, 349, 101, 8 },     // 7.539
        { 1000, 309, 977, 286, 21 },
        { 1436, 444, 1404, 412, 30 },  // 30.156
        { 500, 155, 488, 143, 10 },    // exactly 10.5 in single precision: to the even neighbour
        { 1500, 464, 1466, 430, 32 },  // exactly 31.5
        { 2500, 773, 2446, 719, 52 },  // exactly 52.5
        { 4308, 1332, 4216, 1240, 90 } // 90.468
    };

    auto editor = open();
    auto* corner = editor->getResizeCorner();
    ASSERT_NE (corner, nullptr);
    EXPECT_NE (dynamic_cast<juce::ResizableCornerComponent*> (corner), nullptr);
    // On top of the main view.
    EXPECT_EQ (editor->getIndexOfChildComponent (corner), editor->getNumChildComponents() - 1);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.w);
        editor->setSize (c.w, c.h);
        EXPECT_EQ (corner->getBounds(), juce::Rectangle<int> (c.x, c.y, c.s, c.s));
        EXPECT_EQ (editor->getChildComponent (0)->getBounds(), juce::Rectangle<int> (0, 0, c.w, c.h));
    }
}

TEST_F (Editor, CornerLimitsAndAspectRatio)
{
    auto editor = open();
    const auto& constrainer = editor->getCornerConstrainer();
    EXPECT_EQ (constrainer.getMinimumWidth(), 359);
    EXPECT_EQ (constrainer.getMinimumHeight(), 111);
    EXPECT_EQ (constrainer.getMaximumWidth(), 4308);
    EXPECT_EQ (constrainer.getMaximumHeight(), 1332);
    // Divided in single precision and then widened. Dividing in double precision gives a slightly
    // different number, and this comparison is exact.
    EXPECT_EQ (constrainer.getFixedAspectRatio(), (double) (718.0f / 222.0f));

    // What a drag of the corner to these sizes gives.
    struct Case { int dragW, dragH, w, h; };
    const Case cases[] = {
        { 100, 30, 359, 111 }, { 9000, 3000, 4308, 1332 }, { 1436, 444, 1436, 444 }, { 1436, 200, 1436, 444 },
    };

    // The editor hands out a const reference, but setBoundsForComponent() is not a const method.
    // The flags passed below are top, left, bottom, right, so a drag of the bottom right corner
    // sets the last two.
    auto& mutableConstrainer = const_cast<juce::ComponentBoundsConstrainer&> (constrainer);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.dragW);
        // The constrainer compares the dragged shape with the current one to decide which side
        // gives way, so every case starts from the same size. For 1436 x 200 the ratio 7.18
        // exceeds the current 3.23, so the width stands and the height becomes 1436 * 222 / 718 =
        // 444.
        editor->setSize (718, 222);
        mutableConstrainer.setBoundsForComponent (editor.get(), { 0, 0, c.dragW, c.dragH }, false, false, true, true);
        EXPECT_EQ (editor->getWidth(), c.w);
        EXPECT_EQ (editor->getHeight(), c.h);
        EXPECT_EQ (processor->storedWindowSize(), std::make_pair (c.w, c.h));
    }
}

TEST_F (Editor, SizeIsStoredWhenTheWidthChanges)
{
    auto editor = open();
    EXPECT_EQ (processor->storedWindowSize(), std::make_pair (718, 222));

    editor->setSize (1436, 444);
    EXPECT_EQ (processor->storedWindowSize(), std::make_pair (1436, 444));

    editor->setSize (1436, 500); // height alone: not stored
    EXPECT_EQ (processor->storedWindowSize(), std::make_pair (1436, 444));

    editor.reset();
    // The first editor was left at a height of 500, but that change never reached the processor.
    // The new one therefore opens at the last size stored along with a change of width.
    auto next = open(); // the next editor of the same instance
    EXPECT_EQ (next->getWidth(), 1436);
    EXPECT_EQ (next->getHeight(), 444);
}

TEST_F (Editor, ResetWindowSizeFromTheMenu)
{
    // Starting away from 718 makes the reset a change of width, which is what gets a size stored.
    // From the default width the last check would hold without any reset.
    processor->setStoredWindowSize (1000, 309);
    auto editor = open();
    editor->handleMenuResult (100000014);
    EXPECT_EQ (editor->getWidth(), 718);
    EXPECT_EQ (editor->getHeight(), 222);
    EXPECT_EQ (processor->storedWindowSize(), std::make_pair (718, 222));
}

TEST_F (Editor, DefaultLookAndItsColours)
{
    auto editor = open();
    auto& look = juce::LookAndFeel::getDefaultLookAndFeel();
    ASSERT_NE (dynamic_cast<QxCLAF_Main*> (&look), nullptr);

    const std::pair<int, juce::uint32> colours[] = {
        { juce::AlertWindow::backgroundColourId, 0xff121212 }, { juce::AlertWindow::textColourId, 0xffbbbbbb },
        { juce::AlertWindow::outlineColourId, 0x00000000 },    { juce::TextButton::buttonColourId, 0x0035e3c3 },
        { juce::TextButton::buttonOnColourId, 0x0035e3c3 },    { juce::TextButton::textColourOffId, 0xffbbbbbb },
        { juce::TextButton::textColourOnId, 0x00e9fcf8 },
    };

    for (const auto& [id, argb] : colours)
        EXPECT_EQ (look.findColour (id).getARGB(), argb) << std::hex << id;

    // The image starts out fully transparent, so opaque black at two opposite corners can only
    // come from paint().
    juce::Image image (juce::Image::ARGB, 718, 222, true);
    juce::Graphics g (image);
    editor->paint (g);
    EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), 0xff000000u);
    EXPECT_EQ (image.getPixelAt (717, 221).getARGB(), 0xff000000u);
}

TEST_F (Editor, TheDefaultLookLivesAsLongAsAnyEditor)
{
    EditorTestProcessor second;

    // Each editor installs its own look as the process-wide default. Closing the newest must hand
    // the default back to the look of the editor still open, while closing the older one must
    // leave the newest look in place. Once both are gone, no look of this type may remain the
    // default, as its owner no longer exists.
    for (bool newestClosesFirst : { true, false })
    {
        SCOPED_TRACE (newestClosesFirst);
        auto first = open();
        auto* firstLook = &juce::LookAndFeel::getDefaultLookAndFeel();
        auto other = std::make_unique<KalmoraAudioProcessorEditor> (second);
        auto* otherLook = &juce::LookAndFeel::getDefaultLookAndFeel();
        EXPECT_NE (firstLook, otherLook); // the newest editor's look

        if (newestClosesFirst)
        {
            other.reset();
            EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), firstLook);
            EXPECT_EQ (juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::AlertWindow::backgroundColourId).getARGB(),
                       0xff121212u);
            first.reset();
        }
        else
        {
            first.reset();
            EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), otherLook);
            other.reset();
        }

        EXPECT_EQ (dynamic_cast<QxCLAF_Main*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    }
}

TEST_F (Editor, UndoAndRedoButtons)
{
    auto editor = open();
    // Drops whatever was recorded while the editor opened. The two beginNewUndoTransaction() calls
    // then fence the change into a step of its own, so one undo reverts exactly this change and a
    // second finds nothing.
    processor->undoManager->clearUndoHistory();
    const auto before = processor->param ("tp_width");
    processor->beginNewUndoTransaction();
    processor->setParam ("tp_width", 0.75f);
    processor->beginNewUndoTransaction();

    click (*editor, "undo");
    EXPECT_FLOAT_EQ (processor->param ("tp_width"), before);
    click (*editor, "undo"); // nothing left to undo
    EXPECT_FLOAT_EQ (processor->param ("tp_width"), before);
    click (*editor, "redo");
    EXPECT_FLOAT_EQ (processor->param ("tp_width"), 0.75f);
    click (*editor, "redo");
    EXPECT_FLOAT_EQ (processor->param ("tp_width"), 0.75f);
}

TEST_F (Editor, RandomizeAndResetTouchTheModulationControlsOnly)
{
    auto editor = open();
    const char* const modulation[] = { "lfo_wave", "lfo_phase", "lfo_smooth", "tp_rate", "tp_ratesync", "tp_depth" };
    const char* const others[] = { "tp_width", "filter_low", "filter_high", "mastervol", "bypass" };

    for (const auto* id : others)
        processor->setParam (id, 0.25f);

    processor->setPresetName ("Mine");
    processor->setCurrentPresetFile ("/p/Mine.qxpreset");

    bool anyChanged = false;
    // A random draw may land on the default values, so a few attempts are allowed before the test
    // concludes that nothing changes. The loop ends at the first difference.
    for (int attempt = 0; attempt < 5 && ! anyChanged; ++attempt)
    {
        click (*editor, "randomize");
        for (const auto* id : modulation)
            anyChanged = anyChanged || processor->param (id) != processor->getValueTreeState().getParameter (id)->getDefaultValue();
    }

    EXPECT_TRUE (anyChanged);
    EXPECT_EQ (processor->getTimerInterval (0), 300);
    EXPECT_EQ (processor->getPresetName(), juce::String ("Mine"));

    // Both buttons start timer 0 with 300 ms. Stopping it here resets its interval to 0, so the
    // check after the reset cannot pass on what randomize left behind.
    processor->stopTimer (0);
    click (*editor, "reset");

    for (const auto* id : modulation)
        EXPECT_FLOAT_EQ (processor->param (id), processor->getValueTreeState().getParameter (id)->getDefaultValue()) << id;

    // Checked after both clicks, so this covers randomize as well as reset. The 0.25 written to
    // bypass reads back as 0, hence its separate expected value.
    for (const auto* id : others)
        EXPECT_NEAR (processor->param (id), juce::String (id) == "bypass" ? 0.0f : 0.25f, 1e-6f) << id;

    EXPECT_EQ (processor->getTimerInterval (0), 300);
    EXPECT_EQ (processor->getPresetName(), juce::String ("init*"));
    EXPECT_EQ (processor->getCurrentPresetFile(), juce::String ("/p/Mine.qxpreset"));
}

TEST_F (Editor, InitializeAllResetsParametersNameAndCurrentFile)
{
    auto editor = open();
    const char* const ids[] = { "lfo_wave", "lfo_phase", "lfo_smooth", "tp_rate", "tp_ratesync",
                                "tp_depth", "tp_width", "filter_low", "filter_high", "mastervol" };

    for (const auto* id : ids)
        processor->setParam (id, 0.3f);

    processor->setParam ("bypass", 1.0f);
    // Unlike the reset button, which keeps the path, this command has to clear it. It also resets
    // the width, filter and volume parameters, which that button leaves alone, but not bypass.
    processor->setCurrentPresetFile ("/p/Mine.qxpreset");

    editor->handleMenuResult (100000003);

    for (const auto* id : ids)
        EXPECT_FLOAT_EQ (processor->param (id), processor->getValueTreeState().getParameter (id)->getDefaultValue()) << id;

    EXPECT_FLOAT_EQ (processor->param ("bypass"), 1.0f);
    EXPECT_EQ (processor->getPresetName(), juce::String ("init*"));
    EXPECT_EQ (processor->getCurrentPresetFile(), juce::String());
}

TEST_F (Editor, UnusedIdsAndUnknownButtonsDoNothing)
{
    auto editor = open();
    processor->setPresetName ("Kept");
    processor->setCurrentPresetFile ("/p/Kept.qxpreset");
    // Comparing the whole serialised state catches a change to anything it holds, without listing
    // the parameters one by one.
    const auto state = processor->createStateXml().toString();

    for (int id : { 100000004, 100000005, 100000011, 100000012, 0, -1 })
        editor->handleMenuResult (id);

    juce::TextButton stranger ("Undo");
    stranger.setComponentID ("Undo"); // ids are compared case-sensitively
    editor->buttonClicked (&stranger);
    editor->buttonClicked (nullptr);

    EXPECT_EQ (processor->createStateXml().toString(), state);
    EXPECT_EQ (editor->getWidth(), 718);
}

TEST_F (Editor, LoadingPresetsFromTheMenuAndTheStepButtons)
{
    const auto dir = kalmora_test::freshFolder ("load");
    processor->setPresetFolder (dir.getFullPathName());
    const auto a = dir.getChildFile ("a.qxpreset");
    const auto b = dir.getChildFile ("Sub/b.qxpreset");
    const auto broken = dir.getChildFile ("broken.qxpreset");
    kalmora_test::writePreset (a, kalmora_test::presetText ("Alpha", 0.25f));
    kalmora_test::writePreset (b, kalmora_test::presetText ("Beta", 0.75f));
    kalmora_test::writePreset (broken, "not xml at all <");

    auto editor = open();
    // The small menu ids index the list built here, so this call has to come before they are used.
    // Sub-folders are listed ahead of the files beside them, and the step buttons walk the same
    // order as a ring: b, a, broken, then b again. An unreadable preset still takes its place in
    // it.
    editor->createPresetMenu (dir.getFullPathName()); // ids: b 1, a 2, broken 3

    editor->handleMenuResult (2);
    EXPECT_FLOAT_EQ (processor->param ("tp_depth"), 0.25f);
    EXPECT_EQ (processor->getPresetName(), juce::String ("Alpha"));
    EXPECT_EQ (processor->getCurrentPresetFile(), a.getFullPathName());

    click (*editor, "preset_right"); // after a comes broken: nothing loads, it becomes current
    EXPECT_FLOAT_EQ (processor->param ("tp_depth"), 0.25f);
    EXPECT_EQ (processor->getPresetName(), juce::String ("Alpha"));
    EXPECT_EQ (processor->getCurrentPresetFile(), broken.getFullPathName());

    click (*editor, "preset_right"); // wraps to the sub-folder's preset
    EXPECT_FLOAT_EQ (processor->param ("tp_depth"), 0.75f);
    EXPECT_EQ (processor->getCurrentPresetFile(), b.getFullPathName());

    click (*editor, "preset_left"); // wraps back to broken
    EXPECT_EQ (processor->getCurrentPresetFile(), broken.getFullPathName());

    // A listed file that vanished loads nothing and leaves no current file.
    editor->createPresetMenu (dir.getFullPathName());
    // Deleted after the list was built, so id 2 still refers to it. The depth stays at 0.75 from
    // Beta, the last preset that loaded.
    ASSERT_TRUE (a.deleteFile());
    editor->handleMenuResult (2);
    EXPECT_FLOAT_EQ (processor->param ("tp_depth"), 0.75f);
    EXPECT_EQ (processor->getCurrentPresetFile(), juce::String());

    // With no current file, the step buttons do nothing.
    click (*editor, "preset_left");
    click (*editor, "preset_right");
    EXPECT_EQ (processor->getCurrentPresetFile(), juce::String());
}

TEST_F (Editor, PresetButtonWithoutAFolderDoesNothing)
{
    processor->setPresetFolder ({});
    auto editor = open();
    click (*editor, "preset");
    EXPECT_FALSE (editor->isMenuOpen());
}

TEST_F (Editor, SaveWritesTheCurrentPresetFile)
{
    const auto dir = kalmora_test::freshFolder ("save");
    auto editor = open();

    struct Case { juce::String relative; juce::String expectedName; };
    const Case cases[] = {
        { "Lead.qxpreset", "Lead" },
        { "Upper.QXPRESET", "Upper" },          // the extension in any letter case
        { "new/folder/Pad.qxpreset", "Pad" },   // missing folders are made
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.relative);
        const auto file = dir.getChildFile (c.relative);
        // The file in the new folder is not written beforehand, because writePreset() creates the
        // parent folders and would hide whether saving does.
        if (! c.relative.startsWith ("new"))
            kalmora_test::writePreset (file, "old content");

        processor->setCurrentPresetFile (file.getFullPathName());
        processor->setPresetName ("before");
        // 0.375 is 3/8, exact in binary, so the value read back from the XML can be compared for
        // equality.
        processor->setParam ("tp_depth", 0.375f);

        editor->handleMenuResult (100000001);

        EXPECT_EQ (processor->getPresetName(), c.expectedName);
        EXPECT_EQ (processor->getCurrentPresetFile(), file.getFullPathName());
        EXPECT_FALSE (editor->isSaveDialogOpen());

        const auto xml = juce::parseXML (file);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getTagName(), juce::String ("KALMORA"));
        EXPECT_EQ (xml->getStringAttribute ("presetName"), c.expectedName);
        EXPECT_EQ (xml->getStringAttribute ("lastPresetFolder"), file.getFullPathName());
        EXPECT_EQ (xml->getDoubleAttribute ("tp_depth"), 0.375);
        EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        // Saving must leave no extra files beside the preset. Lead is alone in the folder when it
        // is saved, Upper then finds Lead there from the previous pass, which makes two, and Pad
        // is alone in its own folder.
        EXPECT_EQ (file.getParentDirectory().findChildFiles (juce::File::findFiles, false).size(), 1 + (c.relative == "Upper.QXPRESET" ? 1 : 0));
    }
}

TEST_F (Editor, WebLinksGoThroughTheSystemBrowser)
{
    auto& tools = kalmora_test::FakeDesktopTools::install();
    tools.clear();
    auto editor = open();

    const std::pair<int, const char*> links[] = {
        { 100000008, "https://qelvix.com/" }, { 100000009, "https://qelvix.com/qvd/" },
        { 100000010, "https://qelvix.com/contact/" },
    };

    for (const auto& [id, address] : links)
    {
        SCOPED_TRACE (address);
        // waitForOpened() counts all lines in the log, so the previous link's entry has to go
        // first, or the wait would end at once on the old call.
        tools.clear();
        editor->handleMenuResult (id);
        ASSERT_TRUE (tools.waitForOpened (1));
        EXPECT_EQ (tools.opened()[0], "1:" + juce::String (address));
    }
}

TEST_F (Editor, OpenPresetFolderPassesTheNameUnchangedAndRunsNothing)
{
    auto& tools = kalmora_test::FakeDesktopTools::install();
    const auto parent = kalmora_test::freshFolder ("open");
    const auto marker = parent.getChildFile ("ran");
    const juce::String names[] = {
        "Plain", "with space", "it's", "$(touch " + marker.getFullPathName() + ")",
        "`touch " + marker.getFullPathName() + "`", "semi;colon \"quoted\" & back\\slash",
    };

    auto editor = open();

    for (const auto& name : names)
    {
        SCOPED_TRACE (name);
        tools.clear();
        // The marker's path contains slashes, which getChildFile() would take as folder
        // separators. Replacing them keeps each name a single folder directly below the parent,
        // with its quotes, spaces and other shell characters intact.
        const auto folder = parent.getChildFile (name.replace ("/", "_"));
        ASSERT_TRUE (folder.createDirectory());
        processor->setPresetFolder (folder.getFullPathName());

        editor->handleMenuResult (100000007);

        ASSERT_TRUE (tools.waitForOpened (1));
        // The leading 1 is the argument count, so a name split at its spaces would show a higher
        // number. Quotes removed or a $(...) expanded on the way would change the text after the
        // colon.
        EXPECT_EQ (tools.opened()[0], "1:" + folder.getFullPathName());
        EXPECT_FALSE (marker.exists());
    }

    // An empty folder setting does nothing.
    tools.clear();
    processor->setPresetFolder ({});
    editor->handleMenuResult (100000007);
    // There is no event to wait for when nothing should happen. The pause gives a launch the time
    // to reach the log, where waitForOpened() would use up its whole timeout.
    kalmora_test::runMessageLoopFor (200);
    EXPECT_TRUE (tools.opened().isEmpty());
}

// Two rules apply in turn. A leading "/localhost" is dropped if it is a complete folder name in
// exactly this letter case, then the extension is added unless the path already ends with it in
// any case. So "/localhost/Users/a/x" becomes "/Users/a/x" and then "/Users/a/x.qxpreset". Another
// extension is kept and not replaced, as "bass.txt" shows. The function works on the text alone,
// so the files need not exist.
TEST (EditorSaveAs, WhereTheChosenFileIsWritten)
{
    const std::pair<const char*, const char*> cases[] = {
        { "/p/bass", "/p/bass.qxpreset" },
        { "/p/bass.txt", "/p/bass.txt.qxpreset" },
        { "/p/bass.QXPRESET", "/p/bass.QXPRESET" },
        { "/p/bass.qxpreset", "/p/bass.qxpreset" },
        { "/p/bass.qxpreset.bak", "/p/bass.qxpreset.bak.qxpreset" },
        { "/localhost/Users/a/x.qxpreset", "/Users/a/x.qxpreset" },
        { "/localhost/Users/a/x", "/Users/a/x.qxpreset" },
        { "/localhost2/x", "/localhost2/x.qxpreset" },     // a folder of its own
        { "/localhostfiles/x.qxpreset", "/localhostfiles/x.qxpreset" },
        { "/Localhost/x.qxpreset", "/Localhost/x.qxpreset" }, // the prefix is case-sensitive
    };

    for (const auto& [chosen, written] : cases)
        EXPECT_EQ (KalmoraAudioProcessorEditor::presetPathFor (chosen), juce::String (written)) << chosen;
}
