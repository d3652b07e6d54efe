#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The rate knob: its value bubble shows the LFO rate, in Hz through the same
// curve the engine uses, or as the tempo division while synced.
class Kalmora_PopupSlider : public juce::Slider
{
public:
    Kalmora_PopupSlider() = default;

    // 1 shows the rate text; anything else shows nothing.
    int displayMode = 0;
    // Written by the owning panel whenever its Sync toggle changes.
    bool synced = false;

    juce::String getTextFromValue (double value) override;

    // The name of tempo division trunc(value x 21), "none" outside 0..21.
    juce::String getSyncText (double value);
    // The free rate, 0.01 to 15 Hz, cut down to thousandths.
    juce::String getRateText (double value);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kalmora_PopupSlider)
};
