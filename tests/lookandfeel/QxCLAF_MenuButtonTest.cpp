#include "lookandfeel/QxCLAF_MenuButton.h"

#include "support/ImageTestUtils.h"
#include "QxCLAF_Base_TestSupport.h"

using namespace qxlaf_test;
using kalmora_test::coloursNear;
using kalmora_test::renderComponent;
using kalmora_test::savePng;

namespace
{
const juce::Colour black (0xff000000);
const juce::Colour frameFaint = black.overlaidWith (juce::Colour (0x7ff5f5f5)); // alpha 0.5 x 255.996 = 7F
const juce::Colour frameFull (0xfff5f5f5);
const juce::Colour pressed = black.overlaidWith (juce::Colour (0x60ffffff));
const juce::Colour text (0xffcccccc);

class QxCLAF_MenuButtonTest : public ::testing::Test
{
protected:
    QxCLAF_MenuButtonTest() { backdrop.hold (button, 57, 19); }

    void setSize (int w, int h) { backdrop.setSizeWith (button, w, h); }

    juce::Image render() { return renderComponent (backdrop); }

    QxCLAF_Base defaultLook; // resolves the typeface keys, as the editor's main look does
    ScopedDefaultLook scopedDefault { defaultLook };
    QxCLAF_MenuButton look;
    Backdrop backdrop { black }; // the top row sits on the editor's black background
    juce::TextButton button { "Menu" };
    ScopedLook scopedLook { button, look };
};

// Every pixel of the one-pixel frame of a w x h button.
void expectFrame (const juce::Image& image, juce::Colour colour)
{
    const auto w = image.getWidth(), h = image.getHeight();
    for (int x = 0; x < w; ++x)
    {
        ASSERT_TRUE (coloursNear (image.getPixelAt (x, 0), colour, 2)) << x << ", 0";
        ASSERT_TRUE (coloursNear (image.getPixelAt (x, h - 1), colour, 2)) << x << ", " << h - 1;
    }
    for (int y = 0; y < h; ++y)
    {
        ASSERT_TRUE (coloursNear (image.getPixelAt (0, y), colour, 2)) << "0, " << y;
        ASSERT_TRUE (coloursNear (image.getPixelAt (w - 1, y), colour, 2)) << w - 1 << ", " << y;
    }
}
} // namespace

TEST_F (QxCLAF_MenuButtonTest, FrameAndFillFollowTheMouseState)
{
    struct Case
    {
        juce::Button::ButtonState state;
        const char* name;
        juce::Colour frame, interior;
    };

    for (const auto& c : { Case { juce::Button::buttonNormal, "normal", frameFaint, black },
                           Case { juce::Button::buttonOver, "over", frameFull, black },
                           Case { juce::Button::buttonDown, "down", frameFull, pressed } })
    {
        SCOPED_TRACE (c.name);
        button.setState (c.state);
        const auto image = render();
        savePng (image, juce::String ("QxCLAF_MenuButton_") + c.name);

        expectFrame (image, c.frame);
        // Interior points clear of the text rectangle (6, 4, 45, 11).
        for (const auto p : { juce::Point<int> (1, 1), juce::Point<int> (55, 17), juce::Point<int> (3, 9), juce::Point<int> (53, 2) })
            EXPECT_TRUE (coloursNear (image.getPixelAt (p.x, p.y), c.interior, 2)) << p.toString();
    }
}

namespace
{
// Records the colour of every rectangle fill, as the renderer gets it.
class RectFillRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit RectFillRecorder (const juce::Image& image) : juce::LowLevelGraphicsSoftwareRenderer (image) {}

    void fillRect (const juce::Rectangle<int>& r, bool replace) override
    {
        fills.push_back ({ r.toFloat(), stack->fillType.colour });
        juce::LowLevelGraphicsSoftwareRenderer::fillRect (r, replace);
    }

    void fillRectList (const juce::RectangleList<float>& list) override
    {
        fills.push_back ({ list.getBounds(), stack->fillType.colour });
        juce::LowLevelGraphicsSoftwareRenderer::fillRectList (list);
    }

    struct Fill { juce::Rectangle<float> area; juce::Colour colour; };
    std::vector<Fill> fills;
};
} // namespace

TEST_F (QxCLAF_MenuButtonTest, FillAndFrameColoursAreStoredExactly)
{
    // Pressed fill 60FFFFFF over the bounds; frame F5F5F5 at alpha 1.0 (FF) or
    // 0.5 (truncate (0.5 x 255.996) = 7F, not the rounded 80), along the bounds.
    struct Case { bool over, down; std::vector<juce::uint32> colours; };
    for (const auto& c : { Case { false, false, { 0x7ff5f5f5 } },
                           Case { true, false, { 0xfff5f5f5 } },
                           Case { true, true, { 0x60ffffff, 0xfff5f5f5 } },
                           Case { false, true, { 0x60ffffff, 0x7ff5f5f5 } } })
    {
        SCOPED_TRACE (juce::String ((int) c.over) + " " + juce::String ((int) c.down));
        auto image = blankImage (57, 19);
        RectFillRecorder recorder (image);
        {
            juce::Graphics g (recorder);
            look.drawButtonBackground (g, button, juce::Colours::red, c.over, c.down);
        }

        ASSERT_EQ (recorder.fills.size(), c.colours.size());
        for (size_t i = 0; i < c.colours.size(); ++i)
        {
            EXPECT_EQ (recorder.fills[i].colour, juce::Colour (c.colours[i])) << i;
            EXPECT_EQ (recorder.fills[i].area, juce::Rectangle<float> (0.0f, 0.0f, 57.0f, 19.0f)) << i;
        }
    }
}

