#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Base of the main view and of its four panels: the editor's colour scheme,
// the listener interfaces the views use (with empty callbacks, so that each
// view overrides only what it needs) and the rounding rules of their layouts.
class Kalmora_Gui_Common : public juce::Component,
                           public juce::AsyncUpdater,
                           public juce::Timer,
                           public juce::Slider::Listener,
                           public juce::Button::Listener,
                           public juce::ComboBox::Listener
{
public:
    Kalmora_Gui_Common();
    ~Kalmora_Gui_Common() override;

    void handleAsyncUpdate() override {}
    void timerCallback() override {}
    void sliderValueChanged (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}

    // A rotary knob that snaps into its centre, 0.5, when a gesture brings it
    // strictly inside the neutral zone around the middle.
    class SnapSlider_Center : public juce::Slider
    {
    public:
        SnapSlider_Center() = default;
        double snapValue (double attemptedValue, DragMode dragMode) override;

        // The zone's bounds: the single-precision values of 0.47 and 0.53,
        // compared in double precision, both exclusive.
        static constexpr double snapLow = (double) 0.47f;
        static constexpr double snapHigh = (double) 0.53f;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapSlider_Center)
    };

    const juce::Colour backgroundColour;
    const juce::Colour panelColour;
    const juce::Colour accentColour;
    const juce::Colour textColour;

    // The rotary arc of every knob and number box: 1.3 pi to 2.7 pi, gap at the bottom.
    static constexpr float rotaryStart = 4.08407f;
    static constexpr float rotaryEnd = 8.482301f;

    // Knobs and number boxes stop at both ends of their range, whether
    // dragged or turned with the wheel. The framework wraps a rotary slider
    // that does not stop at its end round to the other end of its range (a
    // drag past the top of Vol lands near silence), so they are set to stop.
    static constexpr bool rotaryStopsAtEnd = true;

protected:
    // Layout helpers. R: the framework's roundToInt (halves to even); T:
    // truncation toward zero. Both of a single-precision product.
    static int R (float x) noexcept { return juce::roundToInt (x); }
    static int T (float x) noexcept { return (int) x; }
    static float asFloat (int n) noexcept { return (float) n; }

    // The title strip of a panel of the given size: reduced horizontally by
    // R(W x k), height R(H x 0.15), top at `top`.
    static juce::Rectangle<int> titleAreaFor (juce::Rectangle<int> area, float k, int top);

    // Gives a panel title its look and text, as every panel does.
    static void setupTitle (juce::Component& parent, juce::Label& title, juce::LookAndFeel& look,
                            const juce::String& text);

    // The rotary-knob set-up shared by the tremolo, filter and output panels.
    void setupKnob (juce::Slider& knob, juce::LookAndFeel& look, juce::Colour thumbColour,
                    const juce::String& name);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kalmora_Gui_Common)
};
