#pragma once

#include "lookandfeel/QxCLAF_Base.h"

// Filled toggle button that shows its on state by an inner frame, with its
// text centred.
class QxCLAF_FbInvButton : public QxCLAF_Base
{
public:
    QxCLAF_FbInvButton();
    ~QxCLAF_FbInvButton() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Rectangle<int> buttonArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_FbInvButton)
};
