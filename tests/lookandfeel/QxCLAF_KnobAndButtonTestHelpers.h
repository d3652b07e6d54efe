#pragma once

// Small helpers shared by the knob, number-box and button look tests.

#include "support/ImageTestUtils.h"
#include "tests/lookandfeel/QxCLAF_Base_TestSupport.h"

#include <functional>

namespace looktest
{
using namespace juce;
using qxlaf_test::Backdrop;
using qxlaf_test::renderAndSave;
using qxlaf_test::ScopedLook;

// The pixel that contains the point (x, y).
inline Colour pixelAt (const Image& image, float x, float y)
{
    return image.getPixelAt ((int) std::floor (x), (int) std::floor (y));
}

// The pixel at distance d from a centre along a rotary angle (radians,
// 0 at twelve o'clock, growing clockwise).
inline Colour pixelAtAngle (const Image& image, Point<float> centre, float angle, float d)
{
    return pixelAt (image, centre.x + d * std::sin (angle), centre.y - d * std::cos (angle));
}

// Paints into a fresh transparent ARGB image.
inline Image paintImage (int w, int h, const std::function<void (Graphics&)>& paint)
{
    Image image (Image::ARGB, jmax (1, w), jmax (1, h), true);
    Graphics g (image);
    paint (g);
    return image;
}

// Smallest rectangle holding every pixel that matches; empty when none does.
inline Rectangle<int> inkBounds (const Image& image, const std::function<bool (Colour)>& isInk,
                                 Rectangle<int> area = {})
{
    if (area.isEmpty())
        area = image.getBounds();

    int x0 = std::numeric_limits<int>::max(), y0 = x0, x1 = -1, y1 = -1;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (isInk (image.getPixelAt (x, y)))
            {
                x0 = jmin (x0, x);
                y0 = jmin (y0, y);
                x1 = jmax (x1, x);
                y1 = jmax (y1, y);
            }

    return x1 < 0 ? Rectangle<int>() : Rectangle<int>::leftTopRightBottom (x0, y0, x1 + 1, y1 + 1);
}

// Number of pixels that differ between two images of the same size inside area.
inline int countDifferentPixels (const Image& a, const Image& b, Rectangle<int> area)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++n;
    return n;
}

// Straight-alpha source-over of src on dst, as plain arithmetic.
inline Colour blendOver (Colour src, Colour dst)
{
    const auto sa = src.getFloatAlpha();
    const auto da = dst.getFloatAlpha();
    const auto outA = sa + da * (1.0f - sa);

    if (outA <= 0.0f)
        return Colours::transparentBlack;

    auto channel = [&] (uint8 s, uint8 d)
    { return (uint8) roundToInt (((float) s * sa + (float) d * da * (1.0f - sa)) / outA); };

    return Colour (channel (src.getRed(), dst.getRed()), channel (src.getGreen(), dst.getGreen()),
                   channel (src.getBlue(), dst.getBlue()), (uint8) roundToInt (outA * 255.0f));
}

// Alpha byte as the looks store it: truncate (a x 255.996).
inline uint8 storedAlpha (float a) { return (uint8) (int) (a * 255.996f); }

inline bool isGreenInk (Colour c)
{
    return c.getAlpha() > 40 && c.getGreen() > c.getRed() + 40 && c.getGreen() > c.getBlue() + 40;
}
} // namespace looktest
