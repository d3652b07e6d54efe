#include "PluginHost.h"

namespace kalmora_host
{
LoadedPlugin loadPlugin (Format formatKind, double sampleRate, int blockSize)
{
    LoadedPlugin result;
    juce::OwnedArray<juce::PluginDescription> found;

    if (formatKind == Format::vst3)
    {
        result.format = std::make_unique<juce::VST3PluginFormat>();
        // The module sits at Kalmora.vst3/Contents/<arch>/Kalmora.so; hosts are given the bundle.
        const auto bundle = juce::File (KALMORA_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
        result.format->findAllTypesForFile (found, bundle.getFullPathName());
    }
    else if (formatKind == Format::vst2)
    {
        result.format = std::make_unique<juce::VSTPluginFormat>();
        result.format->findAllTypesForFile (found, KALMORA_VST2_MODULE);
    }
    else
    {
        result.format = std::make_unique<juce::LV2PluginFormat>();
        // Search the artefact folder that holds the bundle, as a host searches ~/.lv2.
        const juce::File bundle (KALMORA_LV2_BUNDLE);
        result.format->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()),
                                              false, false);
        result.format->findAllTypesForFile (found, KALMORA_LV2_URI);
    }

    if (found.isEmpty())
    {
        result.error = "plug-in not found in the built bundle";
        return result;
    }

    result.description = *found.getFirst();
    result.instance = result.format->createInstanceFromDescription (result.description, sampleRate, blockSize,
                                                                    result.error);
    return result;
}
} // namespace kalmora_host
