#include <gtest/gtest.h>

#include "core/MessageLoop.h"
#include "host/PluginHost.h"

#include <X11/Xlib.h>

#include <atomic>
#include <functional>
#include <thread>

// The plug-in as a musician meets it: a host loads the VST3, opens its editor in
// a window and the pointer clicks and drags in it (xdotool). Positions follow the
// main view's layout at the default size 718 x 222.
namespace
{
using kalmora_test::runMessageLoopFor;

struct Point { int x, y; };
constexpr Point menuButton { 217, 16 };
constexpr Point presetButton { 338, 16 };
constexpr Point nextPresetButton { 455, 16 };
constexpr Point undoButton { 611, 16 };
constexpr Point randomButton { 669, 16 };
constexpr Point resetButton { 698, 16 };
constexpr Point emptySpot { 360, 208 }; // below the panels, beside the logo

bool waitUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
{
    for (int waited = 0; waited < timeoutMs; waited += 10)
    {
        if (condition())
            return true;

        runMessageLoopFor (10);
    }

    return condition();
}

// Runs xdotool while the message loop keeps going, so both sides see the events.
bool xdotool (const juce::StringArray& args)
{
    juce::StringArray command ("xdotool");
    command.addArray (args);
    juce::ChildProcess child;

    if (! child.start (command, 0))
        return false;

    for (int waited = 0; child.isRunning() && waited < 10000; waited += 5)
        runMessageLoopFor (5);

    runMessageLoopFor (150);
    return child.getExitCode() == 0;
}

juce::StringArray at (int x, int y)
{
    return { "mousemove", juce::String (x), juce::String (y), "sleep", "0.05" };
}

// Mapped top-level windows of the X server: menus are windows of their own.
int countViewableTopLevelWindows()
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return -1;

    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    int viewable = 0;

    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes attributes {};

            if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
                ++viewable;
        }

        XFree (children);
    }

    XCloseDisplay (display);
    return viewable;
}

// A host's plug-in window: holds the editor and follows its size.
class HostWindow : public juce::Component
{
public:
    explicit HostWindow (juce::AudioProcessorEditor* e) : editor (e)
    {
        setOpaque (true);
        addAndMakeVisible (editor.get());
        setSize (editor->getWidth(), editor->getHeight());
        setTopLeftPosition (40, 40);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
    }

    ~HostWindow() override { editor.reset(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }

    // What a window manager does when the user clicks into the window: the host
    // window gets the keyboard focus, and the host hands it on to the embedded
    // plug-in window (which is how the plug-in learns that it is active).
    void focus()
    {
        toFront (true);
        juce::Component::unfocusAllComponents();
        runMessageLoopFor (20);

        for (auto* child : editor->getChildren())
            if (child->getWantsKeyboardFocus())
                child->grabKeyboardFocus();

        runMessageLoopFor (100);
    }
    void childBoundsChanged (juce::Component* child) override
    {
        if (child == editor.get())
            setSize (child->getWidth(), child->getHeight());
    }

    // A point of the layout at 718 x 222, at the editor's current size.
    juce::Point<int> screen (Point p) const
    {
        return editor->getScreenPosition()
             + juce::Point<int> (p.x * editor->getWidth() / 718, p.y * editor->getHeight() / 222);
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

class PluginWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        loaded = kalmora_host::loadPlugin (kalmora_host::Format::vst3);
        ASSERT_NE (loaded.instance, nullptr) << loaded.error;
        loaded.instance->prepareToPlay (48000.0, 512);
    }

    void TearDown() override
    {
        window.reset();
        runMessageLoopFor (50);

        if (loaded.instance != nullptr)
            loaded.instance->releaseResources();

        loaded.instance.reset();
    }

    void openWindow()
    {
        auto* editor = loaded.instance->createEditorIfNeeded();
        ASSERT_NE (editor, nullptr);
        window = std::make_unique<HostWindow> (editor);
        ASSERT_TRUE (waitUntil ([this] { return window->isShowing() && window->editor->getWidth() > 100; }));
        runMessageLoopFor (300); // the plug-in's window embeds and paints
        window->focus();
        // The click that activates a window; without a window manager the
        // plug-in only learns from it that it is in front.
        clickAt (emptySpot);
    }

    void clickAt (Point p) { clickAt (*window, p); }

    void clickAt (const HostWindow& target, Point p)
    {
        const auto s = target.screen (p);
        auto args = at (s.x, s.y);
        args.addArray ({ "click", "1" });
        ASSERT_TRUE (xdotool (args));
    }

    void dragCornerBy (int dx, int dy)
    {
        // The middle of the resize corner at the editor's current size.
        const auto w = window->editor->getWidth();
        const auto h = window->editor->getHeight();
        const auto side = juce::roundToInt ((float) w * 0.021f);
        const auto from = window->editor->getScreenPosition() + juce::Point<int> (w - 2 - side / 2 - 1, h - 2 - side / 2 - 1);
        auto args = at (from.x, from.y);
        args.addArray ({ "mousedown", "1" });

        for (int step = 1; step <= 4; ++step)
        {
            args.addArray ({ "sleep", "0.05" });
            args.addArray (at (juce::jmax (0, from.x + dx * step / 4), juce::jmax (0, from.y + dy * step / 4)));
        }

        args.addArray ({ "sleep", "0.05", "mouseup", "1" });
        ASSERT_TRUE (xdotool (args));

        // Until the size has settled (the plug-in and the host resize in turns).
        auto last = window->editor->getBounds();
        for (int stableFor = 0, waited = 0; stableFor < 300 && waited < 5000; waited += 50)
        {
            runMessageLoopFor (50);
            const auto now = window->editor->getBounds();
            stableFor = now == last ? stableFor + 50 : 0;
            last = now;
        }
    }

    std::vector<float> values() { return values (*loaded.instance); }

    static std::vector<float> values (juce::AudioProcessor& instance)
    {
        std::vector<float> v;
        for (auto* p : instance.getParameters())
            v.push_back (p->getValue());
        return v;
    }

    void twoInstancesCloseOne (bool newestClosesFirst);

    kalmora_host::LoadedPlugin loaded;
    std::unique_ptr<HostWindow> window;
};

float aspectOf (const juce::Component& c)
{
    return (float) c.getWidth() / (float) c.getHeight();
}
} // namespace

