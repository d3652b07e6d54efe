#pragma once

#include <juce_events/juce_events.h>

// MIDI-learn hook kept for the parameter layer. Nothing starts its timer, so it
// stays inert: the learn flag is never set and the callback only clears it.
class QxMidiLearnHandler : public juce::Timer
{
public:
    QxMidiLearnHandler() = default;
    ~QxMidiLearnHandler() override { stopTimer(); }

    bool isLearning() const noexcept { return learnMode; }

    void timerCallback() override
    {
        stopTimer();
        learnMode = false;
    }

private:
    bool learnMode = false;

    JUCE_DECLARE_NON_COPYABLE (QxMidiLearnHandler)
};
