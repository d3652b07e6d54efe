#include "EditorTestRig.h"

using namespace qxlaf_test;
using juce::Colour;
using kalmora_test::coloursNear;
using kalmora_test::MainViewRig;
using kalmora_test::runMessageLoopFor;
using kalmora_test::savePng;
using Rect = juce::Rectangle<int>;
using Point = juce::Point<int>;

namespace
{
const Colour black (0xff000000);
const Colour panelYellow (0xffeddc44);
const Colour tremoloYellow (0xffb6a934); // panel colour darker by 0.3
const Colour outYellow (0xffc5b738);     // panel colour darker by 0.2
const Colour faintFrame (0x7ff5f5f5); // 0.5 x 255.996 = 7F
const Colour bypassOn (0xffdddddd);
const Colour waveField (0xff060606);
const Colour underline (0xff202020);
const Colour knobRing (0xff263238);

// Every pixel of a rectangle's one-pixel frame, within 2: the frame colour
// over what lies below the button (the top row reaches down over the panels).
::testing::AssertionResult frameIs (const juce::Image& image, const juce::Image& below, Rect r, Colour frame)
{
    const auto check = [&] (int x, int y)
    {
        const auto expected = below.getPixelAt (x, y).overlaidWith (frame);
        if (coloursNear (image.getPixelAt (x, y), expected, 2))
            return true;
        ADD_FAILURE() << "frame of " << r.toString() << " at " << x << ", " << y << ": "
                      << image.getPixelAt (x, y).toDisplayString (true) << " vs " << expected.toDisplayString (true);
        return false;
    };

    for (int x = r.getX(); x < r.getRight(); ++x)
        if (! check (x, r.getY()) || ! check (x, r.getBottom() - 1))
            return ::testing::AssertionFailure();
    for (int y = r.getY(); y < r.getBottom(); ++y)
        if (! check (r.getX(), y) || ! check (r.getRight() - 1, y))
            return ::testing::AssertionFailure();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult frameIs (const juce::Image& image, Rect r, Colour colour)
{
    return frameIs (image, juce::Image (juce::Image::ARGB, image.getWidth(), image.getHeight(), true), r, colour);
}

::testing::AssertionResult pixelIs (const juce::Image& image, Point p, Colour c, int tolerance = 0)
{
    auto result = coloursNear (image.getPixelAt (p.x, p.y), c, tolerance);
    if (! result)
        result << " at " << p.toString();
    return result;
}

// The pixel under a point at angle a (clockwise from twelve o'clock) and distance d from a centre.
Point atAngle (juce::Point<float> centre, float a, float d)
{
    return { (int) std::floor (centre.x + d * std::sin (a)), (int) std::floor (centre.y - d * std::cos (a)) };
}

class Kalmora_GuiMainPixels : public ::testing::Test
{
protected:
    // The view with its top row and edit buttons hidden: what those buttons lie on.
    juce::Image withoutButtons()
    {
        auto& v = *rig.view;
        juce::Array<juce::Component*> buttons { &v.bypassButton };
        for (auto& b : v.topButtons)
            buttons.add (&b);
        for (auto& b : v.editButtons)
            buttons.add (&b);

        for (auto* b : buttons)
            b->setVisible (false);
        auto image = rig.render();
        for (auto* b : buttons)
            b->setVisible (true);
        return image;
    }

    juce::Image snapshot (const char* name)
    {
        runMessageLoopFor (20);
        auto image = rig.render();
        savePng (image, name);
        return image;
    }

    MainViewRig rig;
};
} // namespace

TEST_F (Kalmora_GuiMainPixels, PanelColoursAndBackground)
{
    const auto image = snapshot ("Kalmora_GuiMain_718x222");

    struct Case { Point p; Colour c; const char* where; };
    const Case cases[] = {
        { { 2, 2 }, black, "top band" },        { { 300, 200 }, black, "bottom band" },
        { { 717, 221 }, black, "corner" },      { { 3, 30 }, panelYellow, "wave panel" },
        { { 5, 180 }, panelYellow, "wave panel foot" }, { { 175, 30 }, tremoloYellow, "tremolo panel" },
        { { 428, 185 }, tremoloYellow, "tremolo panel foot" }, { { 434, 30 }, panelYellow, "filter panel" },
        { { 613, 30 }, outYellow, "out panel" }, { { 716, 186 }, outYellow, "out panel foot" },
        { { 100, 21 }, black, "above the content" }, { { 100, 189 }, black, "below the content" },
    };

    for (const auto& c : cases)
        EXPECT_TRUE (pixelIs (image, c.p, c.c)) << c.where;
}

TEST_F (Kalmora_GuiMainPixels, TopButtonFramesAndEditBoxes)
{
    const auto image = snapshot ("Kalmora_GuiMain_718x222");
    const auto below = withoutButtons();

    for (auto* b : { &rig.view->topButtons[0], &rig.view->topButtons[1], &rig.view->topButtons[2],
                     &rig.view->topButtons[3], &rig.view->topButtons[4], &rig.view->editButtons[0],
                     &rig.view->editButtons[1], &rig.view->editButtons[2], &rig.view->editButtons[3] })
    {
        SCOPED_TRACE (b->getButtonText());
        const auto r = b->getBounds();
        EXPECT_TRUE (frameIs (image, below, r, faintFrame));
        // Inside the frame, clear of text and icon, nothing of the button.
        EXPECT_TRUE (pixelIs (image, r.getTopLeft() + Point (1, 1), black));
        EXPECT_TRUE (pixelIs (image, r.getBottomRight() - Point (2, 2), below.getPixelAt (r.getRight() - 2, r.getBottom() - 2)));
        EXPECT_TRUE (pixelIs (image, r.getTopLeft() - Point (1, 1), black));
    }
}

TEST_F (Kalmora_GuiMainPixels, BypassOffAndOn)
{
    const auto r = rig.view->bypassButton.getBounds();

    const auto below = withoutButtons();
    auto image = snapshot ("Kalmora_GuiMain_bypass_off");
    EXPECT_TRUE (frameIs (image, below, r, faintFrame));
    EXPECT_TRUE (pixelIs (image, r.getTopLeft() + Point (1, 1), black));
    // The bypass button's lower rows lie over the filter panel; the text is above them.
    EXPECT_TRUE (pixelIs (image, r.getBottomRight() - Point (2, 2), panelYellow));
    const auto offInk = pixelBounds (image, r.reduced (1).withBottom (rig.view->contentArea.getY()), differsFrom (black));

    rig.hostSets ("bypass", 1.0f);
    image = snapshot ("Kalmora_GuiMain_bypass_on");
    EXPECT_TRUE (frameIs (image, r, bypassOn.overlaidWith (faintFrame)));
    EXPECT_TRUE (pixelIs (image, r.getTopLeft() + Point (1, 1), bypassOn));
    EXPECT_TRUE (pixelIs (image, r.getBottomRight() - Point (2, 2), bypassOn));
    // The text turns black on the light fill, in the same place.
    const auto onInk = pixelBounds (image, r.reduced (1).withBottom (rig.view->contentArea.getY()), differsFrom (bypassOn));
    EXPECT_FALSE (onInk.isEmpty());
    EXPECT_EQ (onInk, offInk);
    EXPECT_GT (countPixels (image, onInk, black, 2), 10);
}

TEST_F (Kalmora_GuiMainPixels, SectionTitleUnderlines)
{
    const auto image = snapshot ("Kalmora_GuiMain_718x222");

    struct Case { Kalmora_Gui_Common* panel; juce::Label* title; Colour background; };
    const Case cases[] = {
        { rig.view->lfoPanel.get(), &rig.view->lfoPanel->title, panelYellow },
        { rig.view->tremoloPanel.get(), &rig.view->tremoloPanel->title, tremoloYellow },
        { rig.view->filterPanel.get(), &rig.view->filterPanel->title, panelYellow },
        { rig.view->outPanel.get(), &rig.view->outPanel->title, outYellow },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title->getText());
        // 25 high: a stroke 2.75 thick centred on the bottom edge, 1.375 of it inside.
        const auto r = c.title->getBounds() + c.panel->getPosition();
        ASSERT_EQ (r.getHeight(), 25);
        for (int x = r.getX(); x < r.getRight(); ++x)
        {
            // The butt ends touch the neighbours a little: blends within 2.
            const auto end = x == r.getX() || x == r.getRight() - 1;
            EXPECT_TRUE (pixelIs (image, { x, r.getBottom() - 1 }, underline, end ? 2 : 0)) << x;
            EXPECT_TRUE (pixelIs (image, { x, r.getBottom() }, c.background)) << x; // clipped to the label
        }
        // Row 23 is covered by 0.375 of the stroke.
        EXPECT_TRUE (pixelIs (image, { r.getX(), r.getBottom() - 2 }, c.background.interpolatedWith (underline, 0.375f), 2));
        // The title's text in its dark grey.
        EXPECT_GT (countPixels (image, r.withTrimmedBottom (3), Colour (0xff303030), 2), 20);
    }
}

