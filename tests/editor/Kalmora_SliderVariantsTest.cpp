/*
 * Checks how slider values are turned into a snapped position or a display text, by calling the
 * conversion methods directly without a window or a processor. The snap cases pin the edges of the
 * zone around 0.5. The text cases run through both the specific formatter and getTextFromValue,
 * which picks the formatter from displayMode and synced, so those fields must be set before the
 * call.
 */
#include <gtest/gtest.h>

#include "editor/Kalmora_Gui_Common.h"
#include "editor/Kalmora_PopupSlider.h"

#include <limits>

TEST (Kalmora_SnapSlider, SnapsStrictlyInsideTheSinglePrecisionZone)
{
    // The zone's bounds are the floats nearest to 0.47 and 0.53, widened to double. Both lie just
    // below the decimal value, which is why 0.47 snaps and 0.53 does not.
    Kalmora_Gui_Common::SnapSlider_Center slider;

    struct Case { double attempted, expected; };
    const Case cases[] = {
        { 0.5, 0.5 },
        { 0.48, 0.5 },
        { 0.529, 0.5 },
        { 0.47, 0.5 },                       // the float 0.47 is 0.4699999988, below the double 0.47
        { 0.4699999988079071, 0.4699999988079071 }, // the bound itself is excluded
        { 0.4699, 0.4699 },
        { 0.53, 0.53 },                      // above the float 0.53, 0.5299999714
        { 0.5299999713897705, 0.5299999713897705 },
        { 0.52999997, 0.5 },
        { 0.0, 0.0 },
        { 1.0, 1.0 },
    };

    // The drag mode must make no difference, and a value outside the zone must come back bit for
    // bit.
    for (const auto& c : cases)
        for (const auto mode : { juce::Slider::notDragging, juce::Slider::absoluteDrag, juce::Slider::velocityDrag })
            EXPECT_EQ (slider.snapValue (c.attempted, mode), c.expected) << c.attempted << " mode " << (int) mode;
}

TEST (Kalmora_PopupSlider, RateTextOfTheFreeLfo)
{
    Kalmora_PopupSlider slider;
    slider.displayMode = 1;

    struct Case { double value; const char* text; };
    // At most three decimals are shown and trailing zeros are dropped, hence "15 Hz".
    const Case cases[] = {
        { 0.0, "0.01 Hz" },   // 9.9999998 thousandths round to 10 before they are cut
        { 0.1, "0.285 Hz" },
        { 0.25, "0.889 Hz" },
        { 0.5, "2.749 Hz" },
        { 0.75, "6.682 Hz" },
        { 1.0, "15 Hz" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (slider.getRateText (c.value), c.text) << c.value;
        EXPECT_EQ (slider.getTextFromValue (c.value), c.text) << c.value;
    }
}

TEST (Kalmora_PopupSlider, SyncTextNamesTheTempoDivision)
{
    Kalmora_PopupSlider slider;
    slider.displayMode = 1;
    // Without this, 0.5 would read "2.749 Hz" instead of "1/4D".
    slider.synced = true;

    struct Case { double value; const char* text; };
    // The index is value x 21 cut towards zero: 0.3 gives 6.3, so 6. NaN and 1e300 have no int
    // value, so they must be ruled out before any cast.
    const Case cases[] = {
        { 0.0, "8Bar" },
        { 1.0 / 21.0, "6Bar" },
        { 6.0 / 21.0, "1Bar" },
        { 0.3, "1Bar" },       // 6.3
        { 0.5, "1/4D" },       // 10.5
        { 8.0 / 21.0, "1/2" },
        { 0.999, "1/32" },     // 20.979
        { 1.0, "1/32T" },      // index 21 only at the very top
        { 1.05, "none" },
        { -0.01, "8Bar" },     // -0.21 truncates to 0
        { -0.05, "none" },     // -1.05 truncates to -1
        { std::numeric_limits<double>::quiet_NaN(), "none" },
        { 1.0e300, "none" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (slider.getSyncText (c.value), c.text) << c.value;
        EXPECT_EQ (slider.getTextFromValue (c.value), c.text) << c.value;
    }
}

TEST (Kalmora_PopupSlider, EveryDivisionNameInIndexOrder)
{
    // Both mode fields keep their defaults here: getSyncText itself does not depend on them.
    Kalmora_PopupSlider slider;
    const char* const names[] = { "8Bar", "6Bar", "4Bar", "3Bar", "2Bar", "1.5Bar", "1Bar", "1/2D", "1/2", "1/2T", "1/4D",
                                  "1/4", "1/4T", "1/8D", "1/8", "1/8T", "1/16D", "1/16", "1/16T", "1/32D", "1/32", "1/32T" };

    // Inside each index's band, clear of rounding at its edges; index 21 is 1.0 alone.
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ (slider.getSyncText (i < 21 ? (i + 0.5) / 21.0 : 1.0), juce::String (names[i])) << i;
}

TEST (Kalmora_PopupSlider, NoTextUnlessTheRateModeIsOn)
{
    Kalmora_PopupSlider slider;
    // The defaults must be read before the loop overwrites them.
    EXPECT_EQ (slider.displayMode, 0);
    EXPECT_FALSE (slider.synced);

    // Only exactly 1 turns the text on, so other non-zero modes stay blank too.
    for (const auto mode : { 0, 2, -1 })
        for (const auto synced : { false, true })
        {
            slider.displayMode = mode;
            slider.synced = synced;
            EXPECT_EQ (slider.getTextFromValue (0.5), "") << mode << " " << synced;
        }
}
