/*
 * Checks the exact integer bounds of the editor's main view and its four panels at four window
 * sizes, then a few shapes the table does not reach. The first test resizes one live view through
 * the rows of the table and compares it child by child. Two tests build a single panel on the
 * rig's parameter state, so that it can take sizes the view would not give it, and the last
 * squeezes the whole view to almost nothing. Comparison is exact, so a changed factor or rounding
 * rule shows up even as a single pixel.
 */
#include "EditorTestRig.h"

using kalmora_test::boundsAre;
using kalmora_test::MainViewRig;
using Rect = juce::Rectangle<int>;

namespace
{
// Every child of the main view and of its four panels, at one window size.
struct Layout
{
    // The size given to the view before the rest of the row is compared with it.
    int w, h;
    // These are in view coordinates. The four panels tile the content from left to right without
    // gaps, so their widths must add up to the view's: 172 + 259 + 179 + 108 = 718 at the default
    // size.
    Rect content, lfo, tremolo, filter, out, product, logo, maker;
    // Also in view coordinates, and in the index order of the view's button arrays. The top row
    // runs from 7 to 26 at the default size while the content starts at 22, so an overlap with the
    // panels is expected here.
    Rect edit[4], top[5], bypass;
    // From here on the bounds are relative to the owning panel. The wave cells go row by row, four
    // to a row: cell 4 at (22, 88) lies under cell 0 at (22, 61), which the view shows at (22, 83)
    // because the panel starts at y 22.
    Rect lfoTitle, waveArea, waveCells[8], numberBoxes[2];
    // The button's bottom edge is R(H x 0.94), R being roundToInt: a panel 167 high gives 157,
    // which is 138 + 19.
    Rect tremoloTitle, tremoloKnobs[3], sync;
    Rect filterTitle, filterKnobs[2];
    // The knob's side is what two rounded insets leave of the panel's width. At 1000 x 309 the
    // panel is 150 wide and the inset 22.5 goes to the even neighbour 22, so the side is 150 - 44
    // = 106; an inset of 23 would give 104.
    Rect outTitle, outKnob;
};

// 718 x 222 is the default size, 359 x 111 the minimum, 1436 x 444 the
// maximum. At 1436 x 444 the wave field's inset is roundToInt (34.5) = 34 and
// at 1000 x 309 the logo's inset (4.5), the right filter knob's edge (232.5)
// and the output knob's inset (22.5) are halves as well: rounding them up
// moves those bounds by a pixel. The number boxes' centring divides a negative
// numerator (-3 / 2 = -1 at the default size).
const Layout layouts[] = {
    { 718, 222,
      { 0, 22, 718, 167 }, { 0, 22, 172, 167 }, { 172, 22, 259, 167 }, { 431, 22, 179, 167 }, { 610, 22, 108, 167 },
      { 11, 6, 84, 23 }, { 14, 206, 29, 11 }, { 50, 204, 39, 13 },
      { { 600, 5, 22, 22 }, { 629, 5, 22, 22 }, { 658, 5, 22, 22 }, { 687, 5, 22, 22 } },
      { { 129, 7, 57, 19 }, { 189, 7, 57, 19 }, { 249, 7, 179, 19 }, { 431, 7, 14, 19 }, { 448, 7, 14, 19 } },
      { 507, 7, 50, 19 },
      { 26, 12, 120, 25 }, { 17, 54, 138, 63 },
      { { 22, 61, 29, 23 }, { 55, 61, 29, 23 }, { 88, 61, 29, 23 }, { 121, 61, 29, 23 },
        { 22, 88, 29, 23 }, { 55, 88, 29, 23 }, { 88, 88, 29, 23 }, { 121, 88, 29, 23 } },
      { { 16, 127, 64, 25 }, { 93, 127, 64, 25 } },
      { 36, 12, 187, 25 }, { { 17, 62, 71, 71 }, { 94, 62, 71, 71 }, { 171, 62, 71, 71 } }, { 26, 138, 53, 19 },
      { 36, 12, 107, 25 }, { { 12, 61, 69, 69 }, { 97, 61, 69, 69 } },
      { 15, 12, 78, 25 }, { 16, 57, 76, 76 } },
    { 359, 111,
      { 0, 11, 359, 83 }, { 0, 11, 86, 83 }, { 86, 11, 129, 83 }, { 215, 11, 90, 83 }, { 305, 11, 54, 83 },
      { 5, 3, 43, 11 }, { 7, 103, 15, 6 }, { 26, 102, 20, 7 },
      { { 300, 3, 11, 11 }, { 315, 3, 11, 11 }, { 330, 3, 11, 11 }, { 345, 3, 11, 11 } },
      { { 65, 3, 28, 10 }, { 95, 3, 28, 10 }, { 125, 3, 89, 10 }, { 216, 3, 7, 10 }, { 225, 3, 7, 10 } },
      { 255, 3, 25, 10 },
      { 13, 6, 60, 12 }, { 9, 26, 68, 32 },
      { { 12, 29, 14, 12 }, { 28, 29, 14, 12 }, { 44, 29, 14, 12 }, { 60, 29, 14, 12 },
        { 12, 43, 14, 12 }, { 28, 43, 14, 12 }, { 44, 43, 14, 12 }, { 60, 43, 14, 12 } },
      { { 8, 63, 32, 12 }, { 47, 63, 32, 12 } },
      { 18, 6, 93, 12 }, { { 9, 31, 35, 35 }, { 47, 31, 35, 35 }, { 85, 31, 35, 35 } }, { 13, 68, 27, 10 },
      { 18, 6, 54, 12 }, { { 6, 30, 35, 35 }, { 49, 30, 35, 35 } },
      { 8, 6, 38, 12 }, { 8, 28, 38, 38 } },
    { 1436, 444,
      { 0, 44, 1436, 333 }, { 0, 44, 345, 333 }, { 345, 44, 517, 333 }, { 862, 44, 359, 333 }, { 1221, 44, 215, 333 },
      { 22, 12, 169, 46 }, { 28, 412, 59, 22 }, { 101, 409, 79, 26 },
      { { 1199, 10, 45, 45 }, { 1258, 10, 45, 45 }, { 1317, 10, 45, 45 }, { 1376, 10, 45, 45 } },
      { { 258, 13, 114, 38 }, { 379, 13, 114, 38 }, { 500, 13, 359, 38 }, { 866, 13, 28, 38 }, { 901, 13, 28, 38 } },
      { 1019, 13, 101, 38 },
      { 52, 24, 241, 50 }, { 34, 107, 277, 127 },
      { { 45, 121, 56, 45 }, { 111, 121, 56, 45 }, { 177, 121, 56, 45 }, { 243, 121, 56, 45 },
        { 45, 176, 56, 45 }, { 111, 176, 56, 45 }, { 177, 176, 56, 45 }, { 243, 176, 56, 45 } },
      { { 29, 254, 130, 50 }, { 186, 254, 130, 50 } },
      { 72, 23, 373, 50 }, { { 32, 123, 142, 142 }, { 187, 123, 142, 142 }, { 342, 123, 142, 142 } }, { 50, 275, 106, 38 },
      { 72, 23, 215, 50 }, { { 25, 123, 140, 140 }, { 194, 123, 140, 140 } },
      { 30, 23, 155, 50 }, { 32, 115, 151, 151 } },
    { 1000, 309,
      { 0, 31, 1000, 232 }, { 0, 31, 240, 232 }, { 240, 31, 360, 232 }, { 600, 31, 250, 232 }, { 850, 31, 150, 232 },
      { 15, 9, 118, 31 }, { 19, 287, 41, 15 }, { 70, 284, 55, 18 },
      { { 835, 7, 31, 31 }, { 876, 7, 31, 31 }, { 917, 7, 31, 31 }, { 958, 7, 31, 31 } },
      { { 180, 9, 80, 27 }, { 265, 9, 80, 27 }, { 350, 9, 250, 27 }, { 605, 9, 20, 27 }, { 630, 9, 20, 27 } },
      { 713, 9, 70, 27 },
      { 36, 17, 168, 35 }, { 24, 75, 192, 88 },
      { { 32, 85, 38, 30 }, { 78, 85, 38, 30 }, { 124, 85, 38, 30 }, { 170, 85, 38, 30 },
        { 32, 123, 38, 30 }, { 78, 123, 38, 30 }, { 124, 123, 38, 30 }, { 170, 123, 38, 30 } },
      { { 21, 177, 90, 35 }, { 130, 177, 90, 35 } },
      { 50, 16, 260, 35 }, { { 22, 86, 99, 99 }, { 130, 86, 99, 99 }, { 238, 86, 99, 99 } }, { 34, 192, 75, 26 },
      { 50, 16, 150, 35 }, { { 17, 85, 97, 97 }, { 135, 85, 97, 97 } },
      { 21, 16, 108, 35 }, { 22, 79, 106, 106 } },
};
} // namespace

