#include "lookandfeel/QxCLAF_Base.h"

juce::Typeface::Ptr QxCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    // Placeholder until the embedded typefaces land.
    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}

void QxCLAF_Base::drawBubble (juce::Graphics& g, juce::BubbleComponent&,
                              const juce::Point<float>& tip, const juce::Rectangle<float>& body)
{
    juce::Path p;
    p.addBubble (body.reduced (0.5f), body.getUnion ({ tip.x, tip.y, 1.0f, 1.0f }), tip, 5.0f,
                 juce::jmin (15.0f, body.getWidth() * 0.2f, body.getHeight() * 0.2f));

    g.setColour (juce::Colour (0xaa000000));
    g.fillPath (p);

    g.setColour (juce::Colour (0xffdddddd));
    g.strokePath (p, juce::PathStrokeType (1.0f));
}

juce::Font QxCLAF_Base::getSliderPopupFont (juce::Slider& slider)
{
    return juce::Font ("Robot Medium", (float) slider.getHeight() * 0.28f, juce::Font::bold);
}
