/*
 * Draws a flat toggle button and compares the result with what plain drawing calls give. Most
 * tests set the button's toggle, hover or enabled state, render it on a coloured backdrop, then
 * check single pixels or the whole picture against the one built by expected(). The last two call
 * the look's drawing methods directly, one on a small image that shows overdraw, the other on a
 * recorder that keeps the colour and area of the fills. The fixture is built anew for each test,
 * so no state carries over.
 */
#include "lookandfeel/QxCLAF_OutlinedFlatButton.h"
#include "lookandfeel/QxCLAF_Main.h"
#include "tests/lookandfeel/QxCLAF_KnobAndButtonTestHelpers.h"

using namespace juce;
using namespace looktest;
using kalmora_test::coloursNear;

namespace
{
// The height matters: 25 x 0.75 has a fraction, so a truncated font height can be told from an
// exact one. With 24 both would be 18.
constexpr int W = 120, H = 25;
const Colour outlineColour { 0xfff5f5f5 };
} // namespace

class QxCLAF_OutlinedFlatButtonTest : public ::testing::Test
{
protected:
    // Members are built in this order and destroyed in reverse: backdropColour must precede the
    // backdrop that takes it, and scopedLook, which refers to both button and look, must come
    // after them.
    const Colour backdropColour { 0xff336699 }, onColour { 0xffeddc44 }, textOff { 0xff00ff00 }, textOn { 0xff101010 };
    // The plug-in's default look resolves the typeface keys, as in the editor.
    QxCLAF_Main defaultLook;
    qxlaf_test::ScopedDefaultLook scopedDefault { defaultLook };
    QxCLAF_OutlinedFlatButton look;
    Backdrop backdrop { backdropColour };
    TextButton button { "Bypass" };
    ScopedLook scopedLook { button, look };

    void SetUp() override
    {
        button.setColour (TextButton::buttonColourId, Colour (0xffff0000)); // never drawn by this look
        button.setColour (TextButton::buttonOnColourId, onColour);
        button.setColour (TextButton::textColourOffId, textOff);
        button.setColour (TextButton::textColourOnId, textOn);
        backdrop.hold (button, W, H);
    }

    Image render (const String& pngName) { return renderAndSave (backdrop, pngName); }

    // The picture the look should give, drawn with the plain operations.
    Image expected (bool on, float outlineAlpha, float fontHeight) const
    {
        // Asks for the typeface by name, so it is resolved through the default look; the overload
        // below takes a ready font and can bypass that lookup.
        return expected (on, outlineAlpha, Font ("Robot Medium", fontHeight, Font::bold));
    }

    Image expected (bool on, float outlineAlpha, const Font& font) const
    {
        return paintImage (W, H, [&] (Graphics& g)
        {
            g.fillAll (backdropColour);
            if (on)
            {
                g.setColour (onColour);
                g.fillRect (0, 0, W, H);
            }
            // The outline goes on after the fill, so at half alpha it mixes with the on colour, or
            // with the backdrop while off.
            g.setColour (outlineColour.withAlpha (storedAlpha (outlineAlpha)));
            g.drawRect (Rectangle<float> (0.0f, 0.0f, (float) W, (float) H), 1.0f);
            g.setFont (font);
            g.setColour (on ? textOn : textOff);
            g.drawFittedText ("Bypass", { 0, 0, W, H }, Justification::centred, 1, 0.3f);
        });
    }
};

TEST_F (QxCLAF_OutlinedFlatButtonTest, OffShowsOnlyItsOutlineAndText)
{
    const auto image = render ("QxCLAF_OutlinedFlatButton_off");

    for (auto p : { Point<int> (3, 12), Point<int> (W - 4, 3), Point<int> (2, H - 3) })
        EXPECT_TRUE (coloursNear (image.getPixelAt (p.x, p.y), backdropColour)) << p.toString();

    // 7F is 127/255, so red goes from 51 in the backdrop about halfway to 245, to roughly 148. The
    // tolerance of 2 absorbs rounding in the blend.
    const auto edge = blendOver (outlineColour.withAlpha ((uint8) 0x7f), backdropColour);
    for (auto p : { Point<int> (60, 0), Point<int> (0, 12), Point<int> (W - 1, 12), Point<int> (60, H - 1) })
        EXPECT_TRUE (coloursNear (image.getPixelAt (p.x, p.y), edge, 2)) << p.toString();
}

TEST_F (QxCLAF_OutlinedFlatButtonTest, OutlineAlphaFollowsTheHighlightAlone)
{
    // JUCE reports a held button as over too, so buttonDown also expects the full alpha.
    struct Case { Button::ButtonState state; bool on; uint8 alpha; };
    const Case cases[] = { { Button::buttonNormal, false, 0x7f }, { Button::buttonNormal, true, 0x7f },
                           { Button::buttonOver, false, 0xff },   { Button::buttonOver, true, 0xff },
                           { Button::buttonDown, true, 0xff } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (String ((int) c.state) + (c.on ? " on" : " off"));
        button.setToggleState (c.on, dontSendNotification);
        button.setState (c.state);
        const auto image = render ("QxCLAF_OutlinedFlatButton_" + String ((int) c.state) + (c.on ? "_on" : "_off"));

        const auto inside = c.on ? onColour : backdropColour;
        EXPECT_TRUE (coloursNear (image.getPixelAt (3, 12), inside));
        EXPECT_TRUE (coloursNear (image.getPixelAt (60, 0), blendOver (outlineColour.withAlpha (c.alpha), inside), 2));
    }
}

