/*
 * Holds the plug-in's settings that are not parameters. The preset folder and window size go to a
 * per-user file, while the preset name and the paths of recent use stay in memory here.
 * loadSettings inspects the file before the framework may parse it and notes the verdict, which
 * later decides whether saveSettings writes through the framework or replaces the file itself. The
 * preset name exists twice: as text under presetLock for any thread, and as a juce::Value that
 * only the message thread writes.
 */
#include "core/PluginSettingState.h"

#include "core/QxStateXml.h"

#include <cstdlib>
#include <cstring>

namespace
{
// loadSettings and both ways of saving share these names. Changing one makes values already stored
// under the old name fall back to the defaults.
constexpr const char* keyPresetLocation = "presetLocation";
constexpr const char* keyWindowWidth = "window_width";
constexpr const char* keyWindowHeight = "window_height";

// A settings file is a few hundred bytes; anything far beyond is not ours.
constexpr juce::int64 maxSettingsFileBytes = 1024 * 1024;

#if JUCE_LINUX || JUCE_BSD
juce::File settingsFolder()
{
    // Linux users expect ~/.config (or $XDG_CONFIG_HOME when it is an absolute path).
    juce::File base ("~/.config");

    // An empty or relative value, such as "config/me", leaves ~/.config in place.
    if (const char* xdg = std::getenv ("XDG_CONFIG_HOME"))
    {
        const auto path = QxStateXml::decodeUtf8 (xdg, std::strlen (xdg));

        if (juce::File::isAbsolutePath (path))
            base = juce::File (path);
    }

    return base.getChildFile ("Qelvix");
}
#endif
} // namespace

// The name's two copies start out equal, so nothing is pending.
PluginSettingState::PluginSettingState()
    : presetName (juce::var ("Preset")),
      presetLocation (juce::var (juce::String())),
      presetNameText ("Preset")
{
}

PluginSettingState::~PluginSettingState() = default;

juce::PropertiesFile::Options PluginSettingState::settingsOptions()
{
    // getSettingsFile and the framework both work from these options, so the file that is checked
    // is the file that is read.
    juce::PropertiesFile::Options o;
    o.applicationName = "Kalmora";
    o.filenameSuffix = "ini";
   #if JUCE_LINUX || JUCE_BSD
    o.folderName = settingsFolder().getFullPathName(); // absolute: used as it stands
   #else
    o.folderName = "Qelvix";
   #endif
    o.osxLibrarySubFolder = "Application Support";
    o.commonToAllUsers = false;
    o.ignoreCaseOfKeyNames = false;
    o.doNotSave = false;
    // The framework's delay before it saves a change by itself. saveSettings does not wait for it.
    o.millisecondsBeforeSaving = 3000;
    // Despite the "ini" suffix the contents are XML, and writeSettingsFileDirectly has to keep to
    // the same form.
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    o.processLock = nullptr;
    return o;
}

juce::File PluginSettingState::getSettingsFile()
{
    return settingsOptions().getDefaultFile();
}

juce::File PluginSettingState::getDefaultPresetFolder()
{
   #if JUCE_MAC
    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory)
        .getChildFile ("Audio/Presets/Qelvix/Kalmora");
   #else
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Qelvix/Kalmora");
   #endif
}

bool PluginSettingState::isSafeSettingsFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return true; // missing: the defaults

    // Tested before loading, so an oversized file is never read into memory.
    if (file.getSize() > maxSettingsFileBytes)
        return false;

    juce::MemoryBlock data;

    if (! file.loadFileAsData (data))
        return true; // unreadable: the framework yields the defaults itself

    // The framework's binary forms are never written here (the settings are
    // stored as XML): the compressed one inflates without bound, and the plain
    // one hands its bytes to the string class unchecked.
    if (data.getSize() >= 4
        && (std::memcmp (data.getData(), "CPRP", 4) == 0 || std::memcmp (data.getData(), "PROP", 4) == 0))
        return false;

    // The framework's file parser steps over the end of malformed UTF-8; the
    // plug-in itself only ever writes ASCII here.
    bool wellFormed = false;
    // decodeText reports malformed bytes through wellFormed, and the text is examined only when
    // there were none.
    const auto text = QxStateXml::decodeText (data.getData(), data.getSize(), &wellFormed);
    return wellFormed && QxStateXml::isSafeToParse (text);
}

void PluginSettingState::loadSettings()
{
    // Has to precede getUserSettings, which opens the file these options describe.
    properties.setStorageParameters (settingsOptions());
    storageSet = true;

    // The framework's parser would expand a hostile file's entities without
    // limit: such a file is treated like an unreadable one.
    settingsFileRefused = ! isSafeSettingsFile (getSettingsFile());

    // getUserSettings is what makes the framework parse the file, so it is not called for a
    // refused one. The pointer belongs to properties.
    auto* user = settingsFileRefused ? nullptr : properties.getUserSettings();

    const auto defaultFolder = getDefaultPresetFolder().getFullPathName();
    auto w = defaultWidth;
    auto h = defaultHeight;

    if (user != nullptr)
    {
        // A missing key yields the default given beside it, so a file holding only some of the
        // keys still works.
        presetLocation = user->getValue (keyPresetLocation, defaultFolder);
        w = user->getIntValue (keyWindowWidth, defaultWidth);
        h = user->getIntValue (keyWindowHeight, defaultHeight);
    }
    else
    {
        presetLocation = defaultFolder;
    }

    // The same rule as in setWindowSize. A stored width below 1 is taken over as it is;
    // getWindowSize and the save then replace it with the default size.
    if (w != windowWidth)
    {
        windowWidth = w;
        windowHeight = h;
    }
}

