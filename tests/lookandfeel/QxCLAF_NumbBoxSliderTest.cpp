#include "lookandfeel/QxCLAF_NumbBoxSlider.h"
#include "lookandfeel/QxCLAF_Main.h"
#include "tests/lookandfeel/QxCLAF_KnobAndButtonTestHelpers.h"

using namespace juce;
using namespace looktest;
using kalmora_test::coloursNear;

namespace
{
struct HoverableNumbBox : public QxCLAF_NumbBoxSlider
{
    bool pointerOver = false;
    bool isPointerOverOrDragging (const Component&) const override { return pointerOver; }
};

constexpr int W = 120, H = 40;
} // namespace

class QxCLAF_NumbBoxSliderTest : public ::testing::Test
{
protected:
    const Colour text { 0xff00ff00 }, outline { 0xff1060f0 };
    // The plug-in's default look resolves the typeface keys, as in the editor.
    QxCLAF_Main defaultLook;
    qxlaf_test::ScopedDefaultLook scopedDefault { defaultLook };
    HoverableNumbBox look;
    Slider box;
    ScopedLook scopedLook { box, look };

    void SetUp() override
    {
        box.setSliderStyle (Slider::RotaryHorizontalVerticalDrag);
        box.setTextBoxStyle (Slider::NoTextBox, false, 0, 0);
        box.setRange (0.0, 1.0);
        box.setName ("Phase");
        box.setColour (Slider::backgroundColourId, Colours::transparentBlack);
        box.setColour (Slider::textBoxTextColourId, text);
        box.setColour (Slider::textBoxOutlineColourId, outline);
        box.setSize (W, H);
    }

    Image render (const String& pngName) { return renderAndSave (box, pngName); }

    // The text as the box should show it: point height int (height x 0.48).
    Image expectedText (const String& s, int w, int h) const
    {
        return expectedTextIn (Font ("Robot Medium", 1.0f, Font::bold), s, w, h);
    }

    // The same text in a given typeface, at the box's point height, squeezed to
    // no less than minimumScale.
    Image expectedTextIn (const Font& typeface, const String& s, int w, int h, float minimumScale = 0.3f) const
    {
        return paintImage (w, h, [&] (Graphics& g)
        {
            g.setFont (typeface.withPointHeight ((float) (int) ((float) h * 0.48f)));
            g.setColour (text);
            g.drawFittedText (s, { 0, 0, w, h }, Justification::centred, 1, minimumScale);
        });
    }
};

TEST_F (QxCLAF_NumbBoxSliderTest, ShowsTheNameAndTheRoundedPercentage)
{
    struct Case { const char* name; double value; const char* shown; };
    const Case cases[] = { { "Phase", 0.0, "Phase 0%" },     { "Phase", 1.0, "Phase 100%" },
                           { "Phase", 0.5, "Phase 50%" },    { "Smth", 0.125, "Smth 12%" }, // halves go to the even neighbour
                           { "Smth", 0.375, "Smth 38%" },    { "Smth", 0.994, "Smth 99%" },
                           { "", 0.5, " 50%" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shown);
        box.setName (c.name);
        box.setValue (c.value, dontSendNotification);
        const auto image = render ("QxCLAF_NumbBoxSlider_" + String (c.shown).trim().replace ("%", "pc").replace (" ", "_"));

        EXPECT_EQ (countDifferentPixels (image, expectedText (c.shown, W, H), image.getBounds()), 0);

        // The typeface by its ink: Roboto Medium straight from its file, not Roboto Bold.
        EXPECT_EQ (countDifferentPixels (image, expectedTextIn (qxlaf_test::robotoMedium (1.0f), c.shown, W, H), image.getBounds()), 0);
        EXPECT_GT (countDifferentPixels (image, expectedTextIn (qxlaf_test::robotoBold (1.0f), c.shown, W, H), image.getBounds()), 0);
    }
}

TEST_F (QxCLAF_NumbBoxSliderTest, FillsTheBoxWithItsBackgroundColour)
{
    EXPECT_EQ (render ("QxCLAF_NumbBoxSlider_transparent").getPixelAt (1, 1).getAlpha(), 0);

    box.setColour (Slider::backgroundColourId, Colour (0xff102030));
    const auto image = render ("QxCLAF_NumbBoxSlider_background");
    for (auto p : { Point<int> (1, 1), Point<int> (W - 2, H - 2), Point<int> (2, H / 2) })
        EXPECT_TRUE (coloursNear (image.getPixelAt (p.x, p.y), Colour (0xff102030)));
}

