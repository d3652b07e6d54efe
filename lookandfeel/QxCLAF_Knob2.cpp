#include "lookandfeel/QxCLAF_Knob2.h"

#include "lookandfeel/QxCLAF_Knob.h"
#include "lookandfeel/QxColourUtils.h"

using namespace juce;

QxCLAF_Knob2::QxCLAF_Knob2() = default;
QxCLAF_Knob2::~QxCLAF_Knob2() = default;

void QxCLAF_Knob2::drawRotarySlider (Graphics& g, int x, int y, int width, int height,
                                     float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                     Slider& slider)
{
    if (width != cachedWidth || height != cachedHeight)
    {
        cachedWidth = width;
        cachedHeight = height;

        sliderBounds = slider.getLocalBounds();
        const auto W = slider.getWidth();
        const auto H = slider.getHeight();

        radius = (float) height * 0.74f * 0.5f;
        centreX = (float) x + (float) width * 0.5f;
        centreY = (float) y + (float) height * 0.4f;
        arcX = centreX - radius;
        arcY = centreY - radius;
        arcSize = 2.0f * radius;

        // Two arcs of 117 degrees with an 18 degree gap centred at twelve o'clock.
        constexpr auto pi = MathConstants<float>::pi;
        arcPath.clear();
        arcPath.addPieSegment (arcX, arcY, arcSize, arcSize, pi * 1.3f, pi * 1.95f, ringInnerProportion);
        arcPath.addPieSegment (arcX, arcY, arcSize, arcSize, pi * 2.05f, pi * 2.7f, ringInnerProportion);

        centreMarkPath.clear();
        centreMarkPath.addTriangle ((float) (int) ((float) W * 0.44f), 0.0f,
                                    (float) (int) ((float) W * 0.56f), 0.0f,
                                    centreX, (float) (int) ((float) H * 0.095f));

        QxKnobDrawing::buildDiscAreas (arcPath, { centreX, centreY }, outerDiscArea, innerDiscArea);

        capPath.clear();
        capPath.addEllipse (innerDiscArea);

        const auto barWidth = arcSize * 0.12f;
        pointerPath.clear();
        pointerPath.addRectangle (-0.5f * barWidth, -0.8f * radius, barWidth, 0.2f * radius);

        labelArea = slider.getLocalBounds();
        labelArea.removeFromTop ((int) ((float) H * 0.79f));
        labelArea.removeFromBottom (1);

        QxKnobDrawing::buildCornerBrackets (cornerPath, sliderBounds,
                                            (float) (int) ((float) sliderBounds.getWidth() * 0.13f));
        cornerThickness = jmax ((float) width * 0.043f, 1.0f);
    }

    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    if (isPointerOverOrDragging (slider) && slider.isEnabled())
    {
        g.setColour (Colour (0xff232323));
        g.strokePath (cornerPath, PathStrokeType (cornerThickness, PathStrokeType::mitered, PathStrokeType::butt));
    }

    g.setColour (slider.findColour (Slider::rotarySliderOutlineColourId));
    g.fillPath (arcPath);
    g.fillPath (centreMarkPath);

    g.setColour (Colours::black.brighter (0.03f));
    g.fillEllipse (outerDiscArea);

    g.setColour (Colours::black.brighter (0.3f));
    g.fillEllipse (innerDiscArea);

    drawKnobCap (g, capPath, slider.findColour (Slider::thumbColourId));

    auto pointer = pointerPath;
    pointer.applyTransform (AffineTransform::rotation (angle).translated (centreX, centreY));
    g.setColour (slider.findColour (Slider::trackColourId));
    g.fillPath (pointer);

    drawKnobLabel (g, slider, arcSize);
}

void QxCLAF_Knob2::drawKnobCap (Graphics& g, const Path& cap, Colour thumbColour)
{
    QxKnobDrawing::drawCap (g, cap, thumbColour);
}

void QxCLAF_Knob2::drawKnobLabel (Graphics& g, Slider& slider, float knobArcSize)
{
    const auto textColour = slider.findColour (Slider::textBoxTextColourId);

    g.setFont (QxKnobDrawing::labelFont (labelArea.getHeight()));
    g.setColour (textColour);
    g.drawFittedText (slider.getName(), labelArea, Justification::centred, 1, 0.5f);

    const auto H = slider.getHeight();
    auto strip = slider.getLocalBounds().reduced (roundToInt (knobArcSize * 0.2f), 0);
    strip.setY ((int) ((float) H * 0.64f));
    strip.setHeight ((int) ((float) H * 0.14f));

    g.setColour (qxWithAlpha (textColour, 0.8f));
    g.drawFittedText ("-", strip, Justification::left, 1, 0.5f);
    g.drawFittedText ("+", strip, Justification::right, 1, 0.5f);
}
