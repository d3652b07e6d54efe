/*
 * Checks the processor's parameters from both sides: what a host or editor reads back, and what
 * reaches the engine. The fixture builds a new recorder and processor for each test, so a test
 * starts with the parameters at their defaults and eleven entries already recorded. Values go in
 * through setParamValue as normalised positions and come back through valueOf in the parameter's
 * own range, or through getParamValue as normalised positions. Table rows are matched to
 * parameters by position, so the order of the rows is itself part of what is checked.
 */
#include <gtest/gtest.h>

#include "EngineRecorder.h"
#include "core/KalmoraAudioProcessor.h"

#include <cmath>

namespace
{
// What one parameter must report. The end, interval and default are in the parameter's own range,
// which starts at 0; an interval of 0 means no snapping.
struct Row
{
    const char* id;
    const char* name;
    float end;
    float interval;
    float defaultValue;
};

// The parameter table as the plug-in publishes it.
const Row table[] = {
    { "lfo_wave", "Waveform", 7.0f, 1.0f, 0.0f },   { "lfo_phase", "Phase", 1.0f, 0.0f, 0.0f },
    { "lfo_smooth", "Smooth", 1.0f, 0.0f, 0.0f },   { "tp_rate", "Rate", 1.0f, 0.0f, 0.5f },
    { "tp_ratesync", "Rate Sync", 1.0f, 0.0f, 0.0f }, { "tp_depth", "Depth", 1.0f, 0.0f, 1.0f },
    { "tp_width", "Width", 1.0f, 0.0f, 0.0f },      { "filter_low", "Low Gain", 1.0f, 0.0f, 0.5f },
    { "filter_high", "High Gain", 1.0f, 0.0f, 0.5f }, { "mastervol", "Master Vol", 1.0f, 0.0f, 0.5f },
    { "bypass", "Bypass", 1.0f, 1.0f, 0.0f },
};

// Gives the value in the parameter's own range, so 0 to 7 for lfo_wave, not the normalised
// position. The pointer is dereferenced unchecked, so the id has to exist.
float valueOf (KalmoraAudioProcessor& p, const char* id)
{
    return p.getValueTreeState().getRawParameterValue (id)->load();
}

class ParamLayer : public ::testing::Test
{
protected:
    // Declared before the processor, which takes its address during construction. Members are
    // destroyed in reverse order, so the recorder also outlives the processor.
    EngineRecorder recorder;
    KalmoraAudioProcessor processor { &recorder };
};
} // namespace

TEST_F (ParamLayer, ConstructionPublishesTheTableAtItsDefaults)
{
    const auto& params = processor.getParameters();
    // A fatal check, because the loop below indexes the parameters up to 10.
    ASSERT_EQ (params.size(), 11);

    for (int i = 0; i < 11; ++i)
    {
        SCOPED_TRACE (table[i].id);
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->paramID, juce::String (table[i].id));
        EXPECT_EQ (p->getName (100), juce::String (table[i].name));
        // The label, where JUCE expects a unit, carries the parameter's name again.
        EXPECT_EQ (p->getLabel(), juce::String (table[i].name));
        EXPECT_EQ (p->getNormalisableRange().start, 0.0f);
        EXPECT_EQ (p->getNormalisableRange().end, table[i].end);
        EXPECT_EQ (p->getNormalisableRange().interval, table[i].interval);
        EXPECT_EQ (p->getNormalisableRange().skew, 1.0f);
        EXPECT_FLOAT_EQ (valueOf (processor, table[i].id), table[i].defaultValue);
        EXPECT_EQ (processor.paramIds[i], juce::String (table[i].id));
    }

    // The host's bypass has to be the very object in the list, the one at index 10.
    EXPECT_EQ (processor.getBypassParameter(), params[10]);
}

