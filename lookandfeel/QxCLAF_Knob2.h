#pragma once

#include "lookandfeel/QxCLAF_Knob.h"

// Rotary knob of the filter and output panels: the knob of QxCLAF_Knob with a
// gap at the top of its scale ring, a small triangle over the centre position
// and a "-" and a "+" sign on either side of the knob.
class QxCLAF_Knob2 : public QxCLAF_Base, protected QxPointerQueries
{
public:
    QxCLAF_Knob2();
    ~QxCLAF_Knob2() override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider& slider) override;

private:
    friend struct QxKnobDrawing::KnobSteps;

    void drawKnobCap (juce::Graphics& g, const juce::Path& cap, juce::Colour thumbColour);
    void drawKnobLabel (juce::Graphics& g, juce::Slider& slider, float arcSize);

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
    juce::Path centreMarkPath;
    juce::Path capPath;
    juce::Path pointerPath;
    juce::Path cornerPath;
    juce::Rectangle<float> outerDiscArea;
    juce::Rectangle<float> innerDiscArea;
    juce::Rectangle<int> labelArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_Knob2)
};
