/*
 * Shows the main GUI with a resize corner and turns button clicks and menu choices into calls on
 * the processor. Clicks reach buttonClicked and are told apart by component id; the menus opened
 * there answer later through handleMenuResult, which the previous and next preset buttons use as
 * well. Both ways of saving end in writePreset, and the processor's preset name and path change
 * only after it has succeeded. Menu and dialog callbacks can arrive after the window has closed,
 * so they hold SafePointers instead of this. Open editors share one list that decides whose look
 * is the default.
 */
#include "editor/KalmoraAudioProcessorEditor.h"

#include "core/KalmoraAudioProcessor.h"
#include "core/QxStateXml.h"
#include "editor/QxSystemOpen.h"

namespace
{
constexpr const char* presetExtension = ".qxpreset";

// Every living editor, oldest first (message thread only). The default look is
// always the look of one of them.
juce::Array<KalmoraAudioProcessorEditor*>& liveEditors()
{
    // Created on first use. It holds plain pointers, so the add in the constructor and the removal
    // in the destructor must stay paired.
    static juce::Array<KalmoraAudioProcessorEditor*> editors;
    return editors;
}

bool isPresetFilePath (const juce::String& path)
{
    // The absolute-path test comes first because juce::File expects an absolute path. The
    // extension is compared ignoring case.
    return juce::File::isAbsolutePath (path) && juce::File (path).hasFileExtension (presetExtension);
}
} // namespace

KalmoraAudioProcessorEditor::KalmoraAudioProcessorEditor (KalmoraAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner),
      processor (owner)
{
    liveEditors().add (this);
    // The newest editor supplies the default look, which message boxes without a look of their own
    // pick up.
    juce::LookAndFeel::setDefaultLookAndFeel (&mainLaf);

    // Colours are given as ARGB; a leading 00 makes the outline and the button fill fully
    // transparent.
    mainLaf.setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0xff121212));
    mainLaf.setColour (juce::AlertWindow::textColourId, juce::Colour (0xffbbbbbb));
    mainLaf.setColour (juce::AlertWindow::outlineColourId, juce::Colour (0x00000000));
    mainLaf.setColour (juce::TextButton::buttonColourId, juce::Colour (0x0035e3c3));
    mainLaf.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x0035e3c3));
    mainLaf.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffbbbbbb));
    mainLaf.setColour (juce::TextButton::textColourOnId, juce::Colour (0x00e9fcf8));

    mainGui = std::make_unique<Kalmora_GuiMain> (processor.getValueTreeState(), this, processor.getPresetNameValue());
    addAndMakeVisible (*mainGui);

    resizer = std::make_unique<juce::ResizableCornerComponent> (this, &constrainer);
    addAndMakeVisible (*resizer);

    constrainer.setSizeLimits (minWidth, minHeight, maxWidth, maxHeight);
    constrainer.setFixedAspectRatio ((double) ((float) defaultWidth / (float) defaultHeight));

    // Sizing comes last because setSize calls resized(), which places the two children made above
    // and stores the size in the processor.
    const auto size = openingSize (processor.getWindowSize());
    setSize (size.first, size.second);
}

KalmoraAudioProcessorEditor::~KalmoraAudioProcessorEditor()
{
    // While the button it belongs to still exists.
    if (isMenuOpen())
        juce::PopupMenu::dismissAllActiveMenus();

    // Must happen before a new default look is chosen, or getLast() could return the editor being
    // destroyed.
    liveEditors().removeFirstMatchingValue (this);

    // Message boxes and components of the other open editors keep their look.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &mainLaf)
        installLookOfNewestEditor();
}

void KalmoraAudioProcessorEditor::installLookOfNewestEditor()
{
    auto& editors = liveEditors();
    // Editors are appended as they open, so the last one is the newest. With none left, nullptr
    // sends JUCE back to its built-in look, and no pointer to a destroyed mainLaf remains.
    juce::LookAndFeel::setDefaultLookAndFeel (editors.isEmpty() ? nullptr : &editors.getLast()->mainLaf);
}

std::pair<int, int> KalmoraAudioProcessorEditor::openingSize (std::pair<int, int> stored)
{
    // A hand-edited or corrupt settings file must not give a window too small
    // or too large to reach the resize corner or the menu.
    return { juce::jlimit (minWidth, maxWidth, stored.first), juce::jlimit (minHeight, maxHeight, stored.second) };
}

