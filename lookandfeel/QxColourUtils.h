#pragma once

#include <juce_graphics/juce_graphics.h>

// Alpha as the looks store it: truncate (alpha x 255.996), so 0.5 gives 7F,
// 0.7 gives B3, 0.1 gives 19 and 0.05 gives 0C. (Colour::withAlpha rounds.)
inline juce::uint8 qxAlphaByte (float alpha) noexcept
{
    return (juce::uint8) juce::jlimit (0, 255, (int) (juce::jlimit (0.0f, 1.0f, alpha) * 255.996f));
}

inline juce::Colour qxWithAlpha (juce::Colour colour, float alpha) noexcept
{
    return colour.withAlpha (qxAlphaByte (alpha));
}
