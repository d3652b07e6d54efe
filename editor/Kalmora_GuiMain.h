#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/Kalmora_FilterPanel.h"
#include "editor/Kalmora_Gui_Common.h"
#include "editor/Kalmora_LfoPanel.h"
#include "editor/Kalmora_TremoloPanPanel.h"
#include "lookandfeel/Mirrowel_CLAF_LogoLabel.h"
#include "lookandfeel/QxCLAF_MenuButton.h"
#include "lookandfeel/QxCLAF_OutlinedFlatButton.h"
#include "lookandfeel/QxCLAF_RndRstButton.h"

#include <array>
#include <memory>

// The whole face of the plug-in: the product name, the top row of buttons
// (version, menu, preset, previous, next), the Bypass toggle, the edit
// buttons (undo, redo, randomize, reset), the four panels and the logo with
// the maker's name. It performs no action of its own: the editor listens to
// the top and edit buttons and tells them apart by their component ids.
class Kalmora_GuiMain : public Kalmora_Gui_Common,
                        public juce::Value::Listener
{
public:
    Kalmora_GuiMain (juce::AudioProcessorValueTreeState& state, juce::Button::Listener* buttonListener,
                     juce::Value presetName);
    ~Kalmora_GuiMain() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void valueChanged (juce::Value& value) override;

    void updateLayout();

    enum TopButton { versionButton, menuButton, presetButton, previousButton, nextButton, numTopButtons };
    enum EditButton { undoButton, redoButton, randomButton, resetButton, numEditButtons };

    Mirrowel_CLAF_LogoLabel logoLabelLaf;
    QxCLAF_MenuButton menuButtonLaf;
    QxCLAF_RndRstButton iconButtonLaf;
    QxCLAF_OutlinedFlatButton flatButtonLaf;

    std::array<juce::TextButton, numTopButtons> topButtons;
    std::array<juce::TextButton, numEditButtons> editButtons;
    juce::TextButton bypassButton;
    std::array<juce::Label, 2> nameLabels;

    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> bypassAttachment;

    std::unique_ptr<Kalmora_LfoPanel> lfoPanel;
    std::unique_ptr<Kalmora_TremoloPanPanel> tremoloPanel;
    std::unique_ptr<Kalmora_FilterPanel> filterPanel;
    std::unique_ptr<Kalmora_OutPanel> outPanel;

    std::unique_ptr<juce::Drawable> logo;

    juce::Value presetNameValue;

    juce::Rectangle<int> area, contentArea, lfoArea, tremoloArea, filterArea, outArea, logoArea, makerLabelArea;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kalmora_GuiMain)
};
