#include "lookandfeel/QxCLAF_Knob.h"
#include "lookandfeel/QxCLAF_Main.h"
#include "tests/lookandfeel/QxCLAF_KnobTestRig.h"

using namespace juce;
using namespace looktest;
using kalmora_test::coloursNear;
using kalmora_test::savePng;

namespace
{
// A 240 x 300 knob: radius 300 x 0.74 x 0.5 = 111, centre (120, 120).
constexpr int W = 240, H = 300;
constexpr float r = 111.0f;
const Point<float> centre { 120.0f, 120.0f };
constexpr float pi = MathConstants<float>::pi;

// Radii of the layers, from the proportions of the knob geometry.
constexpr float outerDiscR = 0.84f * r;                         // 93.24
constexpr float capR = 0.96f * outerDiscR;                      // 89.51
constexpr float blackRingOuterR = capR - 0.07f * 2.0f * capR;   // 76.98
constexpr float centreR = blackRingOuterR * (1.0f - 0.16f);     // 64.66

const Colour ringColour { 0xff263238 }; // the dark scheme's widget background, which no one overrides
} // namespace

class QxCLAF_KnobTest : public ::testing::Test
{
protected:
    // The plug-in's default look resolves the typeface keys, as in the editor.
    QxCLAF_Main defaultLook;
    qxlaf_test::ScopedDefaultLook scopedDefault { defaultLook };
    KnobRig<QxCLAF_Knob> rig { W, H };
};

TEST_F (QxCLAF_KnobTest, RingIsDrawnWholeAtEveryValueAndOpenAtTheBottom)
{
    for (double value : { 0.0, 0.5, 1.0 })
    {
        SCOPED_TRACE (value);
        const auto image = rig.render (value, "QxCLAF_Knob_value_" + String (value));

        // 0.93 r .. r; sample at 0.965 r, away from both anti-aliased edges.
        for (float angle : { 1.27f, 1.3f, 1.5f, 2.0f, 2.2f })
            EXPECT_TRUE (coloursNear (pixelAtAngle (image, centre, angle * pi, 0.965f * r), ringColour)) << angle;

        for (float angle : { 1.2f, 1.23f })
            EXPECT_EQ (pixelAtAngle (image, centre, angle * pi, 0.965f * r).getAlpha(), 0) << angle;

        // Down to the right the cap's shadow lies over the ring and the gap:
        // the ring stays opaque, the gap shows only the translucent shadow.
        for (float angle : { 2.5f, 2.7f, 2.73f })
            EXPECT_EQ (pixelAtAngle (image, centre, angle * pi, 0.965f * r).getAlpha(), 255) << angle;

        for (float angle : { 1.0f, 2.77f })
            EXPECT_LT (pixelAtAngle (image, centre, angle * pi, 0.965f * r).getAlpha(), 255) << angle;
    }
}

TEST_F (QxCLAF_KnobTest, PointerFollowsTheValueBetweenTheRotaryAngles)
{
    struct Case { double value; float angle; };
    const Case cases[] = { { 0.0, 1.3f * pi }, { 0.25, 1.65f * pi }, { 0.5, 2.0f * pi }, { 1.0, 2.7f * pi } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        const auto image = rig.render (c.value, "QxCLAF_Knob_pointer_" + String (c.value));

        // The bar runs from 0.6 r to 0.8 r and is 0.24 r wide.
        for (float d : { 0.62f * r, 0.7f * r, 0.78f * r })
            EXPECT_TRUE (coloursNear (pixelAtAngle (image, centre, c.angle, d), rig.track));

        for (float off : { -0.5f, 0.5f, pi })
            EXPECT_FALSE (coloursNear (pixelAtAngle (image, centre, c.angle + off, 0.7f * r), rig.track, 30));

        // Nothing of the bar beyond its ends.
        EXPECT_FALSE (coloursNear (pixelAtAngle (image, centre, c.angle, 0.55f * r), rig.track, 30));
        EXPECT_FALSE (coloursNear (pixelAtAngle (image, centre, c.angle, 0.85f * r), rig.track, 30));
    }
}

