#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// Loads the built plug-ins the way a host does, through JUCE's hosting classes.
// The same sources make the Linux host tests and the Windows test host that
// runs under Wine.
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

// The formats that this host program is built to load: every Linux format, the
// VST3 module and the VST2 plug-in of 64-bit Windows, the VST2 plug-in of
// 32-bit Windows.
inline std::vector<Format> formatsUnderTest()
{
   #if JUCE_WINDOWS && JUCE_64BIT
    return { Format::vst3, Format::vst2 };
   #elif JUCE_WINDOWS
    return { Format::vst2 };
   #else
    return { Format::vst3, Format::lv2, Format::vst2 };
   #endif
}

// The formats of the given ones that this host program loads.
inline std::vector<Format> formatsUnderTest (std::initializer_list<Format> wanted)
{
    std::vector<Format> result;
    for (auto f : formatsUnderTest())
        for (auto w : wanted)
            if (f == w)
                result.push_back (f);
    return result;
}

inline bool isUnderTest (Format format) { return ! formatsUnderTest ({ format }).empty(); }

inline std::string testNameOf (const ::testing::TestParamInfo<Format>& info) { return formatName (info.param); }

// The binary that the host loads for a format: the VST3 module itself (inside
// its bundle on Linux) or the VST2 plug-in. The environment variables
// KALMORA_VST3_BINARY and KALMORA_VST2_MODULE override the built files (the
// Windows CI stage points them at the shipped copies).
juce::File moduleFile (Format format);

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

// Runs one silent block: an LV2 plug-in takes in host changes, and reports its
// own, with the next block.
inline void processOneBlock (juce::AudioPluginInstance& instance)
{
    instance.prepareToPlay (44100.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    buffer.clear();
    instance.processBlock (buffer, midi);
}

// The plug-in's own state chunk as the host stores it: VST2 hands it over as it
// is, a VST3 host keeps it (followed by the wrapper's private data) in the
// component state. False when the format has no such chunk (LV2) or it is not found.
bool pluginStateChunk (Format format, juce::AudioPluginInstance& instance, juce::MemoryBlock& chunk);
} // namespace kalmora_host
