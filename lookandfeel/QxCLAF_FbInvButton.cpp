/*
 * Paints a toggle button in two steps that share buttonArea: drawButtonBackground() stores the
 * button's bounds, and drawButtonText() sizes and places the caption from them. The background
 * must therefore be drawn first for the same button, as a text button's own painting does. The
 * hover and press flags are ignored.
 */
#include "lookandfeel/QxCLAF_FbInvButton.h"

#include "lookandfeel/QxColourUtils.h"

using namespace juce;

QxCLAF_FbInvButton::QxCLAF_FbInvButton() = default;
QxCLAF_FbInvButton::~QxCLAF_FbInvButton() = default;

void QxCLAF_FbInvButton::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool, bool)
{
    buttonArea = button.getLocalBounds();

    g.setColour (button.findColour (TextButton::buttonColourId));
    g.fillRoundedRectangle (buttonArea.toFloat(), 1.0f);

    if (button.getToggleState())
    {
        // The on frame is the second ring of pixels from the edge.
        g.setColour (qxWithAlpha (button.findColour (TextButton::buttonOnColourId), 0.5f));
        g.drawRect (buttonArea.reduced (1).toFloat(), 1.0f);
    }
}

void QxCLAF_FbInvButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    // A button 20 pixels high gives a 12 point font.
    g.setFont (Font ("Robot Medium", 1.0f, Font::bold).withPointHeight ((float) buttonArea.getHeight() * 0.6f));
    g.setColour (button.findColour (button.getToggleState() ? TextButton::textColourOnId
                                                            : TextButton::textColourOffId));
    g.drawFittedText (button.getButtonText(), buttonArea, Justification::centred, 1, 0.3f);
}