void PluginSettingState::saveSettings()
{
    // Without a load, presetLocation is still empty and saving would overwrite the user's stored
    // folder.
    if (! storageSet)
        return;

    // The width decides for both values: -5 by 400 is saved as 718 by 222, not as 718 by 400.
    const auto width = windowWidth < 1 ? defaultWidth : windowWidth;
    const auto height = windowWidth < 1 ? defaultHeight : windowHeight;

    // Going through properties here would parse the very file that loadSettings turned down.
    if (settingsFileRefused)
    {
        writeSettingsFileDirectly();
        return;
    }

    if (auto* user = properties.getUserSettings())
    {
        user->setValue (keyPresetLocation, presetLocation.toString());
        user->setValue (keyWindowWidth, width);
        user->setValue (keyWindowHeight, height);
        // Writes at once if a value changed. The call comes from the processor's destructor, so a
        // delayed save could come too late.
        user->saveIfNeeded();
    }
}

void PluginSettingState::writeSettingsFileDirectly() const
{
    // The refused file is replaced by what the framework would have written
    // after reading nothing from it: the three keys.
    const auto width = windowWidth < 1 ? defaultWidth : windowWidth;
    const auto height = windowWidth < 1 ? defaultHeight : windowHeight;

    // A PROPERTIES element with VALUE children carrying "name" and "val" is the layout JUCE's
    // PropertiesFile reads, so the next loadSettings can read this file in the usual way.
    juce::XmlElement doc ("PROPERTIES");
    const auto add = [&doc] (const char* key, const juce::String& value)
    {
        auto* e = doc.createNewChildElement ("VALUE");
        e->setAttribute ("name", key);
        e->setAttribute ("val", value);
    };

    add (keyPresetLocation, presetLocation.toString());
    add (keyWindowWidth, juce::String (width));
    add (keyWindowHeight, juce::String (height));

    const auto file = getSettingsFile();

    // createDirectory also succeeds when the folder already exists. If it fails, nothing is
    // written.
    if (file.getParentDirectory().createDirectory())
        doc.writeTo (file, {});
}

std::pair<int, int> PluginSettingState::getWindowSize() const
{
    if (windowWidth >= 1)
        return { windowWidth, windowHeight };

    return { defaultWidth, defaultHeight };
}

void PluginSettingState::setWindowSize (std::pair<int, int> size)
{
    // With 718 stored, a size of 718 by 300 changes nothing, while 900 by 278 replaces both
    // values.
    if (size.first != windowWidth)
    {
        windowWidth = size.first;
        windowHeight = size.second;
    }
}

void PluginSettingState::choosePresetFolder()
{
    // Starts one level up, so that the current folder shows as an entry that can be picked.
    const auto start = juce::File (getPresetFolder()).getParentDirectory();
    const juce::String title ("Select Preset Folder of Kalmora");

   #if JUCE_MODAL_LOOPS_PERMITTED
    juce::FileChooser chooser (title, start, {}, true);

    if (chooser.browseForDirectory())
        applyChosenPresetFolder (chooser.getResult());
   #else
    // The chooser has to outlive this call, since launchAsync returns while the dialog is still
    // open. That is why it is a member; another call replaces it.
    folderChooser = std::make_unique<juce::FileChooser> (title, start, juce::String(), true);
    folderChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                                [this] (const juce::FileChooser& chooser) { applyChosenPresetFolder (chooser.getResult()); });
   #endif
}

void PluginSettingState::applyChosenPresetFolder (const juce::File& chosen)
{
    if (chosen != juce::File())
        presetLocation = chosen.getFullPathName();
}

juce::String PluginSettingState::getPresetFolder() const
{
    return presetLocation.toString();
}

juce::String PluginSettingState::getCurrentPresetFile() const
{
    // The string is copied into the return value before the lock is released, so the caller holds
    // its own.
    const juce::SpinLock::ScopedLockType lock (presetLock);
    return currentPresetFile;
}

void PluginSettingState::setCurrentPresetFile (const juce::String& path)
{
    const juce::SpinLock::ScopedLockType lock (presetLock);
    currentPresetFile = path;
}

juce::String PluginSettingState::getLastPresetFolder() const
{
    // Not covered by presetLock, so unlike the current preset file this path must be read and set
    // on one thread.
    return lastPresetFolder;
}

void PluginSettingState::setLastPresetFolder (const juce::String& path)
{
    lastPresetFolder = path;
}

void PluginSettingState::setPresetName (const juce::String& name)
{
    {
        // The text is stored before the pending flag is set, so whoever sees the flag also finds
        // the new name. The lock ends with this block and is not held while the juce::Value
        // changes.
        const juce::SpinLock::ScopedLockType lock (presetLock);
        presetNameText = name;
    }

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        // The name set here is newer than one still waiting, so the relay need not deliver again.
        presetNamePending = false;
        presetName = name;
    }
    else
    {
        presetNamePending = true;
    }
}

juce::String PluginSettingState::getPresetName() const
{
    const juce::SpinLock::ScopedLockType lock (presetLock);
    return presetNameText;
}

juce::Value PluginSettingState::getPresetNameValue()
{
    // A juce::Value built from another shares its source, so the caller's copy follows later name
    // changes and can carry its own listeners.
    return juce::Value (presetName);
}

void PluginSettingState::deliverPendingPresetName()
{
    // The flag is cleared before the name is read. A name set in between is either picked up now
    // or raises the flag again for the next tick, so the latest one is not lost.
    if (presetNamePending.exchange (false))
        presetName = getPresetName();
}
