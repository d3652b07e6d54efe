#include "lookandfeel/QxCLAF_MenuButton.h"

#include "lookandfeel/QxColourUtils.h"

namespace
{
const juce::Colour pressedFill (0x60ffffff);
const juce::Colour frameColour (0xfff5f5f5);
const juce::Colour textColour (0xffcccccc);
} // namespace

void QxCLAF_MenuButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool isMouseOverButton, bool isButtonDown)
{
    const auto bounds = button.getLocalBounds();

    if (isButtonDown)
    {
        g.setColour (pressedFill);
        g.fillRect (bounds);
    }

    g.setColour (qxWithAlpha (frameColour, isMouseOverButton ? 1.0f : 0.5f));
    g.drawRect (bounds.toFloat(), 1.0f);
}

void QxCLAF_MenuButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto w = button.getWidth();
    const auto h = button.getHeight();

    const juce::Font font ("Robot Bold", (float) (int) ((float) h * 0.68f), juce::Font::bold);
    g.setFont (font);
    g.setColour (textColour);

    const auto yIndent = juce::jmin (4, juce::roundToInt ((float) h * 0.3f));
    const auto cornerSize = juce::jmin (w, h) / 2;
    const auto fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    const auto leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const auto textWidth = w - leftIndent - rightIndent;

    // Squeezed down to half its width before it is shortened.
    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth, h - yIndent * 2,
                          juce::Justification::centred, 1, 0.5f);
}
