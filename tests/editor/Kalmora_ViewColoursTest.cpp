/*
 * Builds the editor's main view through a test rig and checks the colours and texts that its
 * controls report. The first test gathers one table row per control and colour id, with loops
 * adding the rows for repeated controls, and then checks the whole table in one pass. The second
 * test compares component names, panel titles and button texts. Both reach straight into the
 * view's members, so the order of its control arrays is part of what is checked.
 */
#include "EditorTestRig.h"

using juce::Colour;
using kalmora_test::MainViewRig;

namespace
{
// The component pointer is borrowed from the rig's view, so a case must not outlive the rig.
struct ColourCase
{
    const char* what;
    juce::Component* component;
    int colourId;
    juce::uint32 argb;
};
} // namespace

// The colours each view sets on its controls, derived ones included
// (darker, brighter and alpha as the looks expect them).
TEST (Kalmora_ViewColours, ColourIdsOfEveryControl)
{
    MainViewRig rig;
    auto& v = *rig.view;
    auto& lfo = *v.lfoPanel;
    auto& tp = *v.tremoloPanel;
    using TB = juce::TextButton;
    using S = juce::Slider;

    std::vector<ColourCase> cases = {
        { "bypass on fill", &v.bypassButton, TB::buttonOnColourId, 0xffdddddd },
        { "bypass text off", &v.bypassButton, TB::textColourOffId, 0xffdddddd },
        { "bypass text on", &v.bypassButton, TB::textColourOnId, 0xff000000 },
        { "product name", &v.nameLabels[0], juce::Label::textColourId, 0xffd5d5d5 },
        { "maker name", &v.nameLabels[1], juce::Label::textColourId, 0xffd5d5d5 },
        { "sync on", &tp.syncButton, TB::buttonOnColourId, 0xffeddc44 },
        { "sync off", &tp.syncButton, TB::buttonColourId, 0xff000000 },
        { "sync text on", &tp.syncButton, TB::textColourOnId, 0xfff0e163 },
        { "sync text off", &tp.syncButton, TB::textColourOffId, 0xff505050 },
    };

    for (auto& b : lfo.waveButtons)
    {
        // The first byte is the alpha: 1c is 28 of 255, so the lit fill is only about 11 percent
        // opaque.
        cases.push_back ({ "wave on", &b, TB::buttonOnColourId, 0x1ceddc44 });
        cases.push_back ({ "wave off", &b, TB::buttonColourId, 0x00000000 });
        cases.push_back ({ "wave icon on", &b, TB::textColourOnId, 0xfff3e782 });
        cases.push_back ({ "wave icon off", &b, TB::textColourOffId, 0xff4c4c4c });
    }

    for (auto& box : lfo.numberBoxes)
    {
        // Alpha 00 makes the background invisible, but its colour bits still count, because the
        // full 32-bit value is compared.
        cases.push_back ({ "box background", &box, S::backgroundColourId, 0x00dddddd });
        cases.push_back ({ "box outline", &box, S::textBoxOutlineColourId, 0xff080808 });
        cases.push_back ({ "box text", &box, S::textBoxTextColourId, 0xff040404 });
    }

    // Only the thumb colour differs between the panels, so it is the one argument; the text and
    // pointer colours are shared by each knob passed in.
    const auto knob = [&cases] (juce::Slider& s, juce::uint32 thumb)
    {
        cases.push_back ({ "knob thumb", &s, S::thumbColourId, thumb });
        cases.push_back ({ "knob text", &s, S::textBoxTextColourId, 0xff121212 });
        cases.push_back ({ "knob pointer", &s, S::trackColourId, 0xffdddddd });
    };
    for (auto& k : tp.knobs)
        knob (k, 0xffc5b738);
    for (auto& k : v.filterPanel->knobs)
        knob (k, 0xffeddc44);
    knob (v.outPanel->knob, 0xffc5b738);

    for (const auto& c : cases)
    {
        // findColour falls back to the look-and-feel when a control has no colour of its own, so
        // the value check alone could pass on an inherited colour. This check proves that the
        // colour was set on the control itself.
        EXPECT_TRUE (c.component->isColourSpecified (c.colourId)) << c.what << " " << c.component->getName();
        EXPECT_EQ (c.component->findColour (c.colourId).getARGB(), c.argb)
            << c.what << " " << c.component->getName() << ": " << c.component->findColour (c.colourId).toDisplayString (true);
    }

    // The knobs' rings keep the framework look's dark-scheme default.
    EXPECT_FALSE (tp.knobs[0].isColourSpecified (S::rotarySliderOutlineColourId));
    EXPECT_EQ (tp.knobs[0].findColour (S::rotarySliderOutlineColourId).getARGB(), 0xff263238u);

    // The scheme itself.
    EXPECT_EQ (v.backgroundColour.getARGB(), 0xff000000u);
    EXPECT_EQ (v.panelColour.getARGB(), 0xffeddc44u);
    EXPECT_EQ (v.accentColour.getARGB(), 0xffeddc44u);
    EXPECT_EQ (v.textColour.getARGB(), 0xff121212u);
}

TEST (Kalmora_ViewColours, CaptionsAndTitles)
{
    MainViewRig rig;
    auto& v = *rig.view;

    // Pointers to the common base class let sliders of different panels share one loop.
    const std::pair<juce::Component*, const char*> names[] = {
        { &v.lfoPanel->numberBoxes[0], "Phase" }, { &v.lfoPanel->numberBoxes[1], "Smth" },
        { &v.lfoPanel->waveSlider, "LFO Wave" },  { &v.tremoloPanel->knobs[0], "Rate" },
        { &v.tremoloPanel->knobs[1], "Depth" },   { &v.tremoloPanel->knobs[2], "Width" },
        { &v.filterPanel->knobs[0], "Low" },      { &v.filterPanel->knobs[1], "High" },
        { &v.outPanel->knob, "Vol" },
    };
    for (const auto& [c, name] : names)
        EXPECT_EQ (c->getName(), name);

    EXPECT_EQ (v.lfoPanel->title.getText(), "MOD WAVE");
    EXPECT_EQ (v.tremoloPanel->title.getText(), "TREMOLO/PANNER");
    EXPECT_EQ (v.filterPanel->title.getText(), "FILTER");
    EXPECT_EQ (v.outPanel->title.getText(), "OUT");
    EXPECT_EQ (v.nameLabels[0].getText(), "Kalmora");
    EXPECT_EQ (v.nameLabels[1].getText(), "Qelvix");

    const char* waves[] = { "Sin", "Tri", "Up", "Down", "UpC1", "DownC1", "RectDown", "Rnd" };
    // Each position is checked against its own text, so two swapped buttons fail even though all
    // eight texts are present.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (v.lfoPanel->waveButtons[(size_t) i].getButtonText(), waves[i]);
}