TEST_F (PluginWindow, OpensThePluginsOwnWindowAtTheDefaultSize)
{
    openWindow();
    EXPECT_EQ (window->editor->getWidth(), 718);
    EXPECT_EQ (window->editor->getHeight(), 222);
    EXPECT_EQ (dynamic_cast<juce::GenericAudioProcessorEditor*> (window->editor.get()), nullptr);
}

TEST_F (PluginWindow, EditButtonsChangeParametersInTheHost)
{
    openWindow();
    const auto defaults = values();

    clickAt (randomButton);
    ASSERT_TRUE (waitUntil ([&] { return values() != defaults; }));
    const auto randomised = values();

    // Only the six modulation controls move.
    for (size_t i = 6; i < defaults.size(); ++i)
        EXPECT_EQ (randomised[i], defaults[i]) << i;

    runMessageLoopFor (400); // the change becomes one undo step
    clickAt (undoButton);
    ASSERT_TRUE (waitUntil ([&] { return values() == defaults; })) << "undo did not restore the parameters";

    clickAt (randomButton);
    ASSERT_TRUE (waitUntil ([&] { return values() != defaults; }));
    runMessageLoopFor (400);
    clickAt (resetButton);
    ASSERT_TRUE (waitUntil ([&] { return values() == defaults; })) << "reset did not restore the defaults";
}

TEST_F (PluginWindow, DraggingTheCornerKeepsTheAspectAndTheLimitsAndIsStored)
{
    openWindow();

    dragCornerBy (400, 40);
    const auto& editor = *window->editor;
    EXPECT_GT (editor.getWidth(), 900);
    EXPECT_NEAR (aspectOf (editor), 718.0f / 222.0f, 0.02f);
    const auto grownWidth = editor.getWidth();
    const auto grownHeight = editor.getHeight();

    dragCornerBy (-2000, -2000); // far beyond the smallest size
    EXPECT_EQ (editor.getWidth(), 359);
    EXPECT_EQ (editor.getHeight(), 111);

    dragCornerBy (grownWidth - 359, grownHeight - 111);
    EXPECT_NEAR (aspectOf (editor), 718.0f / 222.0f, 0.02f);
    const auto finalWidth = editor.getWidth();
    const auto finalHeight = editor.getHeight();

    // The size survives the editor and, through the settings file, the instance.
    window.reset();
    runMessageLoopFor (100);
    openWindow();
    EXPECT_EQ (window->editor->getWidth(), finalWidth);
    EXPECT_EQ (window->editor->getHeight(), finalHeight);

    window.reset();
    loaded.instance->releaseResources();
    loaded.instance.reset();

    const auto config = juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}));
    const auto xml = juce::parseXML (config.getChildFile ("Qelvix/Kalmora.ini"));
    ASSERT_NE (xml, nullptr);
    juce::StringPairArray stored;
    for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
        stored.set (e->getStringAttribute ("name"), e->getStringAttribute ("val"));
    EXPECT_EQ (stored["window_width"], juce::String (finalWidth));
    EXPECT_EQ (stored["window_height"], juce::String (finalHeight));

    // A new instance opens at the stored size.
    loaded = kalmora_host::loadPlugin (kalmora_host::Format::vst3);
    ASSERT_NE (loaded.instance, nullptr);
    openWindow();
    EXPECT_EQ (window->editor->getWidth(), finalWidth);
    EXPECT_EQ (window->editor->getHeight(), finalHeight);
}

