#pragma once

#include "lookandfeel/QxCLAF_Base.h"

// The top row of buttons (version, "Menu", preset name, "<", ">"): a thin light
// frame that brightens under the pointer, a translucent white fill while held
// down, light grey bold text. Reads no colour id.
class QxCLAF_MenuButton : public QxCLAF_Base
{
public:
    QxCLAF_MenuButton() = default;
    ~QxCLAF_MenuButton() override = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool isMouseOverButton, bool isButtonDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_MenuButton)
};
