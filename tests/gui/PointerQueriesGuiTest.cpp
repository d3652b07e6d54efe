/*
 * Reads single pixels from snapshots of four controls while the X server's pointer rests on them,
 * leaves them or presses. The fixture puts the controls with their looks into one window and parks
 * the pointer in an empty corner. A test then moves the pointer, runs the message loop until the
 * component itself reports the change, and takes a snapshot. That wait can't be dropped: xdotool
 * is another process, and its events reach the component only through the loop. Pointer and button
 * belong to the server and outlast a test, so setup parks the one and teardown releases the other.
 */
#include "gui/GuiTestSupport.h"

#include "lookandfeel/QxCLAF_Knob.h"
#include "lookandfeel/QxCLAF_LfoButton.h"
#include "lookandfeel/QxCLAF_NumbBoxSlider.h"
#include "lookandfeel/QxCLAF_RndRstButton.h"

// The looks' hover and press drawing with nothing stood in: controls in a real
// window, the X server's pointer moved over them and its button pressed, the
// looks asking the components themselves.
using namespace juce;
using namespace kalmora_gui_test;

namespace
{
// The first and last are colours the fixture gives its controls. knobBrackets is set nowhere here,
// so it has to match what the knob's look draws by itself.
const Colour boxOutline { 0xff1060f0 }, knobBrackets { 0xff232323 }, waveInk { 0xff00c000 };

// Alpha counts as well, so a transparent pixel does not match an opaque colour. With the default
// tolerance of 0 the match is exact.
bool near (Colour a, Colour b, int tolerance = 0)
{
    return std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance
           && std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
           && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
           && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance;
}

// The control as it paints itself now, through its look.
Image snapshot (Component& c) { return c.createComponentSnapshot (c.getLocalBounds()); }

class RealPointer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the framework skip the test body, but TearDown still
        // runs.
        ASSERT_TRUE (displayAttached) << "no X display: run through scripts/test.sh, or set KALMORA_TEST_DISPLAY";

        box.setSliderStyle (Slider::RotaryHorizontalVerticalDrag);
        box.setTextBoxStyle (Slider::NoTextBox, false, 0, 0);
        box.setName ("Phase");
        box.setColour (Slider::backgroundColourId, Colours::transparentBlack);
        box.setColour (Slider::textBoxTextColourId, Colour (0xff00ff00));
        box.setColour (Slider::textBoxOutlineColourId, boxOutline);
        box.setLookAndFeel (&boxLook);

        knob.setSliderStyle (Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (Slider::NoTextBox, false, 0, 0);
        knob.setName ("Rate");
        knob.setLookAndFeel (&knobLook);

        wave.setColour (TextButton::buttonColourId, Colour (0xff303840));
        wave.setColour (TextButton::textColourOffId, waveInk);
        wave.setLookAndFeel (&waveLook);

        icon.setLookAndFeel (&iconLook);

        window.addAndMakeVisible (box);
        window.addAndMakeVisible (knob);
        window.addAndMakeVisible (wave);
        window.addAndMakeVisible (icon);
        // The pixel positions in the tests depend on these sizes. The layout also leaves the
        // corner free: the knob ends at (440, 320), and leaveAll() aims at (470, 330).
        box.setBounds (20, 20, 120, 40);
        knob.setBounds (200, 20, 240, 300);
        wave.setBounds (20, 100, 60, 40);
        icon.setBounds (20, 200, 100, 100);

        // The window has to be on screen first, since leaveAll() waits for it to report the
        // pointer.
        ASSERT_TRUE (window.waitUntilShown()) << "the test window did not appear";
        leaveAll();
    }

    void TearDown() override
    {
        // A failed assertion can end a test with the button held, and the server would carry that
        // press into the next test.
        mouseButton (false);
        for (auto* c : std::initializer_list<Component*> { &box, &knob, &wave, &icon })
            c->setLookAndFeel (nullptr);
    }

    // The pointer over the window's empty corner, clear of every control.
    void leaveAll()
    {
        movePointerTo (window.getScreenBounds().getBottomRight() - Point<int> (10, 10));
        // Passing false leaves child components out, so this holds when the pointer is over the
        // window itself and not over a control.
        EXPECT_TRUE (runLoopUntil ([this] { return window.isMouseOver (false); }));
    }

