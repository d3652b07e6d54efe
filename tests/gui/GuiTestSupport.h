#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "core/MessageLoop.h"

#include <functional>

// Shared by the window tests: a real top-level window on the test X server,
// the X server's own pointer, and waiting on the message loop.
namespace kalmora_gui_test
{
extern bool displayAttached;

// Runs the message loop (X events included) until the condition holds or the
// time is up; returns the condition's last answer.
inline bool runLoopUntil (const std::function<bool()>& condition, int timeoutMs = 3000)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;

        kalmora_test::runMessageLoopFor (5);
    }

    return true;
}

// Moves the X server's pointer from another client (xdotool), as a device
// would; the window under it then gets the server's crossing and motion events.
// A warp through the framework's own connection is not used: its events can sit
// in the client's queue, unseen by the message loop, for seconds.
inline void movePointerTo (juce::Point<int> screenPosition)
{
    juce::ChildProcess xdotool;

    if (! xdotool.start (juce::StringArray { "xdotool", "mousemove", juce::String (screenPosition.x),
                                             juce::String (screenPosition.y) }))
    {
        ADD_FAILURE() << "xdotool could not be started";
        return;
    }

    if (! xdotool.waitForProcessToFinish (5000) || xdotool.getExitCode() != 0)
        ADD_FAILURE() << "xdotool failed: " << xdotool.readAllProcessOutput();
}

// Presses or releases the first mouse button as a device would, through the
// X server's test extension (xdotool).
inline ::testing::AssertionResult mouseButton (bool down)
{
    juce::ChildProcess xdotool;

    if (! xdotool.start (juce::StringArray { "xdotool", down ? "mousedown" : "mouseup", "1" }))
        return ::testing::AssertionFailure() << "xdotool could not be started";

    if (! xdotool.waitForProcessToFinish (5000) || xdotool.getExitCode() != 0)
        return ::testing::AssertionFailure() << "xdotool failed: " << xdotool.readAllProcessOutput();

    return ::testing::AssertionSuccess();
}

// A plain top-level window, shown on the desktop for the life of the object.
class TestWindow : public juce::Component
{
public:
    TestWindow (int w, int h)
    {
        setOpaque (true);
        setBounds (40, 40, w, h);
        addToDesktop (0);
        setVisible (true);
        toFront (false);
    }

    ~TestWindow() override { removeFromDesktop(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff202830)); }

    // Whether the server shows the window where it was asked to.
    bool waitUntilShown()
    {
        return runLoopUntil ([this] { return isShowing() && getPeer() != nullptr && getScreenBounds().getWidth() > 0; });
    }
};
} // namespace kalmora_gui_test
