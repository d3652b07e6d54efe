#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/GuiTestSupport.h"
#include "support/XTestDisplay.h"

namespace kalmora_gui_test
{
bool displayAttached = false;
}

// Window tests: they open real windows on the private X server that
// scripts/test.sh starts (KALMORA_TEST_DISPLAY) and move its real pointer.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    kalmora_gui_test::displayAttached = kalmora_test::attachTestDisplay();
    juce::ScopedJuceInitialiser_GUI juceInit;
    return RUN_ALL_TESTS();
}
