#include "lookandfeel/QxCLAF_Knob2.h"
#include "lookandfeel/QxCLAF_Main.h"
#include "tests/lookandfeel/QxCLAF_KnobTestRig.h"

using namespace juce;
using namespace looktest;
using kalmora_test::coloursNear;

namespace
{
// A 240 x 300 knob: radius 111, centre (120, 120), arc size 222.
constexpr int W = 240, H = 300;
constexpr float r = 111.0f;
const Point<float> centre { 120.0f, 120.0f };
constexpr float pi = MathConstants<float>::pi;

// Centre mark: (int (240 x 0.44), 0), (int (240 x 0.56), 0), (120, int (300 x 0.095)).
const Point<float> markLeft { 105.0f, 0.0f }, markRight { 134.0f, 0.0f }, markTip { 120.0f, 28.0f };

bool insideMark (Point<float> p)
{
    auto side = [] (Point<float> a, Point<float> b, Point<float> c)
    { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    const auto d1 = side (markLeft, markRight, p), d2 = side (markRight, markTip, p), d3 = side (markTip, markLeft, p);
    return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

Point<float> onCircle (float angle, float d) { return centre + Point<float> (std::sin (angle), -std::cos (angle)) * d; }
} // namespace

class QxCLAF_Knob2Test : public ::testing::Test
{
protected:
    // The plug-in's default look resolves the typeface keys, as in the editor.
    QxCLAF_Main defaultLook;
    qxlaf_test::ScopedDefaultLook scopedDefault { defaultLook };
    KnobRig<QxCLAF_Knob2> rig { W, H, "Low" };
    const Colour outline { 0xff8040a0 };

    void SetUp() override { rig.slider.setColour (Slider::rotarySliderOutlineColourId, outline); }
};

TEST_F (QxCLAF_Knob2Test, TwoArcsWithAGapAtTwelveUnderTheCentreMark)
{
    const auto image = rig.render (0.0, "QxCLAF_Knob2_ring");

    for (float angle : { 1.33f, 1.6f, 1.92f, 2.08f, 2.3f })
        EXPECT_TRUE (coloursNear (pixelAtAngle (image, centre, angle * pi, 0.965f * r), outline)) << angle;

    // The gap at the top (1.95 to 2.05 pi), beside the mark, and below the start of the scale.
    for (float angle : { 1.97f, 2.03f, 1.27f, 1.2f })
    {
        const auto p = onCircle (angle * pi, 0.965f * r);
        ASSERT_FALSE (insideMark (p));
        EXPECT_EQ (pixelAt (image, p.x, p.y).getAlpha(), 0) << angle;
    }

    // The mark, in the ring's colour, pointing down from the top edge.
    for (auto p : { Point<float> (120.5f, 5.5f), Point<float> (110.5f, 2.5f), Point<float> (129.5f, 2.5f), Point<float> (120.5f, 20.5f) })
    {
        ASSERT_TRUE (insideMark (p));
        EXPECT_TRUE (coloursNear (pixelAt (image, p.x, p.y), outline)) << p.toString();
    }

    for (auto p : { Point<float> (100.5f, 5.5f), Point<float> (139.5f, 2.5f) })
        EXPECT_EQ (pixelAt (image, p.x, p.y).getAlpha(), 0) << p.toString();
}

TEST_F (QxCLAF_Knob2Test, CentrePositionPointsIntoTheGap)
{
    const auto image = rig.render (0.5, "QxCLAF_Knob2_centre");

    for (float d : { 0.62f * r, 0.7f * r, 0.78f * r })
        EXPECT_TRUE (coloursNear (pixelAt (image, 120.5f, centre.y - d), rig.track));

    EXPECT_TRUE (coloursNear (pixelAt (image, centre.x, centre.y), rig.thumb.brighter (0.2f)));
}

TEST_F (QxCLAF_Knob2Test, MinusAndPlusBesideTheKnobEvenWithoutAName)
{
    // d = roundToInt (222 x 0.2) = 44; strip x 44 .. 196, y int (300 x 0.64) = 192, height int (300 x 0.14) = 42.
    const Rectangle<int> strip (44, 192, W - 88, 42);
    const Rectangle<int> signsRegion (0, 150, W, 237 - 150); // above the name strip

    auto expectedIn = [&] (const Font& typeface, const String& name)
    {
        return paintImage (W, H, [&] (Graphics& g)
        {
            g.setFont (typeface.withPointHeight (0.9f * 62.0f));
            g.setColour (rig.text);
            g.drawFittedText (name, { 0, 237, W, 62 }, Justification::centred, 1, 0.5f);
            g.setColour (rig.text.withAlpha (storedAlpha (0.8f)));
            g.drawFittedText ("-", strip, Justification::left, 1, 0.5f);
            g.drawFittedText ("+", strip, Justification::right, 1, 0.5f);
        });
    };
    auto expectedFor = [&] (const String& name) { return expectedIn (Font ("Robot Medium", 1.0f, Font::bold), name); };

    for (const String name : { "Low", "" })
    {
        SCOPED_TRACE (name);
        rig.slider.setName (name);
        const auto image = rig.render (0.5, "QxCLAF_Knob2_signs_" + String (name.length()));
        const auto expected = expectedFor (name);

        const auto expectedInk = inkBounds (expected, isGreenInk, signsRegion);
        ASSERT_FALSE (expectedInk.isEmpty());
        EXPECT_EQ (inkBounds (image, isGreenInk, signsRegion), expectedInk);

        // Below the knob's shadow the picture is the name and the signs alone.
        EXPECT_EQ (countDifferentPixels (image, expected, { 0, 237, W, H - 237 }), 0);

        // The typeface of the name and the signs by their ink: Roboto Medium
        // straight from its file, not Roboto Bold.
        const auto medium = expectedIn (qxlaf_test::robotoMedium (1.0f), name);
        EXPECT_EQ (countDifferentPixels (image, medium, { 0, 237, W, H - 237 }), 0);
        EXPECT_EQ (inkBounds (image, isGreenInk, signsRegion), inkBounds (medium, isGreenInk, signsRegion));
        EXPECT_GT (countDifferentPixels (image, expectedIn (qxlaf_test::robotoBold (1.0f), name), { 0, 150, W, H - 150 }), 0);

        // The minus lies clear of the shadow: its solid pixels are the text colour at alpha 0.8.
        int strongest = 0;
        for (int y = signsRegion.getY(); y < signsRegion.getBottom(); ++y)
            for (int x = 0; x < W / 2; ++x)
                if (isGreenInk (image.getPixelAt (x, y)))
                    strongest = jmax (strongest, (int) image.getPixelAt (x, y).getAlpha());
        EXPECT_EQ (strongest, storedAlpha (0.8f));
    }
}

TEST_F (QxCLAF_Knob2Test, HoverBracketsAndDegenerateSizes)
{
    rig.look.pointerOver = true;
    auto image = rig.render (0.2, "QxCLAF_Knob2_hover");
    EXPECT_TRUE (coloursNear (image.getPixelAt (2, 15), Colour (0xff232323)));
    EXPECT_TRUE (coloursNear (image.getPixelAt (W - 16, H - 3), Colour (0xff232323)));

    rig.slider.setEnabled (false);
    image = rig.render (0.2, "QxCLAF_Knob2_hover_disabled");
    EXPECT_EQ (image.getPixelAt (2, 15).getAlpha(), 0);

    Image small (Image::ARGB, 32, 32, true);
    for (auto size : { Point<int> (0, 0), Point<int> (1, 1), Point<int> (2, 1), Point<int> (100000, 3), Point<int> (100000, 100000) })
    {
        rig.slider.setSize (size.x, size.y);
        {
            Graphics g (small);
            rig.look.drawRotarySlider (g, 0, 0, size.x, size.y, 1.0f, 0.0f, 6.0f, rig.slider);
        }

        // An empty knob draws nothing; the slider is disabled, so not even a
        // huge knob shows its brackets.
        if (size == Point<int> (0, 0))
        {
            EXPECT_EQ (qxlaf_test::countDrawn (small), 0);
        }
        EXPECT_EQ (qxlaf_test::countPixels (small, small.getBounds(), Colour (0xff232323)), 0) << size.toString();
    }
}
