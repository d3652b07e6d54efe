/*
 * Paints a button through the LFO look into an image and compares its pixels with waveforms worked
 * out separately here. expectedWaves turns a button size into polylines, and checkWave measures
 * each pixel's distance to such a polyline to decide whether it should be ink or body. The fixture
 * keeps one look and one button for a whole test, so a drawing the look has kept from an earlier
 * paint can show up in a later one. Tests therefore set size, text and state first and render
 * afterwards.
 */
#include "lookandfeel/QxCLAF_LfoButton.h"
#include "lookandfeel/QxCLAF_Main.h"
#include "tests/lookandfeel/QxCLAF_KnobAndButtonTestHelpers.h"

#include <map>

using namespace juce;
using namespace looktest;
using kalmora_test::coloursNear;

namespace
{
struct HoverableLfoLook : public QxCLAF_LfoButton
{
    // Replaces the mouse position query, so a test decides the answer; it is independent of the
    // button's own over and down states.
    bool pointerOver = false;
    bool isPointerOver (const Component&) const override { return pointerOver; }
};

// A waveform drawing as the test expects it: a polyline (curves sampled
// finely) and the indices of its sharp corners, where mitred joins reach
// past the plain stroke.
struct Wave
{
    std::vector<Point<float>> points;
    // Indices into points rather than positions, so they stay right when flipped moves the points.
    std::vector<size_t> corners;
    bool curved = false;
};

// Evaluates the curve at 201 evenly spaced t, from exactly 0 to exactly 1, so the first and last
// points are the true ends that checkWave skips around. No corners are recorded, since the curve
// is smooth.
Wave quadratic (Point<float> p0, Point<float> c, Point<float> p1)
{
    Wave w;
    w.curved = true;
    for (int i = 0; i <= 200; ++i)
    {
        const auto t = (float) i / 200.0f;
        w.points.push_back (p0 * ((1 - t) * (1 - t)) + c * (2 * (1 - t) * t) + p1 * (t * t));
    }
    return w;
}

Wave lines (std::initializer_list<Point<float>> pts)
{
    Wave w;
    w.points = pts;
    // Each inner point is a corner, the two ends are not. Writing i + 1 < size() avoids the
    // unsigned wrap that size() - 1 would give for an empty list.
    for (size_t i = 1; i + 1 < w.points.size(); ++i)
        w.corners.push_back (i);
    return w;
}

// Mirrors about the horizontal line y = c / 2. The wave is taken by value, so flipping an entry of
// the map leaves that entry as it was.
Wave flipped (Wave w, float c)
{
    for (auto& p : w.points)
        p.y = c - p.y;
    return w;
}

// The drawings for a W x H button, straight from their definitions.
std::map<String, Wave> expectedWaves (float W, float H)
{
    // The drawing is a square of side s, 0.85 of the shorter side, centred horizontally. For 80 x
    // 80: s 68, L 6, M 40, R 74. Most heights are fractions of s measured from the top edge, so
    // the square is not centred vertically.
    const auto s = W > H ? 0.85f * H : 0.85f * W;
    const auto L = (W - s) / 2.0f, R = L + s, M = L + s / 2.0f;
    // Five steps of d cover 0.825 s; the last step, up to R, takes the remaining 0.175 s.
    const auto d = 0.165f * s;
    // Sets the mirror lines of the flipped shapes. For 40 x 30: 0.73 x 25.5 + 3 = 21.615, and
    // DownC1 then starts at 1.31 x 21.615 - 0.93 x 25.5 = 4.60.
    const auto hc = 0.73f * s + 0.1f * H;

    std::map<String, Wave> m;
    // The control point lies above the button, but the curve reaches only halfway to it: at t =
    // 0.5 its height is 0.465 s - 0.25 s = 0.215 s, or 14.6 for s 68.
    m["Sin"] = quadratic ({ L, 0.93f * s }, { M, -0.5f * s }, { R, 0.93f * s });
    m["Tri"] = lines ({ { L, 0.93f * s }, { M, 0.2f * s }, { R, 0.93f * s } });
    m["Up"] = lines ({ { L, 0.93f * s }, { R, 0.2f * s } });
    m["Down"] = lines ({ { L, 0.2f * s }, { R, 0.93f * s } });
    m["RectUp"] = lines ({ { L, 0.93f * s }, { M, 0.93f * s }, { M, 0.2f * s }, { R, 0.2f * s } });
    m["RectDown"] = lines ({ { L, 0.2f * s }, { M, 0.2f * s }, { M, 0.93f * s }, { R, 0.93f * s } });
    m["Rnd"] = lines ({ { L, 0.5f * s }, { L + d, 0.5f * s }, { L + d, 0.4f * s }, { L + 2 * d, 0.4f * s },
                        { L + 2 * d, 0.93f * s }, { L + 3 * d, 0.93f * s }, { L + 3 * d, 0.71f * s },
                        { L + 4 * d, 0.71f * s }, { L + 4 * d, 0.2f * s }, { L + 5 * d, 0.2f * s },
                        { L + 5 * d, 0.5f * s }, { R, 0.5f * s } });
    m["UpC1"] = quadratic ({ L, 0.93f * s }, { M + 0.1f * W, 0.93f * s + 0.1f * H }, { R, 0.2f * s });
    m["UpC2"] = quadratic ({ L, 0.93f * s }, { M - 0.1f * W, 0.2f * s - 0.1f * H }, { R, 0.2f * s });
    // The rising curves must already be in the map: operator[] on a key not yet there would insert
    // an empty wave, and checkWave would then call front() on no points. A rising curve that
    // bulges upwards becomes a falling one that sags.
    m["DownC1"] = flipped (m["UpC2"], 1.31f * hc);
    m["DownC2"] = flipped (m["UpC1"], 1.31f * hc);
    m["Bias"] = lines ({ { L, H / 2.0f }, { R, H / 2.0f } });
    m["SinRev"] = flipped (m["Sin"], 1.37f * hc);
    m["TriRev"] = flipped (m["Tri"], 1.37f * hc);
    return m;
}

// Projects p onto the line through a and b and clamps the result to the segment, so a point beyond
// an end is measured to that end.
float distanceToSegment (Point<float> p, Point<float> a, Point<float> b)
{
    const auto ab = b - a;
    const auto len2 = ab.getDotProduct (ab);
    // Two equal points give a zero length; t = 0 then measures to a instead of dividing by zero.
    const auto t = len2 > 0 ? jlimit (0.0f, 1.0f, (p - a).getDotProduct (ab) / len2) : 0.0f;
    return p.getDistanceFrom (a + ab * t);
}

// Checks the inside of the body: pixels well within the stroke are the ink
// colour, pixels well clear of it the body colour; edges, butt ends and
// mitred corners are skipped. Returns the number of pixels checked as ink.
int checkWave (const Image& image, const Wave& wave, float thickness, Colour ink, Colour body)
{
    const auto half = thickness * 0.5f;
    // Pixels within slack of the stroke's edge are left unchecked because they are partly covered.
    // A 6.8 stroke has half 3.4: ink is demanded below 2.6 and body above 4.2. A straight stroke
    // of 1.6 or less leaves no ink pixel to check, which is why callers test the returned count.
    const auto slack = wave.curved ? 0.9f : 0.8f; // curves are flattened when stroked
    const int W = image.getWidth(), H = image.getHeight();
    int inkChecked = 0, failures = 0;

    // The outermost rows and columns are left out, because the body covers them only in part and
    // the outline can lie on them.
    for (int y = 1; y < H - 1; ++y)
    {
        for (int x = 1; x < W - 1; ++x)
        {
            if ((x < 4 || x >= W - 4) && (y < 4 || y >= H - 4))
                continue; // rounded corners

            const Point<float> c ((float) x + 0.5f, (float) y + 0.5f);

            // The exact shape of the stroke's ends is not modelled, so a disc around each end is
            // skipped for both ink and body.
            if (c.getDistanceFrom (wave.points.front()) < thickness + 1.0f
                || c.getDistanceFrom (wave.points.back()) < thickness + 1.0f)
                continue;

            auto d = std::numeric_limits<float>::max();
            for (size_t i = 0; i + 1 < wave.points.size(); ++i)
                d = jmin (d, distanceToSegment (c, wave.points[i], wave.points[i + 1]));

            const auto pixel = image.getPixelAt (x, y);

            if (d < half - slack)
            {
                // Counted before the colour is compared, so the result says how much was examined,
                // not how much was right.
                ++inkChecked;
                // The counter is shared by ink and body mismatches and advances only on a
                // mismatch, so one bad drawing reports at most three pixels instead of thousands.
                if (! coloursNear (pixel, ink) && ++failures <= 3)
                    ADD_FAILURE() << "ink expected at " << x << "," << y << ": " << pixel.toDisplayString (true);
            }
            else if (d > half + slack)
            {
                auto nearCorner = false;
                // A mitre reaches half the thickness divided by the sine of half the corner's
                // angle. At the peak of Tri that is about 0.89 x thickness, well inside this
                // radius. Ink pixels near a corner are still checked.
                for (auto i : wave.corners)
                    nearCorner = nearCorner || c.getDistanceFrom (wave.points[i]) < thickness * 1.5f + 1.0f;

                if (! nearCorner && ! coloursNear (pixel, body) && ++failures <= 3)
                    ADD_FAILURE() << "body expected at " << x << "," << y << ": " << pixel.toDisplayString (true);
            }
        }
    }

    return inkChecked;
}
} // namespace

