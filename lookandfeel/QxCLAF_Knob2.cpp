/*
 * Paints a rotary knob from cached geometry. Each paint first lets KnobSteps refresh that geometry
 * if the size has changed, then turns the slider position into an angle, and KnobSteps draws
 * everything but the label, calling back into drawKnobCap for the cap. The label goes on last.
 */
#include "lookandfeel/QxCLAF_Knob2.h"

#include "lookandfeel/QxColourUtils.h"

using namespace juce;

QxCLAF_Knob2::QxCLAF_Knob2() = default;
QxCLAF_Knob2::~QxCLAF_Knob2() = default;

void QxCLAF_Knob2::drawRotarySlider (Graphics& g, int x, int y, int width, int height,
                                     float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                     Slider& slider)
{
    // The callback runs after the ring's square and centre are placed and before the discs are
    // built, which read arcPath. So arcPath must be complete when it returns.
    QxKnobDrawing::KnobSteps::rebuildIfResized (*this, x, y, width, height, slider, [this, &slider]
    {
        // Two arcs of 117 degrees with an 18 degree gap centred at twelve o'clock.
        constexpr auto pi = MathConstants<float>::pi;
        arcPath.clear();
        // Angles run clockwise from twelve o'clock: 234 to 351 degrees here, then 369 to 486,
        // which is 9 to 126 past a full turn.
        arcPath.addPieSegment (arcX, arcY, arcSize, arcSize, pi * 1.3f, pi * 1.95f, ringInnerProportion);
        arcPath.addPieSegment (arcX, arcY, arcSize, arcSize, pi * 2.05f, pi * 2.7f, ringInnerProportion);

        // A small triangle pointing down from the top edge into the gap.
        const auto W = slider.getWidth();
        const auto H = slider.getHeight();
        centreMarkPath.clear();
        centreMarkPath.addTriangle ((float) (int) ((float) W * 0.44f), 0.0f,
                                    (float) (int) ((float) W * 0.56f), 0.0f,
                                    centreX, (float) (int) ((float) H * 0.095f));
    });

    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    QxKnobDrawing::KnobSteps::paintKnob (*this, g, slider, angle, &centreMarkPath);
    drawKnobLabel (g, slider, arcSize);
}

void QxCLAF_Knob2::drawKnobCap (Graphics& g, const Path& cap, Colour thumbColour)
{
    QxKnobDrawing::drawCap (g, cap, thumbColour);
}

void QxCLAF_Knob2::drawKnobLabel (Graphics& g, Slider& slider, float knobArcSize)
{
    QxKnobDrawing::drawName (g, slider, labelArea);

    const auto H = slider.getHeight();
    auto strip = slider.getLocalBounds().reduced (roundToInt (knobArcSize * 0.2f), 0);
    // At a height of 100 the signs occupy rows 64 to 78, directly above the name strip, which
    // starts at 79.
    strip.setY ((int) ((float) H * 0.64f));
    strip.setHeight ((int) ((float) H * 0.14f));

    g.setColour (qxWithAlpha (slider.findColour (Slider::textBoxTextColourId), 0.8f));
    g.drawFittedText ("-", strip, Justification::left, 1, 0.5f);
    g.drawFittedText ("+", strip, Justification::right, 1, 0.5f);
}
