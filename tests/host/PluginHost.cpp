/*
 * Locates the built plug-in for a format, has JUCE's hosting classes create an instance of it, and
 * cuts the plug-in's own chunk out of the state a host saves. loadPlugin scans first, then
 * instantiates the first description found; each stage that fails leaves a null instance and a
 * message in error. The build's JUCE_PLUGINHOST macros decide which branches can set a format at
 * all. pluginStateChunk works on an instance that is already loaded.
 */
#include "PluginHost.h"

namespace kalmora_host
{
namespace
{
// A variable that is set but empty counts as unset, so the built path is used.
juce::File fileFrom (const char* variable, const char* built)
{
    const auto given = juce::SystemStats::getEnvironmentVariable (variable, {});
    return juce::File (given.isNotEmpty() ? given : juce::String (built));
}
} // namespace

juce::File moduleFile (Format format)
{
    switch (format)
    {
        case Format::vst3: return fileFrom ("KALMORA_VST3_BINARY", KALMORA_VST3_BINARY);
        case Format::vst2: return fileFrom ("KALMORA_VST2_MODULE", KALMORA_VST2_MODULE);
        case Format::lv2: break;
    }
    // LV2 is looked up by URI in its bundle folder, so it has no module path and gets an empty
    // File.
    return {};
}

LoadedPlugin loadPlugin (Format formatKind, double sampleRate, int blockSize)
{
    LoadedPlugin result;
    juce::OwnedArray<juce::PluginDescription> found;

    if (formatKind == Format::vst3)
    {
       #if JUCE_PLUGINHOST_VST3
        result.format = std::make_unique<juce::VST3PluginFormat>();
        const auto module = moduleFile (formatKind);
       #if JUCE_WINDOWS
        // JUCE's Windows VST3 host finds nothing in a bundle folder: it is given the module.
        result.format->findAllTypesForFile (found, module.getFullPathName());
       #else
        // The module sits at Kalmora.vst3/Contents/<arch>/Kalmora.so; hosts are given the bundle.
        const auto bundle = module.getParentDirectory().getParentDirectory().getParentDirectory();
        // Three steps up from Kalmora.so: the <arch> folder, then Contents, then Kalmora.vst3.
        result.format->findAllTypesForFile (found, bundle.getFullPathName());
       #endif
       #endif
    }
    else if (formatKind == Format::vst2)
    {
       #if JUCE_PLUGINHOST_VST
        result.format = std::make_unique<juce::VSTPluginFormat>();
        result.format->findAllTypesForFile (found, moduleFile (formatKind).getFullPathName());
       #endif
    }
    else
    {
       #if JUCE_PLUGINHOST_LV2
        result.format = std::make_unique<juce::LV2PluginFormat>();
        // Search the artefact folder that holds the bundle, as a host searches ~/.lv2.
        const juce::File bundle (KALMORA_LV2_BUNDLE);
        // The search has to come first: it makes the bundle known, and the URI lookup below can
        // only find plug-ins already known.
        result.format->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()),
                                              false, false);
        result.format->findAllTypesForFile (found, KALMORA_LV2_URI);
       #endif
    }

    // Still null only if the branch for this format was compiled out.
    if (result.format == nullptr)
    {
        result.error = juce::String ("this host is built without ") + formatName (formatKind);
        return result;
    }

    if (found.isEmpty())
    {
        result.error = "plug-in not found in the built bundle";
        return result;
    }

    // Copied, because found deletes its descriptions on return.
    result.description = *found.getFirst();
    result.instance = result.format->createInstanceFromDescription (result.description, sampleRate, blockSize,
                                                                    result.error);
    return result;
}

bool pluginStateChunk (Format format, juce::AudioPluginInstance& instance, juce::MemoryBlock& chunk)
{
    chunk.reset();

    if (format == Format::vst2)
    {
       #if JUCE_PLUGINHOST_VST
        return juce::VSTPluginFormat::getChunkData (&instance, chunk, false);
       #else
        return false;
       #endif
    }

    if (format != Format::vst3)
        return false;

    // JUCE's VST3 host state is XML in a binary wrapper, with the component's bytes as base64 text
    // in IComponent.
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());

    if (xml == nullptr || ! xml->hasTagName ("VST3PluginState"))
        return false;

    const auto* component = xml->getChildByName ("IComponent");

    if (component == nullptr)
        return false;

    juce::MemoryBlock componentState;
    if (! componentState.fromBase64Encoding (component->getAllSubText().trim()))
        return false;

    // The plug-in's chunk says its own length: magic, 32-bit length, text, a zero byte.
    if (componentState.getSize() < 9)
        return false;

    // The length sits in bytes 4 to 7 and counts the text alone. The other 9 bytes are 4 of magic,
    // 4 of length and the final zero, so a text of 300 needs 309 bytes.
    const auto textLength = (size_t) juce::ByteOrder::littleEndianInt (componentState.begin() + 4);

    if (textLength + 9 > componentState.getSize())
        return false;

    // Whatever follows the zero byte is the wrapper's, and is left out.
    chunk.append (componentState.getData(), textLength + 9);
    return true;
}
} // namespace kalmora_host
