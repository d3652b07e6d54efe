#include "lookandfeel/QxCLAF_FbInvButton.h"
#include "lookandfeel/QxCLAF_Main.h"
#include "tests/lookandfeel/QxCLAF_KnobAndButtonTestHelpers.h"

using namespace juce;
using namespace looktest;
using kalmora_test::coloursNear;

namespace
{
constexpr int W = 120, H = 25;
}

class QxCLAF_FbInvButtonTest : public ::testing::Test
{
protected:
    const Colour fill { 0xff2a3a4a }, onColour { 0xffeddc44 }, textOff { 0xff00ff00 }, textOn { 0xffff00ff };
    // The plug-in's default look resolves the typeface keys, as in the editor.
    QxCLAF_Main defaultLook;
    qxlaf_test::ScopedDefaultLook scopedDefault { defaultLook };
    QxCLAF_FbInvButton look;
    TextButton button { "Sync" };
    ScopedLook scopedLook { button, look };

    void SetUp() override
    {
        button.setColour (TextButton::buttonColourId, fill);
        button.setColour (TextButton::buttonOnColourId, onColour);
        button.setColour (TextButton::textColourOffId, textOff);
        button.setColour (TextButton::textColourOnId, textOn);
        button.setSize (W, H);
    }

    Image render (const String& pngName) { return renderAndSave (button, pngName); }
};

TEST_F (QxCLAF_FbInvButtonTest, FilledInTheButtonColourWithAnInnerFrameWhenOn)
{
    const auto frame = blendOver (onColour.withAlpha ((uint8) 0x7f), fill);

    for (bool on : { false, true })
    {
        SCOPED_TRACE (on);
        button.setToggleState (on, dontSendNotification);
        const auto image = render (String ("QxCLAF_FbInvButton_") + (on ? "on" : "off"));

        // The outer ring of pixels and the inside: the fill, never the on colour.
        for (auto p : { Point<int> (3, 0), Point<int> (0, 12), Point<int> (W - 1, 12), Point<int> (3, H - 1),
                        Point<int> (3, 2), Point<int> (2, 12), Point<int> (W - 4, H - 3) })
            EXPECT_TRUE (coloursNear (image.getPixelAt (p.x, p.y), fill, p.x == W - 1 ? 3 : 0)) << p.toString();

        // The second ring: the on colour at alpha 0.5 over the fill, only while on.
        for (auto p : { Point<int> (3, 1), Point<int> (1, 12), Point<int> (W - 2, 12), Point<int> (W - 4, H - 2) })
            EXPECT_TRUE (coloursNear (image.getPixelAt (p.x, p.y), on ? frame : fill, on ? 2 : 0)) << p.toString();
    }
}

TEST_F (QxCLAF_FbInvButtonTest, NoHighlightAndNoDisabledLook)
{
    for (bool on : { false, true })
    {
        SCOPED_TRACE (on);
        button.setToggleState (on, dontSendNotification);
        button.setEnabled (true);
        button.setState (Button::buttonNormal);
        const auto normal = render ("QxCLAF_FbInvButton_normal");
        button.setState (Button::buttonOver);
        const auto over = render ("QxCLAF_FbInvButton_over");
        button.setState (Button::buttonDown);
        const auto down = render ("QxCLAF_FbInvButton_down");
        button.setEnabled (false);
        const auto disabled = render ("QxCLAF_FbInvButton_disabled");

        EXPECT_EQ (countDifferentPixels (normal, over, normal.getBounds()), 0);
        EXPECT_EQ (countDifferentPixels (normal, down, normal.getBounds()), 0);
        EXPECT_EQ (countDifferentPixels (normal, disabled, normal.getBounds()), 0);
    }
}

