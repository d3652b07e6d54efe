#pragma once

#include <juce_core/juce_core.h>

// Every processor reads and writes the per-user settings file. The test process
// points HOME and XDG_CONFIG_HOME into a temporary folder for its whole run, so
// no test ever touches the real ones.
namespace kalmora_test
{
// The process's temporary root (created on first use, removed at exit).
juce::File temporaryRoot();

// Points HOME and XDG_CONFIG_HOME at fresh, empty folders below the temporary
// root for the lifetime of the object, then restores the previous values.
class ScopedFreshHome
{
public:
    ScopedFreshHome();
    ~ScopedFreshHome();

    juce::File home() const { return homeDir; }
    juce::File configHome() const { return configDir; }
    juce::File settingsFile() const { return configDir.getChildFile ("Qelvix/Kalmora.ini"); }

    ScopedFreshHome (const ScopedFreshHome&) = delete;
    ScopedFreshHome& operator= (const ScopedFreshHome&) = delete;

private:
    juce::File homeDir, configDir;
    juce::String previousHome, previousConfig;
};
} // namespace kalmora_test
