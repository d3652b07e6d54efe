/*
 * Pixel tests of a look that draws a label as a section title: bold text centred over an underline
 * that straddles the bottom edge. Most tests set the label's text and size, render the backdrop
 * holding it, and compare the image with colours worked out here or with reference text drawn by
 * shared helpers. The font test and the extreme-size test call the look directly instead. Text
 * checks stop above the rows the underline reaches, so the two parts are judged apart.
 */
#include "lookandfeel/QxCLAF_PanelSectionLabel.h"

#include "support/ImageTestUtils.h"
#include "QxCLAF_Base_TestSupport.h"

using namespace qxlaf_test;
using kalmora_test::coloursNear;
using kalmora_test::renderComponent;
using kalmora_test::savePng;

namespace
{
const juce::Colour panel (0xffeddc44); // the panels' colour, under their titles
const juce::Colour underline (0xff202020);
const juce::Colour text (0xff303030);

// Members are destroyed in reverse order, so the scoped objects at the end of a dependency go
// first, while the label and the looks they refer to still exist. Keep a look declared before
// whatever holds a reference to it.
class QxCLAF_PanelSectionLabelTest : public ::testing::Test
{
protected:
    QxCLAF_PanelSectionLabelTest() { backdrop.hold (label, 200, 20); }

    void setSize (int w, int h) { backdrop.setSizeWith (label, w, h); }

    juce::Image render() { return renderComponent (backdrop); }

    // Roboto Bold at a point height, bound straight to the file.
    static juce::Font titleFont (float pointHeight)
    {
        return juce::Font (typefaceFrom (BinaryData::RobotoBold_ttf, BinaryData::RobotoBold_ttfSize)).withPointHeight (pointHeight);
    }

    QxCLAF_Base defaultLook;
    ScopedDefaultLook scopedDefault { defaultLook };
    QxCLAF_PanelSectionLabel look;
    Backdrop backdrop { panel };
    juce::Label label { {}, "MOD WAVE" };
    ScopedLook scopedLook { label, look };
};
} // namespace

TEST_F (QxCLAF_PanelSectionLabelTest, UnderlineIsElevenPercentOfTheHeightCentredOnTheBottomEdge)
{
    label.setText ({}, juce::dontSendNotification); // the underline alone

    struct Case
    {
        int h;
        std::vector<int> fullRows;  // wholly inside the visible half of the stroke
        int partialRow;             // partly covered, -1 if none
        float partialCoverage;
        int clearRow;               // above the stroke
    };

    // The stroke is 0.11 of the height, at least 1, and half of it falls below the label. At
    // height 40 it is 4.4 thick with 2.2 inside: rows 39 and 38 are full and row 37 is covered by
    // 0.2.
    for (const auto& c : { Case { 20, { 19 }, 18, 0.1f, 17 },          // 2.2 thick: 1.1 inside
                           Case { 40, { 38, 39 }, 37, 0.2f, 36 },      // 4.4 thick: 2.2 inside
                           Case { 100, { 95, 96, 97, 98, 99 }, 94, 0.5f, 93 }, // 11 thick: 5.5 inside
                           Case { 5, {}, 4, 0.5f, 3 } })               // the least thickness 1.0: 0.5 inside
    {
        SCOPED_TRACE (c.h);
        setSize (120, c.h);
        const auto image = render();
        savePng (image, "QxCLAF_PanelSectionLabel_underline_" + juce::String (c.h));

        // Both end columns are included, so an underline that stopped short of either side would
        // fail.
        for (const int x : { 0, 1, 60, 118, 119 })
        {
            for (const int y : c.fullRows)
                EXPECT_TRUE (coloursNear (image.getPixelAt (x, y), underline, 2)) << x << ", " << y;

            if (c.partialRow >= 0)
            {
                // A partly covered row is a blend: at coverage 0.5 the colour lies halfway between
                // panel and underline. The tolerance is a little wider here to allow for rounding
                // in the antialiasing.
                EXPECT_TRUE (coloursNear (image.getPixelAt (x, c.partialRow), panel.interpolatedWith (underline, c.partialCoverage), 3))
                    << x << ", " << c.partialRow;
            }

            EXPECT_TRUE (coloursNear (image.getPixelAt (x, c.clearRow), panel)) << x << ", " << c.clearRow;
        }
    }
}