class QxCLAF_LfoButtonTest : public ::testing::Test
{
protected:
    // Off and on differ in both body and ink, so taking a colour from the wrong state shows up.
    const Colour body { 0xff303840 }, bodyOn { 0xffd0a030 }, inkOff { 0xff00c000 }, inkOn { 0xff101010 };
    // The plug-in's default look resolves the typeface keys, as in the editor.
    QxCLAF_Main defaultLook;
    qxlaf_test::ScopedDefaultLook scopedDefault { defaultLook };
    HoverableLfoLook look;
    TextButton button;
    // Comes after button and look, so it is destroyed while both still exist.
    ScopedLook scopedLook { button, look };

    void SetUp() override
    {
        button.setColour (TextButton::buttonColourId, body);
        button.setColour (TextButton::buttonOnColourId, bodyOn);
        button.setColour (TextButton::textColourOffId, inkOff);
        button.setColour (TextButton::textColourOnId, inkOn);
        setButton (80, 80, "Sin");
    }

    void setButton (int w, int h, const String& text)
    {
        button.setSize (w, h);
        button.setButtonText (text);
    }

    Image render (const String& pngName) { return renderAndSave (button, pngName); }
};

TEST_F (QxCLAF_LfoButtonTest, EveryKnownTextDrawsItsWaveform)
{
    const auto waves = expectedWaves (80.0f, 80.0f); // s = 68, stroke 6.8

    for (const auto& [text, wave] : waves)
    {
        SCOPED_TRACE (text);
        setButton (80, 80, text);
        const auto image = render ("QxCLAF_LfoButton_" + text);
        // The minimum count keeps the check from passing without having looked at any ink.
        EXPECT_GT (checkWave (image, wave, 6.8f, inkOff, body), 20);
    }
}

