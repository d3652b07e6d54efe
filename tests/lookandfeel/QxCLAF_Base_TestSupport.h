#pragma once

#include <BinaryData.h>
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "support/ImageTestUtils.h"

#include <functional>
#include <vector>

// Shared by the look tests: typefaces made straight from the embedded files,
// the default look that resolves every font while a test renders, controls
// with a look installed on a plain backdrop, and pixel searches in rendered
// images.
namespace qxlaf_test
{
inline juce::Typeface::Ptr typefaceFrom (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}

// A font bound to one embedded file, bypassing any look: the expectation side.
inline juce::Font fontFrom (const char* data, int size, float height)
{
    return juce::Font (typefaceFrom (data, size)).withHeight (height);
}

inline juce::Font robotoMedium (float height) { return fontFrom (BinaryData::RobotoMedium_ttf, BinaryData::RobotoMedium_ttfSize, height); }
inline juce::Font robotoBold (float height) { return fontFrom (BinaryData::RobotoBold_ttf, BinaryData::RobotoBold_ttfSize, height); }

// The outline of a text set in a typeface at height 100: equal strings mean
// the same glyphs, so the same font file.
inline juce::String outlineOf (const juce::Typeface::Ptr& typeface, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (juce::Font (typeface).withHeight (100.0f), text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);
    return path.toString();
}

// Installs a look as the process-wide default for the life of the object, so
// that the typeface keys resolve through it, with an empty typeface cache at
// both ends (the cache is keyed by name and style only). The previous default
// comes back afterwards.
class ScopedDefaultLook
{
public:
    explicit ScopedDefaultLook (juce::LookAndFeel& look)
        : previous (&juce::LookAndFeel::getDefaultLookAndFeel())
    {
        juce::Typeface::clearTypefaceCache();
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
    }

    ~ScopedDefaultLook()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (previous);
        juce::Typeface::clearTypefaceCache();
    }

private:
    juce::LookAndFeel* previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedDefaultLook)
};

// Installs a look on a component for the life of the object; declared after
// both, it takes the look off again before either goes.
class ScopedLook
{
public:
    ScopedLook (juce::Component& c, juce::LookAndFeel& look) : component (c) { component.setLookAndFeel (&look); }
    ~ScopedLook() { component.setLookAndFeel (nullptr); }

private:
    juce::Component& component;

    JUCE_DECLARE_NON_COPYABLE (ScopedLook)
};

// A panel that paints an opaque colour behind the one control it holds.
struct Backdrop : public juce::Component
{
    explicit Backdrop (juce::Colour c) : colour (c) {}

    void paint (juce::Graphics& g) override { g.fillAll (colour); }

    // Adds the control and sizes both to w x h, the control filling the panel.
    void hold (juce::Component& control, int w, int h)
    {
        addAndMakeVisible (control);
        setSizeWith (control, w, h);
    }

    void setSizeWith (juce::Component& control, int w, int h)
    {
        setSize (w, h);
        control.setBounds (0, 0, w, h);
    }

    juce::Colour colour;
};

// Renders a component and keeps the picture in the test output folder.
inline juce::Image renderAndSave (juce::Component& c, const juce::String& pngName)
{
    auto image = kalmora_test::renderComponent (c);
    kalmora_test::savePng (image, pngName);
    return image;
}

inline juce::Image blankImage (int w, int h, juce::Colour background = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, w), juce::jmax (1, h), true);
    if (! background.isTransparent())
        juce::Graphics (image).fillAll (background);
    return image;
}

// The smallest rectangle holding every pixel of area for which the test holds;
// empty when none does.
inline juce::Rectangle<int> pixelBounds (const juce::Image& image, juce::Rectangle<int> area,
                                         const std::function<bool (juce::Colour)>& test)
{
    area = area.getIntersection (image.getBounds());
    int x0 = area.getRight(), y0 = area.getBottom(), x1 = area.getX() - 1, y1 = area.getY() - 1;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (test (image.getPixelAt (x, y)))
            {
                x0 = juce::jmin (x0, x); y0 = juce::jmin (y0, y);
                x1 = juce::jmax (x1, x); y1 = juce::jmax (y1, y);
            }

    if (x1 < x0)
        return {};

    return { x0, y0, x1 - x0 + 1, y1 - y0 + 1 };
}

inline int maxChannelDifference (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs ((int) a.getAlpha() - (int) b.getAlpha()), std::abs ((int) a.getRed() - (int) b.getRed()),
                       std::abs ((int) a.getGreen() - (int) b.getGreen()), std::abs ((int) a.getBlue() - (int) b.getBlue()));
}

// Pixels of area equal to a colour, each channel within tolerance.
inline int countPixels (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 0)
{
    int n = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (maxChannelDifference (image.getPixelAt (x, y), colour) <= tolerance)
                ++n;
    return n;
}