    // Gives false if the control has not seen the pointer within the default 3 s; the snapshots
    // after it would then mean nothing, so callers assert on it.
    bool moveOver (Component& c)
    {
        movePointerTo (c.getScreenBounds().getCentre());
        return runLoopUntil ([&c] { return c.isMouseOver (false); });
    }

    // Members are destroyed in reverse order, so the looks, declared first, outlive the controls
    // that draw with them.
    QxCLAF_NumbBoxSlider boxLook;
    QxCLAF_Knob knobLook;
    QxCLAF_LfoButton waveLook;
    QxCLAF_RndRstButton iconLook;
    TestWindow window { 480, 340 };
    Slider box, knob;
    TextButton wave { "Bias" }, icon { "random" };
};
} // namespace

TEST_F (RealPointer, HoverShowsTheCornerBracketsOfTheNumberBoxAndTheKnob)
{
    // Number box 120 x 40: leg 12, stroke 3.6 on the edges. Knob 240 x 300:
    // leg 31, stroke 10.32.
    EXPECT_FALSE (near (snapshot (box).getPixelAt (0, 5), boxOutline));
    EXPECT_FALSE (near (snapshot (knob).getPixelAt (2, 15), knobBrackets));

    ASSERT_TRUE (moveOver (box));
    // A 3.6 stroke centred on the edge reaches 1.8 px inside, so it covers pixel 0 fully, and 5 is
    // well within the leg of 12. The two pixels test the upright and the level leg.
    EXPECT_TRUE (near (snapshot (box).getPixelAt (0, 5), boxOutline));
    EXPECT_TRUE (near (snapshot (box).getPixelAt (5, 0), boxOutline));
    EXPECT_FALSE (near (snapshot (knob).getPixelAt (2, 15), knobBrackets));

    ASSERT_TRUE (moveOver (knob));
    // Half of 10.32 is 5.16, so pixel 2 is inside the stroke, and 15 is within the leg of 31.
    EXPECT_TRUE (near (snapshot (knob).getPixelAt (2, 15), knobBrackets));
    EXPECT_TRUE (near (snapshot (knob).getPixelAt (15, 2), knobBrackets));
    EXPECT_FALSE (near (snapshot (box).getPixelAt (0, 5), boxOutline));

    leaveAll();
    EXPECT_FALSE (near (snapshot (knob).getPixelAt (2, 15), knobBrackets));
}

TEST_F (RealPointer, PointerOverTheWaveButtonBrightensItsDrawing)
{
    // The level line of "Bias" runs through the middle of the 60 x 40 button.
    EXPECT_TRUE (near (snapshot (wave).getPixelAt (30, 20), waveInk));

    ASSERT_TRUE (moveOver (wave));
    // brighter (0.7f) divides the distance to white by 1.7: red and blue go from 0 to about 105,
    // green from 192 to about 218.
    EXPECT_TRUE (near (snapshot (wave).getPixelAt (30, 20), waveInk.brighter (0.7f)));

    leaveAll();
    EXPECT_TRUE (near (snapshot (wave).getPixelAt (30, 20), waveInk));
}

TEST_F (RealPointer, AHeldPressKeepsTheIconButtonPressedOffTheButtonUntilReleased)
{
    // Held: white at alpha 0.6 fills the button (read back premultiplied).
    const auto fillAlpha = [this] { return snapshot (icon).getPixelAt (3, 3).getAlpha(); };
    EXPECT_EQ (fillAlpha(), 0);

    ASSERT_TRUE (moveOver (icon));
    // Hovering alone adds no fill, so the alpha read after the press comes from the press.
    EXPECT_EQ (fillAlpha(), 0);

    ASSERT_TRUE (mouseButton (true));
    ASSERT_TRUE (runLoopUntil ([this] { return icon.isMouseButtonDown(); }));
    // 0.6 * 255 = 153 = 0x99.
    EXPECT_EQ (fillAlpha(), 0x99);

    // Dragged off the button with the button still held.
    movePointerTo (window.getScreenBounds().getBottomRight() - Point<int> (10, 10));
    ASSERT_TRUE (runLoopUntil ([this] { return ! icon.isMouseOver (false); }));
    // The fill follows the held button, not the pointer's position.
    EXPECT_TRUE (icon.isMouseButtonDown());
    EXPECT_EQ (fillAlpha(), 0x99);

    ASSERT_TRUE (mouseButton (false));
    ASSERT_TRUE (runLoopUntil ([this] { return ! icon.isMouseButtonDown(); }));
    EXPECT_EQ (fillAlpha(), 0);
}
