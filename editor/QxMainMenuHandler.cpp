/*
 * Builds and shows the two menus and maps preset ids back to files. Each preset scan refills
 * presetFiles, and an item's id is its position there plus one, so an id holds only until the next
 * scan. Both show calls end in showMenu(), which ties the callback to the owner's lifetime and
 * remembers the open window for isMenuOpen() and the destructor. Stepping to a neighbour rescans
 * through the same code, so it follows the order the menu displays.
 */
#include "editor/QxMainMenuHandler.h"

#include <algorithm>
#include <vector>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

namespace
{
// What makes two paths the same folder, whatever links lead there.
struct FolderIdentity
{
   #if JUCE_WINDOWS
    juce::String resolvedPath;
    bool operator== (const FolderIdentity& other) const { return resolvedPath.equalsIgnoreCase (other.resolvedPath); }
   #else
    dev_t device = 0;
    ino_t inode = 0;
    // An inode number is unique only within one device, so both must match.
    bool operator== (const FolderIdentity& other) const { return device == other.device && inode == other.inode; }
   #endif
};

bool identify (const juce::File& folder, FolderIdentity& out)
{
   #if JUCE_WINDOWS
    auto target = folder;

    // The hop limit ends the walk when links point at each other.
    for (int hops = 0; hops < 40 && target.isSymbolicLink(); ++hops)
        target = target.getLinkedTarget();

    out.resolvedPath = target.getFullPathName();
    return true;
   #else
    // stat() follows links, so a link gets the identity of the folder it leads to. It fails on a
    // dangling link, and the caller then skips that entry.
    struct stat info {};

    if (stat (folder.getFullPathName().toRawUTF8(), &info) != 0)
        return false;

    out.device = info.st_dev;
    out.inode = info.st_ino;
    return true;
   #endif
}

// Depth first, each folder ahead of its own children. onTheWayDown holds just the current chain of
// ancestors, not everything visited, so a folder reachable by two separate routes is listed twice.
void collectSubFolders (const juce::File& folder, std::vector<FolderIdentity>& onTheWayDown,
                        juce::Array<juce::File>& result)
{
    for (const auto& child : folder.findChildFiles (juce::File::findDirectories | juce::File::ignoreHiddenFiles,
                                                    false, "*"))
    {
        FolderIdentity id;

        if (! identify (child, id))
            continue;

        // A link back to a folder we are inside would recurse for ever.
        if (std::find (onTheWayDown.begin(), onTheWayDown.end(), id) != onTheWayDown.end())
            continue;

        result.add (child);
        // Pushed for the recursion and popped straight after, so siblings don't see each other as
        // ancestors.
        onTheWayDown.push_back (id);
        collectSubFolders (child, onTheWayDown, result);
        onTheWayDown.pop_back();
    }
}

void sortByPath (juce::Array<juce::File>& files)
{
    // Paths differing only in case compare as equal; a stable sort leaves those in scan order.
    std::stable_sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
    {
        return QxMainMenuHandler::comparePaths (a.getFullPathName(), b.getFullPathName()) < 0;
    });
}

juce::File absoluteFolder (const juce::String& folder)
{
    // juce::File expects an absolute path. Anything else becomes the empty file, which
    // fillPresetMenu() turns away.
    return juce::File::isAbsolutePath (folder) ? juce::File (folder) : juce::File();
}
} // namespace

const char* const QxMainMenuHandler::presetPattern = "*.qxpreset";

const char* QxMainMenuHandler::linkAddress (int index)
{
    switch (index)
    {
        case 0: return "https://qelvix.com/";
        case 1: return "https://qelvix.com/qvd/";
        case 2: return "https://qelvix.com/contact/";
        default: return "";
    }
}

QxMainMenuHandler::QxMainMenuHandler()
{
    for (int i = 0; i < 3; ++i)
        linkButtons[i].setURL (juce::URL (linkAddress (i)));

    menuLaf.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff121212));
    menuLaf.setColour (juce::PopupMenu::textColourId, juce::Colour (0xffbbbbbb));
    menuLaf.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xffb3b3b3));
    menuLaf.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xff121212));
    menuLaf.setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xff121212));
}

