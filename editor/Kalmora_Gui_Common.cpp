/*
 * Holds the styling and geometry that the views share: fixed colours, title and knob set-up, and
 * the snap to a knob's centre. The set-up helpers pass on looks that JUCE does not take ownership
 * of, so the caller must keep them alive longer than the components.
 */
#include "editor/Kalmora_Gui_Common.h"

Kalmora_Gui_Common::Kalmora_Gui_Common()
    : backgroundColour (0xff000000),
      panelColour (0xffeddc44),
      accentColour (0xffeddc44),
      textColour (0xff121212)
{
}

Kalmora_Gui_Common::~Kalmora_Gui_Common() = default;

// JUCE calls this for user input, not for setValue(), so automation can still rest at 0.49. Both
// float bounds lie just below their decimals: 0.47 snaps, 0.53 is kept.
double Kalmora_Gui_Common::SnapSlider_Center::snapValue (double attemptedValue, DragMode)
{
    if (attemptedValue > snapLow && attemptedValue < snapHigh)
        return 0.5;

    return attemptedValue;
}

// A 179 x 167 area with k 0.2 and top 12 gives x 36, width 107 and height 25.
juce::Rectangle<int> Kalmora_Gui_Common::titleAreaFor (juce::Rectangle<int> area, float k, int top)
{
    return area.reduced (R (asFloat (area.getWidth()) * k), 0)
        .withHeight (R (asFloat (area.getHeight()) * 0.15f))
        .withY (top);
}

void Kalmora_Gui_Common::setupTitle (juce::Component& parent, juce::Label& title, juce::LookAndFeel& look,
                                     const juce::String& text)
{
    parent.addAndMakeVisible (title);
    title.setLookAndFeel (&look);
    title.setText (text, juce::dontSendNotification);
}

void Kalmora_Gui_Common::setupKnob (juce::Slider& knob, juce::LookAndFeel& look, juce::Colour thumbColour,
                                    const juce::String& name)
{
    knob.setLookAndFeel (&look);
    knob.setRotaryParameters (rotaryStart, rotaryEnd, rotaryStopsAtEnd);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
    // Tunes velocity mode without switching it on; the last argument lets a modifier key swap
    // modes.
    knob.setVelocityModeParameters (1.0, 1, 0.0, true);
    knob.setColour (juce::Slider::thumbColourId, thumbColour);
    knob.setColour (juce::Slider::textBoxTextColourId, textColour);
    knob.setColour (juce::Slider::trackColourId, juce::Colour (0xffdddddd));
    knob.setName (name);
    addAndMakeVisible (knob);
}