//==============================================================================
void KalmoraAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void KalmoraAudioProcessorEditor::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    if (mainGui != nullptr)
        mainGui->setBounds (getLocalBounds());

    if (resizer != nullptr)
    {
        // The corner scales with the window and keeps 2 pixels from the edges: at a width of 1000
        // it is 21 pixels wide and starts at x = 977.
        const auto s = juce::roundToInt ((float) w * 0.021f);
        resizer->setBounds (w - s - 2, h - s - 2, s, s);
    }

    // Each new size is handed over here, and the constructor asks for it again when the next
    // editor opens.
    processor.setWindowSize ({ w, h });
}

void KalmoraAudioProcessorEditor::resetWindowSize()
{
    setSize (processor.defaultWidth, processor.defaultHeight);
}

//==============================================================================
void KalmoraAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    const auto id = button->getComponentID();
    const auto w = getWidth();
    const auto h = getHeight();

    if (id == "undo")
    {
        processor.undo();
    }
    else if (id == "redo")
    {
        processor.redo();
    }
    else if (id == "preset")
    {
        const auto folder = processor.getPresetFolder();

        if (folder.isEmpty())
            return;

        // The callback runs after the menu has closed, possibly after the editor has gone. A
        // result of 0 means that nothing was chosen.
        juce::Component::SafePointer<KalmoraAudioProcessorEditor> safeThis (this);
        showPresetMenu (w, h, button, folder, *this, [safeThis] (int result)
        {
            if (safeThis != nullptr && result > 0)
            {
                safeThis->handleMenuResult (result);
                juce::Component::unfocusAllComponents();
            }
        });
    }
    else if (id == "preset_left" || id == "preset_right")
    {
        // The arrows reuse the menu's preset ids, which count from 1. The range test drops a
        // result that is not a listed preset, so it cannot be mistaken for a command in
        // handleMenuResult.
        const auto presetId = getNeighbourPresetId (id == "preset_right", processor.getCurrentPresetFile(),
                                                    processor.getPresetFolder());

        if (presetId >= 1 && presetId <= presetFiles.size())
            handleMenuResult (presetId);
    }
    else if (id == "randomize")
    {
        // Randomises indices 0..5 only: width, both gains, master volume and bypass keep their
        // values.
        processor.randomizeParams (false);
        processor.startTimer (KalmoraAudioProcessor::undoTimerId, 300);
    }
    else if (id == "reset")
    {
        // Puts the same six parameters back to their defaults. Unlike the menu's initialise
        // command it leaves indices 6..9 and the current preset file alone, so a later Save still
        // writes to that file.
        processor.randomizeParams (true);
        processor.startTimer (KalmoraAudioProcessor::undoTimerId, 300);
        processor.setPresetName ("init*");
    }
    else if (id == "plugin_menu")
    {
        juce::Component::SafePointer<KalmoraAudioProcessorEditor> safeThis (this);
        // The button gets a pointer of its own because it is used even when no entry was chosen:
        // its pressed look has to be cleared after a dismissed menu too.
        juce::Component::SafePointer<juce::Button> safeButton (button);

        showMainMenu (w, h, button, *this, [safeThis, safeButton] (int result)
        {
            if (safeThis != nullptr && result > 0)
                safeThis->handleMenuResult (result);

            if (safeButton != nullptr)
                safeButton->setState (juce::Button::buttonNormal);
        });
    }
}

// Takes results from both menus and from the arrow buttons. Ids with a case are commands; any
// other positive id is treated as a preset, so a new command needs its own case or it would start
// a preset load.
void KalmoraAudioProcessorEditor::handleMenuResult (int id)
{
    switch (id)
    {
        case saveId:            savePreset(); break;
        case saveAsId:          savePresetAs(); break;
        case initializeId:
            processor.initializeAllParams();
            processor.setPresetName ("init*");
            // With an empty path the next Save fails isPresetFilePath and asks for a file, instead
            // of overwriting the preset that was loaded before.
            processor.setCurrentPresetFile ({});
            break;
        case setPresetFolderId:
            if (saveChooser == nullptr) // one dialog at a time
                processor.choosePresetFolder();
            break;
        case openPresetFolderId: openPresetFolder(); break;
        // Goes through the button so that the menu entry and the button share one action.
        // triggerClick posts the click, so it runs after this method has returned.
        case visitMakerId:      linkButtons[0].triggerClick(); break;
        case visitPartnerId:    linkButtons[1].triggerClick(); break;
        case bugReportId:       linkButtons[2].triggerClick(); break;
        case aboutId:           showAboutBox(); break;
        case resetWindowSizeId: resetWindowSize(); break;
        // Listed so that these ids do nothing; without the case they would fall into the default
        // branch and be looked up as presets.
        case 100000004: case 100000005: case 100000011: case 100000012: break;
        default:
            if (id >= 1)
                loadPresetFromMenu (id);
            break;
    }
}

