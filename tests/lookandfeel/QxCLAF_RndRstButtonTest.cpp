#include "lookandfeel/QxCLAF_RndRstButton.h"
#include "tests/lookandfeel/QxCLAF_KnobAndButtonTestHelpers.h"

using namespace juce;
using namespace looktest;
using kalmora_test::coloursNear;

namespace
{
struct HoldableLook : public QxCLAF_RndRstButton
{
    bool held = false;
    bool isPressHeld (const Component&) const override { return held; }
};

const Colour backdropColour { 0xff202830 };
const Colour outlineColour { 0xfff5f5f5 };
constexpr int S = 100; // square, as the main view lays the edit buttons out

// Each icon's outline bounds in its own units, the left edge of its fitting
// box as a share of the button's width, and its final scale.
struct IconSpec { const char* text; float x0, y0, w, h, boxLeft, scale; };
const IconSpec icons[] = { { "random", 31.8f, 0.0f, 448.3f, 512.0f, 0.175f, 0.81f },
                           { "reset", 10.0f, 10.0f, 980.0f, 980.0f, 0.12f, 0.8f },
                           { "undo", -0.05f, 2.0f, 20.05f, 17.0f, 0.12f, 0.8f },
                           { "redo", 0.0f, 2.0f, 20.05f, 17.0f, 0.12f, 0.8f } };

// Where a point of the icon's own units lands on a W x H button: fitted,
// proportions kept and centred, into the square (boxLeft W, 0.138 H, H, H),
// then scaled about the button's origin.
Point<float> toButton (const IconSpec& icon, Point<float> p, float W, float H)
{
    const auto f = jmin (H / icon.w, H / icon.h);
    const auto left = icon.boxLeft * W + (H - icon.w * f) * 0.5f;
    const auto top = 0.138f * H + (H - icon.h * f) * 0.5f;
    return { icon.scale * (left + (p.x - icon.x0) * f), icon.scale * (top + (p.y - icon.y0) * f) };
}

Rectangle<float> expectedBounds (const IconSpec& icon, float W, float H)
{
    return Rectangle<float>::leftTopRightBottom (toButton (icon, { icon.x0, icon.y0 }, W, H).x,
                                                 toButton (icon, { icon.x0, icon.y0 }, W, H).y,
                                                 toButton (icon, { icon.x0 + icon.w, icon.y0 + icon.h }, W, H).x,
                                                 toButton (icon, { icon.x0 + icon.w, icon.y0 + icon.h }, W, H).y);
}

// The icon's own white, not the translucent white of the pressed fill.
bool isWhiteInk (Colour c) { return c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200; }
bool isBlackInk (Colour c) { return c.getRed() < 80 && c.getGreen() < 80 && c.getBlue() < 80 && c.getBrightness() < 0.3f; }
} // namespace

class QxCLAF_RndRstButtonTest : public ::testing::Test
{
protected:
    HoldableLook look;
    Backdrop backdrop { backdropColour };
    TextButton button;
    ScopedLook scopedLook { button, look };

    void SetUp() override { backdrop.hold (button, S, S); }

    Image render (const String& text, const String& pngName)
    {
        button.setButtonText (text);
        return renderAndSave (backdrop, pngName);
    }
};

TEST_F (QxCLAF_RndRstButtonTest, IconsLieWhereTheirFittingPutsThem)
{
    // The resulting spans on a square button of side S.
    const auto die = expectedBounds (icons[0], 1.0f, 1.0f);
    EXPECT_NEAR (die.getX(), 0.19f, 0.005f);
    EXPECT_NEAR (die.getRight(), 0.90f, 0.005f);
    EXPECT_NEAR (die.getY(), 0.11f, 0.005f);
    EXPECT_NEAR (die.getBottom(), 0.92f, 0.005f);
    const auto arrow = expectedBounds (icons[2], 1.0f, 1.0f);
    EXPECT_NEAR (arrow.getX(), 0.10f, 0.005f);
    EXPECT_NEAR (arrow.getRight(), 0.90f, 0.005f);
    EXPECT_NEAR (arrow.getY(), 0.17f, 0.005f);
    EXPECT_NEAR (arrow.getBottom(), 0.85f, 0.005f);
    const auto eraser = expectedBounds (icons[1], 1.0f, 1.0f);
    EXPECT_NEAR (eraser.getY(), 0.11f, 0.005f);
    EXPECT_NEAR (eraser.getBottom(), 0.91f, 0.005f);

    struct Size { int w, h; };
    for (auto size : { Size { S, S }, Size { 140, 90 } })
    {
        button.setSize (size.w, size.h);
        backdrop.setSize (size.w, size.h);

        for (const auto& icon : icons)
        {
            SCOPED_TRACE (String (icon.text) + " " + String (size.w) + "x" + String (size.h));
            const auto image = render (icon.text, "QxCLAF_RndRstButton_" + String (icon.text) + "_" + String (size.w));
            const auto ink = inkBounds (image, isWhiteInk, image.getBounds().reduced (1)).toFloat();
            const auto expected = expectedBounds (icon, (float) size.w, (float) size.h);

            EXPECT_NEAR (ink.getX(), expected.getX(), 1.5f);
            EXPECT_NEAR (ink.getY(), expected.getY(), 1.5f);
            EXPECT_NEAR (ink.getRight(), expected.getRight(), 1.5f);
            EXPECT_NEAR (ink.getBottom(), expected.getBottom(), 1.5f);
        }
    }
}

