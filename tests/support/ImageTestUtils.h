#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

// Helpers for pixel tests: render a component into an image, keep the image
// as a PNG under the build tree for a person to look at, compare colours.
namespace kalmora_test
{
inline juce::File testOutputDir()
{
    juce::File dir (KALMORA_TEST_OUTPUT_DIR);
    dir.createDirectory();
    return dir;
}

// Writes the image to <build>/test-output/<name>.png and returns the file.
inline juce::File savePng (const juce::Image& image, const juce::String& name)
{
    auto file = testOutputDir().getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (out.openedOk())
    {
        juce::PNGImageFormat png;
        png.writeImageToStream (image, out);
    }
    return file;
}

// Paints a component (and its children) into an ARGB image of its own size.
inline juce::Image renderComponent (juce::Component& c, float scale = 1.0f)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, scale);
}

inline juce::String argbHex (juce::Colour c) { return c.toDisplayString (true); }

// Each channel (alpha, red, green, blue) within tolerance.
inline ::testing::AssertionResult coloursNear (juce::Colour actual, juce::Colour expected, int tolerance = 0)
{
    auto near = [tolerance] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= tolerance; };

    if (near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
        && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "colour " << argbHex (actual) << " vs expected " << argbHex (expected)
                                         << " (tolerance " << tolerance << ")";
}
} // namespace kalmora_test
