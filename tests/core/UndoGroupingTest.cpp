#include <gtest/gtest.h>

#include "EngineRecorder.h"
#include "MessageLoop.h"
#include "core/KalmoraAudioProcessor.h"

#include <thread>

// Undo grouping needs timer callbacks, so these tests run the message loop.
namespace
{
void runLoopFor (int milliseconds)
{
    kalmora_test::runMessageLoopFor (milliseconds);
}

void runLoopUntilTimerStops (KalmoraAudioProcessor& p, int atLeastMs = 0)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    if (atLeastMs > 0)
        runLoopFor (atLeastMs);

    while (p.isTimerRunning (KalmoraAudioProcessor::undoTimerId)
           && juce::Time::getMillisecondCounterHiRes() - start < 5000.0)
        runLoopFor (5);
}

int countUndoSteps (KalmoraAudioProcessor& p)
{
    int steps = 0;
    while (p.undoManager->canUndo() && steps < 1000)
    {
        p.undo();
        ++steps;
    }
    return steps;
}

float depthOf (KalmoraAudioProcessor& p)
{
    return p.getValueTreeState().getRawParameterValue ("tp_depth")->load();
}
} // namespace

TEST (UndoGrouping, ABurstWithShortGapsIsOneStep)
{
    KalmoraAudioProcessor p;
    runLoopUntilTimerStops (p);

    double longestGap = 0.0;
    auto last = juce::Time::getMillisecondCounterHiRes();

    for (int i = 0; i < 20; ++i)
    {
        p.setParamValue (5, 0.9f - 0.04f * (float) i);
        const auto now = juce::Time::getMillisecondCounterHiRes();
        if (i > 0)
            longestGap = juce::jmax (longestGap, now - last);
        last = now;
        runLoopFor (10);
    }

    runLoopUntilTimerStops (p, 100);

    if (longestGap > 45.0)
        GTEST_SKIP() << "the machine was too busy to keep 10 ms gaps (longest " << longestGap << " ms)";

    EXPECT_EQ (countUndoSteps (p), 1);
    EXPECT_FLOAT_EQ (depthOf (p), 1.0f);
}

TEST (UndoGrouping, TwoChangesFarApartAreTwoSteps)
{
    KalmoraAudioProcessor p;
    runLoopUntilTimerStops (p);

    p.setParamValue (5, 0.6f);
    runLoopUntilTimerStops (p, 100);
    p.setParamValue (5, 0.3f);
    runLoopUntilTimerStops (p, 100);

    ASSERT_TRUE (p.undoManager->canUndo());
    p.undo();
    EXPECT_FLOAT_EQ (depthOf (p), 0.6f);
    p.undo();
    EXPECT_FLOAT_EQ (depthOf (p), 1.0f);
    EXPECT_FALSE (p.undoManager->canUndo());
}

TEST (UndoGrouping, TimerFiresOnceAndStops)
{
    KalmoraAudioProcessor p;
    p.startTimer (KalmoraAudioProcessor::undoTimerId, 300);
    EXPECT_EQ (p.getTimerInterval (KalmoraAudioProcessor::undoTimerId), 300);
    runLoopUntilTimerStops (p, 320);
    EXPECT_FALSE (p.isTimerRunning (KalmoraAudioProcessor::undoTimerId));
}

TEST (UndoGrouping, ChangesFromAnotherThreadRestartTheTimerThroughTheMessageThread)
{
    EngineRecorder recorder;
    KalmoraAudioProcessor p { &recorder };
    runLoopUntilTimerStops (p);
    ASSERT_FALSE (p.isTimerRunning (KalmoraAudioProcessor::undoTimerId));

    // As host automation does it: the parameter itself, on a thread of the host's.
    std::thread automation ([&p] { p.getParameters()[5]->setValueNotifyingHost (0.4f); });
    automation.join();

    EXPECT_FLOAT_EQ (recorder.parametersSoFar().back().second, 0.4f);
    EXPECT_FALSE (p.isTimerRunning (KalmoraAudioProcessor::undoTimerId));

    bool restarted = false;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    while (! restarted && juce::Time::getMillisecondCounterHiRes() - start < 2000.0)
    {
        runLoopFor (2);
        restarted = p.isTimerRunning (KalmoraAudioProcessor::undoTimerId);
    }

    EXPECT_TRUE (restarted);
}

