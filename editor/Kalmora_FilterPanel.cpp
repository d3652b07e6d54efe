/*
 * Builds and lays out the two knob sections at the right of the main view. A constructor styles
 * the title and knobs first, then attaches each knob to its parameter in the given state, which
 * must already hold parameters with these ids. On a resize the rectangles are worked out afresh
 * before the children are placed, and paint() fills the background behind them.
 */
#include "editor/Kalmora_FilterPanel.h"

using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

Kalmora_FilterPanel::Kalmora_FilterPanel (juce::AudioProcessorValueTreeState& state)
{
    setupTitle (*this, title, sectionLaf, "FILTER");

    setupKnob (knobs[0], knobLaf, accentColour, "Low");
    setupKnob (knobs[1], knobLaf, accentColour, "High");

    knobAttachments[0] = std::make_unique<SliderAttachment> (state, "filter_low", knobs[0]);
    knobAttachments[1] = std::make_unique<SliderAttachment> (state, "filter_high", knobs[1]);

    // Opaque tells JUCE not to draw what lies behind, so paint() must fill the whole panel.
    setOpaque (true);
}

Kalmora_FilterPanel::~Kalmora_FilterPanel() = default;

void Kalmora_FilterPanel::updateLayout()
{
    const auto W = asFloat (getWidth());
    const auto H = asFloat (getHeight());

    area = getLocalBounds();
    titleArea = titleAreaFor (area, 0.2f, R (H * 0.07f));

    // At 179 x 167 the side is 69 and the top 61; the left knob spans x 12 to 81, the right one 97
    // to 166.
    const auto s = T (W * 0.39f);
    const auto top = T (H * 0.37f);

    // The left knob's position is truncated, the right knob's right edge rounded.
    knobAreas[0] = { T (W * 0.07f), top, s, s };
    knobAreas[1] = { R (W * 0.93f) - s, top, s, s };
}

void Kalmora_FilterPanel::resized()
{
    updateLayout();

    title.setBounds (titleArea);
    for (size_t i = 0; i < knobs.size(); ++i)
        knobs[i].setBounds (knobAreas[i]);
}

void Kalmora_FilterPanel::paint (juce::Graphics& g)
{
    g.fillAll (panelColour);
}

Kalmora_OutPanel::Kalmora_OutPanel (juce::AudioProcessorValueTreeState& state)
{
    setupTitle (*this, title, sectionLaf, "OUT");

    setupKnob (knob, knobLaf, accentColour.darker (0.2f), "Vol");

    knobAttachment = std::make_unique<SliderAttachment> (state, "mastervol", knob);

    setOpaque (true);
}

Kalmora_OutPanel::~Kalmora_OutPanel() = default;

void Kalmora_OutPanel::updateLayout()
{
    const auto W = asFloat (getWidth());
    const auto H = asFloat (getHeight());

    area = getLocalBounds();
    titleArea = titleAreaFor (area, 0.14f, R (H * 0.07f));

    // A square knob whose side follows the width alone, centred horizontally,
    // its centre at R(H x 0.57).
    const auto d = R (W * 0.15f);
    // At 108 x 167, d is 16 and the side 76, which puts the knob at x 16, y 57.
    const auto s = area.reduced (d).getWidth();

    knobArea = { getWidth() / 2 - s / 2, R (H * 0.57f) - s / 2, s, s };
}

void Kalmora_OutPanel::resized()
{
    updateLayout();

    title.setBounds (titleArea);
    knob.setBounds (knobArea);
}

void Kalmora_OutPanel::paint (juce::Graphics& g)
{
    g.fillAll (panelColour.darker (0.2f));
}
