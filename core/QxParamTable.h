#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

// The plug-in's eleven host parameters: ids, display names, ranges and
// defaults, in the index order that every index-based call uses.
class QxParamTable
{
public:
    static constexpr int numParams = 11;

    QxParamTable();

    // The index is not validated: callers pass 0..10 only.
    juce::String idAt (int index) const { return ids[(size_t) index]; }
    juce::String nameAt (int index) const { return names[(size_t) index]; }
    juce::NormalisableRange<float> rangeAt (int index) const { return ranges[(size_t) index]; }
    float defaultAt (int index) const { return defaults[(size_t) index]; }

private:
    std::array<juce::String, numParams> ids;
    std::array<juce::String, numParams> names;
    std::array<juce::NormalisableRange<float>, numParams> ranges;
    std::array<float, numParams> defaults;
};