TEST_F (QxCLAF_OutlinedFlatButtonTest, TextInATruncatedFontHeightAndTheToggleColour)
{
    // 25 x 0.75 = 18.75, truncated to 18.
    for (bool on : { false, true })
    {
        SCOPED_TRACE (on);
        button.setToggleState (on, dontSendNotification);
        const auto image = render (String ("QxCLAF_OutlinedFlatButton_text_") + (on ? "on" : "off"));
        EXPECT_EQ (countDifferentPixels (image, expected (on, 0.5f, 18.0f), image.getBounds()), 0);
        // The untruncated height must give a different picture, or the match above would prove
        // nothing about truncation.
        EXPECT_GT (countDifferentPixels (image, expected (on, 0.5f, 18.75f), image.getBounds()), 0);

        // The typeface by its ink: Roboto Medium straight from its file, not Roboto Bold.
        EXPECT_EQ (countDifferentPixels (image, expected (on, 0.5f, qxlaf_test::robotoMedium (18.0f)), image.getBounds()), 0);
        EXPECT_GT (countDifferentPixels (image, expected (on, 0.5f, qxlaf_test::robotoBold (18.0f)), image.getBounds()), 0);
    }
}

TEST_F (QxCLAF_OutlinedFlatButtonTest, DisabledLooksLikeEnabled)
{
    for (bool on : { false, true })
    {
        button.setToggleState (on, dontSendNotification);
        button.setEnabled (true);
        const auto enabled = render ("QxCLAF_OutlinedFlatButton_enabled");
        button.setEnabled (false);
        const auto disabled = render ("QxCLAF_OutlinedFlatButton_disabled");
        EXPECT_EQ (countDifferentPixels (enabled, disabled, enabled.getBounds()), 0) << on;
    }
}

TEST_F (QxCLAF_OutlinedFlatButtonTest, SurvivesDegenerateSizes)
{
    // The three sizes share this image without clearing it, so they must run from smallest to
    // largest: ink left by the huge button would fail the checks for the small ones.
    Image small (Image::ARGB, 8, 8, true);
    for (auto size : { Point<int> (0, 0), Point<int> (1, 1), Point<int> (100000, 100000) })
    {
        button.setSize (size.x, size.y);
        button.setToggleState (true, dontSendNotification);
        {
            // Drawn without the component's own clip, so anything past the button's bounds stays
            // visible. The inner scope ends the Graphics before the pixels are read.
            Graphics g (small);
            look.drawButtonBackground (g, button, {}, true, true);
            look.drawButtonText (g, button, true, true);
        }

        // Nothing beyond the button; a huge one's fill covers this corner
        // inside its outline.
        if (size.x < 8)
        {
            EXPECT_EQ (qxlaf_test::countDrawnOutside (small, { size.x, size.y }), 0) << size.toString();
        }
        else
        {
            // Leaves out row 0 and column 0, where the outline lies: 7 x 7 = 49 pixels of pure on
            // colour.
            EXPECT_EQ (qxlaf_test::countPixels (small, { 1, 1, 7, 7 }, onColour), 49);
        }
    }
}

// Rendered pixels can't settle the alpha: 7F and 80 differ by less than one level per channel over
// the backdrop, within the tolerance used above. So the colours are read as they reach the
// context, before blending.
TEST_F (QxCLAF_OutlinedFlatButtonTest, FillAndOutlineColoursAreStoredExactly)
{
    // While on, the on colour over the bounds; then the outline F5F5F5 at
    // alpha 1.0 (FF) when highlighted, else 0.5 (7F, not the rounded 80).
    struct Case { bool on, over; std::vector<uint32> colours; };

    for (const auto& c : { Case { false, false, { 0x7ff5f5f5 } }, Case { false, true, { 0xfff5f5f5 } },
                           Case { true, false, { 0xffeddc44, 0x7ff5f5f5 } }, Case { true, true, { 0xffeddc44, 0xfff5f5f5 } } })
    {
        SCOPED_TRACE (String ((int) c.on) + String ((int) c.over));
        button.setToggleState (c.on, dontSendNotification);
        Image image (Image::ARGB, W, H, true);
        qxlaf_test::FillRecorder recorder (image);
        {
            Graphics g (recorder);
            // Red is passed as the background colour and must not turn up among the recorded
            // fills.
            look.drawButtonBackground (g, button, Colours::red, c.over, c.over);
        }

        // Stops the test on a mismatch, since the loop indexes both lists by the same i. The order
        // counts as well: fill first, then outline.
        ASSERT_EQ (recorder.fills.size(), c.colours.size());
        for (size_t i = 0; i < c.colours.size(); ++i)
        {
            EXPECT_EQ (recorder.fills[i].colour, Colour (c.colours[i])) << i;
            EXPECT_EQ (recorder.fills[i].area, Rectangle<float> (0.0f, 0.0f, (float) W, (float) H)) << i;
        }
    }
}
