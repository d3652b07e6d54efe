/*
 * Checks, with GoogleTest, that the plugin's editor view and the processor's parameters stay in
 * step in both directions. Each test builds its own rig, which holds a processor and a view, then
 * changes one side and reads the other. Host changes go in through the parameter and may reach a
 * control only after queued messages are delivered, so many checks first run the message loop for
 * a moment. User actions are synthetic mouse events or clicks sent to the controls. A counter
 * attached to a parameter shows whether the view wrote a host's change back, so it is created just
 * before the change it measures.
 */
#include "EditorTestRig.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using kalmora_test::MainViewRig;
using kalmora_test::ParameterWrites;
using kalmora_test::runMessageLoopFor;

namespace
{
// Builds a left-button event in which c is both the receiving and the originating component, so
// both positions are in c's own coordinates. The event time and the mouse-down time are the same
// instant, and the click count is 1.
juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> pos, juce::Point<float> downPos, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, downPos, now, 1, dragged);
}

// A user's vertical drag on a knob from its centre, by dy pixels (up is positive).
void dragUp (juce::Slider& s, float dy)
{
    const auto start = s.getLocalBounds().getCentre().toFloat();
    const auto end = start.translated (0.0f, -dy);
    // The drag and the release both carry the original press point, because the knob's movement is
    // measured from there. The release repeats the drag's end position and so adds no movement of
    // its own.
    s.mouseDown (mouseEvent (s, start, start, false));
    s.mouseDrag (mouseEvent (s, end, start, true));
    s.mouseUp (mouseEvent (s, end, start, true));
}

// Delivers every message already queued, and those that they queue.
void drainMessages()
{
    // Passing true makes the call return when nothing is pending instead of waiting for a message,
    // which ends the loop. The limit of 1000 stops a message that keeps posting itself from
    // hanging the test.
    for (int n = 0; n < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++n)
    {
    }
}

// A click, delivered through the message queue as a real one is.
void click (juce::Button& b)
{
    // triggerClick() only posts a message, so the button acts during the loop run on the next
    // line. Callers can therefore check the result as soon as click() returns.
    b.triggerClick();
    runMessageLoopFor (30);
}

// Pairs a parameter ID with a way to find its slider. It is a function and not a pointer because
// each test has its own view, so the slider must be looked up afresh in the view that is passed
// in.
struct Control
{
    const char* id;
    std::function<juce::Slider& (Kalmora_GuiMain&)> slider;
};

// These sliders work in the parameter's normalised range of 0 to 1, so the tests compare slider
// and parameter values directly. The waveform and the two switches are driven by buttons and have
// tests of their own.
const Control continuousControls[] = {
    { "lfo_phase", [] (Kalmora_GuiMain& v) -> juce::Slider& { return v.lfoPanel->numberBoxes[0]; } },
    { "lfo_smooth", [] (Kalmora_GuiMain& v) -> juce::Slider& { return v.lfoPanel->numberBoxes[1]; } },
    { "tp_rate", [] (Kalmora_GuiMain& v) -> juce::Slider& { return v.tremoloPanel->knobs[0]; } },
    { "tp_depth", [] (Kalmora_GuiMain& v) -> juce::Slider& { return v.tremoloPanel->knobs[1]; } },
    { "tp_width", [] (Kalmora_GuiMain& v) -> juce::Slider& { return v.tremoloPanel->knobs[2]; } },
    { "filter_low", [] (Kalmora_GuiMain& v) -> juce::Slider& { return v.filterPanel->knobs[0]; } },
    { "filter_high", [] (Kalmora_GuiMain& v) -> juce::Slider& { return v.filterPanel->knobs[1]; } },
    { "mastervol", [] (Kalmora_GuiMain& v) -> juce::Slider& { return v.outPanel->knob; } },
};

// Turns a wave index into the normalised value that hostSets() takes; waveIndex() does the
// reverse.
float waveValue (MainViewRig& rig, int index) { return rig.param ("lfo_wave").convertTo0to1 ((float) index); }

