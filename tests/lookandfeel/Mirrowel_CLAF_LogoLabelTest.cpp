/*
 * Checks how the logo label look draws a label: which face and height the two names get, where the
 * text's colour comes from, and what other texts, empty texts and extreme sizes give. Most tests
 * render the label inside a black backdrop and measure the pixels that are not black, against
 * bounds or a reference image computed from the expected font. Others call drawLabel on a bare
 * image, which lets them choose the font the context holds beforehand. The fixture installs the
 * look on the label and gives the label its own text colour.
 */
#include "lookandfeel/Mirrowel_CLAF_LogoLabel.h"

#include "support/ImageTestUtils.h"
#include "QxCLAF_Base_TestSupport.h"

using namespace qxlaf_test;
using kalmora_test::coloursNear;
using kalmora_test::renderComponent;
using kalmora_test::savePng;

namespace
{
// The backdrop's colour, so every pixel that differs from it counts as ink.
const juce::Colour black (0xff000000);
const juce::Colour nameColour (0xffeddc44);

// Takes the size in points, which JUCE keeps apart from a font's overall height (ascent plus
// descent); passing the number as a plain height would give smaller text.
juce::Font pointFont (const char* data, int size, float pointHeight)
{
    return juce::Font (typefaceFrom (data, size)).withPointHeight (pointHeight);
}

// Member order matters, since members are destroyed in reverse: scopedLook goes first, while the
// label and look it refers to still exist, and the label goes before the backdrop that holds it.
// Likewise defaultLook outlives scopedDefault.
class Mirrowel_CLAF_LogoLabelTest : public ::testing::Test
{
protected:
    Mirrowel_CLAF_LogoLabelTest()
    {
        label.setColour (juce::Label::textColourId, nameColour);
        // Tests that never call setSize count on this 240 x 60 in their expected bounds.
        backdrop.hold (label, 240, 60);
    }

    void setSize (int w, int h) { backdrop.setSizeWith (label, w, h); }

    juce::Image render() { return renderComponent (backdrop); }

    QxCLAF_Base defaultLook;
    ScopedDefaultLook scopedDefault { defaultLook };
    Mirrowel_CLAF_LogoLabel look;
    Backdrop backdrop { black };
    juce::Label label;
    ScopedLook scopedLook { label, look };
};
} // namespace

// The point height follows the label's height, with a factor for each name: 0.95 for "Kalmora", so
// 57 pt at 60 high and 28.5 pt at 30, and 0.85 for "Qelvix", so 51 pt at 60 and 20.4 pt at 24.
TEST_F (Mirrowel_CLAF_LogoLabelTest, NamesGetTheirFacesAtTheirPointHeights)
{
    struct Case
    {
        const char* text;
        juce::Font expectedFont;
        juce::Justification justification;
        int w, h;
    };

    const auto passero = [] (float pt) { return pointFont (BinaryData::PasseroOneRegular_ttf, BinaryData::PasseroOneRegular_ttfSize, pt); };
    const auto oleo = [] (float pt) { return pointFont (BinaryData::OleoScriptBold_ttf, BinaryData::OleoScriptBold_ttfSize, pt); };

    int index = 0;
    for (const auto& c : { Case { "Kalmora", passero (0.95f * 60.0f), juce::Justification::centredLeft, 240, 60 },
                           Case { "Kalmora", passero (0.95f * 30.0f), juce::Justification::centredRight, 240, 30 },
                           Case { "Qelvix", oleo (0.85f * 60.0f), juce::Justification::centred, 240, 60 },
                           Case { "Qelvix", oleo (0.85f * 24.0f), juce::Justification::bottomRight, 240, 24 },
                           // Too wide: squeezed down to 0.3 of its width before it is shortened.
                           Case { "Kalmora", passero (0.95f * 60.0f), juce::Justification::centredLeft, 90, 60 } })
    {
        SCOPED_TRACE (juce::String (c.text) + " " + juce::String (c.w) + " x " + juce::String (c.h));
        label.setText (c.text, juce::dontSendNotification);
        label.setJustificationType (c.justification);
        setSize (c.w, c.h);
        const auto image = render();
        savePng (image, "Mirrowel_CLAF_LogoLabel_" + juce::String (index++) + "_" + c.text);

        // Two checks on the same image: the ink's bounds show whether size and placement are
        // right, then the pixel comparison below also covers face and colour. The last two
        // arguments stand for one line and the smallest horizontal squeeze, 0.3.
        const auto expected = fittedTextBounds (c.expectedFont, c.text, { 0, 0, c.w, c.h }, c.justification, 1, 0.3f);
        EXPECT_TRUE (inkMatches (pixelBounds (image, image.getBounds(), differsFrom (black)), expected));

        const auto reference = expectedText (c.w, c.h, black, c.expectedFont, nameColour, c.text, { 0, 0, c.w, c.h },
                                             c.justification, 1, 0.3f);
        EXPECT_EQ (differingPixels (image, reference, image.getBounds()), 0);
    }
}

TEST_F (Mirrowel_CLAF_LogoLabelTest, TextColourIsTheLabelsOwnElseTheLooksNeverTheParents)
{
    label.setText ("Qelvix", juce::dontSendNotification);
    auto image = render();
    savePng (image, "Mirrowel_CLAF_LogoLabel_colour");
    // Smoothed glyph edges blend with the black, so the test asks for a fair number of pixels in
    // the full colour, not for all the ink to have it.
    EXPECT_GT (countPixels (image, image.getBounds(), nameColour), 20);

    // Without a colour of its own the label takes the installed look's, not its parent's.
    label.removeColour (juce::Label::textColourId);
    // Red on the parent is the decoy: if the lookup went through the parent, red would show up in
    // the count at the end.
    backdrop.setColour (juce::Label::textColourId, juce::Colours::red);
    look.setColour (juce::Label::textColourId, juce::Colour (0xff40c0ff));
    image = render();
    EXPECT_GT (countPixels (image, image.getBounds(), juce::Colour (0xff40c0ff)), 20);
    EXPECT_EQ (countPixels (image, image.getBounds(), juce::Colours::red, 60), 0);
}