// What a host learns about the steps of each parameter: the waveform and the
// bypass are stepped (the bypass a switch), everything else is continuous.
TEST_F (ParamLayer, SteppedParametersAreDeclaredStepped)
{
    struct Steps
    {
        const char* id;
        bool discrete;
        bool boolean;
        // A stepped parameter counts both ends: 0 to 7 in steps of 1 makes 8.
        int numSteps; // 0: the framework's default for a continuous parameter
    };

    const Steps steps[] = {
        { "lfo_wave", true, false, 8 },  { "lfo_phase", false, false, 0 },   { "lfo_smooth", false, false, 0 },
        { "tp_rate", false, false, 0 },  { "tp_ratesync", false, false, 0 }, { "tp_depth", false, false, 0 },
        { "tp_width", false, false, 0 }, { "filter_low", false, false, 0 },  { "filter_high", false, false, 0 },
        { "mastervol", false, false, 0 }, { "bypass", true, true, 2 },
    };

    for (const auto& row : steps)
    {
        SCOPED_TRACE (row.id);
        auto* p = processor.getValueTreeState().getParameter (row.id);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->isDiscrete(), row.discrete);
        EXPECT_EQ (p->isBoolean(), row.boolean);
        EXPECT_EQ (p->getNumSteps(), row.numSteps != 0 ? row.numSteps : juce::AudioProcessor::getDefaultNumParameterSteps());
    }

    // Declaring the steps changes neither the snapping nor the texts.
    auto* wave = processor.getValueTreeState().getParameter ("lfo_wave");
    // 0.75 x 7 is 5.25, which snaps to 5. The parameter then reports 5/7 as its normalised value,
    // not the 0.75 it was given.
    wave->setValueNotifyingHost (0.75f);
    EXPECT_FLOAT_EQ (valueOf (processor, "lfo_wave"), 5.0f);
    EXPECT_FLOAT_EQ (wave->getValue(), 5.0f / 7.0f);
    // The text shows the normalised position, 3/7 or 0.4286 cut to two decimals, rather than the
    // waveform number 3.
    EXPECT_EQ (wave->getText (3.0f / 7.0f, 100), juce::String ("0.43"));
    EXPECT_EQ (processor.getValueTreeState().getParameter ("bypass")->getText (1.0f, 100), juce::String ("1.00"));
}

TEST_F (ParamLayer, EngineReceivedTheElevenDefaultsInIndexOrder)
{
    // The test has set nothing itself, so these entries all come from the processor's
    // construction.
    const auto sent = recorder.parametersSoFar();
    ASSERT_EQ (sent.size(), 11u);

    for (size_t i = 0; i < 11; ++i)
    {
        EXPECT_EQ (sent[i].first, juce::String (table[i].id));
        EXPECT_EQ (sent[i].second, table[i].defaultValue);
    }
}

TEST_F (ParamLayer, UndoTimerRunsAfterConstructionAndHistoryIsEmpty)
{
    EXPECT_TRUE (processor.isTimerRunning (KalmoraAudioProcessor::undoTimerId));
    EXPECT_EQ (processor.getTimerInterval (KalmoraAudioProcessor::undoTimerId), 50);
    // Sending the defaults during construction must not leave a step that the user could undo.
    EXPECT_FALSE (processor.undoManager->canUndo());
    EXPECT_FALSE (processor.undoManager->canRedo());
}

TEST_F (ParamLayer, SetParamValueScalesClampsAndSnaps)
{
    // The value is a normalised position as passed in; expected is in the parameter's own range,
    // after clamping, scaling and snapping.
    struct Case { int index; float value; const char* id; float expected; };
    // For lfo_wave, 0.5 x 7 is 3.5 and rounds up to 4, while 0.49 x 7 is 3.43 and rounds down to
    // 3. Bypass flips between the same two inputs. Positions outside 0 to 1 end at the nearer
    // limit, and NaN ends at 0 instead of being stored.
    const Case cases[] = {
        { 0, 0.5f, "lfo_wave", 4.0f },  // 3.5 goes up
        { 0, 0.49f, "lfo_wave", 3.0f }, // 3.43
        { 0, 1.0f, "lfo_wave", 7.0f },
        { 0, -3.0f, "lfo_wave", 0.0f },
        { 10, 0.5f, "bypass", 1.0f },
        { 10, 0.49f, "bypass", 0.0f },
        { 5, 1.7f, "tp_depth", 1.0f },
        { 5, -0.2f, "tp_depth", 0.0f },
        { 3, 0.3f, "tp_rate", 0.3f },
        { 9, std::nanf (""), "mastervol", 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " <- " + juce::String (c.value));
        processor.setParamValue (c.index, c.value);
        EXPECT_FLOAT_EQ (valueOf (processor, c.id), c.expected);
    }
}