//==============================================================================
void KalmoraAudioProcessorEditor::loadPresetFromMenu (int presetId)
{
    juce::String path;
    const auto file = getPresetFile (presetId, path);

    if (file != juce::File())
    {
        // A missing, oversized, refused or malformed file gives nullptr here, and loadStateXml is
        // called with it all the same.
        const auto element = QxStateXml::readPresetFile (file);
        processor.loadStateXml (element.get());
    }

    // Set after the load, so the path from the menu is the one that stays, whatever the loaded
    // state did before.
    processor.setCurrentPresetFile (path);
}

// Builds the state with the new name and path, writes it and reports success. It leaves the
// processor's own settings alone; the callers update them when this returns true.
bool KalmoraAudioProcessorEditor::writePreset (const juce::File& file, const juce::String& presetFilePath,
                                               const juce::String& newPresetName)
{
    // The settings change only once the file is written, so the state written
    // carries the name and path it will have.
    auto xml = processor.createStateXml();
    xml.setAttribute (QxStateXml::presetNameAttribute, newPresetName);
    xml.setAttribute (QxStateXml::presetFileAttribute, presetFilePath);

    // Replacing a file by a move can succeed even if the old file is read-only, because that may
    // depend on the folder's permissions alone. The write access is therefore tested explicitly.
    if (file.isDirectory() || (file.existsAsFile() && ! file.hasWriteAccess()))
        return false;

    // Creates missing parent folders; a folder that already exists counts as success.
    if (! file.getParentDirectory().createDirectory())
        return false;

    // Written to a temporary file beside it and moved over the old one: a failed
    // write leaves the old file as it was and no empty file behind.
    return xml.writeTo (file);
}

void KalmoraAudioProcessorEditor::savePreset()
{
    // Writes back to the current preset without a dialog and falls back to savePresetAs when there
    // is no usable path. On success only the name needs updating, since the path stays the same.
    const auto path = processor.getCurrentPresetFile();

    // Only a preset file is ever written without asking: the path may come from
    // a host project made elsewhere.
    if (! isPresetFilePath (path))
    {
        savePresetAs();
        return;
    }

    const juce::File file (path);
    // The preset is named after its file: "lead.qxpreset" gives "lead".
    const auto name = file.getFileNameWithoutExtension();

    if (! writePreset (file, path, name))
    {
        showSaveFailed (file);
        return;
    }

    processor.setPresetName (name);
}

void KalmoraAudioProcessorEditor::savePresetAs()
{
    if (saveChooser != nullptr)
        return; // one dialog at a time

    // The dialog starts in the folder of the last save, else in the preset folder. If neither is
    // an absolute path, an empty File leaves the choice to the chooser.
    auto start = processor.getLastPresetFolder();

    if (start.isEmpty())
        start = processor.getPresetFolder();

    // Kept as a member because launchAsync returns at once and destroying the chooser would close
    // its dialog. A non-null pointer also marks a dialog as open, which handleMenuResult checks
    // before it lets a folder be chosen.
    saveChooser = std::make_unique<juce::FileChooser> ("save preset as...",
                                                       juce::File::isAbsolutePath (start) ? juce::File (start) : juce::File(),
                                                       "*.qxpreset", true);

    juce::Component::SafePointer<KalmoraAudioProcessorEditor> safeThis (this);
    saveChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              [safeThis] (const juce::FileChooser& chooser)
                              {
                                  if (safeThis == nullptr)
                                      return;

                                  // Copied out of the chooser, which is destroyed by the message
                                  // posted below, perhaps while the replace question is still
                                  // open.
                                  const auto chosen = chooser.getResult();
                                  // The chooser is done with once its callback returns.
                                  juce::MessageManager::callAsync ([safeThis]
                                  {
                                      if (safeThis != nullptr)
                                          safeThis->saveChooser.reset();
                                  });
                                  safeThis->saveAsChosen (chosen);
                              });
}