TEST_F (QxCLAF_MenuButtonTest, TextIsLightGreyInEveryStateAndIgnoresColourIds)
{
    setSize (200, 60); // large enough for whole pixels of text
    const auto reference = render();
    savePng (reference, "QxCLAF_MenuButton_large");
    EXPECT_TRUE (coloursNear (reference.getPixelAt (0, 0), frameFaint, 2));

    const auto countText = [] (const juce::Image& image) { return countPixels (image, image.getBounds().reduced (1), text); };
    EXPECT_GT (countText (reference), 20);

    button.setState (juce::Button::buttonDown);
    const auto down = render();
    savePng (down, "QxCLAF_MenuButton_large_down");
    EXPECT_GT (countText (down), 20); // opaque text over the pressed fill
    button.setState (juce::Button::buttonNormal);

    // Toggle state and colour ids on the button or on the look change nothing.
    button.setToggleState (true, juce::dontSendNotification);
    for (const auto id : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId,
                           juce::TextButton::textColourOffId, juce::TextButton::textColourOnId })
    {
        button.setColour (id, juce::Colours::red);
        look.setColour (id, juce::Colours::green);
    }
    EXPECT_TRUE (imagesEqual (reference, render()));
}

TEST_F (QxCLAF_MenuButtonTest, TextRectangleFromTheIndents)
{
    struct Case
    {
        const char* text;
        int w, h, edges;
        juce::Rectangle<int> textArea;
        float fontHeight;
    };

    int index = 0;
    for (const auto& c : {
             // The editor's default size: font trunc (12.92), yIndent 4, fontHeight 7, cornerSize 9, indents 6.
             Case { "Menu", 57, 19, 0, { 6, 4, 45, 11 }, 12.0f },
             // cornerSize 7, indents 5: the character is squeezed to fit 4 pixels.
             Case { "<", 14, 19, 0, { 5, 4, 4, 11 }, 12.0f },
             Case { ">", 14, 19, 0, { 5, 4, 4, 11 }, 12.0f },
             // The editor's least size: font 6, yIndent 3, fontHeight 4, indents 4.
             Case { "Menu", 40, 10, 0, { 4, 3, 32, 4 }, 6.0f },
             // font trunc (40.8), fontHeight 24, cornerSize 30: indents 17, or 9 on a connected side.
             Case { "Preset", 200, 60, 0, { 17, 4, 166, 52 }, 40.0f },
             Case { "Preset", 200, 60, juce::Button::ConnectedOnLeft, { 9, 4, 174, 52 }, 40.0f },
             Case { "Preset", 200, 60, juce::Button::ConnectedOnRight, { 17, 4, 174, 52 }, 40.0f },
             // Squeezed to half its width, then shortened.
             Case { "A preset with a rather long name", 57, 19, 0, { 6, 4, 45, 11 }, 12.0f } })
    {
        SCOPED_TRACE (juce::String (c.text) + " " + juce::String (c.w) + " x " + juce::String (c.h));
        button.setButtonText (c.text);
        button.setConnectedEdges (c.edges);
        setSize (c.w, c.h);
        const auto image = render();
        savePng (image, "QxCLAF_MenuButton_text_" + juce::String (index++) + "_" + juce::String (c.w) + "x" + juce::String (c.h));

        const auto expected = fittedTextBounds (robotoBold (c.fontHeight), c.text, c.textArea, juce::Justification::centred, 1, 0.5f);
        const auto ink = pixelBounds (image, { 1, 1, c.w - 2, c.h - 2 }, differsFrom (black));
        EXPECT_TRUE (inkMatches (ink, expected));

        // Inside the frame, the very pixels of that text.
        const auto reference = expectedText (c.w, c.h, black, robotoBold (c.fontHeight), text, c.text, c.textArea,
                                             juce::Justification::centred, 1, 0.5f);
        EXPECT_EQ (differingPixels (image, reference, { 1, 1, c.w - 2, c.h - 2 }), 0);
    }
}

TEST_F (QxCLAF_MenuButtonTest, NoTextWhenTheTextRectangleHasNoWidth)
{
    // 8 x 19: cornerSize 4, indents min (7, 4) = 4 each.
    setSize (8, 19);
    const auto image = render();
    for (int y = 1; y < 18; ++y)
        for (int x = 1; x < 7; ++x)
            ASSERT_TRUE (coloursNear (image.getPixelAt (x, y), black)) << x << ", " << y;
}

TEST_F (QxCLAF_MenuButtonTest, AnySizeDrawsSafely)
{
    for (const auto size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (0, 19),
                             juce::Point<int> (57, 0), juce::Point<int> (2, 2), juce::Point<int> (100000, 100000) })
    {
        button.setBounds (0, 0, size.x, size.y);
        auto image = blankImage (16, 16);
        {
            juce::Graphics g (image);
            look.drawButtonBackground (g, button, black, true, true);
            look.drawButtonText (g, button, true, true);
        }

        // Fill and frame on the button and nothing beyond it; a huge button's
        // pressed fill covers this corner inside its frame.
        EXPECT_EQ (countDrawnOutside (image, { size.x, size.y }), 0) << size.toString();
        if (size.x == 100000)
        {
            EXPECT_EQ (countPixels (image, { 0, 0, 16, 1 }, frameFull), 16);
            EXPECT_EQ (countPixels (image, { 1, 1, 15, 15 }, juce::Colour (0x60ffffff), 1), 15 * 15);
        }
    }
    SUCCEED();
}
