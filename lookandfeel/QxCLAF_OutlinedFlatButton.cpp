/*
 * Paints a toggle button in two passes. The background pass fills the button only while it is
 * toggled on and then draws the outline over the fill; the text pass puts the caption on top. The
 * background pass also stores the bounds in buttonArea, which the text pass lays out into, so the
 * background has to be drawn first.
 */
#include "lookandfeel/QxCLAF_OutlinedFlatButton.h"

#include "lookandfeel/QxColourUtils.h"

using namespace juce;

void qxDrawButtonOutline (Graphics& g, Button& button, bool highlighted)
{
    g.setColour (qxWithAlpha (Colour (0xfff5f5f5), highlighted ? 1.0f : 0.5f));
    g.drawRect (button.getLocalBounds().toFloat(), 1.0f);
}

QxCLAF_OutlinedFlatButton::QxCLAF_OutlinedFlatButton() = default;
QxCLAF_OutlinedFlatButton::~QxCLAF_OutlinedFlatButton() = default;

void QxCLAF_OutlinedFlatButton::drawButtonBackground (Graphics& g, Button& button, const Colour&,
                                                      bool shouldDrawButtonAsHighlighted, bool)
{
    buttonArea = button.getLocalBounds();

    if (button.getToggleState())
    {
        g.setColour (button.findColour (TextButton::buttonOnColourId));
        g.fillRect (buttonArea);
    }

    qxDrawButtonOutline (g, button, shouldDrawButtonAsHighlighted);
}

void QxCLAF_OutlinedFlatButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    // The cast to int cuts the size to a whole number: a height of 30 gives 22.5, so 22.
    g.setFont (Font ("Robot Medium", (float) (int) ((float) button.getHeight() * 0.75f), Font::bold));
    g.setColour (button.findColour (button.getToggleState() ? TextButton::textColourOnId
                                                            : TextButton::textColourOffId));
    g.drawFittedText (button.getButtonText(), buttonArea, Justification::centred, 1, 0.3f);
}