inline bool imagesEqual (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// Pixels of area (the whole image when empty) that are not fully transparent:
// what was drawn on a transparent image.
inline int countDrawn (const juce::Image& image, juce::Rectangle<int> area = {})
{
    if (area.isEmpty())
        area = image.getBounds();

    int n = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                ++n;
    return n;
}

// Pixels drawn on a transparent image outside an area.
inline int countDrawnOutside (const juce::Image& image, juce::Rectangle<int> allowed)
{
    return countDrawn (image) - (allowed.isEmpty() ? 0 : countDrawn (image, allowed));
}

// Pixels that differ clearly from a background colour: the ink of a text.
inline std::function<bool (juce::Colour)> differsFrom (juce::Colour background, int threshold = 40)
{
    return [background, threshold] (juce::Colour c) { return maxChannelDifference (c, background) > threshold; };
}

// The outline bounds of a set of glyphs: where their ink lands.
inline juce::Rectangle<float> outlineBounds (const juce::GlyphArrangement& glyphs)
{
    juce::Path path;
    glyphs.createPath (path);
    return path.getBounds();
}

// Where text set by drawFittedText lands, from the glyph outlines of a font
// made straight from its file; the ink of its anti-aliased rendering matches
// these bounds (see inkMatches).
inline juce::Rectangle<float> fittedTextBounds (const juce::Font& font, const juce::String& text,
                                                juce::Rectangle<int> area, juce::Justification justification,
                                                int maxLines, float minimumHorizontalScale)
{
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, text, (float) area.getX(), (float) area.getY(), (float) area.getWidth(),
                          (float) area.getHeight(), justification, maxLines, minimumHorizontalScale);
    return outlineBounds (glyphs);
}

// Text drawn with the given parameters onto a plain background: the expected
// rendering of a look's text, pixel for pixel.
inline juce::Image expectedText (int w, int h, juce::Colour background, const juce::Font& font, juce::Colour colour,
                                 const juce::String& text, juce::Rectangle<int> area, juce::Justification justification,
                                 int maxLines, float minimumHorizontalScale)
{
    auto image = blankImage (w, h, background);
    juce::Graphics g (image);
    g.setFont (font);
    g.setColour (colour);
    g.drawFittedText (text, area, justification, maxLines, minimumHorizontalScale);
    return image;
}

// The number of pixels of area in which two images differ by more than tolerance.
inline int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area, int tolerance = 0)
{
    int n = 0;
    area = area.getIntersection (a.getBounds()).getIntersection (b.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (maxChannelDifference (a.getPixelAt (x, y), b.getPixelAt (x, y)) > tolerance)
                ++n;
    return n;
}

// Ink bounds against glyph bounds, each edge within tolerance pixels. The
// renderer puts each glyph on a whole pixel row and hints small sizes
// vertically, so an edge may move by a little more than a pixel.
inline ::testing::AssertionResult inkMatches (juce::Rectangle<int> ink, juce::Rectangle<float> glyphs, float tolerance = 1.5f)
{
    const auto near = [tolerance] (float a, float b) { return std::abs (a - b) <= tolerance; };

    if (! ink.isEmpty() && near ((float) ink.getX(), glyphs.getX()) && near ((float) ink.getRight(), glyphs.getRight())
        && near ((float) ink.getY(), glyphs.getY()) && near ((float) ink.getBottom(), glyphs.getBottom()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "ink " << ink.toString() << " vs glyphs " << glyphs.toString();
}

// Records every path filled through a software renderer, as the renderer gets
// it, with the colour of the fill.
class RecordingRenderer : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit RecordingRenderer (const juce::Image& image) : juce::LowLevelGraphicsSoftwareRenderer (image) {}

    void fillPath (const juce::Path& path, const juce::AffineTransform& transform) override
    {
        paths.push_back (path);
        colours.push_back (stack->fillType.colour);
        juce::LowLevelGraphicsSoftwareRenderer::fillPath (path, transform);
    }

    std::vector<juce::Path> paths;
    std::vector<juce::Colour> colours;
};

// Records every fill that reaches a software renderer (rectangles, rectangle
// lists and paths) with its colour exactly as stored, before any blending.
class FillRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    enum class Kind { rect, rectList, path };

    struct Fill
    {
        Kind kind;
        juce::Rectangle<float> area; // the bounds of what was filled, untransformed
        juce::Colour colour;
    };

    explicit FillRecorder (const juce::Image& image) : juce::LowLevelGraphicsSoftwareRenderer (image) {}

    void fillRect (const juce::Rectangle<int>& r, bool replace) override
    {
        fills.push_back ({ Kind::rect, r.toFloat(), stack->fillType.colour });
        juce::LowLevelGraphicsSoftwareRenderer::fillRect (r, replace);
    }

    void fillRect (const juce::Rectangle<float>& r) override
    {
        fills.push_back ({ Kind::rect, r, stack->fillType.colour });
        juce::LowLevelGraphicsSoftwareRenderer::fillRect (r);
    }

    void fillRectList (const juce::RectangleList<float>& list) override
    {
        fills.push_back ({ Kind::rectList, list.getBounds(), stack->fillType.colour });
        juce::LowLevelGraphicsSoftwareRenderer::fillRectList (list);
    }

    void fillPath (const juce::Path& path, const juce::AffineTransform& transform) override
    {
        fills.push_back ({ Kind::path, path.getBounds(), stack->fillType.colour });
        juce::LowLevelGraphicsSoftwareRenderer::fillPath (path, transform);
    }

    std::vector<juce::Colour> colours() const
    {
        std::vector<juce::Colour> result;
        for (const auto& f : fills)
            result.push_back (f.colour);
        return result;
    }

    std::vector<Fill> fills;
};
} // namespace qxlaf_test