// Rounds because the trip through the normalised float may not come back as an exact whole number.
int waveIndex (MainViewRig& rig) { return juce::roundToInt (rig.param ("lfo_wave").convertFrom0to1 (rig.param ("lfo_wave").getValue())); }

// The indices of the wave buttons that are on.
juce::Array<int> wavesOn (Kalmora_GuiMain& v)
{
    // Indices are added in ascending order. Comparing the result with a one-element array proves
    // both that the expected button is on and that no other is.
    juce::Array<int> on;
    for (int i = 0; i < 8; ++i)
        if (v.lfoPanel->waveButtons[(size_t) i].getToggleState())
            on.add (i);
    return on;
}
} // namespace

TEST (Kalmora_Bindings, HostChangesMoveTheControlsAndWriteNothingBack)
{
    MainViewRig rig;

    // 0.51 also shows that snapping is for gestures only.
    for (const auto value : { 0.51f, 0.2f, 1.0f })
        for (const auto& c : continuousControls)
        {
            SCOPED_TRACE (juce::String (c.id) + " = " + juce::String (value));
            // Created inside the loop, so its count covers this one value and not the earlier
            // ones.
            ParameterWrites writes (rig.param (c.id));

            // From the host's automation thread, as a host would.
            std::thread ([&] { rig.hostSets (c.id, value); }).join();
            // The change came from another thread, so the loop gives the slider's update time to
            // be delivered on this one before the slider is read.
            runMessageLoopFor (20);

            EXPECT_FLOAT_EQ ((float) c.slider (*rig.view).getValue(), value);
            EXPECT_EQ (writes.count, 1); // the host's own write only
        }
}

TEST (Kalmora_Bindings, ControlsSetTheirParameters)
{
    MainViewRig rig;

    for (const auto& c : continuousControls)
    {
        SCOPED_TRACE (c.id);
        auto& slider = c.slider (*rig.view);
        // The synchronous notification runs the slider's listeners before setValue() returns, so
        // the parameter can be read on the next line without running the message loop.
        slider.setValue (0.37, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (rig.param (c.id).getValue(), 0.37f);

        // A double-click returns to the parameter's default.
        EXPECT_TRUE (slider.isDoubleClickReturnEnabled());
        EXPECT_FLOAT_EQ ((float) slider.getDoubleClickReturnValue(), rig.param (c.id).getDefaultValue());
    }
}

TEST (Kalmora_Bindings, DraggedKnobsWriteTheirParametersAndSnapInTheMiddleZone)
{
    MainViewRig rig;
    auto& v = *rig.view;

    // expected is start + dragPixels * 0.004, replaced by 0.5 when that sum falls in the snap zone
    // of a knob that has one. For example, 0.3 + 45 * 0.004 = 0.48 becomes 0.5, while 0.7 - 58 *
    // 0.004 = 0.468 stays as it is. The cases place the lower edge of the zone between 0.468 and
    // 0.48, and the upper edge between 0.528 and 0.58.
    struct Case
    {
        const char* id;
        juce::Slider* knob;
        float start, dragPixels, expected;
    };

    // A full drag is 250 pixels: each pixel moves the value by 0.004.
    const Case cases[] = {
        { "filter_low", &v.filterPanel->knobs[0], 0.3f, 45.0f, 0.5f },    // 0.48 snaps
        { "filter_low", &v.filterPanel->knobs[0], 0.3f, 57.0f, 0.5f },    // 0.528 snaps
        { "filter_high", &v.filterPanel->knobs[1], 0.7f, 30.0f, 0.82f },  // outside the zone
        { "filter_high", &v.filterPanel->knobs[1], 0.7f, -58.0f, 0.468f }, // just below the zone
        { "mastervol", &v.outPanel->knob, 0.9f, -95.0f, 0.5f },           // 0.52 snaps
        { "mastervol", &v.outPanel->knob, 0.9f, -80.0f, 0.58f },
        { "tp_depth", &v.tremoloPanel->knobs[1], 0.3f, 45.0f, 0.48f },    // the tremolo knobs do not snap
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " from " + juce::String (c.start) + " by " + juce::String (c.dragPixels));
        // No message loop is run between this write and the drag, so the case relies on the knob
        // having taken the start value by the time hostSets() returns on this thread. Otherwise
        // the drag would begin from the previous case's result.
        rig.hostSets (c.id, c.start);
        dragUp (*c.knob, c.dragPixels);
        EXPECT_NEAR (rig.param (c.id).getValue(), c.expected, 1.0e-5f);
    }
}

