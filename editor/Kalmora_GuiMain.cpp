/*
 * Assembles the main view and places its parts in proportion to the window size. The constructor
 * creates the labels, panels and buttons and binds Bypass to its parameter; the preset caption
 * follows a shared juce::Value through valueChanged(). On a resize updateLayout() first splits the
 * middle band among the panels, then resized() places the two button rows above it and the logo
 * and maker's name below. The logo rectangle computed there is used later by paint(), which draws
 * the logo itself instead of adding it as a child.
 */
#include "editor/Kalmora_GuiMain.h"

#include <BinaryData.h>

#ifndef JucePlugin_VersionString
 #define JucePlugin_VersionString "1.0.0.2"
#endif

namespace
{
struct ButtonSpec
{
    const char* text;
    const char* componentId;
};

// Indexed by TopButton, so the order must match the enum. The version text joins adjacent
// literals, so JucePlugin_VersionString has to be a string literal.
const ButtonSpec topButtonSpecs[] = { { "ver " JucePlugin_VersionString, "" },
                                      { "Menu", "plugin_menu" },
                                      { "Preset", "preset" },
                                      { "<", "preset_left" },
                                      { ">", "preset_right" } };

// Indexed by EditButton, so the order must match that enum too.
const ButtonSpec editButtonSpecs[] = { { "undo", "undo" },
                                       { "redo", "redo" },
                                       { "random", "randomize" },
                                       { "reset", "reset" } };

const juce::Colour nameGrey (0xffd5d5d5);
} // namespace

Kalmora_GuiMain::Kalmora_GuiMain (juce::AudioProcessorValueTreeState& state, juce::Button::Listener* buttonListener,
                                  juce::Value presetName)
{
    // referTo() shares the caller's underlying value instead of copying its text, so later changes
    // made elsewhere reach valueChanged().
    presetNameValue.referTo (presetName);
    presetNameValue.addListener (this);

    const char* const names[] = { "Kalmora", "Qelvix" };
    for (size_t i = 0; i < nameLabels.size(); ++i)
    {
        auto& label = nameLabels[i];
        label.setText (names[i], juce::dontSendNotification);
        label.setJustificationType (juce::Justification::left);
        label.setLookAndFeel (&logoLabelLaf);
        label.setEditable (false, false);
        label.setColour (juce::Label::textColourId, nameGrey);
        label.setInterceptsMouseClicks (false, false);
        addAndMakeVisible (label);
    }

    lfoPanel = std::make_unique<Kalmora_LfoPanel> (state);
    addAndMakeVisible (*lfoPanel);
    tremoloPanel = std::make_unique<Kalmora_TremoloPanPanel> (state);
    addAndMakeVisible (*tremoloPanel);
    filterPanel = std::make_unique<Kalmora_FilterPanel> (state);
    addAndMakeVisible (*filterPanel);
    outPanel = std::make_unique<Kalmora_OutPanel> (state);
    addAndMakeVisible (*outPanel);

    for (size_t i = 0; i < topButtons.size(); ++i)
    {
        auto& b = topButtons[i];
        if (buttonListener != nullptr)
            b.addListener (buttonListener); // a listener list holds each listener once
        b.setLookAndFeel (&menuButtonLaf);
        b.setClickingTogglesState (false);
        b.setButtonText (topButtonSpecs[i].text);
        b.setComponentID (topButtonSpecs[i].componentId);
        if (i == versionButton)
            b.setInterceptsMouseClicks (false, false);
        addAndMakeVisible (b);
    }

    // The listener was added after referTo(), so a name already held brings no callback and has to
    // be read once here. If it is empty, the caption stays "Preset".
    const auto currentName = presetNameValue.toString();
    if (currentName.isNotEmpty())
        topButtons[presetButton].setButtonText (currentName);

    for (size_t i = 0; i < editButtons.size(); ++i)
    {
        auto& b = editButtons[i];
        b.setLookAndFeel (&iconButtonLaf);
        b.setComponentID (editButtonSpecs[i].componentId);
        b.setButtonText (editButtonSpecs[i].text);
        addAndMakeVisible (b);
    }
    if (buttonListener != nullptr)
        for (auto& b : editButtons)
            b.addListener (buttonListener);

    addAndMakeVisible (bypassButton);
    bypassButton.setClickingTogglesState (true);
    bypassButton.setButtonText ("Bypass");
    bypassButton.setLookAndFeel (&flatButtonLaf);
    bypassButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
    bypassButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffdddddd));
    bypassButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff000000));
    // The attachment takes over the parameter's current value when it is created and from then on
    // keeps toggle state and parameter in step.
    bypassAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "bypass", bypassButton);

    // parse() returns null for malformed XML; logo then stays null and paint() leaves it out.
    if (auto svg = juce::XmlDocument::parse (juce::String::fromUTF8 (BinaryData::QVD_Vector_Logo_svg,
                                                                     BinaryData::QVD_Vector_Logo_svgSize)))
        logo = juce::Drawable::createFromSVG (*svg);

    setOpaque (true);
}

// The looks are declared before the buttons and labels, so they are destroyed after them; keep
// that order, as a component must not outlive its look.
Kalmora_GuiMain::~Kalmora_GuiMain()
{
    presetNameValue.removeListener (this);
}

