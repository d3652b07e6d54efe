#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

// The tremolo's low-frequency oscillator: settings, tempo, phase accumulator,
// eight 256-point waveform tables, the sample-and-hold source and the low-pass
// that smooths the modulation.
//
// Threads: the settings written from the parameter side (rate, waveIndex,
// phaseOffset, tempoSync, smoothCutoffHz) are relaxed atomics. Everything else
// (phase, increment, tempo, tables, filter) belongs to the audio thread, or to
// prepare(), which never overlaps processing.
class QxWaveTableLfo
{
public:
    static constexpr int numWaveforms = 8;
    static constexpr int sampleAndHoldWaveform = 7;
    static constexpr int numTempoDivisions = 22;
    static constexpr size_t tablePoints = 256;

    using SmoothingFilter = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>,
                                                           juce::dsp::IIR::Coefficients<float>>;

    QxWaveTableLfo();

    void makeWaveformTables();

    // Waveform index = value truncated toward zero, limited to 0..7.
    void setWaveform (float value) noexcept;

    // Smoothing cutoff: 100 Hz at 0 down to 0.5 Hz at 1.
    void setSmooth (float value) noexcept;

    void setBpm (float newBpm) noexcept;

    void prepare (const juce::dsp::ProcessSpec& newSpec);

    // Phase advance per sample from the rate, the sync mode and the tempo. The
    // result is kept: while none of those nor the sample rate moved (and nobody
    // wrote phaseIncrement meanwhile) the call only compares them.
    void updatePhaseIncrement() noexcept;

    // Frequency in Hz of tempo division 0..21 (the caller checks the range).
    float getSyncedFrequency (int divisionIndex, float tempo) const noexcept;

    // Waveform values for a buffer of phases in [0, 1]. For waveform 7 the
    // phases are taken as accumulator phases (no offset): a cycle starts where a
    // phase is exactly 0.
    void renderWave (const float* phases, float* output, int waveform, int numSamples) noexcept;

    // One table lookup (waveforms 0..6) at a phase in [0, 1].
    float lookup (int waveform, float phaseToRead) const noexcept
    {
        return waveTables[(size_t) waveform].processSampleUnchecked (phaseToRead);
    }

    // Waveform 7 for one sample: a new value is drawn on the first sample of a
    // cycle, the sample at which the phase accumulator was reset to 0. Nothing
    // else starts a cycle: not a switch of waveform, a new phase offset, nor the
    // song-position lock setting the phase.
    float sampleAndHoldAt (bool cycleStarts) noexcept
    {
        if (cycleStarts)
            sampleAndHold = randomGenerator.nextFloat();

        return sampleAndHold;
    }

    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    float bpm = 120.0f;
    float samplesPerBeat = 0.0f;
    std::atomic<float> rate { 0.5f };
    std::atomic<int> waveIndex { 0 };
    float phase = 0.0f;
    float phaseIncrement = 0.0f;
    std::atomic<float> phaseOffset { 0.0f };
    std::atomic<bool> tempoSync { false };
    std::atomic<float> smoothCutoffHz { 10.0f };
    SmoothingFilter smoothingFilter;
    juce::Random randomGenerator;
    float sampleAndHold = 0.0f;
    std::array<juce::dsp::LookupTableTransform<float>, numWaveforms> waveTables;

private:
    // What the last computed increment was made from, and the increment itself.
    struct IncrementInputs
    {
        float rate = 0.0f, bpm = 0.0f, increment = 0.0f;
        double sampleRate = 0.0;
        bool tempoSync = false, valid = false;
    };

    IncrementInputs lastIncrement;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxWaveTableLfo)
};