TEST_F (QxCLAF_RndRstButtonTest, UndoTurnsAnticlockwiseAndRedoClockwise)
{
    // On the ring of radius 8 around (11.5, 10.5) for undo, (8.5, 10.5) for
    // its mirror image redo: the lower left (7:30) and the lower right (4:30).
    // The undo ring is open at the lower left, the redo ring at the lower right.
    const auto k = 8.0f * 0.70711f;
    const Point<float> undoLowerLeft (11.5f - k, 10.5f + k), undoLowerRight (11.5f + k, 10.5f + k);
    const Point<float> redoLowerLeft (8.5f - k, 10.5f + k), redoLowerRight (8.5f + k, 10.5f + k);

    const auto undo = render ("undo", "QxCLAF_RndRstButton_undo_ring");
    const auto redo = render ("redo", "QxCLAF_RndRstButton_redo_ring");

    auto inkAt = [] (const Image& image, const IconSpec& icon, Point<float> p)
    {
        const auto q = toButton (icon, p, (float) S, (float) S);
        return isWhiteInk (pixelAt (image, q.x, q.y));
    };

    EXPECT_FALSE (inkAt (undo, icons[2], undoLowerLeft));
    EXPECT_TRUE (inkAt (undo, icons[2], undoLowerRight));
    EXPECT_TRUE (inkAt (redo, icons[3], redoLowerLeft));
    EXPECT_FALSE (inkAt (redo, icons[3], redoLowerRight));

    // Top and the arrowhead's apex side: the ring at twelve, in both.
    EXPECT_TRUE (inkAt (undo, icons[2], { 11.5f, 2.5f }));
    EXPECT_TRUE (inkAt (redo, icons[3], { 8.5f, 2.5f }));
}

TEST_F (QxCLAF_RndRstButtonTest, OtherTextsDrawOnlyTheBackgroundAndOutline)
{
    const auto edge = blendOver (outlineColour.withAlpha ((uint8) 0x7f), backdropColour);

    for (const String text : { "Random", "randomize", "Undo", "", "reset " })
    {
        SCOPED_TRACE ("[" + text + "]");
        const auto image = render (text, "QxCLAF_RndRstButton_other_" + String (text.hashCode()));
        EXPECT_TRUE (inkBounds (image, isWhiteInk, image.getBounds().reduced (1)).isEmpty());
        EXPECT_TRUE (coloursNear (image.getPixelAt (S / 2, S / 2), backdropColour));
        EXPECT_TRUE (coloursNear (image.getPixelAt (S / 2, 0), edge, 2));
    }
}

TEST_F (QxCLAF_RndRstButtonTest, HeldPressFillsWhiteAndTurnsTheIconBlack)
{
    const auto released = render ("random", "QxCLAF_RndRstButton_released");
    const auto whiteInk = inkBounds (released, isWhiteInk, released.getBounds().reduced (1));

    const auto pressedFill = blendOver (Colours::white.withAlpha (storedAlpha (0.6f)), backdropColour);

    // Pressed with the pointer still over the button, then dragged off it
    // with the mouse button held: fill and icon stay, the outline drops to 0.5.
    struct Case { Button::ButtonState state; uint8 outlineAlpha; };
    for (const auto& c : { Case { Button::buttonDown, 0xff }, Case { Button::buttonNormal, 0x7f } })
    {
        SCOPED_TRACE ((int) c.state);
        look.held = true;
        button.setState (c.state);
        const auto image = render ("random", "QxCLAF_RndRstButton_held_" + String ((int) c.state));

        EXPECT_TRUE (coloursNear (image.getPixelAt (3, 3), pressedFill, 2));
        EXPECT_TRUE (coloursNear (image.getPixelAt (S / 2, 0), blendOver (outlineColour.withAlpha (c.outlineAlpha), pressedFill), 2));

        const auto blackInk = inkBounds (image, isBlackInk, image.getBounds().reduced (1));
        EXPECT_TRUE (inkBounds (image, isWhiteInk, image.getBounds().reduced (1)).isEmpty());
        EXPECT_NEAR (blackInk.getX(), whiteInk.getX(), 1);
        EXPECT_NEAR (blackInk.getY(), whiteInk.getY(), 1);
        EXPECT_NEAR (blackInk.getRight(), whiteInk.getRight(), 1);
        EXPECT_NEAR (blackInk.getBottom(), whiteInk.getBottom(), 1);
    }

    // Released and hovered: no fill, full outline.
    look.held = false;
    button.setState (Button::buttonOver);
    const auto over = render ("random", "QxCLAF_RndRstButton_over");
    EXPECT_TRUE (coloursNear (over.getPixelAt (3, 3), backdropColour));
    EXPECT_TRUE (coloursNear (over.getPixelAt (S / 2, 0), outlineColour));
}

