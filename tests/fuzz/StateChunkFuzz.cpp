// libFuzzer target: the host state chunk as setStateInformation reads it.
//
// Whatever the bytes, reading must neither crash nor hang nor run out of memory;
// a state element that comes out must give parameter values in 0..1, and its
// texts must survive being written and read again.

#include "core/QxStateXml.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
const char* const parameterIds[] = { "lfo_wave", "lfo_phase", "lfo_smooth", "tp_rate", "tp_ratesync", "tp_depth",
                                     "tp_width", "filter_low", "filter_high", "mastervol", "bypass" };

void check (bool condition)
{
    if (! condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) 1 << 20)
        return 0;

    auto element = QxStateXml::readChunk (data, (int) size);

    if (! QxStateXml::isStateElement (element.get()))
        return 0;

    // What the processor would apply: finite, within 0..1.
    juce::XmlElement rewritten (QxStateXml::stateTag);
    rewritten.setAttribute ("pluginVersion", QxStateXml::formatNumber (1.0));
    rewritten.setAttribute ("presetName", element->getStringAttribute ("presetName"));
    rewritten.setAttribute ("lastPresetFolder", element->getStringAttribute ("lastPresetFolder"));

    for (const auto* id : parameterIds)
    {
        const auto v = QxStateXml::readParameterValue (*element, id);
        check (std::isfinite (v) && v >= 0.0f && v <= 1.0f);
        rewritten.setAttribute (id, QxStateXml::formatNumber ((double) v));
    }

    // What getStateInformation would write must read back to the same values.
    juce::MemoryBlock chunk;
    QxStateXml::writeChunk (rewritten, chunk);
    auto again = QxStateXml::readChunk (chunk.getData(), (int) chunk.getSize());
    check (QxStateXml::isStateElement (again.get()));

    for (const auto* id : parameterIds)
        check (QxStateXml::readParameterValue (*again, id) == QxStateXml::readParameterValue (rewritten, id));

    juce::MemoryBlock chunkAgain;
    QxStateXml::writeChunk (*again, chunkAgain);
    check (chunk == chunkAgain);

    return 0;
}
