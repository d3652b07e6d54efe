/*
 * Declares a panel that owns its looks, its controls and the attachments tying them to parameters,
 * in that order, because each group refers to an earlier one and destruction runs backwards.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/Kalmora_Gui_Common.h"
#include "editor/Kalmora_PopupSlider.h"
#include "lookandfeel/QxCLAF_FbInvButton.h"
#include "lookandfeel/QxCLAF_Knob.h"
#include "lookandfeel/QxCLAF_PanelSectionLabel.h"

#include <array>
#include <memory>

// "TREMOLO/PANNER": the Rate knob with its rate bubble, Depth, Width and the
// Sync toggle, which also switches the bubble between Hz and tempo divisions.
class Kalmora_TremoloPanPanel : public Kalmora_Gui_Common
{
public:
    explicit Kalmora_TremoloPanPanel (juce::AudioProcessorValueTreeState& state);
    ~Kalmora_TremoloPanPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    // Only fills the rectangles below; resized() has to run afterwards for the controls to move.
    void updateLayout();

    QxCLAF_PanelSectionLabel sectionLaf;
    QxCLAF_Knob knobLaf;
    QxCLAF_FbInvButton toggleLaf;

    juce::Label title;
    // Rate, Depth and Width, in the order shared by knobAttachments and knobAreas. Only the first
    // has its text mode switched on.
    std::array<Kalmora_PopupSlider, 3> knobs;
    juce::TextButton syncButton;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, 3> knobAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> syncAttachment;

    juce::Rectangle<int> area, titleArea;
    std::array<juce::Rectangle<int>, 3> knobAreas;
    juce::Rectangle<int> syncArea;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kalmora_TremoloPanPanel)
};
