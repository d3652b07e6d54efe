#pragma once

// For test programs that open real windows: attaches the process to the private
// X server that scripts/test.sh starts (KALMORA_TEST_DISPLAY) and makes sure the
// window-manager atoms exist there.
//
// JUCE only looks these atoms up and never creates them; on a bare X server with
// no window manager they are missing and the first window dies with BadAtom.
// Call attachTestDisplay() in main() before the JUCE initialiser connects.
// Link the program with X11.

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace kalmora_test
{
inline bool attachTestDisplay()
{
    if (const char* display = std::getenv ("KALMORA_TEST_DISPLAY"); display != nullptr && *display != 0)
        setenv ("DISPLAY", display, 1);

    const char* display = std::getenv ("DISPLAY");

    if (display == nullptr || *display == 0)
    {
        std::fprintf (stderr, "No X display: set KALMORA_TEST_DISPLAY (scripts/test.sh starts one)\n");
        return false;
    }

    // Kept open for the life of the process, so that the atoms outlive every
    // window even on a server that resets when its last client leaves.
    static ::Display* keeper = XOpenDisplay (display);

    if (keeper == nullptr)
    {
        std::fprintf (stderr, "Cannot open X display %s\n", display);
        return false;
    }

    static const char* const names[] = {
        "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
        "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO",
        "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_SKIP_TASKBAR",
        "_NET_WM_STATE_ABOVE", "_NET_FRAME_EXTENTS", "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_RESIZE",
        "_NET_WM_ACTION_FULLSCREEN", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE", "_MOTIF_WM_HINTS",
        "_WIN_HINTS", "KWM_WIN_DECORATION", "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE"
    };

    for (const auto* name : names)
        XInternAtom (keeper, name, False);

    XSync (keeper, False);
    return true;
}
} // namespace kalmora_test
