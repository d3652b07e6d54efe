#include "editor/Kalmora_PopupSlider.h"

#include "core/qxutils.h"

#include <cmath>

juce::String Kalmora_PopupSlider::getTextFromValue (double value)
{
    if (displayMode != 1)
        return {};

    return synced ? getSyncText (value) : getRateText (value);
}

juce::String Kalmora_PopupSlider::getSyncText (double value)
{
    static const char* const names[] = { "8Bar", "6Bar", "4Bar", "3Bar", "2Bar", "1.5Bar", "1Bar",
                                         "1/2D", "1/2", "1/2T", "1/4D", "1/4", "1/4T",
                                         "1/8D", "1/8", "1/8T", "1/16D", "1/16", "1/16T",
                                         "1/32D", "1/32", "1/32T" };

    const auto scaled = value * 21.0;

    // Also keeps NaN and values far outside the int range away from the cast.
    if (! (scaled > -1.0 && scaled < 22.0))
        return "none";

    const auto i = (int) scaled;
    if (i < 0 || i > 21)
        return "none";

    return names[i];
}

juce::String Kalmora_PopupSlider::getRateText (double value)
{
    const auto v = (float) value;
    const auto c = qxutils::expCurve (v);
    const auto r = c * 14.99f + 0.01f;
    // The product in double, back to the nearest float: 9.9999998 becomes 10,
    // so the bottom of the range reads 0.01 Hz rather than 0.009 Hz.
    const auto t = (float) ((double) r * 1000.0);
    const auto hz = std::floor ((double) t) * 0.001;

    return juce::String (hz) + " Hz";
}