TEST_F (QxCLAF_LfoButtonTest, GeometryAtThePanelSizes)
{
    // The thickness is 0.1 s for the case's size, for example 0.1 x 0.85 x 30 = 2.55 at 40 x 30.
    struct Case { int w, h; const char* text; float thickness; };
    const Case cases[] = {
        // (each case has another width than the one before, so the drawings are rebuilt)
        { 40, 40, "Up", 3.4f },        // s 34, L 3, R 37: from (3, 31.62) to (37, 6.8)
        { 29, 23, "Bias", 1.955f },    // s 19.55 from the height, line at y 11.5
        { 40, 40, "Rnd", 3.4f },
        { 29, 23, "RectDown", 1.955f },
        { 40, 30, "DownC1", 2.55f },   // s 25.5, hc 21.615: from (7.25, 4.60) to (32.75, 23.22)
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.w) + "x" + String (c.h) + " " + c.text);
        setButton (c.w, c.h, c.text);
        const auto image = render ("QxCLAF_LfoButton_" + String (c.w) + "x" + String (c.h) + "_" + c.text);
        const auto wave = expectedWaves ((float) c.w, (float) c.h).at (c.text);
        EXPECT_GT (checkWave (image, wave, c.thickness, inkOff, body), 0);
    }

    // The numbers of the 40 x 30 falling curve, from the definitions above.
    const auto downC1 = expectedWaves (40.0f, 30.0f).at ("DownC1");
    EXPECT_NEAR (downC1.points.front().x, 7.25f, 1e-4f);
    // The expected heights are rounded to two decimals, hence the wider tolerance: the exact end
    // below is 23.21565 against 23.22.
    EXPECT_NEAR (downC1.points.front().y, 4.60f, 0.005f);
    EXPECT_NEAR (downC1.points.back().x, 32.75f, 1e-4f);
    EXPECT_NEAR (downC1.points.back().y, 23.22f, 0.005f);
}

