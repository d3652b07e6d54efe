#include "lookandfeel/QxCLAF_FbInvButton.h"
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
        Graphics g (small);
        look.drawButtonBackground (g, button, {}, false, false);
        look.drawButtonText (g, button, false, false);
    }
}
