#pragma once

#include "lookandfeel/QxCLAF_Base.h"

// Waveform selector button: instead of its caption the button shows a line
// drawing of the waveform its text names. The drawings are built once per
// button width and shared by every button that uses the look.
class QxCLAF_LfoButton : public QxCLAF_Base, protected QxPointerQueries
{
public:
    QxCLAF_LfoButton();
    ~QxCLAF_LfoButton() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    // Positions in `icons`.
    enum Icon
    {
        sin, tri, up, down, rectDown, rnd, upC1, upC2, downC1, downC2, bias, rectUp, sinRev, triRev,
        numIcons
    };

    void rebuildIcons (int width, int height);

    int cachedWidth = 0;
    float strokeThickness = 1.0f;
    juce::Rectangle<float> buttonArea;
    juce::Rectangle<float> iconArea;
    juce::Path icons[numIcons];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_LfoButton)
};
