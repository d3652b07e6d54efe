/*
 * Keeps the processor's calls to its observer in order of arrival, so that a test can compare them
 * afterwards. Only the parameter list is guarded by the mutex, so it can be read while another
 * thread sets parameters. The three public vectors have no lock and must be read when no call that
 * appends to them is running.
 */
#pragma once

#include "core/KalmoraAudioProcessor.h"

#include <mutex>
#include <utility>
#include <vector>

// Records what the processor hands to its engine.
class EngineRecorder : public KalmoraEngineObserver
{
public:
    void engineParameterSet (const juce::String& id, float value) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        parameters.emplace_back (id, value);
    }

    void enginePrepared (const juce::dsp::ProcessSpec& spec) override { prepares.push_back (spec); }

    void enginePlayHeadSet (juce::AudioPlayHead* playHead) override { playHeads.push_back (playHead); }

    void engineProcessed (size_t numChannels, int numSamples) override { processed.emplace_back (numChannels, numSamples); }

    // Returns a copy made under the lock, so the caller can walk through it while further changes
    // are appended.
    std::vector<std::pair<juce::String, float>> parametersSoFar()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return parameters;
    }

    std::vector<juce::dsp::ProcessSpec> prepares;
    std::vector<juce::AudioPlayHead*> playHeads;
    std::vector<std::pair<size_t, int>> processed; // channels, samples of each engine call

private:
    std::mutex mutex;
    std::vector<std::pair<juce::String, float>> parameters;
};