// An empty name leaves the last caption standing. Only the text changes, so the button keeps its
// component id.
void Kalmora_GuiMain::valueChanged (juce::Value& value)
{
    const auto name = value.toString();
    if (name.isNotEmpty())
        topButtons[presetButton].setButtonText (name);
}

// Each panel starts at the right edge of the one before, so rounding can leave no gap between
// them. At 718 x 222 the band runs from y 22 to 189, and the panels meet at x 172, 431 and 610,
// with the last one ending at 718.
void Kalmora_GuiMain::updateLayout()
{
    const auto W = asFloat (getWidth());
    const auto H = asFloat (getHeight());

    area = getLocalBounds();
    contentArea = area.withTrimmedTop (R (H * 0.1f)).withTrimmedBottom (R (H * 0.15f));
    lfoArea = contentArea.withTrimmedRight (R (W * 0.76f));
    tremoloArea = contentArea.withLeft (lfoArea.getRight()).withRight (R (W * 0.6f));
    filterArea = contentArea.withLeft (tremoloArea.getRight()).withRight (R (W * 0.85f));
    outArea = contentArea.withLeft (filterArea.getRight());
}

void Kalmora_GuiMain::resized()
{
    updateLayout();

    lfoPanel->setBounds (lfoArea);
    tremoloPanel->setBounds (tremoloArea);
    filterPanel->setBounds (filterArea);
    outPanel->setBounds (outArea);

    const auto W = asFloat (getWidth());
    const auto H = asFloat (getHeight());

    auto product = area;
    product.removeFromLeft (R (W * 0.0153f));
    product.removeFromRight (R (W * 0.867f));
    product.removeFromTop (R (H * 0.028f));
    product.removeFromBottom (R (H * 0.87f));
    nameLabels[0].setBounds (product);

    // The logo is indented from the product name by at least one pixel. At 718 x 222 the name is
    // 84 wide at x 11, so the logo starts at x 14, y 206 and is 29 x 11.
    const auto logoLeft = product.getX() + juce::jmax (R (W * 0.0045f), 1);
    const auto logoTop = R (H * 0.929f);
    logoArea = juce::Rectangle<int> (logoLeft, logoTop, T (asFloat (product.getWidth()) * 0.35f), 0)
                   .withBottom (R (H * 0.978f));

    // The label is sized from the logo and centred on its middle, one pixel higher: 39 x 13 at x
    // 50, y 204 in the same window.
    const auto makerWidth = T (asFloat (logoArea.getWidth()) * 1.35f);
    const auto makerHeight = T (asFloat (logoArea.getHeight()) * 1.2f);
    makerLabelArea = { logoArea.getRight() + R (W * 0.01f),
                       (logoArea.getY() + logoArea.getHeight() / 2) - makerHeight / 2 - 1,
                       makerWidth, makerHeight };
    nameLabels[1].setBounds (makerLabelArea);

    // The height of the row sets the side of the square buttons. At 718 x 222 they are 22 wide
    // with gaps of 7, at x 600, 629, 658 and 687.
    auto editRow = getLocalBounds();
    editRow.removeFromTop (R (H * 0.023f));
    editRow.removeFromBottom (R (H * 0.877f));
    const auto side = editRow.getHeight();
    const auto editGap = juce::jmax (R (W * 0.01f), 2);
    auto x = R (W * 0.835f);
    for (auto& b : editButtons)
    {
        b.setBounds (x, editRow.getY(), side, side);
        x += side + editGap;
    }

    // The side trims only fix the width that the button widths are taken from; the row itself
    // starts at 0.18 of the window. At 718 x 222 that width is 358, giving buttons of 57, 57, 179,
    // 14 and 14 from x 129 to 462.
    auto topRow = getLocalBounds();
    topRow.removeFromTop (R (H * 0.03f));
    topRow.removeFromBottom (R (H * 0.885f));
    topRow.removeFromLeft (R (W * 0.25f));
    topRow.removeFromRight (R (W * 0.25f));
    const auto rowWidth = asFloat (topRow.getWidth());
    const auto a = T (rowWidth * 0.16f);
    const auto c = T (rowWidth * 0.5f);
    const auto b = T (rowWidth * 0.04f);
    const auto g = R (W * 0.0048f);
    // In TopButton order.
    const int widths[] = { a, a, c, b, b };

    x = R (W * 0.18f);
    for (size_t i = 0; i < topButtons.size(); ++i)
    {
        topButtons[i].setBounds (x, topRow.getY(), widths[i], topRow.getHeight());
        x = topButtons[i].getRight() + g;
    }

    // Placed from the right edge of ">", so it moves with the row: x 507, width 50 at 718 x 222.
    bypassButton.setBounds (topButtons[nextButton].getRight() + R (W * 0.063f), topRow.getY(),
                            R (W * 0.07f), topRow.getHeight());
}

void Kalmora_GuiMain::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    g.setColour (panelColour);
    g.fillRect (contentArea);

    // The transform is set on each paint, so the logo follows a resize; an empty area has no
    // usable scale and is skipped. The recolouring alters the drawable itself, so later paints
    // find no white left.
    if (logo != nullptr && logoArea.getWidth() > 0 && logoArea.getHeight() > 0)
    {
        logo->setTransformToFit (logoArea.toFloat(), juce::RectanglePlacement (juce::RectanglePlacement::xLeft));
        logo->replaceColour (juce::Colours::white, nameGrey);
        logo->draw (g, 1.0f);
    }
}
