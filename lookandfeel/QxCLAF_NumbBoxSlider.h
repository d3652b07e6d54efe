#pragma once

#include "lookandfeel/QxCLAF_Base.h"

// Number box: a rotary-drag slider drawn as one line of text, the slider's
// name and its value in per cent, with corner brackets while hovered.
// The corner brackets are cached per box width.
class QxCLAF_NumbBoxSlider : public QxCLAF_Base, protected QxPointerQueries
{
public:
    QxCLAF_NumbBoxSlider();
    ~QxCLAF_NumbBoxSlider() override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider& slider) override;

private:
    int cachedWidth = 0;
    juce::Rectangle<int> sliderBounds;
    juce::Path cornerPath;
    float cornerThickness = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_NumbBoxSlider)
};
