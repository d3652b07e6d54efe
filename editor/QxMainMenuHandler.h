#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "lookandfeel/QxCLAF_Main.h"

#include <functional>

// The plug-in menu and the preset menu of the editor: builds and shows them,
// scans the preset folder, steps through its presets and holds the web links the
// menu opens. The editor carries out whatever the user picks.
//
// Menus are shown asynchronously (plug-ins cannot run modal loops): the show
// calls return at once and the result arrives through the callback, 0 when the
// menu was dismissed without a choice. The callback is not called once the
// component given as owner has been deleted.
class QxMainMenuHandler
{
public:
    QxMainMenuHandler();
    virtual ~QxMainMenuHandler();

    enum MenuId
    {
        saveId = 100000001,
        saveAsId = 100000002,
        initializeId = 100000003,
        setPresetFolderId = 100000006,
        openPresetFolderId = 100000007,
        visitMakerId = 100000008,
        visitPartnerId = 100000009,
        bugReportId = 100000010,
        aboutId = 100000013,
        resetWindowSizeId = 100000014
    };

    using ResultCallback = std::function<void (int)>;

    juce::PopupMenu createMainMenu();
    static juce::PopupMenu::Options mainMenuOptions (int editorWidth, int editorHeight, juce::Component* button);
    void showMainMenu (int editorWidth, int editorHeight, juce::Component* button,
                       juce::Component& owner, ResultCallback onResult);

    // Rebuilds presetFiles from a fresh scan of the folder.
    juce::PopupMenu createPresetMenu (const juce::String& folder);
    void fillPresetMenu (juce::PopupMenu& menu, const juce::String& folder);
    static juce::PopupMenu::Options presetMenuOptions (int editorWidth, int editorHeight, juce::Component* button);
    // An empty folder shows nothing and gives no callback.
    void showPresetMenu (int editorWidth, int editorHeight, juce::Component* button, const juce::String& folder,
                         juce::Component& owner, ResultCallback onResult);

    // The listed file of that id when it still exists as a file (path receives
    // its full path); otherwise no file, and path is left as it is.
    juce::File getPresetFile (int presetId, juce::String& path) const;

    // Id of the previous or next preset in menu order, wrapping at both ends;
    // 0 with no current file or no presets.
    int getNeighbourPresetId (bool forward, const juce::String& currentFile, const juce::String& folder);

    // True while a menu shown by this handler is open.
    bool isMenuOpen() const;

    // Full paths compared character by character in upper case; a path that is
    // a prefix of another sorts first. Used for every list of the preset menu.
    static int comparePaths (const juce::String& a, const juce::String& b);

    // Every non-hidden folder below root at any depth, following symbolic links
    // but never into a folder that is already on the way down (a link loop).
    static juce::Array<juce::File> findPresetSubFolders (const juce::File& root);

    static const char* const presetPattern;
    static const char* linkAddress (int index);

    juce::Array<juce::File> presetFiles;
    int currentPresetIndex = -1;
    juce::HyperlinkButton linkButtons[3];
    QxCLAF_Main menuLaf;

private:
    void showMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                   juce::Component& owner, ResultCallback onResult);

    juce::Component::SafePointer<juce::Component> openMenuWindow;

    JUCE_DECLARE_NON_COPYABLE (QxMainMenuHandler)
};
