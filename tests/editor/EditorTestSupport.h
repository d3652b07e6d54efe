#pragma once

#include "../core/MessageLoop.h"
#include "../core/TempHome.h"
#include "core/KalmoraAudioProcessor.h"
#include "editor/KalmoraAudioProcessorEditor.h"

#include <memory>

namespace kalmora_test
{
// The processor with the settings a test needs set directly.
class EditorTestProcessor : public KalmoraAudioProcessor
{
public:
    void setPresetFolder (const juce::String& folder) { presetLocation = folder; }
    void setStoredWindowSize (int w, int h)
    {
        windowWidth = w;
        windowHeight = h;
    }
    std::pair<int, int> storedWindowSize() const { return { windowWidth, windowHeight }; }

    float param (const char* id) { return getValueTreeState().getParameter (id)->getValue(); }
    // Through the value tree on the message thread, as the editor's controls do
    // (so the undo manager records it); a value in 0..1 as setParamValue takes it.
    void setParam (const char* id, float value) { setParamValue (paramIds.indexOf (id), value); }
};

inline juce::Component* findById (juce::Component& parent, const juce::String& id)
{
    if (parent.getComponentID() == id)
        return &parent;

    for (auto* child : parent.getChildren())
        if (auto* found = findById (*child, id))
            return found;

    return nullptr;
}

inline juce::Button& buttonWithId (juce::Component& editor, const juce::String& id)
{
    auto* button = dynamic_cast<juce::Button*> (findById (editor, id));
    jassert (button != nullptr);
    return *button;
}

// A fresh folder below the test process's temporary root.
inline juce::File freshFolder (const juce::String& name)
{
    static int counter = 0;
    const auto dir = temporaryRoot().getChildFile (name + "-" + juce::String (++counter));
    dir.deleteRecursively();
    dir.createDirectory();
    return dir;
}

inline void writePreset (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text);
}

inline juce::String presetText (const char* name, float depth)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KALMORA pluginVersion=\"1\" presetName=\"" + juce::String (name)
         + "\" lastPresetFolder=\"/somewhere/else.qxpreset\" lfo_wave=\"0\" lfo_phase=\"0\" lfo_smooth=\"0\" "
           "tp_rate=\"0.5\" tp_ratesync=\"0\" tp_depth=\"" + juce::String (depth) + "\" tp_width=\"0\" "
           "filter_low=\"0.5\" filter_high=\"0.5\" mastervol=\"0.5\" bypass=\"0\"/>\n";
}
} // namespace kalmora_test
