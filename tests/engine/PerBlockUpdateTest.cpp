/*
 * Takes one engine per processing path through a series of changes, runs a single block after each
 * change and compares three kept values with freshly computed ones. The steps build on each other:
 * a later step starts from the sample rate, sync mode and parameters left by the earlier ones. A
 * tempo change is made on the play head alone, so the engine can only learn of it while it
 * processes.
 */
#include <gtest/gtest.h>

#include "engine/Kalmora_EngineMain.h"
#include "EngineTestSupport.h"

#include <cstring>
#include <functional>

using namespace engine_test;

// The values the engine keeps from block to block (the LFO's phase increment,
// the smoothing design, the master gain) are worked out again whenever one of
// their inputs moved, or whatever else wrote them: after each step below, one
// processed block leaves the very bits a fresh computation gives.
namespace
{
using Path = Kalmora_EngineMain::ProcessingPath;

// Compares bit patterns, not values: 0.0f and -0.0f differ here, and an error in the last bit
// fails where a tolerance would let it pass.
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

void processOneBlock (Kalmora_EngineMain& engine, int length = 64)
{
    juce::AudioBuffer<float> buffer (2, length);
    fillNoise (buffer, 3);
    processBuffer (engine, buffer);
}

struct Step
{
    const char* what;
    std::function<void (Kalmora_EngineMain&, ScriptedPlayHead&)> apply;
};

// Order matters: the host tempo moves while sync is on, where the increment depends on it. The two
// direct writes change no parameter, so an update that watched its inputs alone would leave the
// 0.25 increment in place.
const Step steps[] = {
    { "nothing moved", [] (auto&, auto&) {} },
    { "smoothing", [] (auto& e, auto&) { e.setParameterById ("lfo_smooth", 0.7f); } },
    { "smoothing back", [] (auto& e, auto&) { e.setParameterById ("lfo_smooth", 0.0f); } },
    { "same rate, longer blocks", [] (auto& e, auto&) { e.prepare ({ 48000.0, 1024, 2 }); } },
    { "another sample rate", [] (auto& e, auto&) { e.prepare ({ 44100.0, 1024, 2 }); } },
    { "rate", [] (auto& e, auto&) { e.setParameterById ("tp_rate", 0.9f); } },
    { "tempo sync on", [] (auto& e, auto&) { e.setParameterById ("tp_ratesync", 1.0f); } },
    { "host tempo", [] (auto&, auto& head) { head.bpm = 97.0; } },
    { "rate while synced", [] (auto& e, auto&) { e.setParameterById ("tp_rate", 0.3f); } },
    { "tempo sync off", [] (auto& e, auto&) { e.setParameterById ("tp_ratesync", 0.0f); } },
    { "increment written", [] (auto& e, auto&) { e.getTremolo().lfo.phaseIncrement = 0.25f; } },
    { "smoothing design written",
      [] (auto& e, auto&) { *e.getTremolo().lfo.smoothingFilter.state = juce::dsp::IIR::ArrayCoefficients<float>::makeFirstOrderLowPass (44100.0, 3.0f); } },
    { "master up", [] (auto& e, auto&) { e.setParameterById ("mastervol", 1.0f); } },
    { "master down", [] (auto& e, auto&) { e.setParameterById ("mastervol", 0.1f); } },
    { "master back", [] (auto& e, auto&) { e.setParameterById ("mastervol", 0.5f); } },
};
} // namespace

TEST (PerBlockUpdate, KeptValuesFollowEveryChange)
{
    for (auto path : { Path::singlePassVector, Path::singlePass, Path::stageByStage })
    {
        // Declared before the engine, which is given its address, so that it is destroyed after
        // the engine.
        ScriptedPlayHead head;
        head.bpm = 120.0;
        head.ppq = 0.0;

        Kalmora_EngineMain engine;
        pushDefaults (engine);
        engine.setProcessingPath (path);
        engine.prepare ({ 48000.0, 512, 2 });
        engine.setPlayHead (&head);
        // This first block fills the kept values, so the "nothing moved" step tests keeping them,
        // not their first computation.
        processOneBlock (engine);

        for (const auto& step : steps)
        {
            step.apply (engine, head);
            processOneBlock (engine);

            auto& lfo = engine.getTremolo().lfo;
            const auto rate = engine.getSpec().sampleRate;

            // The increment from scratch, in an LFO that never computed one.
            QxWaveTableLfo fresh;
            fresh.prepare (engine.getSpec());
            // The tempo is taken from the engine's own LFO, so a mismatch points at the increment
            // derived from it.
            fresh.setBpm (lfo.bpm);
            fresh.rate.store (lfo.rate.load());
            fresh.tempoSync.store (lfo.tempoSync.load());
            fresh.updatePhaseIncrement();
            EXPECT_TRUE (sameBits (lfo.phaseIncrement, fresh.phaseIncrement))
                << step.what << ": " << lfo.phaseIncrement << " against " << fresh.phaseIncrement;

            const auto smoothing = juce::dsp::IIR::Coefficients<float> (
                juce::dsp::IIR::ArrayCoefficients<float>::makeFirstOrderLowPass (rate, lfo.smoothCutoffHz.load()));
            const auto& shared = *lfo.smoothingFilter.state;
            // A first-order design keeps three values once divided by a0. The assertion stops the
            // test before the memcmp below could read past a shorter array.
            ASSERT_EQ (shared.coefficients.size(), 3) << step.what;
            EXPECT_EQ (std::memcmp (shared.getRawCoefficients(), smoothing.getRawCoefficients(), 3 * sizeof (float)), 0)
                << step.what;

            // The level is capped at 14 dB before conversion, so a higher master level gives the
            // same gain as 14 dB.
            const float level = juce::jmin (engine.getMasterVolDb(), 14.0f);
            EXPECT_TRUE (sameBits (engine.getMasterGain(), juce::Decibels::decibelsToGain (level))) << step.what;
        }
    }
}
