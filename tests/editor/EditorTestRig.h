#pragma once

#include <gtest/gtest.h>

#include "core/KalmoraAudioProcessor.h"
#include "core/MessageLoop.h"
#include "editor/Kalmora_GuiMain.h"
#include "lookandfeel/QxCLAF_Main.h"
#include "lookandfeel/QxCLAF_Base_TestSupport.h"

#include <memory>

namespace juce
{
// Readable rectangles in test failures.
template <typename T>
void PrintTo (const Rectangle<T>& r, std::ostream* os)
{
    *os << r.toString();
}
} // namespace juce

// The main view as the editor holds it: built for a real processor, with the
// editor's main look as the process-wide default (it resolves every font),
// listened to by a recorder in the editor's place.
namespace kalmora_test
{
struct ClickRecorder : juce::Button::Listener
{
    void buttonClicked (juce::Button* b) override { ids.add (b->getComponentID()); }
    juce::StringArray ids;
};

class MainViewRig
{
public:
    explicit MainViewRig (int w = 718, int h = 222) { build (w, h); }

    void build (int w, int h)
    {
        view.reset();
        view = std::make_unique<Kalmora_GuiMain> (processor.getValueTreeState(), &clicks, processor.getPresetNameValue());
        view->setSize (w, h);
    }

    juce::AudioProcessorValueTreeState& state() { return processor.getValueTreeState(); }
    juce::RangedAudioParameter& param (const char* id) { return *state().getParameter (id); }

    // The host's way: the normalised value, notifying the host-side listeners.
    void hostSets (const char* id, float normalised) { param (id).setValueNotifyingHost (normalised); }

    juce::Image render() { return kalmora_test::renderComponent (*view); }

    QxCLAF_Main mainLook;
    qxlaf_test::ScopedDefaultLook scopedDefault { mainLook };
    KalmoraAudioProcessor processor;
    ClickRecorder clicks;
    std::unique_ptr<Kalmora_GuiMain> view;
};

// Counts the writes that reach a parameter, from whatever side.
struct ParameterWrites : juce::AudioProcessorParameter::Listener
{
    explicit ParameterWrites (juce::AudioProcessorParameter& p) : param (p) { param.addListener (this); }
    ~ParameterWrites() override { param.removeListener (this); }

    void parameterValueChanged (int, float v) override
    {
        ++count;
        last = v;
    }
    void parameterGestureChanged (int, bool) override {}

    juce::AudioProcessorParameter& param;
    int count = 0;
    float last = -1.0f;
};

inline ::testing::AssertionResult boundsAre (const juce::Component& c, juce::Rectangle<int> expected)
{
    if (c.getBounds() == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << c.getName() << " \"" << c.getComponentID() << "\" at "
                                         << c.getBounds().toString() << ", expected " << expected.toString();
}
} // namespace kalmora_test