juce::String KalmoraAudioProcessorEditor::presetPathFor (const juce::String& chosenPath)
{
    // "/localhost/tmp/lead" becomes "/tmp/lead.qxpreset": "/localhost" is 10 characters long, so
    // cutting there keeps the slash that makes the rest absolute.
    auto path = chosenPath;

    // Some choosers report a file as /localhost/<path>. Only a whole leading
    // component is dropped: /localhost2/x is a real path of its own.
    if (path.startsWith ("/localhost/"))
        path = path.substring (10);

    // The extension is appended, not exchanged, so "a.b" becomes "a.b.qxpreset". A relative path
    // is returned without it, and saveAsChosen then reports the failure.
    if (juce::File::isAbsolutePath (path) && ! juce::File (path).hasFileExtension (presetExtension))
        path += presetExtension;

    return path;
}

void KalmoraAudioProcessorEditor::saveAsChosen (const juce::File& chosen)
{
    if (chosen == juce::File())
        return; // cancelled

    const auto path = presetPathFor (chosen.getFullPathName());

    if (! juce::File::isAbsolutePath (path))
    {
        showSaveFailed (chosen);
        return;
    }

    const juce::File file (path);
    // Judged by the name that was chosen, not by the final path. For "lead" the dialog could only
    // ask about "lead", while the file written is "lead.qxpreset".
    const auto extensionAdded = ! chosen.hasFileExtension (presetExtension);

    // The dialog asked about the name the user typed; a file that exists under
    // the name with the extension added has not been confirmed yet.
    if (extensionAdded && file.exists())
    {
        juce::Component::SafePointer<KalmoraAudioProcessorEditor> safeThis (this);
        juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                          .withIconType (juce::MessageBoxIconType::NoIcon)
                                          .withTitle ("Replace preset?")
                                          .withMessage ("\"" + file.getFileName() + "\" already exists in "
                                                        + file.getParentDirectory().getFullPathName()
                                                        + ".\nDo you want to replace it?")
                                          .withButton ("Replace")
                                          .withButton ("Cancel")
                                          .withAssociatedComponent (this),
                                      [safeThis, file] (int result)
                                      {
                                          // Replace is the first button and reports 1. Cancel
                                          // gives another value, and then nothing is written or
                                          // changed.
                                          if (safeThis != nullptr && result == 1)
                                              safeThis->writePresetAs (file);
                                      });
        // The question is still open at this point; writing now would overwrite the file before
        // the answer.
        return;
    }

    writePresetAs (file);
}

void KalmoraAudioProcessorEditor::writePresetAs (const juce::File& file)
{
    const auto path = file.getFullPathName();
    const auto name = file.getFileNameWithoutExtension();

    if (! writePreset (file, path, name))
    {
        showSaveFailed (file);
        return;
    }

    // Reached only after a successful write. The path lets the next Save write here without
    // asking, and the folder becomes the starting point of the next dialog.
    processor.setCurrentPresetFile (path);
    processor.setLastPresetFolder (file.getParentDirectory().getFullPathName());
    processor.setPresetName (name);
}

void KalmoraAudioProcessorEditor::showSaveFailed (const juce::File& file)
{
    // Shown asynchronously, so the caller returns at once and the host's message thread is not
    // held up.
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, "Preset not saved",
                                            "The preset could not be written to\n" + file.getFullPathName(),
                                            "OK", this);
}

//==============================================================================
void KalmoraAudioProcessorEditor::openPresetFolder()
{
    const auto folder = processor.getPresetFolder();

    // No folder set is passed over silently; the message below is for a folder that is set but
    // relative, gone or not a directory.
    if (folder.isEmpty())
        return;

    // Only folders are opened: a file at that path could be a program.
    if (juce::File::isAbsolutePath (folder) && juce::File (folder).isDirectory())
    {
        QxSystemOpen::openFolder (juce::File (folder));
        return;
    }

    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, {}, "Preset folder not found", "OK", this);
}

const char* KalmoraAudioProcessorEditor::aboutTitle()
{
    return "About Kalmora";
}

juce::String KalmoraAudioProcessorEditor::aboutText()
{
    // JUCE reports its version with a "v" before the number; the replacement drops that letter so
    // the sentence reads naturally.
    return "Kalmora 1.0.0.2 by Qelvix, 2026\n"
           "Free software under the GNU General Public License, version 3 or later (GPL-3.0-or-later), "
           "built with " + juce::SystemStats::getJUCEVersion().replace ("JUCE v", "JUCE ") + ".";
}

void KalmoraAudioProcessorEditor::showAboutBox()
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, aboutTitle(), aboutText(), "OK", this);
}
