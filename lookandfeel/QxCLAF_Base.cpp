/*
 * Supplies what the editor's looks share: it turns typeface names into embedded fonts and draws
 * value bubbles and button captions. Looks ask for a font by a name such as "Robot Medium", which
 * getTypefaceForFont() resolves, so a new name needs a matching key in typefaceTable; without one
 * the text comes out in Roboto Medium.
 */
#include "lookandfeel/QxCLAF_Base.h"

#include <BinaryData.h>

namespace
{
struct EmbeddedTypeface
{
    const char* key;
    const char* data;
    int size;
};

// Searched from the top; the key must equal the font's typeface name exactly.
// The keys read "Robot", and "Gloria" is the Passero One face.
const EmbeddedTypeface typefaceTable[] = {
    { "Robot Bold",          BinaryData::RobotoBold_ttf,          BinaryData::RobotoBold_ttfSize },
    { "Robot Medium",        BinaryData::RobotoMedium_ttf,        BinaryData::RobotoMedium_ttfSize },
    { "Robot Medium Italic", BinaryData::RobotoMediumItalic_ttf,  BinaryData::RobotoMediumItalic_ttfSize },
    { "Robot Regular",       BinaryData::RobotoRegular_ttf,       BinaryData::RobotoRegular_ttfSize },
    { "Robot Bold Italic",   BinaryData::RobotoBoldItalic_ttf,    BinaryData::RobotoBoldItalic_ttfSize },
    { "Gloria",              BinaryData::PasseroOneRegular_ttf,   BinaryData::PasseroOneRegular_ttfSize },
    { "QxLogo",              BinaryData::OleoScriptBold_ttf,      BinaryData::OleoScriptBold_ttfSize },
};
} // namespace

juce::Typeface::Ptr QxCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    // The style plays no part: "Robot Bold" with style "Italic" is still Roboto Bold.
    // No cache here: the framework keeps its own per name and style.
    const auto name = font.getTypefaceName();

    for (const auto& entry : typefaceTable)
        if (name == entry.key)
            return juce::Typeface::createSystemTypefaceFor (entry.data, (size_t) entry.size);

    return juce::Typeface::createSystemTypefaceFor (BinaryData::RobotoMedium_ttf,
                                                    (size_t) BinaryData::RobotoMedium_ttfSize);
}

void QxCLAF_Base::drawBubble (juce::Graphics& g, juce::BubbleComponent&,
                              const juce::Point<float>& tip, const juce::Rectangle<float>& body)
{
    juce::Path p;
    // For a body at whole coordinates, the half-pixel inset puts the 1 pixel outline on whole
    // pixels. The arrow base is the smallest of three limits: a 100 x 40 body gives min (15, 20,
    // 8) = 8.
    p.addBubble (body.reduced (0.5f), body.getUnion ({ tip.x, tip.y, 1.0f, 1.0f }), tip, 5.0f,
                 juce::jmin (15.0f, body.getWidth() * 0.2f, body.getHeight() * 0.2f));

    g.setColour (juce::Colour (0xaa000000));
    g.fillPath (p);

    g.setColour (juce::Colour (0xffdddddd));
    g.strokePath (p, juce::PathStrokeType (1.0f));
}

juce::Font QxCLAF_Base::getSliderPopupFont (juce::Slider& slider)
{
    // The bold flag does not change the face, as the typeface lookup ignores the style. A slider
    // 50 pixels high gives a font height of 14.
    return juce::Font ("Robot Medium", (float) slider.getHeight() * 0.28f, juce::Font::bold);
}

void qxDrawButtonCaption (juce::Graphics& g, juce::TextButton& button, const juce::Font& font,
                          float minimumHorizontalScale)
{
    const auto w = button.getWidth();
    const auto h = button.getHeight();

    g.setFont (font);

    const auto yIndent = juce::jmin (4, juce::roundToInt ((float) h * 0.3f));
    const auto cornerSize = juce::jmin (w, h) / 2;
    const auto fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    // For an 80 x 24 button and a font height of 14, cornerSize is 12 and fontHeight 8: a free
    // side is indented by min (8, 2 + 6) = 8, a connected one by min (8, 2 + 3) = 5.
    const auto leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const auto textWidth = w - leftIndent - rightIndent;

    // On a very narrow button the indents use up the whole width, and no caption is drawn.
    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth, h - yIndent * 2,
                          juce::Justification::centred, 1, minimumHorizontalScale);
}