TEST_F (QxCLAF_RndRstButtonTest, ColoursIdsAndEnabledStatePlayNoPart)
{
    const auto plain = render ("reset", "QxCLAF_RndRstButton_plain");

    button.setColour (TextButton::buttonColourId, Colours::red);
    button.setColour (TextButton::buttonOnColourId, Colours::green);
    button.setColour (TextButton::textColourOffId, Colours::blue);
    button.setColour (TextButton::textColourOnId, Colours::yellow);
    button.setToggleState (true, dontSendNotification);
    button.setEnabled (false);
    const auto coloured = render ("reset", "QxCLAF_RndRstButton_coloured");

    EXPECT_EQ (countDifferentPixels (plain, coloured, plain.getBounds()), 0);
}

TEST_F (QxCLAF_RndRstButtonTest, SurvivesDegenerateSizes)
{
    Image small (Image::ARGB, 8, 8, true);
    look.held = true;
    for (auto size : { Point<int> (0, 0), Point<int> (1, 1), Point<int> (5, 0), Point<int> (100000, 100000) })
    {
        for (const auto& icon : icons)
        {
            button.setSize (size.x, size.y);
            button.setButtonText (icon.text);
            {
                Graphics g (small);
                look.drawButtonBackground (g, button, {}, true, true);
                look.drawButtonText (g, button, true, true);
            }

            // An empty button has no held fill. (Its icon is fitted into an
            // empty box, which the framework answers with no scaling at all:
            // what that draws only a component's clip keeps away.)
            if (size.x == 0 && size.y == 0)
            {
                EXPECT_EQ (qxlaf_test::countPixels (small, small.getBounds(), Colour (0x99ffffff), 1), 0) << icon.text;
            }

            // A huge button's held fill covers a corner inside its outline, and
            // its icon lies far from it.
            if (size.x == 100000)
            {
                Image corner (Image::ARGB, 8, 8, true);
                {
                    Graphics g (corner);
                    look.drawButtonBackground (g, button, {}, true, true);
                    look.drawButtonText (g, button, true, true);
                }
                // (Read back from the premultiplied image: 99FDFDFD.)
                EXPECT_EQ (qxlaf_test::countPixels (corner, { 1, 1, 7, 7 }, Colour (0x99ffffff), 2), 49) << icon.text;
                EXPECT_EQ (qxlaf_test::countPixels (corner, { 0, 0, 8, 1 }, outlineColour), 8) << icon.text;
            }
        }
    }
}

TEST_F (QxCLAF_RndRstButtonTest, FillOutlineAndIconColoursAreStoredExactly)
{
    // Held: the white fill at alpha 0.6, stored as truncate (0.6 x 255.996) = 99,
    // and a black icon; released: no fill and a white icon. The outline F5F5F5
    // at alpha FF when highlighted, else 7F.
    struct Case { bool held, over; std::vector<uint32> colours; };

    for (const auto& c : { Case { false, false, { 0x7ff5f5f5, 0xffffffff } }, Case { false, true, { 0xfff5f5f5, 0xffffffff } },
                           Case { true, true, { 0x99ffffff, 0xfff5f5f5, 0xff000000 } },
                           Case { true, false, { 0x99ffffff, 0x7ff5f5f5, 0xff000000 } } })
    {
        SCOPED_TRACE (String ((int) c.held) + String ((int) c.over));
        look.held = c.held;
        button.setButtonText ("undo");
        Image image (Image::ARGB, S, S, true);
        qxlaf_test::FillRecorder recorder (image);
        {
            Graphics g (recorder);
            look.drawButtonBackground (g, button, Colours::red, c.over, c.held);
            look.drawButtonText (g, button, c.over, c.held);
        }

        const auto colours = recorder.colours();
        ASSERT_EQ (colours.size(), c.colours.size());
        for (size_t i = 0; i < c.colours.size(); ++i)
            EXPECT_EQ (colours[i], Colour (c.colours[i])) << i;
    }
}