QxMainMenuHandler::~QxMainMenuHandler()
{
    // A menu left open would outlive the window it belongs to, still modal.
    if (isMenuOpen())
        juce::PopupMenu::dismissAllActiveMenus();
}

//==============================================================================
juce::PopupMenu QxMainMenuHandler::createMainMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLaf);
    menu.addItem (saveId, "Save");
    menu.addItem (saveAsId, "Save as...");
    menu.addSeparator();
    menu.addItem (initializeId, "Initialize All Param Values");
    menu.addSeparator();
    menu.addItem (setPresetFolderId, "Set Preset Folder Location");
    menu.addItem (openPresetFolderId, "Open Preset Folder");
    menu.addSeparator();
    menu.addItem (resetWindowSizeId, "Reset Window Size");
    menu.addSeparator();
    menu.addItem (visitMakerId, "Visit Qelvix");
    menu.addItem (visitPartnerId, "Visit qvd");
    menu.addItem (bugReportId, "Bug Report");
    menu.addSeparator();
    menu.addItem (aboutId, "About");
    return menu;
}

juce::PopupMenu::Options QxMainMenuHandler::mainMenuOptions (int editorWidth, int editorHeight, juce::Component* button)
{
    // Sizes follow the editor: 1000 by 600 gives a minimum width of 260 and items 42 high.
    return juce::PopupMenu::Options()
        .withMinimumWidth ((int) ((float) editorWidth * 0.26f))
        .withStandardItemHeight ((int) ((float) editorHeight * 0.07f))
        .withMaximumNumColumns (16)
        .withTargetComponent (button);
}

void QxMainMenuHandler::showMainMenu (int editorWidth, int editorHeight, juce::Component* button,
                                      juce::Component& owner, ResultCallback onResult)
{
    showMenu (createMainMenu(), mainMenuOptions (editorWidth, editorHeight, button), owner, std::move (onResult));
}

juce::PopupMenu::Options QxMainMenuHandler::presetMenuOptions (int editorWidth, int editorHeight, juce::Component* button)
{
    // With a parent component the menu is drawn inside the editor's top-level window, unlike the
    // main menu, which gets a window of its own.
    return juce::PopupMenu::Options()
        .withMinimumWidth ((int) ((float) editorWidth * 0.2f))
        .withStandardItemHeight ((int) ((float) editorHeight * 0.07f))
        .withMaximumNumColumns (8)
        .withParentComponent (button != nullptr ? button->getTopLevelComponent() : nullptr)
        .withTargetComponent (button);
}

void QxMainMenuHandler::showPresetMenu (int editorWidth, int editorHeight, juce::Component* button,
                                        const juce::String& folder, juce::Component& owner, ResultCallback onResult)
{
    if (folder.isEmpty())
        return;

    showMenu (createPresetMenu (folder), presetMenuOptions (editorWidth, editorHeight, button), owner,
              std::move (onResult));
}

void QxMainMenuHandler::showMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                                  juce::Component& owner, ResultCallback onResult)
{
    juce::Component::SafePointer<juce::Component> safeOwner (&owner);

    // The deletion check dismisses the menu if the owner goes away. The result arrives later, so
    // the callback tests the owner again, and also tests for an empty function, which would throw
    // if called.
    menu.showMenuAsync (options.withDeletionCheck (owner),
                        [safeOwner, callback = std::move (onResult)] (int result)
                        {
                            if (safeOwner != nullptr && callback != nullptr)
                                callback (juce::jmax (0, result));
                        });

    // The menu window is modal from the moment it is shown (an empty menu shows nothing).
    openMenuWindow = dynamic_cast<juce::Component*> (juce::Component::getCurrentlyModalComponent());
}

bool QxMainMenuHandler::isMenuOpen() const
{
    // Passing false also counts a menu that is modal but not foremost. The safe pointer becomes
    // null once the window is deleted.
    return openMenuWindow != nullptr && openMenuWindow->isCurrentlyModal (false);
}