TEST (Kalmora_Bindings, KnobsAndNumberBoxesStopAtBothEnds)
{
    MainViewRig rig;
    auto& v = *rig.view;
    const auto now = juce::Time::getCurrentTime();

    for (const auto& c : continuousControls)
    {
        SCOPED_TRACE (c.id);
        auto& s = c.slider (v);

        // Dragged far past either end: the value stays at that end.
        rig.hostSets (c.id, 0.9f);
        // At 0.004 a pixel this asks for 0.9 + 0.4 = 1.3, and the opposite drag below asks for 0.1
        // - 0.4 = -0.3. The comparisons are exact because a limited value must be the end itself,
        // not something close to it.
        dragUp (s, 100.0f);
        EXPECT_EQ (rig.param (c.id).getValue(), 1.0f);
        rig.hostSets (c.id, 0.1f);
        dragUp (s, -100.0f);
        EXPECT_EQ (rig.param (c.id).getValue(), 0.0f);

        // The wheel too (0.15 of the range a step).
        rig.hostSets (c.id, 0.95f);
        // One full step upwards: 0.95 + 0.15 = 1.10, which must also stop at 1.0.
        juce::MouseWheelDetails wheel { 0.0f, 1.0f, false, false, false };
        const auto centre = s.getLocalBounds().getCentre().toFloat();
        // Made by hand because mouseEvent() sets the left-button modifier, and juce::Slider
        // ignores the wheel while a mouse button is down.
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), centre, juce::ModifierKeys(),
                                  0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &s, &s, now + juce::RelativeTime (1.0), centre, now, 1, false);
        s.mouseWheelMove (e, wheel);
        EXPECT_EQ (rig.param (c.id).getValue(), 1.0f);
    }
}

TEST (Kalmora_Bindings, WaveButtonClickSelectsItAloneAndSetsTheWaveform)
{
    MainViewRig rig;
    auto& v = *rig.view;

    // A new view starts with wave 0 on, so the order begins elsewhere and comes back to 0 later,
    // when that click is a real change.
    for (const auto index : { 1, 7, 0, 4 })
    {
        SCOPED_TRACE (index);
        click (v.lfoPanel->waveButtons[(size_t) index]);
        // Three records of the choice must agree: the buttons' toggle states, the parameter, and
        // the panel's own currentWaveIndex.
        EXPECT_EQ (wavesOn (v), juce::Array<int> { index });
        EXPECT_EQ (waveIndex (rig), index);
        EXPECT_EQ (v.lfoPanel->currentWaveIndex, index);
    }
}

TEST (Kalmora_Bindings, ClickOnTheSelectedWaveChangesNothing)
{
    MainViewRig rig;
    auto& v = *rig.view;
    click (v.lfoPanel->waveButtons[2]);

    // Attached after the first click, so that click's write is not counted. The second click must
    // neither write again nor switch the button off, as a plain toggle would.
    ParameterWrites writes (rig.param ("lfo_wave"));
    click (v.lfoPanel->waveButtons[2]);

    EXPECT_EQ (writes.count, 0);
    EXPECT_EQ (wavesOn (v), juce::Array<int> { 2 });
}

