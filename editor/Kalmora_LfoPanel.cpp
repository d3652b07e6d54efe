/*
 * Eight radio buttons and an undisplayed slider stand for one waveform parameter. A click travels
 * from buttonClicked() to waveSlider and on through its attachment; a parameter change moves
 * waveSlider first, and handleAsyncUpdate() then clicks the matching button. Both directions
 * record the choice in currentWaveIndex, and that comparison stops one from echoing into the
 * other. On the drawing side, resized() refreshes the rectangles that paint() uses later.
 */
#include "editor/Kalmora_LfoPanel.h"

#include "lookandfeel/QxColourUtils.h"

using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

Kalmora_LfoPanel::Kalmora_LfoPanel (juce::AudioProcessorValueTreeState& state)
{
    setupTitle (*this, title, sectionLaf, "MOD WAVE");
    title.setInterceptsMouseClicks (false, false);

    for (int i = 0; i < numWaves; ++i)
        setupWaveButton (i);

    for (auto& box : numberBoxes)
        setupNumberBox (box);

    numberBoxes[0].setName ("Phase");
    numberBoxes[1].setName ("Smth");
    waveSlider.setName ("LFO Wave");

    waveSlider.addListener (this);

    attachments[0] = std::make_unique<SliderAttachment> (state, "lfo_wave", waveSlider);
    attachments[1] = std::make_unique<SliderAttachment> (state, "lfo_phase", numberBoxes[0]);
    attachments[2] = std::make_unique<SliderAttachment> (state, "lfo_smooth", numberBoxes[1]);

    // The slider keeps its value inside the parameter's range 0..7; the clamp
    // only guards the array.
    const auto i = juce::jlimit (0, numWaves - 1, (int) waveSlider.getValue());
    // Sent without notification, so showing the starting waveform writes nothing to the parameter.
    // An update already queued by the attachments finds currentWaveIndex equal and does nothing.
    waveButtons[(size_t) i].setToggleState (true, juce::dontSendNotification);
    currentWaveIndex = i;

    setOpaque (true);
}

// Members go in reverse order: the attachments, the controls, then the looks.
Kalmora_LfoPanel::~Kalmora_LfoPanel() = default;

void Kalmora_LfoPanel::setupWaveButton (int index)
{
    auto& b = waveButtons[(size_t) index];
    addAndMakeVisible (b);
    // In a radio group a click on the lit button leaves it on, so one waveform stays selected.
    b.setRadioGroupId (waveRadioGroup);
    b.setLookAndFeel (&waveLaf);
    b.setClickingTogglesState (true);
    b.setColour (juce::TextButton::buttonOnColourId, qxWithAlpha (panelColour, 0.11f));
    b.setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    b.setColour (juce::TextButton::textColourOnId, panelColour.brighter (0.5f));
    b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff4c4c4c));
    b.addListener (this);
    // The text is also the key that buttonClicked() looks up, so it has to match its waveNames
    // entry and be unique.
    b.setButtonText (waveNames[(size_t) index]);
}

void Kalmora_LfoPanel::setupNumberBox (juce::Slider& box)
{
    addAndMakeVisible (box);
    box.setLookAndFeel (&numLaf);
    box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    box.setRotaryParameters (rotaryStart, rotaryEnd, rotaryStopsAtEnd);
    box.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    box.setColour (juce::Slider::backgroundColourId, juce::Colour (0x00dddddd));
    box.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff080808));
    box.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff040404));
}

void Kalmora_LfoPanel::buttonClicked (juce::Button* button)
{
    // Turning one radio button on turns the previous one off, which lands here
    // too: only the button that went on counts.
    if (button == nullptr || ! button->getToggleState())
        return;

    int i = -1;
    for (int n = 0; n < numWaves; ++n)
    {
        // "Down" is found at index 3, so the slider is set to 3.0. A text that matches nothing
        // leaves i at -1 and changes nothing.
        if (waveNames[(size_t) n] == button->getButtonText())
        {
            i = n;
            break;
        }
    }

    if (i >= 0 && i != currentWaveIndex)
    {
        // Stored along with the slider change, so the update that this change queues sees no
        // difference and clicks no button.
        currentWaveIndex = i;
        waveSlider.setValue ((double) i, juce::sendNotification);
    }
}

