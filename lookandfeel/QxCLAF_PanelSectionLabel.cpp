/*
 * Draws a panel title from the label's text and bounds, underline first and text over it, with
 * both sizes derived from the label's height.
 */
#include "lookandfeel/QxCLAF_PanelSectionLabel.h"

void QxCLAF_PanelSectionLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto b = label.getLocalBounds().toFloat();

    // Centred on the bottom edge: only the upper half of the stroke shows.
    juce::Path underline;
    underline.startNewSubPath (b.getX(), b.getBottom());
    underline.lineTo (b.getRight(), b.getBottom());

    g.setColour (juce::Colour (0xff202020));
    // 11 % of the height but at least 1: a height of 20 gives 2.2, a height of 5 gives 0.55 and is
    // raised to 1.
    g.strokePath (underline, juce::PathStrokeType (juce::jmax (0.11f * b.getHeight(), 1.0f),
                                                   juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour (juce::Colour (0xff303030));
    // withPointHeight replaces the 12.0f given just before, so a height of 20 gives 15.6 points.
    g.setFont (juce::Font ("Robot Bold", "Bold", 12.0f).withPointHeight (0.78f * (float) label.getHeight()));
    g.drawFittedText (label.getText(), label.getLocalBounds(), juce::Justification::centred, 1, 0.5f);
}

juce::Font QxCLAF_PanelSectionLabel::getLabelFont (juce::Label& label)
{
    return label.getFont();
}