TEST_F (QxCLAF_KnobTest, DiscsAndCapLayers)
{
    const auto image = rig.render (0.0, "QxCLAF_Knob_layers"); // pointer points to the lower left

    const auto upLeft = 1.75f * pi, downRight = 0.75f * pi;

    // Coloured centre: the thumb colour brightened by 0.2.
    EXPECT_TRUE (coloursNear (pixelAt (image, centre.x, centre.y), rig.thumb.brighter (0.2f)));
    EXPECT_TRUE (coloursNear (pixelAtAngle (image, centre, upLeft, centreR - 3.0f), rig.thumb.brighter (0.2f)));

    // The black ring between the coloured centre and the shaded band.
    EXPECT_TRUE (coloursNear (pixelAtAngle (image, centre, upLeft, 0.5f * (centreR + blackRingOuterR)),
                              Colour (0xff000000)));

    // Outer dark disc, outside the cap, where the shadow does not fall.
    EXPECT_TRUE (coloursNear (pixelAtAngle (image, centre, upLeft, 0.5f * (capR + outerDiscR)), Colour (0xff070707)));

    // Between the outer disc and the ring nothing is drawn, except the cap's
    // shadow down to the right (black at 0.45, fully inside the blurred shape).
    EXPECT_EQ (pixelAtAngle (image, centre, upLeft, 98.0f).getAlpha(), 0);
    EXPECT_TRUE (coloursNear (pixelAtAngle (image, centre, downRight, 98.0f), Colour (0, 0, 0).withAlpha (storedAlpha (0.45f)), 2));

    // The shaded band of the cap: FF2A2A2A under the radial gradient
    // (B32A2A2A at (w/2, h/2) to B3000000 at (w/2, h), w and h the cap's size,
    // measured from the slider's origin) and the linear one (0CFFFFFF at the
    // origin to 19000000 at (w, h)). Gradients tween premultiplied colours.
    {
        const auto capSide = 2.0f * capR;
        const auto p = centre + Point<float> (std::sin (upLeft), -std::cos (upLeft)) * 83.0f;
        const auto pix = Point<float> (std::floor (p.x) + 0.5f, std::floor (p.y) + 0.5f);

        auto colour = 42.0f; // 2A, opaque

        const auto tRadial = jlimit (0.0f, 1.0f, pix.getDistanceFrom ({ capSide * 0.5f, capSide * 0.5f }) / (capSide * 0.5f));
        const auto radialA = storedAlpha (0.7f) / 255.0f;
        colour = 42.0f * (1.0f - tRadial) * radialA + colour * (1.0f - radialA);

        const auto tLinear = jlimit (0.0f, 1.0f, (pix.x + pix.y) / (2.0f * capSide));
        const auto a0 = storedAlpha (0.05f) / 255.0f, a1 = storedAlpha (0.1f) / 255.0f;
        const auto linearA = a0 + (a1 - a0) * tLinear;
        const auto linearPremultiplied = 255.0f * a0 * (1.0f - tLinear);
        colour = linearPremultiplied + colour * (1.0f - linearA);

        const auto expected = (uint8) roundToInt (colour);
        EXPECT_TRUE (coloursNear (image.getPixelAt ((int) pix.x, (int) pix.y), Colour (expected, expected, expected), 2));
    }
}

TEST_F (QxCLAF_KnobTest, CornerBracketsOnlyWhileHoveredAndEnabled)
{
    // Leg t = int (240 x 0.13) = 31, stroke max (240 x 0.043, 1) = 10.32 centred on the edges.
    const Point<int> onBrackets[] = { { 2, 15 }, { 15, 2 }, { W - 3, 15 }, { W - 16, 2 },
                                      { 2, H - 16 }, { 15, H - 3 }, { W - 3, H - 16 }, { W - 16, H - 3 } };
    const Point<int> offBrackets[] = { { 2, 45 }, { 45, 2 }, { W - 3, H - 45 } };

    struct Case { bool over, enabled, brackets; };
    for (const auto& c : { Case { true, true, true }, Case { true, false, false }, Case { false, true, false } })
    {
        SCOPED_TRACE (String (int (c.over)) + String (int (c.enabled)));
        rig.look.pointerOver = c.over;
        rig.slider.setEnabled (c.enabled);
        const auto image = rig.render (0.3, "QxCLAF_Knob_hover_" + String (int (c.over)) + String (int (c.enabled)));

        for (auto p : onBrackets)
        {
            if (c.brackets)
                EXPECT_TRUE (coloursNear (image.getPixelAt (p.x, p.y), Colour (0xff232323))) << p.toString();
            else
                EXPECT_EQ (image.getPixelAt (p.x, p.y).getAlpha(), 0) << p.toString();
        }

        for (auto p : offBrackets)
            EXPECT_EQ (image.getPixelAt (p.x, p.y).getAlpha(), 0) << p.toString();
    }
}

