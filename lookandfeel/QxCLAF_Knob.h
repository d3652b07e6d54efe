#pragma once

#include "lookandfeel/QxCLAF_Base.h"

namespace QxKnobDrawing
{
struct KnobSteps;
}

// Rotary knob of the tremolo/panner panel: a 270 degree scale ring, two dark
// discs, a shaded cap with a drop shadow, a bar pointer that turns with the
// value, the knob's name underneath and corner brackets while hovered.
// The size-dependent geometry is cached and rebuilt only when a knob of
// another width or height is painted.
class QxCLAF_Knob : public QxCLAF_Base, protected QxPointerQueries
{
public:
    QxCLAF_Knob();
    ~QxCLAF_Knob() override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider& slider) override;

private:
    friend struct QxKnobDrawing::KnobSteps;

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

// Strokes corner brackets built by buildCornerBrackets in the current colour.
void strokeCornerBrackets (juce::Graphics& g, const juce::Path& path, float thickness);

// The outer and inner disc squares, both centred on the knob centre.
void buildDiscAreas (const juce::Path& arc, juce::Point<float> centre,
                     juce::Rectangle<float>& outerDisc, juce::Rectangle<float>& innerDisc);

// The font of the knob's name, for a name strip of the given height.
juce::Font labelFont (int labelHeight);

// Writes the slider's name into the name strip under a knob.
void drawName (juce::Graphics& g, juce::Slider& slider, juce::Rectangle<int> labelArea);

// The geometry and painting steps of both knob looks, which differ only in
// their scale ring (and the mark over its centre) and their label. Each look
// is a friend, so that these work on the look's own cached members.
struct KnobSteps
{
    // Rebuilds the cached geometry when the size differs from the last
    // rebuild's: places the ring, lets buildRing add the look's own scale
    // ring (and centre mark) and builds everything around it.
    template <typename Knob, typename BuildRing>
    static void rebuildIfResized (Knob& k, int x, int y, int width, int height, juce::Slider& slider,
                                  BuildRing&& buildRing)
    {
        if (width == k.cachedWidth && height == k.cachedHeight)
            return;

        k.cachedWidth = width;
        k.cachedHeight = height;

        placeRing (k, x, y, width, height, slider);
        buildRing();
        buildAroundRing (k, width, slider);
    }

    // Paints the knob up to its label: the brackets while hovered and enabled,
    // the ring (and centreMark, when given, in the ring's colour), the discs,
    // the cap and the pointer.
    template <typename Knob>
    static void paintKnob (Knob& k, juce::Graphics& g, juce::Slider& slider, float angle,
                           const juce::Path* centreMark = nullptr)
    {
        if (k.isPointerOverOrDragging (slider) && slider.isEnabled())
        {
            g.setColour (juce::Colour (0xff232323));
            strokeCornerBrackets (g, k.cornerPath, k.cornerThickness);
        }

        g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
        g.fillPath (k.arcPath);
        if (centreMark != nullptr)
            g.fillPath (*centreMark);

        g.setColour (juce::Colours::black.brighter (0.03f));
        g.fillEllipse (k.outerDiscArea);

        g.setColour (juce::Colours::black.brighter (0.3f));
        g.fillEllipse (k.innerDiscArea);

        k.drawKnobCap (g, k.capPath, slider.findColour (juce::Slider::thumbColourId));

        auto pointer = k.pointerPath;
        pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (k.centreX, k.centreY));
        g.setColour (slider.findColour (juce::Slider::trackColourId));
        g.fillPath (pointer);
    }

private:
    // Takes the slider's bounds and places the ring: its outer radius, the
    // knob centre and the ring's square.
    template <typename Knob>
    static void placeRing (Knob& k, int x, int y, int width, int height, juce::Slider& slider)
    {
        k.sliderBounds = slider.getLocalBounds();
        k.radius = (float) height * 0.74f * 0.5f;
        k.centreX = (float) x + (float) width * 0.5f;
        k.centreY = (float) y + (float) height * 0.4f;
        k.arcX = k.centreX - k.radius;
        k.arcY = k.centreY - k.radius;
        k.arcSize = 2.0f * k.radius;
    }

    // Everything built around the finished ring: discs, cap, pointer, name
    // strip and corner brackets.
    template <typename Knob>
    static void buildAroundRing (Knob& k, int width, juce::Slider& slider)
    {
        buildDiscAreas (k.arcPath, { k.centreX, k.centreY }, k.outerDiscArea, k.innerDiscArea);

        k.capPath.clear();
        k.capPath.addEllipse (k.innerDiscArea);

        const auto barWidth = k.arcSize * 0.12f;
        k.pointerPath.clear();
        k.pointerPath.addRectangle (-0.5f * barWidth, -0.8f * k.radius, barWidth, 0.2f * k.radius);

        k.labelArea = slider.getLocalBounds();
        k.labelArea.removeFromTop ((int) ((float) slider.getHeight() * 0.79f));
        k.labelArea.removeFromBottom (1);

        buildCornerBrackets (k.cornerPath, k.sliderBounds, (float) (int) ((float) k.sliderBounds.getWidth() * 0.13f));
        k.cornerThickness = juce::jmax ((float) width * 0.043f, 1.0f);
    }
};
} // namespace QxKnobDrawing