TEST (Kalmora_Layout, EveryChildAtTheTabledSizes)
{
    // One rig serves all the rows, so the view shrinks to the minimum and then grows to the
    // maximum. Bounds that depended on the previous size instead of the current one would fail in
    // a later row.
    MainViewRig rig;

    for (const auto& l : layouts)
    {
        // All the rows run through the same assertions, so only this trace tells which size a
        // failure belongs to.
        SCOPED_TRACE (juce::String (l.w) + " x " + juce::String (l.h));
        rig.view->setSize (l.w, l.h);
        auto& v = *rig.view;

        // The content and logo areas are plain rectangles kept by the view, not components, so
        // they are compared directly instead of through boundsAre.
        EXPECT_EQ (v.contentArea, l.content);
        EXPECT_TRUE (boundsAre (*v.lfoPanel, l.lfo));
        EXPECT_TRUE (boundsAre (*v.tremoloPanel, l.tremolo));
        EXPECT_TRUE (boundsAre (*v.filterPanel, l.filter));
        EXPECT_TRUE (boundsAre (*v.outPanel, l.out));
        EXPECT_TRUE (boundsAre (v.nameLabels[0], l.product));
        EXPECT_EQ (v.logoArea, l.logo);
        EXPECT_TRUE (boundsAre (v.nameLabels[1], l.maker));
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE (boundsAre (v.editButtons[(size_t) i], l.edit[i]));
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE (boundsAre (v.topButtons[(size_t) i], l.top[i]));
        EXPECT_TRUE (boundsAre (v.bypassButton, l.bypass));

        // The panel's children are compared in its own coordinates, without adding the panel's
        // position, so a misplaced panel fails above and not once more for each child.
        const auto& lfo = *v.lfoPanel;
        EXPECT_TRUE (boundsAre (lfo.title, l.lfoTitle));
        EXPECT_EQ (lfo.waveArea, l.waveArea);
        for (int i = 0; i < 8; ++i)
            EXPECT_TRUE (boundsAre (lfo.waveButtons[(size_t) i], l.waveCells[i]));
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE (boundsAre (lfo.numberBoxes[(size_t) i], l.numberBoxes[i]));

        const auto& tp = *v.tremoloPanel;
        EXPECT_TRUE (boundsAre (tp.title, l.tremoloTitle));
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE (boundsAre (tp.knobs[(size_t) i], l.tremoloKnobs[i]));
        EXPECT_TRUE (boundsAre (tp.syncButton, l.sync));

        EXPECT_TRUE (boundsAre (v.filterPanel->title, l.filterTitle));
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE (boundsAre (v.filterPanel->knobs[(size_t) i], l.filterKnobs[i]));

        EXPECT_TRUE (boundsAre (v.outPanel->title, l.outTitle));
        EXPECT_TRUE (boundsAre (v.outPanel->knob, l.outKnob));

        // The wave slider carries the parameter only: never placed, never shown.
        EXPECT_EQ (lfo.waveSlider.getParentComponent(), nullptr);
        EXPECT_TRUE (lfo.waveSlider.getBounds().isEmpty());
    }
}

