#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "support/XTestDisplay.h"

#include <cstdlib>
#include <iostream>

namespace
{
// The framework's VST3 wrapper hands its message thread between the host's run
// loop and a thread of its own as instances come and go, and a window opened
// after that hand-over can miss the first events. Every test gets a process of
// its own (as ctest runs them), also when the whole program is run at once.
int runEachTestInItsOwnProcess (const char* program)
{
    juce::StringArray names;
    const auto& unitTest = *::testing::UnitTest::GetInstance();

    for (int i = 0; i < unitTest.total_test_suite_count(); ++i)
    {
        const auto& suite = *unitTest.GetTestSuite (i);

        for (int j = 0; j < suite.total_test_count(); ++j)
            names.add (juce::String (suite.name()) + "." + suite.GetTestInfo (j)->name());
    }

    if (names.size() <= 1)
        return -1;

    setenv ("KALMORA_WINDOW_TEST_CHILD", "1", 1);
    juce::StringArray failed;

    for (const auto& name : names)
    {
        juce::ChildProcess child;

        if (! child.start (juce::StringArray { program, "--gtest_filter=" + name }))
            return 1;

        std::cout << child.readAllProcessOutput() << std::flush;
        child.waitForProcessToFinish (-1);

        if (child.getExitCode() != 0)
            failed.add (name);
    }

    std::cout << "==> " << names.size() - failed.size() << " of " << names.size() << " window tests passed\n";

    for (const auto& name : failed)
        std::cout << "FAILED: " << name << "\n";

    return failed.isEmpty() ? 0 : 1;
}
} // namespace

// The built VST3 in a real window on the private X server. The plug-in reads and
// writes its settings file below a temporary home of this process.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    if (::testing::GTEST_FLAG (list_tests))
        return RUN_ALL_TESTS();

    // A run of chosen tests (ctest runs one at a time) stays in this process.
    if (std::getenv ("KALMORA_WINDOW_TEST_CHILD") == nullptr && ::testing::GTEST_FLAG (filter) == "*")
        if (const auto result = runEachTestInItsOwnProcess (argv[0]); result >= 0)
            return result;

    if (! kalmora_test::attachTestDisplay())
        return 1;

    char pattern[] = "/tmp/kalmora-window-tests-XXXXXX";
    const char* home = mkdtemp (pattern);

    if (home == nullptr)
        return 1;

    const juce::File homeDir (home);
    homeDir.getChildFile ("config").createDirectory();
    setenv ("HOME", home, 1);
    setenv ("XDG_CONFIG_HOME", homeDir.getChildFile ("config").getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInit;
        result = RUN_ALL_TESTS();
    }

    homeDir.deleteRecursively();
    return result;
}
