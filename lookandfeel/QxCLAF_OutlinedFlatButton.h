#pragma once

#include "lookandfeel/QxCLAF_Base.h"

// Flat toggle button with a thin light outline, filled only while toggled on,
// with its text centred.
class QxCLAF_OutlinedFlatButton : public QxCLAF_Base
{
public:
    QxCLAF_OutlinedFlatButton();
    ~QxCLAF_OutlinedFlatButton() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Rectangle<int> buttonArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_OutlinedFlatButton)
};

// The thin light outline of the flat and icon buttons: full strength while
// highlighted, half otherwise.
void qxDrawButtonOutline (juce::Graphics& g, juce::Button& button, bool highlighted);
