#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Loads the built plug-in bundles the way a host does, through JUCE's hosting classes.
namespace kalmora_host
{
enum class Format { vst3, lv2, vst2 };

inline const char* formatName (Format f)
{
    switch (f)
    {
        case Format::vst3: return "VST3";
        case Format::lv2: return "LV2";
        case Format::vst2: return "VST2";
    }
    return "?";
}

struct LoadedPlugin
{
    std::unique_ptr<juce::AudioPluginFormat> format;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String error;
};

// Finds the plug-in in the built bundle and instantiates it for the given
// sample rate and block size. On failure, instance is null and error says why.
LoadedPlugin loadPlugin (Format format, double sampleRate = 48000.0, int blockSize = 512);
} // namespace kalmora_host
