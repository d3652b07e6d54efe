/*
 * Paints a framed text button in fixed colours, background first and caption second; toggle state,
 * focus and enabled state play no part.
 */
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

    // Drawn after the fill so that the frame stays visible on top of it while the button is
    // pressed.
    g.setColour (qxWithAlpha (frameColour, isMouseOverButton ? 1.0f : 0.5f));
    g.drawRect (bounds.toFloat(), 1.0f);
}

void QxCLAF_MenuButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The text height is cut to whole pixels: 30 gives 20.
    const juce::Font font ("Robot Bold", (float) (int) ((float) button.getHeight() * 0.68f), juce::Font::bold);
    g.setColour (textColour);

    // Squeezed down to half its width before it is shortened.
    qxDrawButtonCaption (g, button, font, 0.5f);
}