TEST (UndoGrouping, TimerZeroClosesTheStepAndOtherIdsDoNothing)
{
    KalmoraAudioProcessor p;

    // The editor's 300 ms restart is replaced by the next change's 50 ms.
    p.startTimer (KalmoraAudioProcessor::undoTimerId, 300);
    p.setParamValue (5, 0.3f);
    EXPECT_TRUE (p.isTimerRunning (KalmoraAudioProcessor::undoTimerId));
    EXPECT_EQ (p.getTimerInterval (KalmoraAudioProcessor::undoTimerId), 50);
    EXPECT_GT (p.undoManager->getNumActionsInCurrentTransaction(), 0);

    p.timerCallback (1);
    EXPECT_GT (p.undoManager->getNumActionsInCurrentTransaction(), 0);
    EXPECT_TRUE (p.isTimerRunning (KalmoraAudioProcessor::undoTimerId));

    p.timerCallback (KalmoraAudioProcessor::undoTimerId);
    EXPECT_EQ (p.undoManager->getNumActionsInCurrentTransaction(), 0);
    EXPECT_FALSE (p.isTimerRunning (KalmoraAudioProcessor::undoTimerId));

    // The next change opens a second step.
    p.setParamValue (5, 0.6f);
    p.timerCallback (KalmoraAudioProcessor::undoTimerId);
    p.undo();
    EXPECT_FLOAT_EQ (depthOf (p), 0.3f);
    p.undo();
    EXPECT_FLOAT_EQ (depthOf (p), 1.0f);
}

namespace
{
// A timer of the test's own with the grouping interval, started beside the
// processor's: when it has not fired either, the machine was too busy to keep
// time, and a late undo timer proves nothing.
constexpr int groupingIntervalMs = 50;

struct IntervalProbe : public juce::Timer
{
    bool fired = false;
    void timerCallback() override
    {
        fired = true;
        stopTimer();
    }
};
} // namespace

TEST (UndoGrouping, ChangesAHundredMillisecondsApartAreTwoStepsTenApartOne)
{
    // Waits a fixed time between the changes, never for the timer itself, so
    // that an interval other than 50 ms changes the count: at 10 ms apart a
    // shorter one splits the burst, at 100 ms apart a longer one joins the two.
    struct Case { int gapMs; int changes; int steps; };

    for (const auto& c : { Case { 100, 2, 2 }, Case { 100, 3, 3 }, Case { 10, 20, 1 } })
    {
        SCOPED_TRACE (juce::String (c.changes) + " changes " + juce::String (c.gapMs) + " ms apart");
        KalmoraAudioProcessor p;
        runLoopUntilTimerStops (p);

        IntervalProbe probe;
        bool probeKeptTime = true;
        double longestGap = 0.0;
        auto last = juce::Time::getMillisecondCounterHiRes();

        for (int i = 0; i < c.changes; ++i)
        {
            if (i > 0)
            {
                const auto now = juce::Time::getMillisecondCounterHiRes();
                longestGap = juce::jmax (longestGap, now - last);
                last = now;
                probeKeptTime = probeKeptTime && probe.fired;
            }

            p.setParamValue (5, 0.9f - 0.04f * (float) i);
            probe.fired = false;
            probe.startTimer (groupingIntervalMs);
            runLoopFor (c.gapMs);
        }

        runLoopUntilTimerStops (p, 100);

        if (c.gapMs < groupingIntervalMs && longestGap > 45.0)
            GTEST_SKIP() << "the machine was too busy to keep " << c.gapMs << " ms gaps (longest " << longestGap << " ms)";
        if (c.gapMs > groupingIntervalMs && ! probeKeptTime)
            GTEST_SKIP() << "the machine was too busy to fire a 50 ms timer within " << c.gapMs << " ms";

        EXPECT_EQ (countUndoSteps (p), c.steps);
        EXPECT_FLOAT_EQ (depthOf (p), 1.0f);
    }
}
