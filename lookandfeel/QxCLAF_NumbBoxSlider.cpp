/*
 * Draws a slider as a line of text on a filled background. The corner brackets come from the
 * helpers shared with the knobs and are kept until the width changes; the text is composed anew on
 * each paint.
 */
#include "lookandfeel/QxCLAF_NumbBoxSlider.h"

#include "lookandfeel/QxCLAF_Knob.h"

using namespace juce;

QxCLAF_NumbBoxSlider::QxCLAF_NumbBoxSlider() = default;
QxCLAF_NumbBoxSlider::~QxCLAF_NumbBoxSlider() = default;

void QxCLAF_NumbBoxSlider::drawRotarySlider (Graphics& g, int, int, int width, int height,
                                             float, float, float, Slider& slider)
{
    // Only the width is compared: with the editor's fixed aspect ratio the
    // height follows it.
    if (width != cachedWidth)
    {
        cachedWidth = width;
        sliderBounds = slider.getLocalBounds();

        QxKnobDrawing::buildCornerBrackets (cornerPath, sliderBounds,
                                            (float) (int) ((float) sliderBounds.getHeight() * 0.3f));
        cornerThickness = jmax ((float) height * 0.09f, 1.0f);
    }

    g.fillAll (slider.findColour (Slider::backgroundColourId));

    // The value is taken as a fraction of one: 0.256 shows as 26%.
    const auto text = slider.getName() + " " + String (roundToInt (slider.getValue() * 100.0)) + "%";

    g.setColour (slider.findColour (Slider::textBoxTextColourId));
    g.setFont (Font ("Robot Medium", 1.0f, Font::bold)
                   .withPointHeight ((float) (int) ((float) slider.getLocalBounds().getHeight() * 0.48f)));
    g.drawFittedText (text, slider.getLocalBounds(), Justification::centred, 1, 0.3f);

    // The brackets come last because the background fill would cover them. Unlike on the knobs,
    // they also appear when the slider is disabled.
    if (isPointerOverOrDragging (slider))
    {
        g.setColour (slider.findColour (Slider::textBoxOutlineColourId));
        QxKnobDrawing::strokeCornerBrackets (g, cornerPath, cornerThickness);
    }
}
