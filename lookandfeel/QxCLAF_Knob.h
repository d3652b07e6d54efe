#pragma once

#include "lookandfeel/QxCLAF_Base.h"

// Rotary knob of the tremolo/panner panel: a 270 degree scale ring, two dark
// discs, a shaded cap with a drop shadow, a bar pointer that turns with the
// value, the knob's name underneath and corner brackets while hovered.
// The size-dependent geometry is cached and rebuilt only when a knob of
// another width or height is painted.
class QxCLAF_Knob : public QxCLAF_Base
{
public:
    QxCLAF_Knob();
    ~QxCLAF_Knob() override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider& slider) override;

protected:
    // The pointer query behind the hover brackets (kept apart so that tests
    // can stand in for a real mouse).
    virtual bool isPointerOverOrDragging (const juce::Component& c) const { return c.isMouseOverOrDragging(); }

private:
    void drawKnobCap (juce::Graphics& g, const juce::Path& cap, juce::Colour thumbColour);
    void drawKnobLabel (juce::Graphics& g, juce::Slider& slider);

    int cachedWidth = 0;
    int cachedHeight = 0;
    float radius = 0.0f;
    float centreX = 0.0f;
    float centreY = 0.0f;
    float arcX = 0.0f;
    float arcY = 0.0f;
    float arcSize = 0.0f;
    float ringInnerProportion = 0.93f;
    float cornerThickness = 0.0f;
    juce::Rectangle<int> sliderBounds;
    juce::Path arcPath;
    juce::Path capPath;
    juce::Path pointerPath;
    juce::Path cornerPath;
    juce::Rectangle<float> outerDiscArea;
    juce::Rectangle<float> innerDiscArea;
    juce::Rectangle<int> labelArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_Knob)
};

// Drawing steps shared by both knob looks.
namespace QxKnobDrawing
{
// The shaded cap: drop shadow, dark base, radial and linear shading, a black
// ring and the coloured centre.
void drawCap (juce::Graphics& g, const juce::Path& cap, juce::Colour thumbColour);

// The four corner brackets of a control: each leg is legLength long.
void buildCornerBrackets (juce::Path& path, juce::Rectangle<int> bounds, float legLength);

// The outer and inner disc squares, both centred on the knob centre.
void buildDiscAreas (const juce::Path& arc, juce::Point<float> centre,
                     juce::Rectangle<float>& outerDisc, juce::Rectangle<float>& innerDisc);

// The font of the knob's name, for a name strip of the given height.
juce::Font labelFont (int labelHeight);
} // namespace QxKnobDrawing
