#pragma once

#include <juce_core/juce_core.h>

// Shows a folder in the system's file browser. On Linux xdg-open is started
// directly with the path as its one argument (no shell sees the path) and is
// detached, so no child is left behind for the host to reap.
namespace QxSystemOpen
{
bool openFolder (const juce::File& folder);
}