TEST_F (ParamLayer, ChangesReachTheEngineWithTheValueInTheParametersOwnRange)
{
    processor.setParamValue (0, 3.0f / 7.0f);
    const auto sent = recorder.parametersSoFar();
    // The eleven defaults from construction plus this one change.
    ASSERT_EQ (sent.size(), 12u);
    EXPECT_EQ (sent.back().first, juce::String ("lfo_wave"));
    EXPECT_FLOAT_EQ (sent.back().second, 3.0f);

    // Starts outside 0 to 1, so that a call which writes nothing fails the comparison.
    float normalised = -1.0f;
    processor.getParamValue (normalised, 0);
    EXPECT_FLOAT_EQ (normalised, 3.0f / 7.0f);
}

TEST_F (ParamLayer, NormalisedDefaults)
{
    const float expected[] = { 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 1.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.0f };

    for (int i = 0; i < 11; ++i)
        EXPECT_FLOAT_EQ (processor.getParamDefault (i), expected[i]) << i;
}

TEST_F (ParamLayer, RandomizeTouchesOnlyTheModulationControls)
{
    // None of these equals its parameter's default, so a reset of the controls would be noticed as
    // well as a random draw. Bypass gets 1.0 because it snaps to 0 or 1.
    const float untouched[] = { 0.3f, 0.2f, 0.7f, 0.9f, 1.0f }; // indices 6..10

    for (int i = 6; i <= 10; ++i)
        processor.setParamValue (i, untouched[i - 6]);

    // Across a few draws every one of indices 0..5 moves at least once.
    bool moved[6] = {};

    // One draw can land on the value already there, above all for the waveform with its eight
    // steps. Movement is therefore collected over eight rounds instead of being demanded in each.
    for (int round = 0; round < 8; ++round)
    {
        float before[6];
        for (int i = 0; i < 6; ++i)
            processor.getParamValue (before[i], i);

        processor.randomizeParams (false);

        for (int i = 0; i < 6; ++i)
        {
            float now = 0.0f;
            processor.getParamValue (now, i);
            EXPECT_GE (now, 0.0f);
            EXPECT_LE (now, 1.0f);
            moved[i] = moved[i] || now != before[i];
        }

        // A random position still has to snap, so the waveform must read back as a whole number.
        const auto wave = valueOf (processor, "lfo_wave");
        EXPECT_EQ (wave, std::round (wave));

        for (int i = 6; i <= 10; ++i)
        {
            float now = 0.0f;
            processor.getParamValue (now, i);
            EXPECT_FLOAT_EQ (now, untouched[i - 6]) << i;
        }
    }

    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE (moved[i]) << i;
}

TEST_F (ParamLayer, ResetSetsTheModulationControlsToDefaultsAndKeepsWidth)
{
    // 0.25 lies away from the defaults of indices 0 to 5, so a control that was not reset shows
    // up. For the waveform it gives 1.75, which snaps to 2.
    for (int i = 0; i <= 6; ++i)
        processor.setParamValue (i, 0.25f);

    processor.randomizeParams (true);

    const float expected[] = { 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 1.0f };
    for (int i = 0; i < 6; ++i)
    {
        float now = -1.0f;
        processor.getParamValue (now, i);
        EXPECT_FLOAT_EQ (now, expected[i]) << i;
    }

    // Index 6 was set with the others, but it lies outside the group that a reset touches.
    EXPECT_FLOAT_EQ (valueOf (processor, "tp_width"), 0.25f);
}