void Kalmora_LfoPanel::sliderValueChanged (juce::Slider*)
{
    // A burst of slider changes collapses into one later update, which reads whatever value the
    // slider has by then.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void Kalmora_LfoPanel::handleAsyncUpdate()
{
    const auto i = (int) waveSlider.getValue();

    // Out-of-range values are ignored here, while the constructor clamps them.
    if (i >= 0 && i < numWaves && i != currentWaveIndex)
    {
        // The simulated click arrives through the message queue and finds
        // currentWaveIndex already at i, so nothing is written back.
        currentWaveIndex = i;
        waveButtons[(size_t) i].triggerClick();
    }
}

void Kalmora_LfoPanel::updateLayout()
{
    const auto W = asFloat (getWidth());
    const auto H = asFloat (getHeight());

    area = getLocalBounds();

    titleArea = area.reduced (R (W * 0.15f), 0).withHeight (R (H * 0.15f)).withY (R (W * 0.07f));

    // reduced() insets all four sides, but the top and height are then replaced, so only the side
    // insets remain. The title comes first because this area hangs from its bottom edge.
    waveArea = area.reduced (R (W * 0.1f)).withY (titleArea.getBottom() + R (H * 0.1f)).withHeight (R (H * 0.38f));

    const auto inner = waveArea.reduced (juce::jmax (T (W * 0.02f), 1), juce::jmax (T (H * 0.03f), 1));
    const auto cw = T (asFloat (inner.getWidth()) * 0.25f);
    const auto ch = inner.getHeight() - T (asFloat (inner.getHeight()) * 0.5f);

    // Centres the four columns: an inner width of 203 with cw at 50 leaves 3 pixels, of which 3 /
    // 2 = 1 goes to the left.
    const auto firstLeft = inner.getX() + (inner.getWidth() - 4 * cw) / 2;
    for (int i = 0; i < numWaves; ++i)
    {
        // Fills row by row: index 5 gives column 1, row 1, the second button of the lower row.
        const auto column = i % 4;
        const auto row = i / 4;
        juce::Rectangle<int> cell (firstLeft + column * cw, inner.getY() + row * ch, cw, ch);
        waveCellAreas[(size_t) i] = cell.reduced (T (asFloat (cell.getWidth()) * 0.09f));
    }

    // withY() moves the rectangle and withBottom() then stretches it from that top. Swapped, the
    // move would carry the bottom edge along.
    const auto row = area.reduced (T (W * 0.1f))
                         .withY (inner.getBottom() + juce::jmax (T (H * 0.09f), 1))
                         .withBottom (T (H * 0.915f));

    const auto bw = T (asFloat (row.getWidth()) * 0.47f);
    const auto gap = T (asFloat (row.getWidth()) * 0.1f);

    // The offset can be negative: a row of 200 with bw 94 and gap 20 gives (200 - 188 - 20) / 2 =
    // -4, so the pair overhangs the row equally on both sides.
    numberBoxAreas[0] = row.withWidth (bw).withX (row.getX() + (row.getWidth() - 2 * bw - gap) / 2);
    numberBoxAreas[1] = numberBoxAreas[0].withX (numberBoxAreas[0].getRight() + gap);
}

void Kalmora_LfoPanel::resized()
{
    updateLayout();

    title.setBounds (titleArea);
    for (int i = 0; i < numWaves; ++i)
        waveButtons[(size_t) i].setBounds (waveCellAreas[(size_t) i]);
    for (size_t i = 0; i < numberBoxes.size(); ++i)
        numberBoxes[i].setBounds (numberBoxAreas[i]);
}

void Kalmora_LfoPanel::paint (juce::Graphics& g)
{
    // The constructor declares the panel opaque, which obliges this method to cover its full
    // bounds.
    g.fillAll (panelColour);
    g.setColour (juce::Colour (0xff060606));
    g.fillRoundedRectangle (waveArea.toFloat(), 6.0f);
}