TEST_F (QxCLAF_PanelSectionLabelTest, TitleIsCentredBoldWhateverTheLabelsOwnSettings)
{
    setSize (240, 40);
    const auto plain = render();
    savePng (plain, "QxCLAF_PanelSectionLabel_title");

    // The text: Roboto Bold at point height 0.78 x 40, centred in the label.
    const auto expected = fittedTextBounds (titleFont (0.78f * 40.0f), "MOD WAVE", { 0, 0, 240, 40 },
                                            juce::Justification::centred, 1, 0.5f);
    // At height 40 the underline begins at 40 - 2.2 = 37.8, so row 37 is the first it touches and
    // rows 0 to 36 hold nothing but the title.
    const auto ink = pixelBounds (plain, { 0, 0, 240, 37 }, differsFrom (panel));
    EXPECT_TRUE (inkMatches (ink, expected));
    // The bounds check accepts ink of any colour that differs from the panel; this one ties the
    // title to its text colour.
    EXPECT_GT (countPixels (plain, { 0, 0, 240, 37 }, text), 20);

    // Above the underline, the very pixels of that text.
    const auto reference = expectedText (240, 40, panel, titleFont (0.78f * 40.0f), text, "MOD WAVE", { 0, 0, 240, 40 },
                                         juce::Justification::centred, 1, 0.5f);
    EXPECT_EQ (differingPixels (plain, reference, { 0, 0, 240, 37 }), 0);

    // Neither the label's justification, colours nor font change anything.
    label.setJustificationType (juce::Justification::bottomLeft);
    label.setColour (juce::Label::textColourId, juce::Colours::red);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::blue);
    label.setColour (juce::Label::outlineColourId, juce::Colours::green);
    label.setFont (juce::Font ("Robot Regular", 9.0f, juce::Font::plain));
    // The same colour is set on the look as well, since a label without its own colour would find
    // it there.
    look.setColour (juce::Label::textColourId, juce::Colours::red);
    // The whole image is compared, underline rows included.
    EXPECT_TRUE (imagesEqual (plain, render()));
}

TEST_F (QxCLAF_PanelSectionLabelTest, LongTitleIsSqueezedToHalfThenShortened)
{
    struct Case { const char* title; int w; };
    // At height 30 the underline is 3.3 thick and begins at 28.35, so the ink bounds below are
    // taken from rows 0 to 27.
    for (const auto& c : { Case { "TREMOLO/PANNER", 110 }, // squeezed
                           Case { "TREMOLO/PANNER", 40 },  // beyond half: shortened too
                           Case { "OUT", 400 } })
    {
        SCOPED_TRACE (juce::String (c.title) + " in " + juce::String (c.w));
        label.setText (c.title, juce::dontSendNotification);
        setSize (c.w, 30);
        const auto image = render();
        savePng (image, "QxCLAF_PanelSectionLabel_fit_" + juce::String (c.w));

        // One line at most, and a horizontal scale no smaller than 0.5; text that is still too
        // wide at that scale is shortened.
        const auto expected = fittedTextBounds (titleFont (0.78f * 30.0f), c.title, { 0, 0, c.w, 30 },
                                                juce::Justification::centred, 1, 0.5f);
        const auto ink = pixelBounds (image, { 0, 0, c.w, 28 }, differsFrom (panel));
        EXPECT_TRUE (inkMatches (ink, expected));
        const auto reference = expectedText (c.w, 30, panel, titleFont (0.78f * 30.0f), text, c.title, { 0, 0, c.w, 30 },
                                             juce::Justification::centred, 1, 0.5f);
        EXPECT_EQ (differingPixels (image, reference, { 0, 0, c.w, 26 }), 0);
        EXPECT_GE (ink.getX(), 0);
        EXPECT_LE (ink.getRight(), c.w);
    }
}

TEST_F (QxCLAF_PanelSectionLabelTest, LabelFontIsTheLabelsOwn)
{
    // Name, style and height all differ from the bold title font, so returning the drawing font
    // instead of the label's would show.
    const juce::Font own ("Robot Regular", 23.0f, juce::Font::italic);
    label.setFont (own);
    const auto font = look.getLabelFont (label);
    EXPECT_EQ (font.getTypefaceName(), "Robot Regular");
    EXPECT_EQ (font.getTypefaceStyle(), own.getTypefaceStyle());
    EXPECT_FLOAT_EQ (font.getHeight(), 23.0f);
}

TEST_F (QxCLAF_PanelSectionLabelTest, AnySizeDrawsSafely)
{
    for (const auto size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (0, 20),
                             juce::Point<int> (200, 0), juce::Point<int> (100000, 100000) })
    {
        // The label is sized directly and drawn into a small image, so the 100000 pixel case needs
        // no image of that size.
        label.setBounds (0, 0, size.x, size.y);
        auto image = blankImage (16, 16);
        {
            juce::Graphics g (image);
            look.drawLabel (g, label);
        }

        // At most the upper half of the 1 pixel underline of a label with no
        // height shows, on row 0; a huge label's underline and text lie far
        // from this corner.
        if (size.y == 0)
        {
            // With no width either, the allowed area is empty and no pixel at all may be drawn.
            EXPECT_EQ (countDrawnOutside (image, { size.x, 1 }), 0) << size.toString();
        }
        else if (size.x != 1)
        {
            // The 1 x 1 label is left out of the pixel checks, as its underline legitimately
            // touches the corner; for that size the test asks just that drawing returns.
            EXPECT_EQ (countDrawn (image), 0) << size.toString();
        }
    }
    SUCCEED();
}