TEST_F (Kalmora_GuiMainPixels, WaveFieldAndButtons)
{
    rig.hostSets ("lfo_wave", 0.0f);
    const auto image = snapshot ("Kalmora_GuiMain_718x222");
    auto& lfo = *rig.view->lfoPanel;
    const auto offset = lfo.getPosition();
    const auto field = lfo.waveArea + offset;

    // The dark field: inside its rounded corners and between the buttons.
    EXPECT_TRUE (pixelIs (image, field.getTopLeft() + Point (3, 30), waveField));
    EXPECT_TRUE (pixelIs (image, field.getTopLeft() + Point (6, 2), waveField));
    EXPECT_TRUE (pixelIs (image, { lfo.waveButtons[0].getX() + offset.x + 8, lfo.waveButtons[4].getY() + offset.y - 2 }, waveField));
    // Its corners are rounded (radius 6): the very corner pixel is the panel's.
    EXPECT_TRUE (pixelIs (image, field.getTopLeft(), panelYellow, 2));
    EXPECT_TRUE (pixelIs (image, field.getBottomRight() - Point (1, 1), panelYellow, 2));

    // "Sin" is on: its inside is the field under 1C EDDC44, its frame 99 EDDC44
    // over that (the fill covers half of the frame's pixel).
    const auto on = lfo.waveButtons[0].getBounds() + offset;
    const auto onFill = waveField.overlaidWith (Colour (0x1ceddc44));
    EXPECT_TRUE (pixelIs (image, on.getTopLeft() + Point (2, 10), onFill, 2));
    EXPECT_TRUE (pixelIs (image, on.getTopLeft() + Point (26, 3), onFill, 2));
    const auto onEdge = waveField.overlaidWith (Colour (0x0eeddc44)).overlaidWith (Colour (0x99eddc44));
    EXPECT_TRUE (pixelIs (image, on.getTopLeft() + Point (0, 11), onEdge, 2));
    EXPECT_TRUE (pixelIs (image, on.getTopLeft() + Point (14, 0), onEdge, 2));
    // Its icon in the bright on colour.
    EXPECT_GT (countPixels (image, on, Colour (0xfff3e782), 2), 10);

    // The other seven are off: no fill, no frame, a grey icon.
    for (int i = 1; i < 8; ++i)
    {
        SCOPED_TRACE (lfo.waveNames[(size_t) i]);
        const auto off = lfo.waveButtons[(size_t) i].getBounds() + offset;
        EXPECT_TRUE (pixelIs (image, off.getTopLeft() + Point (0, 11), waveField));
        EXPECT_TRUE (pixelIs (image, off.getTopLeft() + Point (1, 1), waveField));
        EXPECT_GT (countPixels (image, off, Colour (0xff4c4c4c), 2), 5);
        EXPECT_EQ (countPixels (image, off, Colour (0xfff3e782), 30), 0);
    }
}