TEST_F (QxCLAF_LfoButtonTest, StrokeIsNeverThinnerThanOnePixel)
{
    // 22 x 11: s = 9.35, 0.1 s = 0.935, so the stroke is 1.0 and the level
    // line at y 5.5 covers pixel row 5 exactly.
    setButton (22, 11, "Bias");
    // Without the minimum, a 0.935 stroke would cover only 5.03 to 5.97, and row 5 would be a mix
    // of ink and body.
    const auto image = render ("QxCLAF_LfoButton_thin");
    EXPECT_TRUE (coloursNear (image.getPixelAt (11, 5), inkOff));
    EXPECT_TRUE (coloursNear (image.getPixelAt (11, 4), body));
    EXPECT_TRUE (coloursNear (image.getPixelAt (11, 6), body));
}

TEST_F (QxCLAF_LfoButtonTest, BodyColourFollowsTheButtonState)
{
    setButton (60, 40, "Bias");
    // Clear of the level line, which at 60 x 40 runs from x 13 to 47 at y 20 with a 3.4 stroke.
    // Pixel (30, 20) used below lies wholly inside that stroke.
    const Point<int> inside { 5, 10 };

    // The expected hover or press tint: black over a bright colour, white over a dark one. Here
    // body is dark and gets lighter, while bodyOn has a perceived brightness of about 0.66 and
    // gets darker.
    auto overlay = [] (Colour base, float amount)
    {
        const auto contrast = base.getPerceivedBrightness() >= 0.5f ? Colours::black : Colours::white;
        return base.overlaidWith (contrast.withAlpha (storedAlpha (amount)));
    };

    // Off and untouched is the one state without an outline; being on, over or down each brings
    // it.
    struct Case { Button::ButtonState state; bool on; Colour base; float amount; bool outline; };
    const Case cases[] = {
        { Button::buttonNormal, false, body,   0.0f, false },
        { Button::buttonOver,   false, body,   0.1f, true },
        { Button::buttonDown,   false, body,   0.2f, true },
        { Button::buttonNormal, true,  bodyOn, 0.0f, true },
        { Button::buttonOver,   true,  bodyOn, 0.1f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (String ((int) c.state) + (c.on ? " on" : " off"));
        // Toggle and mouse state both persist on the button, so each case sets both instead of
        // relying on the one before.
        button.setToggleState (c.on, dontSendNotification);
        button.setState (c.state);
        const auto image = render ("QxCLAF_LfoButton_state_" + String ((int) c.state) + (c.on ? "_on" : "_off"));

        const auto fill = c.amount > 0 ? overlay (c.base, c.amount) : c.base;
        EXPECT_TRUE (coloursNear (image.getPixelAt (inside.x, inside.y), fill));

        // Top edge: the body covers half of row 0; the outline, 1 pixel wide
        // on the body's edge, covers all of it in the on colour at alpha 0.6.
        const auto halfBody = fill.withAlpha ((uint8) 128);
        const auto expectedEdge = c.outline ? blendOver (bodyOn.withAlpha (storedAlpha (0.6f)), halfBody) : halfBody;
        EXPECT_TRUE (coloursNear (image.getPixelAt (30, 0), expectedEdge, 2));

        // The drawing: the on colour while on, else the off colour.
        EXPECT_TRUE (coloursNear (image.getPixelAt (30, 20), c.on ? inkOn : inkOff));
    }

    // A light body is darkened instead.
    button.setToggleState (false, dontSendNotification);
    button.setColour (TextButton::buttonColourId, Colour (0xffe0e0e0));
    button.setState (Button::buttonOver);
    EXPECT_TRUE (coloursNear (render ("QxCLAF_LfoButton_light_over").getPixelAt (inside.x, inside.y),
                              Colour (0xffe0e0e0).overlaidWith (Colours::black.withAlpha (storedAlpha (0.1f)))));
}

TEST_F (QxCLAF_LfoButtonTest, DisabledBodyAtHalfAlphaDrawingUnchanged)
{
    setButton (60, 40, "Bias");
    button.setEnabled (false);
    const auto image = render ("QxCLAF_LfoButton_disabled");

    const auto fill = image.getPixelAt (5, 10);
    EXPECT_NEAR (fill.getAlpha(), 128, 1);
    // The image stores colours multiplied by their alpha, so reading back a half transparent pixel
    // can lose a level to rounding.
    EXPECT_TRUE (coloursNear (fill.withAlpha ((uint8) 255), body, 1));
    EXPECT_TRUE (coloursNear (image.getPixelAt (30, 20), inkOff));
}

TEST_F (QxCLAF_LfoButtonTest, PointerOverBrightensOnlyTheOffDrawing)
{
    setButton (60, 40, "Bias");
    // The button itself stays in its normal state here, so the brighter ink can come only from the
    // look's pointer query, not from the button's state.
    look.pointerOver = true;
    EXPECT_TRUE (coloursNear (render ("QxCLAF_LfoButton_pointer_off").getPixelAt (30, 20), inkOff.brighter (0.7f)));

    button.setToggleState (true, dontSendNotification);
    EXPECT_TRUE (coloursNear (render ("QxCLAF_LfoButton_pointer_on").getPixelAt (30, 20), inkOn));
}

TEST_F (QxCLAF_LfoButtonTest, UnknownTextsDrawNothingAndLockDrawsAWord)
{
    // Near misses of known names: the match is exact in case and in trailing spaces.
    for (const String text : { "sin", "Sin ", "", "Random", "lock" })
    {
        SCOPED_TRACE ("[" + text + "]");
        setButton (60, 40, text);
        // The hash gives each text its own file name without putting the raw text, spaces
        // included, into it.
        const auto image = render ("QxCLAF_LfoButton_unknown_" + String (text.hashCode()));
        EXPECT_TRUE (inkBounds (image, isGreenInk).isEmpty());
        EXPECT_TRUE (coloursNear (image.getPixelAt (30, 20), body));
    }

    setButton (60, 40, "Lock");
    const auto image = render ("QxCLAF_LfoButton_Lock");
    // The button's text is "Lock", but the word painted is lower case, so the reference spells it
    // that way.
    const auto expected = paintImage (60, 40, [&] (Graphics& g)
    {
        g.fillAll (body);
        g.setColour (inkOff);
        g.drawFittedText ("lock", { 0, 0, 60, 40 }, Justification::centred, 1, 0.3f);
    });

    EXPECT_FALSE (inkBounds (image, isGreenInk).isEmpty());
    EXPECT_EQ (inkBounds (image, isGreenInk), inkBounds (expected, isGreenInk));

    // The word is in the context's font: a component's paint starts with the
    // framework's default font, 14 high, which the default look makes Roboto
    // Medium. By its ink, against the embedded file, and not Roboto Bold.
    const auto wordIn = [&] (const Font& font)
    {
        return paintImage (60, 40, [&] (Graphics& g)
        {
            g.fillAll (body);
            g.setFont (font);
            g.setColour (inkOff);
            g.drawFittedText ("lock", { 0, 0, 60, 40 }, Justification::centred, 1, 0.3f);
        });
    };
    // Leaves out two pixels at each side, where the button's rounded, partly covered edge differs
    // from the reference's plain fill.
    const Rectangle<int> inside { 2, 2, 56, 36 };
    EXPECT_EQ (countDifferentPixels (image, wordIn (qxlaf_test::robotoMedium (14.0f)), inside), 0);
    EXPECT_GT (countDifferentPixels (image, wordIn (qxlaf_test::robotoBold (14.0f)), inside), 0);
}

TEST_F (QxCLAF_LfoButtonTest, DrawingsFollowTheWidthOnly)
{
    // 40 x 40, then taller: the level line stays at the old half height 20.
    setButton (40, 40, "Bias");
    render ("QxCLAF_LfoButton_cache_40x40");
    button.setSize (40, 60);
    auto image = render ("QxCLAF_LfoButton_cache_40x60_stale");
    EXPECT_TRUE (coloursNear (image.getPixelAt (20, 20), inkOff));
    EXPECT_TRUE (coloursNear (image.getPixelAt (20, 30), body));

    // A look that has not painted yet has nothing kept for width 40, so it builds the line for the
    // present height, at 60 / 2 = 30.
    HoverableLfoLook fresh;
    button.setLookAndFeel (&fresh);
    image = render ("QxCLAF_LfoButton_cache_40x60_fresh");
    EXPECT_TRUE (coloursNear (image.getPixelAt (20, 30), inkOff));
    EXPECT_TRUE (coloursNear (image.getPixelAt (20, 20), body));
    // fresh is destroyed when this test body ends, before the fixture's button, so the button must
    // be given back its lasting look first.
    button.setLookAndFeel (&look);

    // Two widths sharing the look, painted alternately: each its own drawing.
    TextButton other ("Up");
    other.setColour (TextButton::buttonColourId, body);
    other.setColour (TextButton::textColourOffId, inkOff);
    ScopedLook otherLook { other, look };
    other.setSize (29, 23);
    setButton (80, 80, "Sin");

    // The second round is the real check: it shows that painting one width did not replace the
    // drawing for the other.
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_GT (checkWave (render ("QxCLAF_LfoButton_alternate_a"), expectedWaves (80, 80).at ("Sin"), 6.8f, inkOff, body), 0);
        const auto otherImage = renderAndSave (other, "QxCLAF_LfoButton_alternate_b");
        EXPECT_GT (checkWave (otherImage, expectedWaves (29, 23).at ("Up"), 1.955f, inkOff, body), 0);
    }
}