TEST_F (QxCLAF_NumbBoxSliderTest, CornerBracketsWhileHoveredEvenWhenDisabled)
{
    // Leg int (40 x 0.3) = 12, stroke max (40 x 0.09, 1) = 3.6 centred on the edges.
    const Point<int> onBrackets[] = { { 0, 5 }, { 5, 0 }, { W - 1, 5 }, { W - 6, 0 },
                                      { 0, H - 6 }, { 5, H - 1 }, { W - 1, H - 6 }, { W - 6, H - 1 } };
    const Point<int> offBrackets[] = { { 0, 20 }, { 30, 0 }, { W - 1, 20 }, { W - 30, H - 1 } };

    struct Case { bool over, enabled; };
    for (const auto& c : { Case { true, true }, Case { true, false }, Case { false, true } })
    {
        SCOPED_TRACE (String (int (c.over)) + String (int (c.enabled)));
        look.pointerOver = c.over;
        box.setEnabled (c.enabled);
        const auto image = render ("QxCLAF_NumbBoxSlider_hover_" + String (int (c.over)) + String (int (c.enabled)));

        for (auto p : onBrackets)
        {
            if (c.over) // the right-hand column is clipped mid-stroke: loose there
                EXPECT_TRUE (coloursNear (image.getPixelAt (p.x, p.y), outline, p.x == W - 1 ? 3 : 0)) << p.toString();
            else
                EXPECT_EQ (image.getPixelAt (p.x, p.y).getAlpha(), 0) << p.toString();
        }

        for (auto p : offBrackets)
            EXPECT_EQ (image.getPixelAt (p.x, p.y).getAlpha(), 0) << p.toString();
    }
}

TEST_F (QxCLAF_NumbBoxSliderTest, BracketsAreRebuiltOnlyWhenTheWidthChanges)
{
    look.pointerOver = true;
    render ("QxCLAF_NumbBoxSlider_cache_first");

    // Taller, same width: the brackets of the 40 pixel high box are kept, so
    // the lower ones still end at y = 40.
    box.setSize (W, 60);
    auto image = render ("QxCLAF_NumbBoxSlider_cache_taller");
    EXPECT_TRUE (coloursNear (image.getPixelAt (0, 37), outline));
    EXPECT_TRUE (coloursNear (image.getPixelAt (5, 39), outline));
    EXPECT_EQ (image.getPixelAt (0, 55).getAlpha(), 0);

    // Another width: rebuilt for 121 x 60 (leg 18).
    box.setSize (W + 1, 60);
    image = render ("QxCLAF_NumbBoxSlider_cache_wider");
    EXPECT_TRUE (coloursNear (image.getPixelAt (0, 55), outline));
    EXPECT_TRUE (coloursNear (image.getPixelAt (0, 44), outline));
    EXPECT_EQ (image.getPixelAt (0, 37).getAlpha(), 0);
}

TEST_F (QxCLAF_NumbBoxSliderTest, SurvivesOddRangesAndSizes)
{
    look.pointerOver = true;
    box.setRange (-1.0e9, 1.0e9);
    box.setValue (1.0e9, dontSendNotification);

    Image small (Image::ARGB, 16, 16, true);
    for (auto size : { Point<int> (0, 0), Point<int> (1, 1), Point<int> (5, 1), Point<int> (100000, 100000) })
    {
        box.setSize (size.x, size.y);
        {
            Graphics g (small);
            look.drawRotarySlider (g, 0, 0, size.x, size.y, 0.5f, 0.0f, 1.0f, box);
        }

        // An empty box draws nothing; a huge one's brackets, 9000 pixels
        // thick, cover this corner.
        if (size.x == 0)
        {
            EXPECT_EQ (qxlaf_test::countDrawn (small), 0);
        }
        else if (size.x == 100000)
        {
            // (The renderer leaves the last column a shade short under a shape
            // that runs far past the image.)
            EXPECT_EQ (qxlaf_test::countPixels (small, { 0, 0, 15, 16 }, outline), 15 * 16);
        }
    }

    box.setSize (W, H);
    box.setRange (0.0, 0.0);
    const auto image = render ("QxCLAF_NumbBoxSlider_empty_range");
    // An empty range shows 0 %; between the hover brackets the picture is that text alone.
    EXPECT_EQ (countDifferentPixels (image, expectedText ("Phase 0%", W, H), { 13, 0, W - 26, H }), 0);
}

TEST_F (QxCLAF_NumbBoxSliderTest, OverLongTextIsSqueezedToNoLessThanThreeTenths)
{
    // "Phase 100%" at 19 points is about 113 pixels wide. Narrower boxes squeeze
    // it: at 0.4 of its width it still fits squeezed (a minimum of 0.5 would
    // shorten it instead); at 0.22 it is squeezed to 0.3 and shortened (a
    // minimum of 0.2 would fit it whole).
    box.setValue (1.0, dontSendNotification);
    const auto font = qxlaf_test::robotoMedium (1.0f).withPointHeight (19.0f);
    const auto natural = font.getStringWidthFloat ("Phase 100%");
    ASSERT_GT (natural, 60.0f);

    struct Case { float share; std::vector<float> otherMinimums; };
    for (const auto& c : { Case { 0.4f, { 0.5f, 0.45f } }, Case { 0.22f, { 0.2f, 0.25f } } })
    {
        const auto w = roundToInt (natural * c.share);
        SCOPED_TRACE ("width " + String (w));
        box.setSize (w, H);
        const auto image = render ("QxCLAF_NumbBoxSlider_squeezed_" + String (w));

        EXPECT_EQ (countDifferentPixels (image, expectedTextIn (qxlaf_test::robotoMedium (1.0f), "Phase 100%", w, H, 0.3f), image.getBounds()), 0);

        for (const auto other : c.otherMinimums)
            EXPECT_GT (countDifferentPixels (image, expectedTextIn (qxlaf_test::robotoMedium (1.0f), "Phase 100%", w, H, other), image.getBounds()), 0)
                << "minimum " << other;
    }
}