TEST_F (Kalmora_GuiMainPixels, KnobRingsAndCentres)
{
    const auto image = snapshot ("Kalmora_GuiMain_718x222");
    const auto pi = juce::MathConstants<float>::pi;

    struct Case { juce::Slider* knob; Colour thumb; };
    const Case cases[] = {
        { &rig.view->tremoloPanel->knobs[0], outYellow },
        { &rig.view->tremoloPanel->knobs[2], outYellow },
        { &rig.view->filterPanel->knobs[0], panelYellow },
        { &rig.view->outPanel->knob, outYellow },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.knob->getName());
        const auto bounds = c.knob->getScreenBounds() - rig.view->getScreenPosition();
        const auto r = (float) bounds.getHeight() * 0.37f;
        const juce::Point<float> centre ((float) bounds.getX() + (float) bounds.getWidth() * 0.5f,
                                         (float) bounds.getY() + (float) bounds.getHeight() * 0.4f);

        // The ring between 0.93 r and r, at nine o'clock: the first pixel
        // wholly inside it.
        const Point ring ((int) std::ceil (centre.x - r), (int) std::floor (centre.y));
        ASSERT_LE ((float) ring.x + 1.0f, centre.x - 0.93f * r);
        EXPECT_TRUE (pixelIs (image, ring, knobRing));
        EXPECT_FALSE (pixelIs (image, ring - Point (2, 0), knobRing, 30)); // outside the ring
        // The cap's coloured centre: the thumb colour brightened by 0.2.
        EXPECT_TRUE (pixelIs (image, centre.toInt(), c.thumb.brighter (0.2f)));
        EXPECT_TRUE (pixelIs (image, atAngle (centre, 1.0f * pi, 0.3f * r), c.thumb.brighter (0.2f)));
    }
}