TEST_F (QxCLAF_LfoButtonTest, OnePixelButtonsGetTheirWaveformButNoBody)
{
    setButton (30, 1, "Bias");
    // The line sits at y 0.5 and is only 0.85 long, from x 14.575 to 15.425, so pixel 15 gets part
    // of it and pixel 2 would show a body if there were one.
    auto image = render ("QxCLAF_LfoButton_30x1");
    EXPECT_EQ (image.getPixelAt (2, 0).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (15, 0).getAlpha(), 0);

    setButton (1, 30, "Bias");
    image = render ("QxCLAF_LfoButton_1x30");
    EXPECT_EQ (image.getPixelAt (0, 2).getAlpha(), 0);
    // The line lies at y 15 with a 1 pixel stroke, so it is split between rows 14 and 15; ink in
    // either is enough.
    EXPECT_GT (jmax (image.getPixelAt (0, 14).getAlpha(), image.getPixelAt (0, 15).getAlpha()), 0);

    Image small (Image::ARGB, 16, 16, true);
    // The empty size must come first: small is not cleared between turns, so its check would fail
    // after the huge body has been painted. The size 0 x 5 has no pixel check and just has to
    // return.
    for (auto size : { Point<int> (0, 0), Point<int> (100000, 100000), Point<int> (0, 5) })
    {
        button.setSize (size.x, size.y);
        {
            // The look is called directly, since rendering the huge button would need an image of
            // its full size. The block ends the Graphics before the pixels are counted.
            Graphics g (small);
            look.drawButtonBackground (g, button, body, true, true);
            look.drawButtonText (g, button, true, true);
        }

        // An empty button draws nothing; a huge one's body covers this corner
        // away from its rounded top-left corner.
        if (size.x == 0 && size.y == 0)
        {
            EXPECT_EQ (qxlaf_test::countDrawn (small), 0);
        }
        else if (size.x == 100000)
        {
            EXPECT_EQ (qxlaf_test::countDrawn (small, { 4, 4, 12, 12 }), 144);
        }
    }
}