TEST (Kalmora_Layout, ShortTremoloPanelGivesTheSyncButtonNoHeight)
{
    // The rig has to be declared before the panel: locals are destroyed in reverse order, so the
    // state outlives the panel that was built on it.
    MainViewRig rig;
    juce::AudioProcessorValueTreeState& state = rig.state();

    // 259 x 60: the knobs end at R(60 x 0.37) + 71 = 93, far below R(60 x 0.94) = 56.
    Kalmora_TremoloPanPanel panel (state);
    // Setting the size lays the panel out at once, without a parent or a message loop. At the
    // usual height of 167 the knobs end at 62 + 71 = 133 and the button fits between 138 and 157;
    // here its bottom limit of 56 lies above the knobs' end, so it must collapse onto that limit
    // with height 0, not a negative one.
    panel.setSize (259, 60);
    EXPECT_EQ (panel.syncButton.getBounds(), Rect (26, 56, 53, 0));
}

TEST (Kalmora_Layout, OutputKnobFollowsTheWidthOfANarrowPanel)
{
    MainViewRig rig;

    // For 60 x 300 the inset is 9, the side 60 - 18 = 42 and the centre 171, so the top is 171 -
    // 21 = 150. At width 2 the inset 0.3 rounds to 0 and the knob takes the full width.
    struct Case { int w, h; Rect knob; };
    // Side W - 2 R(W x 0.15), centred, its centre at R(H x 0.57).
    for (const auto& c : { Case { 60, 300, { 9, 150, 42, 42 } }, Case { 108, 167, { 16, 57, 76, 76 } },
                           Case { 2, 100, { 0, 56, 2, 2 } } })
    {
        // A new panel for each case keeps the results independent of the size before.
        Kalmora_OutPanel panel (rig.state());
        panel.setSize (c.w, c.h);
        EXPECT_EQ (panel.knob.getBounds(), c.knob) << c.w << " x " << c.h;
    }
}

TEST (Kalmora_Layout, EmptyViewLaysOutWithoutNegativeSizes)
{
    MainViewRig rig;

    // Nothing at all, a single pixel, and a view that is very wide but only 3 high, where widths
    // and heights scale to opposite extremes.
    for (const auto size : { Rect (0, 0, 0, 0), Rect (0, 0, 1, 1), Rect (0, 0, 5000, 3) })
    {
        rig.view->setBounds (size);
        // This visits the view's direct children only; what lies inside the panels is laid out and
        // painted but its size is not compared.
        for (auto* c : rig.view->getChildren())
        {
            EXPECT_GE (c->getWidth(), 0);
            EXPECT_GE (c->getHeight(), 0);
        }
        // Paints without a logo area, or with one, without trouble.
        (void) rig.render();
    }
}