//==============================================================================
int QxMainMenuHandler::comparePaths (const juce::String& a, const juce::String& b)
{
    auto p = a.getCharPointer();
    auto q = b.getCharPointer();

    for (;;)
    {
        const auto c = (juce::uint32) juce::CharacterFunctions::toUpperCase (p.getAndAdvance());
        const auto d = (juce::uint32) juce::CharacterFunctions::toUpperCase (q.getAndAdvance());

        // The terminating zero takes part in the comparison: "/p/a" against "/p/ab" ends with 0
        // against 'B' and gives -1. Upper-casing also puts '_' (95) after the letters A to Z, so
        // "A_" follows "AB".
        if (c != d)
            return c < d ? -1 : 1;

        if (c == 0)
            return 0;
    }
}

juce::Array<juce::File> QxMainMenuHandler::findPresetSubFolders (const juce::File& root)
{
    juce::Array<juce::File> result;
    FolderIdentity rootId;

    if (root == juce::File() || ! root.isDirectory() || ! identify (root, rootId))
        return result;

    // Starting with the root lets a link back to it be recognised, though the root itself is not
    // in the result.
    std::vector<FolderIdentity> onTheWayDown { rootId };
    collectSubFolders (root, onTheWayDown, result);
    return result;
}

juce::PopupMenu QxMainMenuHandler::createPresetMenu (const juce::String& folder)
{
    // Ids are derived from the list's size, so it must be empty before filling for them to start
    // at 1.
    presetFiles.clear();
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLaf);
    fillPresetMenu (menu, folder);
    return menu;
}

void QxMainMenuHandler::fillPresetMenu (juce::PopupMenu& menu, const juce::String& folder)
{
    const auto dir = absoluteFolder (folder);

    if (dir == juce::File() || ! dir.isDirectory())
        return;

    auto subFolders = findPresetSubFolders (dir);
    sortByPath (subFolders);

    // Nesting is flattened: a folder b inside a gets its own entry beside a, labelled with its
    // bare name.
    for (const auto& sub : subFolders)
    {
        // Hidden presets inside a sub-folder are listed, unlike those of the root.
        auto presets = sub.findChildFiles (juce::File::findFiles, false, presetPattern);
        sortByPath (presets);

        juce::PopupMenu subMenu;

        for (const auto& preset : presets)
        {
            // Counting starts at 1 because 0 reports a dismissed menu. Two presets in a sub-folder
            // and one in the root get ids 1, 2 and 3.
            subMenu.addItem (presetFiles.size() + 1, preset.getFileNameWithoutExtension());
            presetFiles.add (preset);
        }

        menu.addSubMenu (sub.getFileName(), subMenu);
    }

    auto rootPresets = dir.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false, presetPattern);
    sortByPath (rootPresets);

    for (const auto& preset : rootPresets)
    {
        menu.addItem (presetFiles.size() + 1, preset.getFileNameWithoutExtension());
        presetFiles.add (preset);
    }
}

juce::File QxMainMenuHandler::getPresetFile (int presetId, juce::String& path) const
{
    if (presetId >= 1 && presetId <= presetFiles.size())
    {
        const auto& file = presetFiles.getReference (presetId - 1);

        // The file may have been deleted or moved since the scan.
        if (file.existsAsFile())
        {
            path = file.getFullPathName();
            return file;
        }
    }

    return {};
}

int QxMainMenuHandler::getNeighbourPresetId (bool forward, const juce::String& currentFile, const juce::String& folder)
{
    if (currentFile.isEmpty())
        return 0;

    // Called for its refill of presetFiles; the menu it returns is dropped. Ids handed out earlier
    // may now mean other files.
    createPresetMenu (folder);
    const auto n = presetFiles.size();

    if (n == 0)
        return 0;

    // If the current file isn't listed, the index keeps its earlier value. From the initial -1,
    // forward gives the first preset, and backward gives -2, which wraps to the last.
    for (int i = 0; i < n; ++i)
    {
        if (presetFiles.getReference (i).getFullPathName() == currentFile)
        {
            currentPresetIndex = i;
            break;
        }
    }

    auto i = forward ? currentPresetIndex + 1 : currentPresetIndex - 1;

    // With four presets, forward from index 3 wraps to 0 and returns id 1; backward from 0 wraps
    // to 3 and returns id 4.
    if (forward && i > n - 1)
        i = 0;
    else if (! forward && i < 0)
        i = n - 1;

    currentPresetIndex = i;
    return i + 1;
}
