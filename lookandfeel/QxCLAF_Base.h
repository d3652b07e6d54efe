#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Common base of every look of the editor: the typeface table (typeface keys
// such as "Robot Bold" mapped to the embedded font files), the slider
// value-popup font and the value bubble. Everything else is LookAndFeel_V4's.
class QxCLAF_Base : public juce::LookAndFeel_V4
{
public:
    QxCLAF_Base() = default;
    ~QxCLAF_Base() override = default;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble,
                     const juce::Point<float>& tip, const juce::Rectangle<float>& body) override;

    juce::Font getSliderPopupFont (juce::Slider& slider) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_Base)
};