TEST_F (QxCLAF_KnobTest, NameIsWrittenInTheStripBelowTheKnob)
{
    // labelArea: the top int (300 x 0.79) = 237 rows removed, then 1 row at the bottom.
    const Rectangle<int> labelArea (0, 237, W, 62);

    for (const String name : { "Rate", "A very long knob name that cannot fit" })
    {
        SCOPED_TRACE (name);
        rig.slider.setName (name);
        const auto image = rig.render (0.5, "QxCLAF_Knob_name_" + String (name.length()));

        const auto nameIn = [&] (const Font& typeface)
        {
            return paintImage (W, H, [&] (Graphics& g)
            {
                g.setFont (typeface.withPointHeight (0.9f * 62.0f));
                g.setColour (rig.text);
                g.drawFittedText (name, labelArea, Justification::centred, 1, 0.5f);
            });
        };
        const auto expected = nameIn (Font ("Robot Medium", 1.0f, Font::bold));

        EXPECT_EQ (countDifferentPixels (image, expected, labelArea.withBottom (H)), 0);

        // The typeface by its ink: Roboto Medium straight from its file, not Roboto Bold.
        EXPECT_EQ (countDifferentPixels (image, nameIn (qxlaf_test::robotoMedium (1.0f)), labelArea.withBottom (H)), 0);
        EXPECT_GT (countDifferentPixels (image, nameIn (qxlaf_test::robotoBold (1.0f)), labelArea.withBottom (H)), 0);
        // One line, from the top of the strip down (descenders may pass its bottom).
        const auto ink = inkBounds (image, isGreenInk);
        EXPECT_FALSE (ink.isEmpty());
        EXPECT_GE (ink.getY(), labelArea.getY());
        EXPECT_LE (ink.getHeight(), labelArea.getHeight());
    }

    rig.slider.setName ({});
    EXPECT_TRUE (inkBounds (rig.render (0.5, "QxCLAF_Knob_noname"), isGreenInk).isEmpty());
}

TEST_F (QxCLAF_KnobTest, GeometryIsKeptUntilAKnobOfAnotherSizeIsPainted)
{
    rig.slider.setValue (0.0, dontSendNotification);
    Image image (Image::ARGB, 600, H, true);

    auto drawAt = [&] (int x, int width)
    {
        image.clear (image.getBounds());
        Graphics g (image);
        rig.look.drawRotarySlider (g, x, 0, width, H, 0.0f, KnobRig<QxCLAF_Knob>::startAngle,
                                   KnobRig<QxCLAF_Knob>::endAngle, rig.slider);
    };

    drawAt (0, W);
    EXPECT_TRUE (coloursNear (image.getPixelAt (120, 120), rig.thumb.brighter (0.2f)));

    // Same size elsewhere: x is not compared, so the knob stays where it was built.
    drawAt (200, W);
    savePng (image, "QxCLAF_Knob_cache_same_size");
    EXPECT_TRUE (coloursNear (image.getPixelAt (120, 120), rig.thumb.brighter (0.2f)));
    EXPECT_EQ (image.getPixelAt (320, 120).getAlpha(), 0);

    // Another width: rebuilt around the new centre 200 + 241 / 2.
    drawAt (200, W + 1);
    savePng (image, "QxCLAF_Knob_cache_other_size");
    EXPECT_TRUE (coloursNear (image.getPixelAt (320, 120), rig.thumb.brighter (0.2f)));
    EXPECT_EQ (image.getPixelAt (120, 120).getAlpha(), 0);
}

TEST_F (QxCLAF_KnobTest, SurvivesDegenerateAndHugeSizes)
{
    Image image (Image::ARGB, 64, 64, true);

    for (auto size : { Point<int> (0, 0), Point<int> (1, 1), Point<int> (3, 1), Point<int> (1, 40),
                       Point<int> (100000, 100000), Point<int> (64, 64) })
    {
        rig.slider.setSize (size.x, size.y);
        rig.look.pointerOver = true;
        {
            Graphics g (image);
            rig.look.drawRotarySlider (g, 0, 0, size.x, size.y, 0.5f, 0.0f, 0.0f, rig.slider);
        }

        if (size == Point<int> (0, 0))
        {
            // An empty knob draws nothing at all.
            EXPECT_EQ (qxlaf_test::countDrawn (image), 0);
        }
        else if (size.x == 100000)
        {
            // The corner brackets of a huge knob, 4300 pixels thick, cover this
            // corner (the renderer leaves the last column of an image a shade
            // short under a shape that runs far past it).
            EXPECT_EQ (qxlaf_test::countPixels (image, { 0, 0, 63, 64 }, Colour (0xff232323)), 63 * 64);
        }
        else if (size.x == 64)
        {
            // Drawn over that, a whole knob of this size: centre (32, 25.6), the thumb colour in the middle.
            EXPECT_TRUE (coloursNear (image.getPixelAt (32, 25), rig.thumb.brighter (0.2f)));
        }
    }
}

