/*
 * Two sections of the main view that tie rotary knobs to parameters through slider attachments.
 * Each constructor does the styling and binding; resized() later calls updateLayout() and applies
 * its rectangles. Members are destroyed in reverse order of declaration, so the looks, declared
 * first, outlive the label and knobs that use them.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/Kalmora_Gui_Common.h"
#include "lookandfeel/QxCLAF_Knob2.h"
#include "lookandfeel/QxCLAF_PanelSectionLabel.h"

#include <array>
#include <memory>

// "FILTER": the low and high shelf knobs, each snapping into its neutral centre.
class Kalmora_FilterPanel : public Kalmora_Gui_Common
{
public:
    explicit Kalmora_FilterPanel (juce::AudioProcessorValueTreeState& state);
    ~Kalmora_FilterPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Derives the rectangles from the current size only; it moves no child.
    void updateLayout();

    QxCLAF_PanelSectionLabel sectionLaf;
    QxCLAF_Knob2 knobLaf;

    juce::Label title;
    std::array<SnapSlider_Center, 2> knobs;
    // Declared after the knobs so that the attachments are destroyed first, while the sliders they
    // listen to still exist.
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, 2> knobAttachments;

    juce::Rectangle<int> area, titleArea;
    std::array<juce::Rectangle<int>, 2> knobAreas;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kalmora_FilterPanel)
};

// "OUT": the master volume knob, snapping into its neutral centre.
class Kalmora_OutPanel : public Kalmora_Gui_Common
{
public:
    explicit Kalmora_OutPanel (juce::AudioProcessorValueTreeState& state);
    ~Kalmora_OutPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void updateLayout();

    QxCLAF_PanelSectionLabel sectionLaf;
    QxCLAF_Knob2 knobLaf;

    juce::Label title;
    SnapSlider_Center knob;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> knobAttachment;

    juce::Rectangle<int> area, titleArea, knobArea;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kalmora_OutPanel)
};
