#include "gui/GuiTestSupport.h"

#include "core/KalmoraAudioProcessor.h"
#include "editor/Kalmora_TremoloPanPanel.h"
#include "lookandfeel/QxCLAF_Base_TestSupport.h"
#include "lookandfeel/QxCLAF_Main.h"

#include <memory>

// The rate knob's value bubble as the user meets it: the tremolo/panner panel,
// bound to a real processor, in a real window, with the X server's pointer
// resting on its knobs and no button pressed.
using namespace juce;
using namespace kalmora_gui_test;

namespace
{
// The bubbles the framework has put in the panel (the slider's popup display).
Array<BubbleComponent*> bubblesIn (Component& panel)
{
    Array<BubbleComponent*> found;
    for (auto* child : panel.getChildren())
        if (auto* bubble = dynamic_cast<BubbleComponent*> (child))
            found.add (bubble);
    return found;
}

class RateBubble : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (displayAttached) << "no X display: run through scripts/test.sh, or set KALMORA_TEST_DISPLAY";
    }

    // Builds the panel at the size it has in the editor's default window.
    void showPanel()
    {
        panel = std::make_unique<Kalmora_TremoloPanPanel> (processor.getValueTreeState());
        window.addAndMakeVisible (*panel);
        panel->setBounds (20, 20, 259, 167);

        ASSERT_TRUE (window.waitUntilShown()) << "the test window did not appear";
        leaveAll();
    }

    void TearDown() override { panel.reset(); }

    void hostSets (const char* id, float value)
    {
        auto& p = *processor.getValueTreeState().getParameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    // The pointer over the window's empty corner, clear of the panel.
    void leaveAll()
    {
        movePointerTo (window.getScreenBounds().getBottomRight() - Point<int> (8, 8));
        EXPECT_TRUE (runLoopUntil ([this] { return window.isMouseOver (false); }));
    }

    bool moveOver (Component& c)
    {
        movePointerTo (c.getScreenBounds().getCentre());
        return runLoopUntil ([&c] { return c.isMouseOver (false); });
    }

    QxCLAF_Main mainLook;
    qxlaf_test::ScopedDefaultLook scopedDefault { mainLook };
    KalmoraAudioProcessor processor;
    TestWindow window { 300, 207 };
    std::unique_ptr<Kalmora_TremoloPanPanel> panel;
};

struct RateTextCase
{
    float rateSync;
    const char* text;
    // Set by the host while the panel is open rather than before it is built.
    bool whileOpen = false;
};

void PrintTo (const RateTextCase& c, std::ostream* os)
{
    *os << "tp_ratesync " << c.rateSync << (c.whileOpen ? " while open" : "") << ", \"" << c.text << '"';
}

class RateBubbleText : public RateBubble,
                       public ::testing::WithParamInterface<RateTextCase>
{
};
} // namespace

TEST_P (RateBubbleText, HoverOverRateShowsTheRateTextInABubbleInsideThePanel)
{
    hostSets ("tp_rate", 0.5f);
    if (! GetParam().whileOpen)
        hostSets ("tp_ratesync", GetParam().rateSync);
    ASSERT_NO_FATAL_FAILURE (showPanel());
    if (GetParam().whileOpen)
        hostSets ("tp_ratesync", GetParam().rateSync);

    auto& rate = panel->knobs[0];
    EXPECT_EQ (panel->syncButton.getToggleState(), GetParam().rateSync >= 0.5f);
    EXPECT_TRUE (bubblesIn (*panel).isEmpty());

    ASSERT_TRUE (moveOver (rate));
    ASSERT_TRUE (runLoopUntil ([&] { return rate.getCurrentPopupDisplay() != nullptr; }))
        << "no bubble while the pointer rests on Rate";
    EXPECT_FALSE (rate.isMouseButtonDown());

    const auto bubbles = bubblesIn (*panel);
    ASSERT_EQ (bubbles.size(), 1);
    auto* bubble = bubbles.getFirst();
    EXPECT_EQ (bubble, rate.getCurrentPopupDisplay());
    EXPECT_TRUE (bubble->isShowing());
    EXPECT_FALSE (bubble->getBounds().isEmpty());
    EXPECT_TRUE (panel->getLocalBounds().contains (bubble->getBounds())) << bubble->getBounds().toString();

    EXPECT_DOUBLE_EQ (rate.getValue(), 0.5);
    EXPECT_EQ (rate.getTextFromValue (rate.getValue()), GetParam().text);

    leaveAll();
    EXPECT_TRUE (runLoopUntil ([&] { return bubblesIn (*panel).isEmpty(); })) << "the bubble outlived the pointer";
}

INSTANTIATE_TEST_SUITE_P (RateBubble, RateBubbleText,
                          ::testing::Values (RateTextCase { 0.0f, "2.749 Hz" }, RateTextCase { 1.0f, "1/4D" },
                                             RateTextCase { 1.0f, "1/4D", true }),
                          [] (const auto& info)
                          {
                              return std::string (info.param.rateSync >= 0.5f ? "Synced" : "Free")
                                     + (info.param.whileOpen ? "WhileOpen" : "");
                          });

TEST_F (RateBubble, HoverOverDepthOrWidthShowsNoBubble)
{
    ASSERT_NO_FATAL_FAILURE (showPanel());

    for (size_t i : { 1u, 2u })
    {
        auto& knob = panel->knobs[i];
        SCOPED_TRACE (knob.getName());

        ASSERT_TRUE (moveOver (knob));
        // Moves on the knob as well as the entry: the rate bubble shows on either.
        for (int step = 1; step <= 3; ++step)
        {
            movePointerTo (knob.getScreenBounds().getCentre() + Point<int> (step, step));
            kalmora_test::runMessageLoopFor (150);
        }

        EXPECT_TRUE (knob.isMouseOver (false));
        EXPECT_EQ (knob.getCurrentPopupDisplay(), nullptr);
        EXPECT_TRUE (bubblesIn (*panel).isEmpty());
    }
}

TEST_F (RateBubble, TheRateBubbleGoesAwayByItselfWhileThePointerRestsOnRate)
{
    ASSERT_NO_FATAL_FAILURE (showPanel());
    auto& rate = panel->knobs[0];

    ASSERT_TRUE (moveOver (rate));
    ASSERT_TRUE (runLoopUntil ([&] { return bubblesIn (*panel).size() == 1; }));

    // Shown for 2 s after the last move; the pointer does not move again.
    EXPECT_TRUE (runLoopUntil ([&] { return bubblesIn (*panel).isEmpty(); }, 3000)) << "the bubble stayed up";
    EXPECT_EQ (rate.getCurrentPopupDisplay(), nullptr);
    EXPECT_TRUE (rate.isMouseOver (false));
}
