#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <utility>

// What the plug-in remembers beside its parameters: the preset folder, the
// current preset file, the folder last used by "Save as...", the preset name and
// the editor's window size. The preset folder and the window size live in the
// per-user settings file, read once by loadSettings and written by saveSettings.
class PluginSettingState
{
public:
    PluginSettingState();
    virtual ~PluginSettingState();

    // Reads the settings file (the processor calls this last in its constructor).
    void loadSettings();
    // Writes the three keys (the processor calls this first in its destructor).
    void saveSettings();

    // The stored size when its width is 1 or more, else the default size.
    std::pair<int, int> getWindowSize() const;
    // Stores both values when the width differs from the stored width.
    void setWindowSize (std::pair<int, int> size);

    // Lets the user pick the preset folder. With modal loops it returns when the
    // dialog closes; without them (plug-in builds) it returns at once and the
    // choice is stored when the user closes the dialog.
    void choosePresetFolder();

    juce::String getPresetFolder() const;

    // The current preset file and the preset name may be read on any thread
    // (the host asks for its state chunk on a thread of its choice).
    juce::String getCurrentPresetFile() const;
    void setCurrentPresetFile (const juce::String& path);

    juce::String getLastPresetFolder() const;
    void setLastPresetFolder (const juce::String& path);

    // Listeners of the value hear of the change asynchronously on the message
    // thread. Called on another thread, the value itself is updated by the next
    // deliverPendingPresetName on the message thread; getPresetName has the new
    // name at once.
    void setPresetName (const juce::String& name);
    juce::String getPresetName() const;
    juce::Value getPresetNameValue();

    // $XDG_CONFIG_HOME/Qelvix/Kalmora.ini (default ~/.config) on Linux.
    static juce::File getSettingsFile();
    // Documents/Qelvix/Kalmora on Linux and Windows, /Library/Audio/Presets/Qelvix/Kalmora on macOS.
    static juce::File getDefaultPresetFolder();

    const int defaultWidth = 718;
    const int defaultHeight = 222;

protected:
    // Message thread: brings presetName up to a name set on another thread.
    void deliverPendingPresetName();

    // The folder chooser's result; an empty file means the user cancelled.
    void applyChosenPresetFolder (const juce::File& chosen);

    juce::ApplicationProperties properties;
    bool playHeadHandedToEngine = false;
    juce::String currentPresetFile;
    juce::String lastPresetFolder;
    juce::Value presetName;
    juce::Value presetLocation;
    int windowWidth = 718;
    int windowHeight = 222;

private:
    static juce::PropertiesFile::Options settingsOptions();
    static bool isSafeSettingsFile (const juce::File& file);
    void writeSettingsFileDirectly() const;

    mutable juce::SpinLock presetLock; // guards currentPresetFile and presetNameText
    juce::String presetNameText;
    std::atomic<bool> presetNamePending { false };
    bool storageSet = false;
    bool settingsFileRefused = false;
    std::unique_ptr<juce::FileChooser> folderChooser;

    JUCE_DECLARE_NON_COPYABLE (PluginSettingState)
};
