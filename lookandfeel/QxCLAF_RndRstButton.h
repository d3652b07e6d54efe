#pragma once

#include "lookandfeel/QxCLAF_Base.h"

// Outlined icon button of the edit row: the button's text ("random", "reset",
// "undo" or "redo") picks the icon; the text itself is never drawn.
class QxCLAF_RndRstButton : public QxCLAF_Base, protected QxPointerQueries
{
public:
    QxCLAF_RndRstButton();
    ~QxCLAF_RndRstButton() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_RndRstButton)
};
