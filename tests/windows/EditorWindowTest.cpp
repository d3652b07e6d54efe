/*
 * Loads the plug-in once per format, feeds it audio on a second thread and, on the test thread,
 * opens and closes its editor twice, comparing chosen pixels with fixed colours in the first
 * round. After the window is opened, repainted or destroyed, the message loop runs for a while so
 * that pending messages are handled before the next step. Both threads use the plug-in and two
 * atomic flags: one ends the audio loop, the other records a NaN or infinite sample. Pixels go
 * from the window's device context through a memory bitmap into a plain vector.
 */
#include <gtest/gtest.h>

#include "PluginHost.h"
#include "core/MessageLoop.h"

#include <windows.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

using kalmora_host::Format;

namespace
{
class HostedEditor : public ::testing::TestWithParam<Format>
{
};

// What the window shows, read back from its client area through GDI, as
// 0xAARRGGBB pixels row by row (alpha forced to FF).
struct WindowPixels
{
    // Both stay 0, and the vector empty, when the window could not be read; otherwise the vector
    // holds width * height entries.
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;

    // At a width of 718, the pixel (5, 60) is entry 60 * 718 + 5 = 43085. The caller keeps x and y
    // inside the image, and an empty result has no valid position.
    std::uint32_t at (int x, int y) const { return pixels[(size_t) (y * width + x)] | 0xff000000u; }

    // Keeps a copy for people to look at, where the test command asks for one.
    void saveAs (const juce::String& name) const
    {
        const auto folder = juce::SystemStats::getEnvironmentVariable ("KALMORA_TEST_OUTPUT_DIR", {});

        if (folder.isEmpty() || width == 0)
            return;

        juce::Image image (juce::Image::RGB, width, height, false);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, juce::Colour (at (x, y)));

        const auto file = juce::File (folder).getChildFile (name);
        // FileOutputStream appends to an existing file, so a picture left by an earlier run has to
        // go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
};

WindowPixels readWindow (HWND window, int width, int height)
{
    WindowPixels result;
    HDC windowDc = GetDC (window);

    if (windowDc == nullptr)
        return result;

    HDC memoryDc = CreateCompatibleDC (windowDc);
    // Made from the window's context, because a new memory context holds a monochrome bitmap and a
    // bitmap compatible with that would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap (windowDc, width, height);
    auto* previous = SelectObject (memoryDc, bitmap);
    const auto copied = BitBlt (memoryDc, 0, 0, width, height, windowDc, 0, 0, SRCCOPY);
    // GetDIBits needs the bitmap not to be selected into a context, and so does DeleteObject
    // below.
    SelectObject (memoryDc, previous);

    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof (BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    // With 32 bits per pixel the rows need no padding, so they fit the vector exactly. Each value
    // has blue in its low byte and an unused top byte, which at() sets to FF.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    std::vector<std::uint32_t> pixels ((size_t) (width * height));

    // GetDIBits returns the number of rows it copied. The size is filled in only after a complete
    // read, so a partial one looks like a failure to the caller.
    if (copied && GetDIBits (memoryDc, bitmap, 0, (UINT) height, pixels.data(), &info, DIB_RGB_COLORS) == height)
    {
        result.width = width;
        result.height = height;
        result.pixels = std::move (pixels);
    }

    DeleteObject (bitmap);
    DeleteDC (memoryDc);
    ReleaseDC (window, windowDc);
    return result;
}
} // namespace

// The host opens the plug-in's window twice while its audio thread keeps
// processing, lets it lay out and paint (through GDI), reads back what the
// window shows and closes it again.
TEST_P (HostedEditor, OpensAndClosesInAHostWindowWhileProcessing)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "Wine's window driver needs an X display";

    auto loaded = kalmora_host::loadPlugin (GetParam(), 48000.0, 512);
    ASSERT_NE (loaded.instance, nullptr) << loaded.error;
    auto& plugin = *loaded.instance;
    ASSERT_TRUE (plugin.hasEditor());
    plugin.prepareToPlay (48000.0, 512);

    std::atomic<bool> stop { false };
    std::atomic<bool> finite { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        while (! stop)
        {
            // The block is processed in place, so the constant input is written again before each
            // call.
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.25f, 512);
            plugin.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        finite = false;
            // A block of 512 samples lasts about 10.7 ms at 48 kHz; this short pause keeps blocks
            // coming without spinning.
            juce::Thread::sleep (2);
        }
    });

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setVisible (true);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        kalmora_test::runMessageLoopFor (400);

        ASSERT_NE (editor->getPeer(), nullptr);
        EXPECT_GT (editor->getWidth(), 0);
        EXPECT_GT (editor->getHeight(), 0);

        editor->repaint();
        kalmora_test::runMessageLoopFor (300);

        // The plug-in's own drawing reaches the screen: flat areas of its
        // panels and bands in their exact colours at the default size.
        if (round == 0)
        {
            EXPECT_EQ (editor->getWidth(), 718);
            EXPECT_EQ (editor->getHeight(), 222);

            const auto shown = readWindow ((HWND) editor->getPeer()->getNativeHandle(),
                                           editor->getWidth(), editor->getHeight());
            // Stops here on a failed read, since at() would index an empty vector. At 718 x 222
            // the lowest spot, (300, 210), is entry 151080 of 159396.
            ASSERT_EQ (shown.width, editor->getWidth()) << "could not read the window back";
            shown.saveAs ("Kalmora_Editor_GDI_" + juce::String (kalmora_host::formatName (GetParam())) + ".png");

            struct Spot { int x, y; std::uint32_t argb; const char* what; };
            const Spot spots[] = {
                { 5, 60, 0xffeddc44u, "wave panel" },
                { 178, 170, 0xffb6a934u, "tremolo/panner panel" },
                { 520, 175, 0xffeddc44u, "filter panel" },
                { 700, 175, 0xffc5b738u, "out panel" },
                { 300, 210, 0xff000000u, "bottom band" },
                { 80, 90, 0xff060606u, "wave field" },
            };

            for (const auto& spot : spots)
                EXPECT_EQ (shown.at (spot.x, spot.y), spot.argb)
                    << spot.what << " at " << spot.x << ", " << spot.y;
        }

        // The editor goes before the next round, because createEditorIfNeeded hands back an editor
        // that is still active instead of making a new one.
        editor.reset();
        kalmora_test::runMessageLoopFor (100);
    }

    // The audio thread has to finish before releaseResources, or a block could still be running
    // during it. After the join, the flag covers every processed block.
    stop = true;
    audio.join();
    plugin.releaseResources();
    EXPECT_TRUE (finite);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedEditor, ::testing::ValuesIn (kalmora_host::formatsUnderTest()),
                          kalmora_host::testNameOf);
