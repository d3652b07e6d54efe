/*
 * Binds three knobs and a Sync toggle to their parameters. A toggle change, whether clicked or
 * sent by the attachment, reaches buttonClicked(), which copies the state into the Rate knob; that
 * knob consults it when its bubble needs text. Layout is computed in updateLayout() and applied by
 * resized().
 */
#include "editor/Kalmora_TremoloPanPanel.h"

using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

Kalmora_TremoloPanPanel::Kalmora_TremoloPanPanel (juce::AudioProcessorValueTreeState& state)
{
    setupTitle (*this, title, sectionLaf, "TREMOLO/PANNER");

    const auto thumb = accentColour.darker (0.2f);
    const char* const names[] = { "Rate", "Depth", "Width" };
    for (size_t i = 0; i < knobs.size(); ++i)
        setupKnob (knobs[i], knobLaf, thumb, names[i]);

    auto& rate = knobs[0];
    // The bubble appears on drag and on hover, is a child of this panel, and lingers for 2000 ms
    // after a hover.
    rate.setPopupDisplayEnabled (true, true, this, 2000);
    // Depth and Width keep the default mode 0, for which getTextFromValue() returns no text.
    rate.displayMode = 1;
    rate.setVelocityModeParameters (1.03, 1, 0.0, true);

    syncButton.setClickingTogglesState (true);
    syncButton.setLookAndFeel (&toggleLaf);
    addAndMakeVisible (syncButton);
    syncButton.setButtonText ("Sync");
    // Listening before the attachment exists lets its first update set the
    // rate text's mode when sync is already on.
    syncButton.addListener (this);
    syncButton.setColour (juce::TextButton::buttonOnColourId, accentColour);
    syncButton.setColour (juce::TextButton::buttonColourId, backgroundColour);
    syncButton.setColour (juce::TextButton::textColourOnId, accentColour.brighter (0.2f));
    syncButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff505050));

    knobAttachments[0] = std::make_unique<SliderAttachment> (state, "tp_rate", knobs[0]);
    knobAttachments[1] = std::make_unique<SliderAttachment> (state, "tp_depth", knobs[1]);
    knobAttachments[2] = std::make_unique<SliderAttachment> (state, "tp_width", knobs[2]);
    syncAttachment = std::make_unique<ButtonAttachment> (state, "tp_ratesync", syncButton);

    setOpaque (true);
}

// Members go in reverse order: the attachments, the controls, then the looks.
Kalmora_TremoloPanPanel::~Kalmora_TremoloPanPanel() = default;

void Kalmora_TremoloPanPanel::buttonClicked (juce::Button*)
{
    // Only the flag changes here. With it set, a knob value of 0.5 reads "1/4D", since 0.5 x 21 =
    // 10.5 is cut to entry 10.
    knobs[0].synced = syncButton.getToggleState();
}

void Kalmora_TremoloPanPanel::updateLayout()
{
    const auto W = asFloat (getWidth());
    const auto H = asFloat (getHeight());

    area = getLocalBounds();
    titleArea = titleAreaFor (area, 0.14f, R (H * 0.07f));

    const auto r = area.reduced (R (W * 0.05f), 0);
    const auto kw = T (W * 0.275f);
    const auto g = juce::jmax (T (asFloat (r.getWidth()) * 0.029f), 1);

    // Centres three knobs and two gaps: with r 180 wide, kw 55 and g 5, the spare 5 pixels put the
    // first knob 5 / 2 = 2 pixels in.
    knobAreas[0] = { r.getX() + (r.getWidth() - 3 * kw - 2 * g) / 2, R (H * 0.37f), kw, kw };
    knobAreas[1] = knobAreas[0].withX (knobAreas[0].getRight() + g);
    knobAreas[2] = knobAreas[1].withX (knobAreas[1].getRight() + g);

    // Sits under the Rate knob and is slightly narrower; the top is moved before the bottom is
    // fixed, so the height follows from both.
    syncArea = knobAreas[0].reduced (T (asFloat (kw) * 0.13f), 0)
                   .withY (knobAreas[0].getBottom() + juce::jmax (R (H * 0.03f), 1))
                   .withBottom (R (H * 0.94f));
}

void Kalmora_TremoloPanPanel::resized()
{
    updateLayout();

    title.setBounds (titleArea);
    for (size_t i = 0; i < knobs.size(); ++i)
        knobs[i].setBounds (knobAreas[i]);
    syncButton.setBounds (syncArea);
}

void Kalmora_TremoloPanPanel::paint (juce::Graphics& g)
{
    g.fillAll (panelColour.darker (0.3f));
}
