/*
 * Redirects HOME and XDG_CONFIG_HOME to folders below one temporary root shared by the process. A
 * Google Test environment does this around the whole run, and ScopedFreshHome repeats it inside a
 * test with a numbered folder of its own. Both save the current values before setting new ones, so
 * nested scopes must end in reverse order of creation.
 */
#include "TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace kalmora_test
{
namespace
{
juce::String getEnv (const char* name)
{
    const char* v = std::getenv (name);
    return v != nullptr ? juce::String::fromUTF8 (v) : juce::String();
}

// getEnv() reads an unset variable as an empty string, so empty means unset here too. A variable
// that did not exist before is removed again on restore, not left defined and blank.
void setEnv (const char* name, const juce::String& value)
{
    if (value.isEmpty())
        unsetenv (name);
    else
        setenv (name, value.toRawUTF8(), 1);
}

class TemporaryHomeEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        previousHome = getEnv ("HOME");
        previousConfig = getEnv ("XDG_CONFIG_HOME");

        const auto root = temporaryRoot();
        root.getChildFile ("home").createDirectory();
        root.getChildFile ("config").createDirectory();
        setEnv ("HOME", root.getChildFile ("home").getFullPathName());
        setEnv ("XDG_CONFIG_HOME", root.getChildFile ("config").getFullPathName());
    }

    void TearDown() override
    {
        setEnv ("HOME", previousHome);
        setEnv ("XDG_CONFIG_HOME", previousConfig);
        temporaryRoot().deleteRecursively();
    }

private:
    juce::String previousHome, previousConfig;
};

// Registration has to happen before RUN_ALL_TESTS(), hence the static initialiser. Google Test
// takes ownership of the object and deletes it.
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment);
} // namespace

juce::File temporaryRoot()
{
    static const juce::File root = []
    {
        // mkdtemp() overwrites the X's in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/kalmora-tests-XXXXXX";
        const char* made = mkdtemp (pattern);
        return juce::File (juce::String::fromUTF8 (made != nullptr ? made : "/tmp/kalmora-tests-fallback"));
    }();
    return root;
}

ScopedFreshHome::ScopedFreshHome()
{
    static int counter = 0;
    const auto dir = temporaryRoot().getChildFile ("fresh-" + juce::String (++counter));
    homeDir = dir.getChildFile ("home");
    configDir = dir.getChildFile ("config");
    homeDir.createDirectory();
    configDir.createDirectory();

    previousHome = getEnv ("HOME");
    previousConfig = getEnv ("XDG_CONFIG_HOME");
    setEnv ("HOME", homeDir.getFullPathName());
    setEnv ("XDG_CONFIG_HOME", configDir.getFullPathName());
}

ScopedFreshHome::~ScopedFreshHome()
{
    setEnv ("HOME", previousHome);
    setEnv ("XDG_CONFIG_HOME", previousConfig);
}
} // namespace kalmora_test