TEST_F (ParamLayer, InitialiseLeavesBypass)
{
    // 0.8 differs from every default in the table. Bypass snaps it to 1, which is the value it
    // must still hold at the end.
    for (int i = 0; i <= 10; ++i)
        processor.setParamValue (i, 0.8f);

    processor.initializeAllParams();

    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ (valueOf (processor, table[i].id), table[i].defaultValue) << table[i].id;

    EXPECT_EQ (valueOf (processor, "bypass"), 1.0f);
}

TEST_F (ParamLayer, UndoAndRedoWithNothingRecordedDoNothing)
{
    // With an empty history both calls must return quietly; depth, whose default is 1, stands in
    // for the parameters as a whole.
    processor.undo();
    processor.redo();
    EXPECT_FLOAT_EQ (valueOf (processor, "tp_depth"), 1.0f);
}

TEST_F (ParamLayer, UndoAndRedoRestoreARecordedChange)
{
    processor.setParamValue (5, 0.25f);
    // The change must be undoable as soon as the call returns: no message loop runs here, so the
    // 50 ms timer has had no chance to act.
    EXPECT_TRUE (processor.undoManager->canUndo());

    processor.undo();
    EXPECT_FLOAT_EQ (valueOf (processor, "tp_depth"), 1.0f);

    processor.redo();
    EXPECT_FLOAT_EQ (valueOf (processor, "tp_depth"), 0.25f);
}

TEST_F (ParamLayer, EveryParameterTextCanBeAsked)
{
    for (auto* p : processor.getParameters())
        for (const float v : { 0.0f, 0.5f, 1.0f })
        {
            EXPECT_FALSE (p->getText (v, 32).isEmpty()) << p->getName (32);
            // Only a finite result is required, not a round trip. The text holds the normalised
            // position but is read back in the parameter's own range, so for lfo_wave "0.50" means
            // 0.5 out of 7.
            EXPECT_TRUE (std::isfinite (p->getValueForText (p->getText (v, 32))));
        }
}

// Hosts get the normalised position with two decimals, for every parameter,
// whatever its own range; the host's text box still reads values in the range.
TEST_F (ParamLayer, HostTextIsTheNormalisedValueWithTwoDecimals)
{
    struct Case { int index; float normalised; const char* text; };
    const Case cases[] = {
        { 0, 3.0f / 7.0f, "0.43" }, { 0, 1.0f, "1.00" }, { 0, 0.0f, "0.00" },
        { 3, 0.5f, "0.50" },        { 5, 0.333f, "0.33" }, { 9, 0.75f, "0.75" },
        { 10, 1.0f, "1.00" },
    };

    for (const auto& c : cases)
    {
        auto* p = processor.getParameters()[c.index];
        EXPECT_EQ (p->getText (c.normalised, 1024), juce::String (c.text)) << c.index;
    }

    // The length limit cuts the text: "0.50" held to three characters is "0.5".
    EXPECT_EQ (processor.getParameters()[3]->getText (0.5f, 3), juce::String ("0.5"));
    // Here "7" is read as a value in the range 0 to 7, so it is the top, normalised 1.
    EXPECT_FLOAT_EQ (processor.getParameters()[0]->getValueForText ("7"), 1.0f);
}

TEST_F (ParamLayer, RandomizeReseedsTheGeneratorEitherWay)
{
    // A seed set beforehand has no say: the generator is reseeded from the
    // system first, for reset as well as for randomize.
    for (const bool toDefault : { false, true })
    {
        SCOPED_TRACE (toDefault);
        processor.random.setSeed (42);
        processor.randomizeParams (toDefault);

        // Rebuilds the state the generator would be in had seed 42 been kept: six draws further on
        // for randomize, untouched for reset. The next number must then differ; two unrelated
        // 32-bit values would agree by chance about once in four thousand million.
        juce::Random fromSeed (42);
        if (! toDefault)
            for (int i = 0; i < 6; ++i)
                fromSeed.nextFloat(); // what six draws from seed 42 would have used

        EXPECT_NE (processor.random.nextInt(), fromSeed.nextInt());
    }
}
