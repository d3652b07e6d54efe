#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/Kalmora_GuiMain.h"
#include "editor/QxMainMenuHandler.h"
#include "lookandfeel/QxCLAF_Main.h"

#include <memory>

class KalmoraAudioProcessor;

// The plug-in window: the main view, the resize corner with its limits and fixed
// aspect ratio, the window size kept in the processor's settings, and every
// action of the top buttons, the edit buttons and both menus.
//
// Menus, the save dialog and message boxes are asynchronous: each call returns
// at once and the outcome is handled when the user has chosen. Nothing of a
// closed editor is touched afterwards.
class KalmoraAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public QxMainMenuHandler,
                                    public juce::Button::Listener
{
public:
    explicit KalmoraAudioProcessorEditor (KalmoraAudioProcessor& owner);
    ~KalmoraAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    void handleMenuResult (int id);
    void loadPresetFromMenu (int presetId);
    void savePreset();
    void savePresetAs();
    void openPresetFolder();
    void showAboutBox();
    void resetWindowSize();

    // Where "Save as..." writes the file the user chose: a /localhost/ prefix
    // dropped, ".qxpreset" added unless the name ends in it (any letter case).
    static juce::String presetPathFor (const juce::String& chosenPath);

    // The size a stored window size opens at: sizes inside the limits as they
    // are, others brought into them.
    static std::pair<int, int> openingSize (std::pair<int, int> stored);

    const juce::ComponentBoundsConstrainer& getCornerConstrainer() const { return constrainer; }
    juce::Component* getResizeCorner() const { return resizer.get(); }
    bool isSaveDialogOpen() const { return saveChooser != nullptr; }

    static constexpr int minWidth = (int) (718 * 0.5f);
    static constexpr int minHeight = (int) (222 * 0.5f);
    static constexpr int maxWidth = (int) (718 * 6.0f);
    static constexpr int maxHeight = (int) (222 * 6.0f);

    static const char* aboutTitle();
    static juce::String aboutText();

private:
    void saveAsChosen (const juce::File& chosen);
    bool writePreset (const juce::File& file, const juce::String& presetFilePath, const juce::String& newPresetName);
    void writePresetAs (const juce::File& file);
    void showSaveFailed (const juce::File& file);
    void installLookOfNewestEditor();

    std::unique_ptr<Kalmora_GuiMain> mainGui;
    std::unique_ptr<juce::ResizableCornerComponent> resizer;
    juce::ComponentBoundsConstrainer constrainer;
    int defaultWidth = 718;
    int defaultHeight = 222;
    QxCLAF_Main mainLaf;
    KalmoraAudioProcessor& processor;

    std::unique_ptr<juce::FileChooser> saveChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KalmoraAudioProcessorEditor)
};
