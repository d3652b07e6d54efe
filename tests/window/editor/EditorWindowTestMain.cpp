#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/FakeDesktopTools.h"
#include "support/XTestDisplay.h"

// The editor in this process, on the private X server: its message boxes, menus
// and file choosers open for real. The fake zenity and xdg-open go on PATH before
// the framework first looks for a file chooser program.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    if (::testing::GTEST_FLAG (list_tests))
        return RUN_ALL_TESTS();

    if (! kalmora_test::attachTestDisplay())
        return 1;

    kalmora_test::FakeDesktopTools::install();
    juce::ScopedJuceInitialiser_GUI juceInit;
    return RUN_ALL_TESTS();
}