TEST_F (Kalmora_GuiMainPixels, MinimumAndMaximumSizeSnapshots)
{
    for (const auto size : { Point (359, 111), Point (1436, 444) })
    {
        SCOPED_TRACE (size.toString());
        rig.view->setSize (size.x, size.y);
        const auto image = snapshot (size.x == 359 ? "Kalmora_GuiMain_359x111" : "Kalmora_GuiMain_1436x444");
        ASSERT_EQ (image.getWidth(), size.x);

        auto& v = *rig.view;
        EXPECT_TRUE (pixelIs (image, { 1, 1 }, black));
        // Below the top row's reach and left of each panel's controls.
        EXPECT_TRUE (pixelIs (image, v.lfoPanel->getPosition() + Point (1, 20), panelYellow));
        EXPECT_TRUE (pixelIs (image, v.tremoloPanel->getPosition() + Point (1, 20), tremoloYellow));
        EXPECT_TRUE (pixelIs (image, v.filterPanel->getPosition() + Point (1, 20), panelYellow));
        EXPECT_TRUE (pixelIs (image, v.outPanel->getPosition() + Point (1, 20), outYellow));
        const auto below = withoutButtons();
        EXPECT_TRUE (frameIs (image, below, v.topButtons[1].getBounds(), faintFrame));
        EXPECT_TRUE (frameIs (image, below, v.editButtons[0].getBounds(), faintFrame));
        EXPECT_TRUE (pixelIs (image, v.lfoPanel->waveArea.getCentre() + v.lfoPanel->getPosition()
                                         + Point (0, v.lfoPanel->waveArea.getHeight() / 2 - 2), waveField));
    }
}

TEST_F (Kalmora_GuiMainPixels, LogoDrawnInTheNameGreyInItsArea)
{
    const auto image = snapshot ("Kalmora_GuiMain_718x222");
    const auto logoArea = rig.view->logoArea;
    ASSERT_NE (rig.view->logo, nullptr);

    // The white shapes of the logo come out in the grey of the name labels,
    // inside the logo area, aligned to its left edge.
    const auto ink = pixelBounds (image, logoArea.expanded (4), differsFrom (black));
    EXPECT_FALSE (ink.isEmpty());
    EXPECT_TRUE (logoArea.contains (ink)) << ink.toString();
    EXPECT_LE (ink.getX(), logoArea.getX() + 1);
    EXPECT_GT (countPixels (image, logoArea, Colour (0xffd5d5d5), 0), 10);
    EXPECT_EQ (countPixels (image, logoArea, juce::Colours::white, 0), 0);
}