TEST_F (PluginWindow, PresetMenuAndStepButtonsLoadPresetsIntoTheHost)
{
    // The preset folder comes from the settings file, read when an instance starts.
    window.reset();
    loaded.instance.reset();
    const auto config = juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}));
    const auto presets = config.getSiblingFile ("presets");
    presets.createDirectory();

    const auto writePreset = [&presets] (const char* name, float depth)
    {
        presets.getChildFile (juce::String (name) + ".qxpreset")
            .replaceWithText ("<KALMORA presetName=\"" + juce::String (name) + "\" tp_depth=\"" + juce::String (depth)
                              + "\" tp_rate=\"0.5\" filter_low=\"0.5\" filter_high=\"0.5\" mastervol=\"0.5\"/>");
    };
    writePreset ("Alpha", 0.25f);
    writePreset ("Beta", 0.75f);

    config.getChildFile ("Qelvix").createDirectory();
    config.getChildFile ("Qelvix/Kalmora.ini")
        .replaceWithText ("<PROPERTIES><VALUE name=\"presetLocation\" val=\"" + presets.getFullPathName() + "\"/></PROPERTIES>");

    loaded = kalmora_host::loadPlugin (kalmora_host::Format::vst3);
    ASSERT_NE (loaded.instance, nullptr);
    loaded.instance->prepareToPlay (48000.0, 512);
    auto* depth = loaded.instance->getParameters()[5];
    ASSERT_EQ (depth->getName (100), juce::String ("Depth"));
    ASSERT_EQ (depth->getValue(), 1.0f);

    openWindow();
    const auto before = countViewableTopLevelWindows();
    clickAt (presetButton);
    runMessageLoopFor (300);
    // The preset menu opens inside the plug-in window, not as a window of its own.
    EXPECT_EQ (countViewableTopLevelWindows(), before);

    // First item, chosen from the keyboard.
    ASSERT_TRUE (xdotool ({ "key", "Down", "sleep", "0.1", "key", "Return" }));
    ASSERT_TRUE (waitUntil ([&] { return depth->getValue() == 0.25f; })) << depth->getValue();

    clickAt (nextPresetButton);
    ASSERT_TRUE (waitUntil ([&] { return depth->getValue() == 0.75f; })) << depth->getValue();
    clickAt (nextPresetButton); // wraps round
    ASSERT_TRUE (waitUntil ([&] { return depth->getValue() == 0.25f; })) << depth->getValue();
}

TEST_F (PluginWindow, ACorruptStoredSizeOpensAWindowInsideTheLimits)
{
    window.reset();
    loaded.instance.reset();
    const auto config = juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}));
    config.getChildFile ("Qelvix").createDirectory();
    config.getChildFile ("Qelvix/Kalmora.ini")
        .replaceWithText ("<PROPERTIES><VALUE name=\"window_width\" val=\"20000\"/>"
                          "<VALUE name=\"window_height\" val=\"0\"/></PROPERTIES>");

    loaded = kalmora_host::loadPlugin (kalmora_host::Format::vst3);
    ASSERT_NE (loaded.instance, nullptr);
    openWindow();
    EXPECT_EQ (window->editor->getWidth(), 4308);
    EXPECT_EQ (window->editor->getHeight(), 111);

    // "Reset Window Size" is in reach again: the menu opens and keyboard picks it.
    clickAt (menuButton);
    runMessageLoopFor (200);
    juce::StringArray keys;
    for (int i = 0; i < 5; ++i) // Save, Save as, Initialize, Set folder, Open folder, then Reset Window Size
        keys.addArray ({ "key", "Down", "sleep", "0.05" });
    keys.addArray ({ "key", "Down", "sleep", "0.05", "key", "Return" });
    ASSERT_TRUE (xdotool (keys));
    EXPECT_TRUE (waitUntil ([this] { return window->editor->getWidth() == 718; }));
    EXPECT_EQ (window->editor->getHeight(), 222);
}