TEST (Kalmora_Bindings, HostWaveChangeTurnsItsButtonOnWithoutWritingBack)
{
    MainViewRig rig;
    auto& v = *rig.view;
    ParameterWrites writes (rig.param ("lfo_wave"));

    rig.hostSets ("lfo_wave", waveValue (rig, 5));
    // The buttons follow asynchronously.
    EXPECT_EQ (wavesOn (v), juce::Array<int> { 0 });

    // Until this loop runs, the parameter already holds wave 5 while the buttons still show wave
    // 0.
    runMessageLoopFor (50);
    EXPECT_EQ (wavesOn (v), juce::Array<int> { 5 });
    EXPECT_EQ (v.lfoPanel->waveButtons[5].getButtonText(), "DownC1");
    EXPECT_EQ (writes.count, 1);
    EXPECT_EQ (waveIndex (rig), 5);
}

TEST (Kalmora_Bindings, QuickHostWaveChangesEndWithTheLastValueOn)
{
    // Host changes interleaved with some of the messages they cause (the
    // panel's update, the simulated click, the slider's notification), so
    // that changes land between them: listed cases first, then seeded random
    // ones.
    struct Step { int index, messagesBetween; };
    // Each pair is a wave index to set and the number of queued messages to dispatch before the
    // next step. So { 5, 1 }, { 0, 0 } sets wave 5, delivers one message, sets wave 0 and then
    // drains the queue, and must end on wave 0 although an update for wave 5 was under way.
    std::vector<std::vector<Step>> sequences = {
        { { 5, 0 }, { 2, 0 }, { 7, 0 } },
        { { 5, 1 }, { 0, 0 } },          // back to the start before the click arrives
        { { 5, 1 }, { 0, 1 }, { 5, 1 } },
        { { 5, 0 }, { 4, 1 }, { 2, 1 } },
        { { 3, 2 }, { 6, 1 }, { 1, 2 }, { 4, 0 } },
        { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 }, { 5, 1 }, { 6, 1 }, { 7, 1 }, { 0, 1 } },
    };
    // The fixed seed gives the same 300 sequences on every run, so a failure can be repeated.
    juce::Random random (8);
    for (int n = 0; n < 300; ++n)
    {
        std::vector<Step> steps;
        // nextInt (4) gives 0 to 3, which keeps to the first four waves, so repeats and returns to
        // an earlier wave come up often.
        for (int k = 0; k < 5; ++k)
            steps.push_back ({ random.nextInt (4), random.nextInt (4) });
        sequences.push_back (steps);
    }

    MainViewRig rig;

    for (size_t n = 0; n < sequences.size(); ++n)
    {
        // The rig is shared by all sequences, so each starts from wave 0 with the queue drained
        // before the counter is attached. Without that, messages left from one sequence could act
        // during the next and be counted there.
        rig.hostSets ("lfo_wave", 0.0f);
        drainMessages();
        ParameterWrites writes (rig.param ("lfo_wave"));

        int last = 0;
        juce::String trace;
        for (const auto& step : sequences[n])
        {
            rig.hostSets ("lfo_wave", waveValue (rig, step.index));
            last = step.index;
            trace << step.index << "/" << step.messagesBetween << " ";
            for (int m = 0; m < step.messagesBetween; ++m)
                juce::dispatchNextMessageOnSystemQueue (true);
        }
        drainMessages();

        SCOPED_TRACE ("index/messages: " + trace);
        // ASSERT and not EXPECT: it leaves the test at the first bad sequence, before a wrong
        // state can carry over into later ones.
        ASSERT_EQ (wavesOn (*rig.view), juce::Array<int> { last });
        ASSERT_EQ (rig.view->lfoPanel->currentWaveIndex, last);
        ASSERT_EQ (waveIndex (rig), last);
        // Counts writes, not changes of value: a random sequence may set the same index twice
        // running, and both count.
        ASSERT_EQ (writes.count, (int) sequences[n].size()); // the host's own writes only
    }
}