TEST_F (QxCLAF_KnobTest, ColoursAreReadAtEveryPaint)
{
    rig.render (0.5, "QxCLAF_Knob_colours_before");

    const Colour newTrack (0xffff4080), newThumb (0xff20a040), newRing (0xff607080);
    rig.slider.setColour (Slider::trackColourId, newTrack);
    rig.slider.setColour (Slider::thumbColourId, newThumb);
    rig.slider.setColour (Slider::rotarySliderOutlineColourId, newRing);
    const auto image = rig.render (0.5, "QxCLAF_Knob_colours_after");

    EXPECT_TRUE (coloursNear (pixelAtAngle (image, centre, 2.0f * pi, 0.7f * r), newTrack));
    EXPECT_TRUE (coloursNear (pixelAt (image, centre.x, centre.y), newThumb.brighter (0.2f)));
    EXPECT_TRUE (coloursNear (pixelAtAngle (image, centre, 1.5f * pi, 0.965f * r), newRing));
}

TEST_F (QxCLAF_KnobTest, AnotherHeightAloneAlsoRebuilds)
{
    Image image (Image::ARGB, W, 320, true);

    auto drawWithHeight = [&] (int height)
    {
        image.clear (image.getBounds());
        Graphics g (image);
        rig.look.drawRotarySlider (g, 0, 0, W, height, 0.0f, KnobRig<QxCLAF_Knob>::startAngle,
                                   KnobRig<QxCLAF_Knob>::endAngle, rig.slider);
    };

    // Height 300: radius 111, centre y 120, so at nine o'clock the ring spans x 9 .. 16.77.
    drawWithHeight (H);
    EXPECT_TRUE (coloursNear (image.getPixelAt (12, 120), ringColour));
    EXPECT_EQ (image.getPixelAt (6, 124).getAlpha(), 0);

    // Height 310, same width: radius 114.7, centre y 124, ring x 5.3 .. 13.33.
    drawWithHeight (310);
    savePng (image, "QxCLAF_Knob_cache_other_height");
    EXPECT_TRUE (coloursNear (image.getPixelAt (7, 124), ringColour));
    EXPECT_EQ (image.getPixelAt (15, 124).getAlpha(), 0);
}

TEST_F (QxCLAF_KnobTest, CapShadowBelowTheDiscs)
{
    // The ring's bounds are 222 wide, so the outer disc is 0.84 x 222 = 186.48
    // across and the cap 0.96 x 186.48 = 179.02, both centred on (120, 120).
    // The shadow: the cap's circle reduced by 0.03 x 179.02 on every side,
    // black at alpha 0.45 (73), blur radius 4, offset (int (17.9), int (26.85)) = (17, 26).
    rig.slider.setName ({});
    const auto image = rig.render (0.5, "QxCLAF_Knob_shadow");

    const auto capSide = 0.96f * 0.84f * 222.0f;
    const auto cap = Rectangle<float> (capSide, capSide).withCentre (centre);

    const auto expected = paintImage (W, H, [&] (Graphics& g)
    {
        Path shadowShape;
        shadowShape.addEllipse (cap.reduced (capSide * 0.03f));
        DropShadow (Colour (0x73000000), 4, { 17, 26 }).drawForPath (g, shadowShape);
    });

    // Below the outer disc (whose bottom is at 213.24) and the ring's ends
    // (at 198.5) only the shadow is drawn.
    const Rectangle<int> belowDiscs (0, 215, W, H - 215);
    int worst = 0, notBlack = 0;
    for (int y = belowDiscs.getY(); y < belowDiscs.getBottom(); ++y)
        for (int x = 0; x < W; ++x)
        {
            const auto a = image.getPixelAt (x, y), e = expected.getPixelAt (x, y);
            worst = jmax (worst, std::abs ((int) a.getAlpha() - (int) e.getAlpha()));
            if (a.getRed() != 0 || a.getGreen() != 0 || a.getBlue() != 0)
                ++notBlack;
        }
    EXPECT_LE (worst, 2);
    EXPECT_EQ (notBlack, 0);

    // Straight below the shadow's centre (137, 146): solid well inside, half
    // strength at its edge y 146 + 0.94 x 89.51 = 230.1, nothing well past it.
    EXPECT_EQ (image.getPixelAt (137, 222).getAlpha(), 0x73);
    EXPECT_GT (image.getPixelAt (137, 229).getAlpha(), 0x73 / 2);
    EXPECT_LT (image.getPixelAt (137, 230).getAlpha(), 0x73 / 2);
    EXPECT_EQ (image.getPixelAt (137, 237).getAlpha(), 0);
}
