/*
 * Paints a label's text on a single line, in a face chosen by the text itself and sized from the
 * label's height.
 */
#include "lookandfeel/Mirrowel_CLAF_LogoLabel.h"

void Mirrowel_CLAF_LogoLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto bounds = label.getLocalBounds();
    const auto text = label.getText();
    const auto height = (float) label.getHeight();

    // Exact, case-sensitive matches only.
    if (text == "Kalmora")
        g.setFont (juce::Font ("Gloria", "Bold", 12.0f).withPointHeight (0.95f * height));
    else if (text == "Qelvix")
        g.setFont (juce::Font ("QxLogo", "Bold", 12.0f).withPointHeight (0.85f * height));

    g.setColour (label.findColour (juce::Label::textColourId));
    // Text that is too wide is squeezed to as little as 30 percent before it is shortened.
    g.drawFittedText (text, bounds, label.getJustificationType(), 1, 0.3f);
}

juce::Font Mirrowel_CLAF_LogoLabel::getLabelFont (juce::Label& label)
{
    return label.getFont();
}