TEST (Kalmora_Bindings, ViewBuiltOnAStoredWaveShowsItWithoutAnyWrite)
{
    MainViewRig rig;
    rig.hostSets ("lfo_wave", waveValue (rig, 6));
    ParameterWrites writes (rig.param ("lfo_wave"));

    rig.build (718, 222);
    // Checked before and after the loop: the new view must show the stored wave as soon as it is
    // built, and no message queued while building it may move the selection or write the
    // parameter.
    EXPECT_EQ (wavesOn (*rig.view), juce::Array<int> { 6 });
    runMessageLoopFor (30);
    EXPECT_EQ (wavesOn (*rig.view), juce::Array<int> { 6 });
    EXPECT_EQ (writes.count, 0);
}

TEST (Kalmora_Bindings, SyncToggleFollowsTheParameterFromHalfAndSwitchesTheRateText)
{
    MainViewRig rig;
    auto& panel = *rig.view->tremoloPanel;
    auto& rate = panel.knobs[0];
    // The rate knob stays at 0.5 throughout the table, so a change in its text comes from sync
    // alone: "2.749 Hz" when free, "1/4D" when synced.
    rig.hostSets ("tp_rate", 0.5f);

    struct Case { float value; bool on; const char* text; };
    const Case cases[] = {
        { 1.0f, true, "1/4D" },
        { 0.4f, false, "2.749 Hz" },
        { 0.5f, true, "1/4D" },
        { 0.49f, false, "2.749 Hz" },
        { 0.0f, false, "2.749 Hz" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        ParameterWrites writes (rig.param ("tp_ratesync"));
        rig.hostSets ("tp_ratesync", c.value);
        runMessageLoopFor (10);
        EXPECT_EQ (writes.count, 1);
        // The parameter keeps the raw value, such as 0.4, although the button can show only on or
        // off. The switch point is 0.5 itself: 0.5 is on and 0.49 is off.
        EXPECT_EQ (rig.param ("tp_ratesync").getValue(), c.value);
        EXPECT_EQ (panel.syncButton.getToggleState(), c.on);
        EXPECT_EQ (rate.synced, c.on);
        EXPECT_EQ (rate.getTextFromValue (rate.getValue()), c.text);
    }

    // A click writes 1 and 0.
    click (panel.syncButton);
    // The table ends with sync at 0, so the first click turns it on. The text checks below ask for
    // the text at 1.0 without moving the knob.
    EXPECT_EQ (rig.param ("tp_ratesync").getValue(), 1.0f);
    EXPECT_EQ (rate.getTextFromValue (1.0), "1/32T");
    click (panel.syncButton);
    EXPECT_EQ (rig.param ("tp_ratesync").getValue(), 0.0f);
    EXPECT_EQ (rate.getTextFromValue (1.0), "15 Hz");
}

TEST (Kalmora_Bindings, PanelBuiltWhileSyncedShowsDivisionsAtOnce)
{
    MainViewRig rig;
    rig.hostSets ("tp_ratesync", 1.0f);
    rig.build (718, 222);

    auto& rate = rig.view->tremoloPanel->knobs[0];
    // No message loop runs after build(), so the panel must read the sync state while it is being
    // built and not wait for a change to be reported.
    EXPECT_TRUE (rate.synced);
    EXPECT_EQ (rate.getTextFromValue (0.0), "8Bar");
}

TEST (Kalmora_Bindings, OnlyTheRateKnobShowsABubble)
{
    MainViewRig rig;
    auto& panel = *rig.view->tremoloPanel;

    // Counts the panel's direct children that are bubbles, as the slider's value popup is a
    // juce::BubbleComponent added to the panel.
    const auto bubbles = [&panel]
    {
        int n = 0;
        for (auto* c : panel.getChildren())
            n += dynamic_cast<juce::BubbleComponent*> (c) != nullptr ? 1 : 0;
        return n;
    };

    for (const auto knob : { 1, 2 })
    {
        dragUp (panel.knobs[(size_t) knob], 10.0f);
        EXPECT_EQ (bubbles(), 0) << knob;
    }

    auto& rate = panel.knobs[0];
    const auto start = rate.getLocalBounds().getCentre().toFloat();
    // The gesture is sent in parts instead of through dragUp(), so that the bubble can be counted
    // while the button is still held.
    rate.mouseDown (mouseEvent (rate, start, start, false));
    rate.mouseDrag (mouseEvent (rate, start.translated (0, -20), start, true));
    EXPECT_EQ (bubbles(), 1);
    rate.mouseUp (mouseEvent (rate, start.translated (0, -20), start, true));
}

TEST (Kalmora_Bindings, BypassToggleWritesAndFollowsTheParameter)
{
    MainViewRig rig;
    auto& bypass = rig.view->bypassButton;
    EXPECT_FALSE (bypass.getToggleState());

    click (bypass);
    EXPECT_EQ (rig.param ("bypass").getValue(), 1.0f);
    EXPECT_TRUE (bypass.getToggleState());
    click (bypass);
    EXPECT_EQ (rig.param ("bypass").getValue(), 0.0f);

    // From the host, on its own thread: the toggle follows, nothing is written back.
    for (const auto value : { 1.0f, 0.0f })
    {
        ParameterWrites writes (rig.param ("bypass"));
        std::thread ([&] { rig.hostSets ("bypass", value); }).join();
        runMessageLoopFor (20);
        EXPECT_EQ (bypass.getToggleState(), value >= 0.5f);
        EXPECT_EQ (writes.count, 1);
    }
}

TEST (Kalmora_Bindings, ButtonsReportTheirIdsAndActOnNothing)
{
    MainViewRig rig;
    auto& v = *rig.view;

    // A copy of the parameter values before the clicks, compared exactly at the end: undo, redo,
    // randomize and reset must report their click and change no parameter here.
    juce::Array<float> before;
    for (int i = 0; i < rig.processor.numParams; ++i)
        before.add (rig.processor.getParameters()[i]->getValue());

    struct Case { juce::Button* button; const char* id; const char* text; };
    const Case cases[] = {
        { &v.topButtons[1], "plugin_menu", "Menu" },
        { &v.topButtons[2], "preset", "Preset" },
        { &v.topButtons[3], "preset_left", "<" },
        { &v.topButtons[4], "preset_right", ">" },
        { &v.editButtons[0], "undo", "undo" },
        { &v.editButtons[1], "redo", "redo" },
        { &v.editButtons[2], "randomize", "random" },
        { &v.editButtons[3], "reset", "reset" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        rig.clicks.ids.clear();
        EXPECT_EQ (c.button->getButtonText(), c.text);
        click (*c.button);
        // Comparing the whole list, cleared for each case, also catches a click reported twice or
        // under another button's ID.
        EXPECT_EQ (rig.clicks.ids, juce::StringArray (c.id)); // heard once
        EXPECT_FALSE (c.button->getToggleState());
    }

    for (int i = 0; i < rig.processor.numParams; ++i)
        EXPECT_EQ (rig.processor.getParameters()[i]->getValue(), before[i]) << i;

    EXPECT_EQ (v.topButtons[0].getButtonText(), "ver 1.0.0.2");
    EXPECT_EQ (v.topButtons[0].getComponentID(), "");
}

TEST (Kalmora_Bindings, ViewWithoutAListenerStillWorks)
{
    MainViewRig rig;
    // A second view on the same state, with no listener. The rig's click list belongs to the rig's
    // own view, so it must stay empty while these buttons are clicked.
    Kalmora_GuiMain view (rig.state(), nullptr, rig.processor.getPresetNameValue());
    view.setSize (718, 222);
    click (view.editButtons[0]);
    click (view.topButtons[1]);
    EXPECT_TRUE (rig.clicks.ids.isEmpty());
}

TEST (Kalmora_Bindings, NameLabelsAndVersionPassClicksThrough)
{
    MainViewRig rig;
    auto& v = *rig.view;
    v.setVisible (true); // hit-testing asks only visible components

    for (auto* c : { (juce::Component*) &v.nameLabels[0], (juce::Component*) &v.nameLabels[1], (juce::Component*) &v.topButtons[0] })
    {
        // getBounds() is in the parent's coordinates, which is what v.getComponentAt() expects.
        // Getting v itself back means that the child let the point through.
        const auto inside = c->getBounds().getCentre();
        EXPECT_EQ (v.getComponentAt (inside), &v) << c->getBounds().toString();
    }
    // The other top buttons take clicks themselves.
    EXPECT_EQ (v.getComponentAt (v.topButtons[1].getBounds().getCentre()), &v.topButtons[1]);
}

TEST (Kalmora_Bindings, PresetButtonFollowsTheSharedName)
{
    MainViewRig rig;
    auto& presetButton = rig.view->topButtons[2];
    EXPECT_EQ (presetButton.getButtonText(), "Preset");

    struct Case { const char* name; const char* shown; };
    // An empty name leaves the last shown name in place, so each empty case follows a real one and
    // expects that name again.
    for (const auto& c : { Case { "init*", "init*" }, Case { "", "init*" }, Case { "My Preset", "My Preset" },
                           Case { "", "My Preset" } })
    {
        rig.processor.setPresetName (c.name);
        // Listeners of a juce::Value are called asynchronously, so the button's text changes
        // during this loop.
        runMessageLoopFor (20);
        EXPECT_EQ (presetButton.getButtonText(), c.shown) << "set \"" << c.name << "\"";
    }

    // A name set on another thread arrives too.
    std::thread ([&] { rig.processor.setPresetName ("Far Away"); }).join();
    runMessageLoopFor (100);
    EXPECT_EQ (presetButton.getButtonText(), "Far Away");

    // A view built later shows the current name at once.
    rig.build (718, 222);
    EXPECT_EQ (rig.view->topButtons[2].getButtonText(), "Far Away");
}

TEST (Kalmora_Bindings, ViewBuiltOnAnEmptyNameShowsPreset)
{
    MainViewRig rig;
    // Declared before the view, so it is destroyed after it. With no earlier name to keep, an
    // empty one gives the button's default text.
    juce::Value empty { juce::var (juce::String()) };
    Kalmora_GuiMain view (rig.state(), nullptr, empty);
    EXPECT_EQ (view.topButtons[2].getButtonText(), "Preset");
}

TEST (Kalmora_Bindings, KnobGesturesBecomeOneUndoStep)
{
    MainViewRig rig;
    // Lets any step still open from setting up the rig close first, so the undo below takes back
    // the drags alone.
    runMessageLoopFor (120);
    rig.processor.beginNewUndoTransaction();
    auto& depth = rig.view->tremoloPanel->knobs[1];
    const auto before = rig.param ("tp_depth").getValue();

    // Each drag lowers the value by 40 * 0.004 = 0.16, 0.32 in all. No message loop runs between
    // them, so the step cannot be closed after the first. The default must be at least 0.32, or
    // the value would stop at 0 and the sum below would not hold.
    dragUp (depth, -40.0f);
    dragUp (depth, -40.0f);
    runMessageLoopFor (120); // the processor closes the step 50 ms after the last change

    EXPECT_NEAR (rig.param ("tp_depth").getValue(), before - 0.32f, 1.0e-5f);
    rig.processor.undo();
    runMessageLoopFor (20);
    EXPECT_FLOAT_EQ (rig.param ("tp_depth").getValue(), before);
    EXPECT_FLOAT_EQ ((float) depth.getValue(), before);
}

TEST (Kalmora_Bindings, ViewsComeAndGoWhileAnotherThreadAutomatesEverything)
{
    MainViewRig rig;
    std::atomic<bool> stop { false };
    // A copy, so the automation thread reads its own list of IDs.
    const auto ids = rig.processor.paramIds;

    // The thread uses rig and stop by reference, so it must be joined before either goes away. Put
    // no ASSERT between here and the join: its early return would destroy a running std::thread,
    // which ends the program.
    std::thread automation ([&]
    {
        juce::Random random (3);
        for (int n = 0; ! stop.load(); ++n)
        {
            rig.param (ids[random.nextInt (ids.size())].toRawUTF8()).setValueNotifyingHost (random.nextFloat());
            if (n % 50 == 0)
                rig.processor.setPresetName ("name " + juce::String (n));
            std::this_thread::sleep_for (std::chrono::microseconds (200)); // a busy host's automation rate

        }
    });

    for (int i = 0; i < 20; ++i)
    {
        // Alternates between full size and half size, so views are laid out and drawn at both
        // while values are changing.
        rig.build (i % 2 == 0 ? 718 : 359, i % 2 == 0 ? 222 : 111);
        runMessageLoopFor (5);
        (void) rig.render();
        rig.view.reset();
        // Runs the loop with no view present, so that messages queued for the destroyed view come
        // up for delivery and would show if they still reached it.
        runMessageLoopFor (2);
    }

    stop = true;
    automation.join();

    // Once the changes stop, a new view shows the final values.
    runMessageLoopFor (50);
    rig.build (718, 222);
    runMessageLoopFor (50);
    EXPECT_FLOAT_EQ ((float) rig.view->tremoloPanel->knobs[1].getValue(), rig.param ("tp_depth").getValue());
    // The last values are random, so the expected wave is read from the parameter instead of being
    // fixed in the test.
    const auto wave = waveIndex (rig);
    EXPECT_EQ (wavesOn (*rig.view), juce::Array<int> { wave });
    EXPECT_EQ (rig.view->bypassButton.getToggleState(), rig.param ("bypass").getValue() >= 0.5f);
}

TEST (Kalmora_BindingsBubble, RateBubbleCarriesHzOrTheDivisionAsTheUserDrags)
{
    MainViewRig rig;
    auto& panel = *rig.view->tremoloPanel;
    auto& rate = panel.knobs[0];
    rig.hostSets ("tp_rate", 0.5f);

    // Looks the bubble up again on each call, so no pointer is kept from one mouse event to the
    // next.
    const auto bubble = [&panel]() -> juce::Component*
    {
        for (auto* c : panel.getChildren())
            if (dynamic_cast<juce::BubbleComponent*> (c) != nullptr)
                return c;
        return nullptr;
    };

    // The bubble's width follows its text: the text's width in the popup font plus fixed margins.
    const auto font = rate.getLookAndFeel().getSliderPopupFont (rate);
    // Subtracting two widths cancels the fixed margins, so the checks need only the width of each
    // text in the popup font.
    const auto widthDifference = [&font] (const char* a, const char* b) { return font.getStringWidth (a) - font.getStringWidth (b); };

    const auto start = rate.getLocalBounds().getCentre().toFloat();
    rate.mouseDown (mouseEvent (rate, start, start, false));
    // ASSERT, because the bubble is dereferenced on the next line.
    ASSERT_NE (bubble(), nullptr);
    const auto freeWidth = bubble()->getWidth();

    // Sync switched on while the bubble is up: the next text shows the division.
    rig.hostSets ("tp_ratesync", 1.0f);
    ASSERT_TRUE (rate.synced);
    rate.mouseDrag (mouseEvent (rate, start.translated (0, -1), start, true)); // 0.504: still index 10
    ASSERT_NE (bubble(), nullptr);
    EXPECT_EQ (freeWidth - bubble()->getWidth(), widthDifference ("2.749 Hz", "1/4D"));

    // Up to the top: "1/32T" only at 1.0 exactly.
    rate.mouseDrag (mouseEvent (rate, start.translated (0, -200), start, true));
    // The distance counts from the mouse-down, not from the last drag: 0.5 + 200 * 0.004 = 1.3,
    // which stops at 1.0.
    EXPECT_EQ (rate.getValue(), 1.0);
    EXPECT_EQ (freeWidth - bubble()->getWidth(), widthDifference ("2.749 Hz", "1/32T"));
    rate.mouseUp (mouseEvent (rate, start.translated (0, -200), start, true));
    EXPECT_EQ (rig.param ("tp_rate").getValue(), 1.0f);
}
