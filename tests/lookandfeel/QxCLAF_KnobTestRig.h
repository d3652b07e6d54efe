/*
 * Gives knob tests a rotary slider that is ready to paint with the look under test. The rig owns
 * the look, the slider and the link between them. A test sets pointerOver on the look, then calls
 * render with a value and reads pixels from the image it returns.
 */
#pragma once

// A rotary slider set up the way the panels set up their knobs, with a knob
// look whose pointer query the test controls.

#include "tests/lookandfeel/QxCLAF_KnobAndButtonTestHelpers.h"

namespace looktest
{
template <typename Look>
struct HoverableLook : public Look
{
    bool pointerOver = false;
    bool isPointerOverOrDragging (const juce::Component&) const override { return pointerOver; }
};

template <typename Look>
struct KnobRig
{
    static constexpr float pi = juce::MathConstants<float>::pi;
    static constexpr float startAngle = 1.3f * pi, endAngle = 2.7f * pi;

    const juce::Colour thumb { 0xffeddc44 }, track { 0xff40c0ff }, text { 0xff00ff00 };

    HoverableLook<Look> look;
    juce::Slider slider;
    // Declared last because it is built from slider and look; members are destroyed in reverse
    // order, so it goes before either of them.
    ScopedLook scopedLook { slider, look };

    KnobRig (int w, int h, const juce::String& name = "Rate")
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setRotaryParameters (startAngle, endAngle, true);
        slider.setRange (0.0, 1.0);
        slider.setName (name);
        slider.setColour (juce::Slider::thumbColourId, thumb);
        slider.setColour (juce::Slider::trackColourId, track);
        slider.setColour (juce::Slider::textBoxTextColourId, text);
        slider.setSize (w, h);
    }

    juce::Image render (double value, const juce::String& pngName)
    {
        slider.setValue (value, juce::dontSendNotification);
        return renderAndSave (slider, pngName);
    }
};
} // namespace looktest