TEST_F (QxCLAF_LfoButtonTest, CornersAreRoundedOnlyWhereNeitherEdgeIsConnected)
{
    // Body at (0.5, 0.5), 59 x 39, corner size 4: a square corner covers the
    // pixel one in from each edge fully; a rounded one (arc centred 4 in from
    // both edges) leaves it mostly uncovered.
    setButton (60, 40, "Nothing");
    // The centre of pixel (1, 1) is (1.5, 1.5), 4.24 from the arc's centre (4.5, 4.5) and so
    // outside the radius of 4. The text names no waveform, so only the body is painted.
    const Point<int> topLeft { 1, 1 }, topRight { 58, 1 }, bottomLeft { 1, 38 }, bottomRight { 58, 38 };

    constexpr int left = Button::ConnectedOnLeft, right = Button::ConnectedOnRight,
                  top = Button::ConnectedOnTop, bottom = Button::ConnectedOnBottom;

    // A corner is square as soon as one of the two edges meeting there is connected: left alone
    // squares both left corners, and right with bottom leaves only the top left one round.
    struct Case { int edges; bool squareTL, squareTR, squareBL, squareBR; };
    const Case cases[] = {
        { 0,                            false, false, false, false },
        { left,                         true,  false, true,  false },
        { right,                        false, true,  false, true },
        { top,                          true,  true,  false, false },
        { bottom,                       false, false, true,  true },
        { right | bottom,               false, true,  true,  true },
        { left | top | right | bottom,  true,  true,  true,  true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.edges);
        button.setConnectedEdges (c.edges);
        const auto image = render ("QxCLAF_LfoButton_edges_" + String (c.edges));

        const std::pair<Point<int>, bool> corners[] = { { topLeft, c.squareTL }, { topRight, c.squareTR },
                                                        { bottomLeft, c.squareBL }, { bottomRight, c.squareBR } };
        for (const auto& [p, square] : corners)
        {
            const auto pixel = image.getPixelAt (p.x, p.y);
            if (square)
                EXPECT_TRUE (coloursNear (pixel, body)) << p.toString();
            else
                EXPECT_LT (pixel.getAlpha(), 128) << p.toString();
        }

        // Away from the corners the body is the same either way.
        EXPECT_TRUE (coloursNear (image.getPixelAt (30, 1), body));
        EXPECT_TRUE (coloursNear (image.getPixelAt (1, 20), body));
    }
}