TEST_F (Mirrowel_CLAF_LogoLabelTest, OtherTextsKeepTheContextsFont)
{
    // "kalmora" and "Qelvix " are not the names: no face is chosen, and a
    // component's paint starts with the framework's default font (14 high,
    // Roboto Medium through the default look).
    for (const juce::String text : { "kalmora", "Qelvix ", "KALMORA", "Kalmora Qelvix" })
    {
        // The texts differ from the names by case, by a trailing space or by holding both names,
        // so a match that ignored case, trimmed or searched within the text would fail here.
        SCOPED_TRACE (text);
        label.setText (text, juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centredRight);
        const auto image = render();
        const auto expected = fittedTextBounds (robotoMedium (14.0f), text, { 0, 0, 240, 60 },
                                                juce::Justification::centredRight, 1, 0.3f);
        EXPECT_TRUE (inkMatches (pixelBounds (image, image.getBounds(), differsFrom (black)), expected));
    }

    // Drawn directly, the text takes whatever font the context holds.
    label.setText ("Preset", juce::dontSendNotification);
    label.setJustificationType (juce::Justification::topLeft);
    auto image = blankImage (240, 60, black);
    {
        // The Graphics lives in its own block so that drawing has ended before the image is saved
        // and measured.
        juce::Graphics g (image);
        g.setFont (robotoBold (33.0f));
        // Calling the look directly skips the component's paint, which would start from the
        // default font instead of the one set above.
        look.drawLabel (g, label);
    }
    savePng (image, "Mirrowel_CLAF_LogoLabel_context_font");
    const auto expected = fittedTextBounds (robotoBold (33.0f), "Preset", { 0, 0, 240, 60 }, juce::Justification::topLeft, 1, 0.3f);
    EXPECT_TRUE (inkMatches (pixelBounds (image, image.getBounds(), differsFrom (black)), expected));
}

TEST_F (Mirrowel_CLAF_LogoLabelTest, OtherTextsStillTakeTheLabelsColourAndJustification)
{
    // "kalmora" is not the name: drawn in the context's font, but in the
    // label's text colour and at the label's justification.
    label.setText ("kalmora", juce::dontSendNotification);

    for (const juce::Justification justification : { juce::Justification::bottomRight, juce::Justification::centred })
    {
        // A new image for each justification, as ink left from the one before would widen the
        // measured bounds.
        auto image = blankImage (240, 60, black);
        {
            juce::Graphics g (image);
            g.setFont (robotoBold (33.0f));
            label.setJustificationType (justification);
            look.drawLabel (g, label);
        }
        // The flags in the name keep the two pictures apart.
        savePng (image, "Mirrowel_CLAF_LogoLabel_other_text_" + juce::String (justification.getFlags()));

        EXPECT_GT (countPixels (image, image.getBounds(), nameColour), 20);
        const auto expected = fittedTextBounds (robotoBold (33.0f), "kalmora", { 0, 0, 240, 60 }, justification, 1, 0.3f);
        EXPECT_TRUE (inkMatches (pixelBounds (image, image.getBounds(), differsFrom (black)), expected));
    }
}

TEST_F (Mirrowel_CLAF_LogoLabelTest, NoBackgroundOrBorder)
{
    // With no text to draw, any pixel that is not black could only come from the red background or
    // the green outline, so all 14400 must stay black.
    label.setText ({}, juce::dontSendNotification);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::red);
    label.setColour (juce::Label::outlineColourId, juce::Colours::green);
    const auto image = render();
    EXPECT_EQ (countPixels (image, image.getBounds(), black), 240 * 60);
}

TEST_F (Mirrowel_CLAF_LogoLabelTest, LabelFontIsTheLabelsOwn)
{
    // Only the name and height stored in the font are compared, so no typeface called "Gloria" has
    // to be installed.
    label.setFont (juce::Font ("Gloria", 31.0f, juce::Font::bold));
    const auto font = look.getLabelFont (label);
    EXPECT_EQ (font.getTypefaceName(), "Gloria");
    EXPECT_FLOAT_EQ (font.getHeight(), 31.0f);
}

TEST_F (Mirrowel_CLAF_LogoLabelTest, AnySizeDrawsSafely)
{
    for (const juce::String text : { "Kalmora", "Qelvix", "other" })
        for (const auto size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (0, 20),
                                 juce::Point<int> (200, 0), juce::Point<int> (100000, 100000) })
        {
            label.setText (text, juce::dontSendNotification);
            // Sets the bounds on the label itself, because the direct drawLabel call below needs
            // no backdrop of matching size.
            label.setBounds (0, 0, size.x, size.y);
            // The image stays 16 x 16 even for the 100000 x 100000 label, whose vertical centre is
            // at 50000, far outside rows 0 to 15.
            auto image = blankImage (16, 16);
            {
                juce::Graphics g (image);
                look.drawLabel (g, label);
            }

            // An empty label draws nothing; a huge one writes its line at its
            // vertical centre, far below this corner.
            if (size != juce::Point<int> (1, 1))
            {
                // The 1 x 1 label is drawn but not counted, since its text may leave a trace in
                // that one pixel.
                EXPECT_EQ (countDrawn (image), 0) << text << " " << size.toString();
            }
        }
    SUCCEED();
}
