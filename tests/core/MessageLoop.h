#pragma once

#include <juce_events/juce_events.h>

// The framework's own loop, MessageManager::runDispatchLoopUntil, exists only in
// builds with modal loops; the plug-in is built without them. Tests that need
// timer callbacks pump the message queue with the function that loop uses.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace kalmora_test
{
inline void runMessageLoopFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

    while (juce::Time::getMillisecondCounterHiRes() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}
} // namespace kalmora_test
