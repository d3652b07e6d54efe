#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/Kalmora_Gui_Common.h"
#include "lookandfeel/QxCLAF_LfoButton.h"
#include "lookandfeel/QxCLAF_NumbBoxSlider.h"
#include "lookandfeel/QxCLAF_PanelSectionLabel.h"

#include <array>
#include <memory>

// "MOD WAVE": eight waveform buttons in a radio group, and the Phase and
// Smooth number boxes. The waveform parameter is carried by a slider that is
// never shown; the buttons follow it asynchronously and set it when clicked.
class Kalmora_LfoPanel : public Kalmora_Gui_Common
{
public:
    explicit Kalmora_LfoPanel (juce::AudioProcessorValueTreeState& state);
    ~Kalmora_LfoPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void handleAsyncUpdate() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;

    void updateLayout();

    static constexpr int numWaves = 8;
    static constexpr int waveRadioGroup = 1000;

    QxCLAF_PanelSectionLabel sectionLaf;
    QxCLAF_LfoButton waveLaf;
    QxCLAF_NumbBoxSlider numLaf;

    juce::Label title;
    std::array<juce::TextButton, numWaves> waveButtons;
    std::array<juce::Slider, 2> numberBoxes;
    juce::Slider waveSlider;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, 3> attachments;

    int currentWaveIndex = 0;

    juce::Rectangle<int> area, titleArea, waveArea;
    std::array<juce::Rectangle<int>, numWaves> waveCellAreas;
    std::array<juce::Rectangle<int>, 2> numberBoxAreas;

    const std::array<juce::String, numWaves> waveNames { "Sin", "Tri", "Up", "Down", "UpC1", "DownC1", "RectDown", "Rnd" };

private:
    void setupWaveButton (int index);
    void setupNumberBox (juce::Slider& box);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kalmora_LfoPanel)
};