TEST_F (QxCLAF_FbInvButtonTest, TextAtAPointHeightOfSixTenthsOfTheHeight)
{
    // 25 x 0.6 = 15 points, unrounded.
    for (bool on : { false, true })
    {
        SCOPED_TRACE (on);
        button.setToggleState (on, dontSendNotification);
        const auto image = render (String ("QxCLAF_FbInvButton_text_") + (on ? "on" : "off"));

        auto expectedWith = [&] (Font font)
        {
            return paintImage (W, H, [&] (Graphics& g)
            {
                g.setColour (fill);
                g.fillRoundedRectangle (Rectangle<float> (0.0f, 0.0f, (float) W, (float) H), 1.0f);
                if (on)
                {
                    g.setColour (onColour.withAlpha (storedAlpha (0.5f)));
                    g.drawRect (Rectangle<float> (1.0f, 1.0f, (float) W - 2.0f, (float) H - 2.0f), 1.0f);
                }
                g.setFont (font);
                g.setColour (on ? textOn : textOff);
                g.drawFittedText ("Sync", { 0, 0, W, H }, Justification::centred, 1, 0.3f);
            });
        };

        const Font base ("Robot Medium", 1.0f, Font::bold);
        EXPECT_EQ (countDifferentPixels (image, expectedWith (base.withPointHeight (15.0f)), image.getBounds()), 0);

        // The typeface by its ink: Roboto Medium straight from its file, not Roboto Bold.
        EXPECT_EQ (countDifferentPixels (image, expectedWith (qxlaf_test::robotoMedium (1.0f).withPointHeight (15.0f)), image.getBounds()), 0);
        EXPECT_GT (countDifferentPixels (image, expectedWith (qxlaf_test::robotoBold (1.0f).withPointHeight (15.0f)), image.getBounds()), 0);

        // Points, not pixels (where the typeface makes them differ).
        if (std::abs (base.getHeightInPoints() / base.getHeight() - 1.0f) > 0.02f)
        {
            EXPECT_GT (countDifferentPixels (image, expectedWith (base.withHeight (15.0f)), image.getBounds()), 0);
        }
    }

    // 27 x 0.6 = 16.2 points: not rounded to 16.
    button.setSize (W, 27);
    const auto image = render ("QxCLAF_FbInvButton_text_27");
    const auto unrounded = paintImage (W, 27, [&] (Graphics& g)
    {
        g.setColour (fill);
        g.fillRoundedRectangle (Rectangle<float> (0.0f, 0.0f, (float) W, 27.0f), 1.0f);
        g.setFont (Font ("Robot Medium", 1.0f, Font::bold).withPointHeight (27.0f * 0.6f));
        g.setColour (textOn);
        g.drawFittedText ("Sync", { 0, 0, W, 27 }, Justification::centred, 1, 0.3f);
    });
    EXPECT_EQ (countDifferentPixels (image, unrounded, { 2, 2, W - 4, 23 }), 0);
}

TEST_F (QxCLAF_FbInvButtonTest, SurvivesDegenerateSizes)
{
    Image small (Image::ARGB, 8, 8, true);
    for (auto size : { Point<int> (0, 0), Point<int> (1, 1), Point<int> (2, 2), Point<int> (100000, 100000) })
    {
        button.setSize (size.x, size.y);
        button.setToggleState (true, dontSendNotification);
        {
            Graphics g (small);
            look.drawButtonBackground (g, button, {}, false, false);
            look.drawButtonText (g, button, false, false);
        }

        // Nothing beyond the button (and a pixel of anti-aliasing); a huge
        // button's fill covers the corner inside its frame (the renderer leaves
        // the last column of an image a shade short of opaque under a shape
        // that runs far past it).
        if (size.x < 8)
        {
            EXPECT_EQ (qxlaf_test::countDrawnOutside (small, size.x > 0 ? Rectangle<int> (size.x + 1, size.y + 1) : Rectangle<int>()), 0)
                << size.toString();
        }
        else
        {
            EXPECT_EQ (qxlaf_test::countPixels (small, { 2, 2, 5, 6 }, fill), 30);
        }
    }
}

TEST_F (QxCLAF_FbInvButtonTest, FillAndOnFrameColoursAreStoredExactly)
{
    // The fill in the button colour over the bounds, whatever the state; while
    // on, the frame in the on colour at alpha 0.5, stored as truncate
    // (0.5 x 255.996) = 7F (not the rounded 80), along the bounds less 1 pixel.
    using Kind = qxlaf_test::FillRecorder::Kind;
    struct Case { bool on, over, down; };

    for (const auto& c : { Case { false, false, false }, Case { true, false, false },
                           Case { true, true, true }, Case { false, true, true } })
    {
        SCOPED_TRACE (String ((int) c.on) + String ((int) c.over) + String ((int) c.down));
        button.setToggleState (c.on, dontSendNotification);
        Image image (Image::ARGB, W, H, true);
        qxlaf_test::FillRecorder recorder (image);
        {
            Graphics g (recorder);
            look.drawButtonBackground (g, button, Colours::red, c.over, c.down);
        }

        ASSERT_EQ (recorder.fills.size(), c.on ? 2u : 1u);
        EXPECT_EQ (recorder.fills[0].colour, fill);
        EXPECT_EQ (recorder.fills[0].kind, Kind::path);
        EXPECT_EQ (recorder.fills[0].area, Rectangle<float> (0.0f, 0.0f, (float) W, (float) H));

        if (c.on)
        {
            EXPECT_EQ (recorder.fills[1].colour, Colour (0x7feddc44));
            EXPECT_EQ (recorder.fills[1].kind, Kind::rectList);
            EXPECT_EQ (recorder.fills[1].area, Rectangle<float> (1.0f, 1.0f, (float) W - 2.0f, (float) H - 2.0f));
        }
    }
}