TEST_F (PluginWindow, ThePluginMenuOpensAsAWindowAndClosingTheEditorClosesIt)
{
    openWindow();
    const auto before = countViewableTopLevelWindows();
    ASSERT_GT (before, 0);

    clickAt (menuButton);
    ASSERT_TRUE (waitUntil ([&] { return countViewableTopLevelWindows() > before; }, 3000)) << "no menu window appeared";

    // The host closes the plug-in window while the menu is open.
    window.reset();
    ASSERT_TRUE (waitUntil ([&] { return countViewableTopLevelWindows() < before; }, 3000));
    runMessageLoopFor (300);
    EXPECT_EQ (countViewableTopLevelWindows(), before - 1);

    // The plug-in keeps working, and its window opens again.
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    buffer.clear();
    loaded.instance->processBlock (buffer, midi);
    openWindow();
    clickAt (menuButton);
    ASSERT_TRUE (waitUntil ([&] { return countViewableTopLevelWindows() > before; }, 3000));
    ASSERT_TRUE (xdotool ({ "key", "Escape" }));
    EXPECT_TRUE (waitUntil ([&] { return countViewableTopLevelWindows() == before; }, 3000));
}

TEST_F (PluginWindow, OpeningAndClosingWhileAudioRuns)
{
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    auto* instance = loaded.instance.get();

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;

        while (running)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (c, i, 0.5f * std::sin ((float) i * 0.05f));

            instance->processBlock (buffer, midi);
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    for (int i = 0; i < 100; ++i)
    {
        auto* editor = instance->createEditorIfNeeded();
        ASSERT_NE (editor, nullptr);
        window = std::make_unique<HostWindow> (editor);
        runMessageLoopFor (i % 10 == 0 ? 30 : 2);
        window.reset();
    }

    running = false;
    audio.join();
    EXPECT_GT (blocks.load(), 10);
}

// Two instances of the plug-in in one host, each with its window open; the
// windows close in either order while both instances process audio. This host
// hands all plug-in windows one run loop, as several DAWs do: closing one
// window must leave the other one working.
void PluginWindow::twoInstancesCloseOne (bool newestClosesFirst)
{
    auto second = kalmora_host::loadPlugin (kalmora_host::Format::vst3);
    ASSERT_NE (second.instance, nullptr);
    second.instance->prepareToPlay (48000.0, 512);

    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;

        while (running)
        {
            buffer.clear();
            loaded.instance->processBlock (buffer, midi);
            buffer.clear();
            second.instance->processBlock (buffer, midi);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    openWindow();
    auto otherWindow = std::make_unique<HostWindow> (second.instance->createEditorIfNeeded());
    otherWindow->setTopLeftPosition (40, 340);
    runMessageLoopFor (300);

    if (newestClosesFirst)
        otherWindow.reset();
    else
        window.reset();

    runMessageLoopFor (200);

    // The window left open still takes clicks: its random button changes that
    // instance's parameters in the host.
    {
        auto& leftOpen = newestClosesFirst ? *window : *otherWindow;
        auto& instance = newestClosesFirst ? *loaded.instance : *second.instance;
        const auto before = values (instance);
        leftOpen.focus();
        clickAt (leftOpen, emptySpot);
        clickAt (leftOpen, randomButton);
        EXPECT_TRUE (waitUntil ([&] { return values (instance) != before; }, 3000))
            << "the window left open no longer responds";
    }

    otherWindow.reset();
    window.reset();
    runMessageLoopFor (100);

    // Both instances still open working windows.
    for (auto* instance : { loaded.instance.get(), second.instance.get() })
    {
        window = std::make_unique<HostWindow> (instance->createEditorIfNeeded());
        ASSERT_TRUE (waitUntil ([this] { return window->isShowing(); }));
        runMessageLoopFor (300);
        window->focus();
        clickAt (emptySpot);

        const auto before = countViewableTopLevelWindows();
        clickAt (menuButton);
        EXPECT_TRUE (waitUntil ([&] { return countViewableTopLevelWindows() > before; }, 3000));
        ASSERT_TRUE (xdotool ({ "key", "Escape" }));
        EXPECT_TRUE (waitUntil ([&] { return countViewableTopLevelWindows() == before; }, 3000));
        window.reset();
        runMessageLoopFor (100);
    }

    running = false;
    audio.join();
    second.instance->releaseResources();
    second.instance.reset();
}

TEST_F (PluginWindow, TwoInstancesTheNewestWindowClosesFirst)
{
    twoInstancesCloseOne (true);
}

TEST_F (PluginWindow, TwoInstancesTheOldestWindowClosesFirst)
{
    twoInstancesCloseOne (false);
}
