/*
 * Paints the general text buttons, message boxes and popup menu rows, and supplies the sizes the
 * framework needs to lay them out. The methods keep no state between calls: each takes its colours
 * from the component or from this look and its measurements from the area it is given. For menus,
 * getIdealPopupMenuItemSize proposes a row's size and drawPopupMenuItem later fills the row with
 * proportions of the height it actually receives.
 */
#include "lookandfeel/QxCLAF_Main.h"

#include "lookandfeel/QxColourUtils.h"

namespace
{
const char* const mainTypeface = "Robot Medium";

juce::Font mainFont (float height)
{
    return juce::Font (mainTypeface, height, juce::Font::bold);
}
} // namespace

//==============================================================================
void QxCLAF_Main::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    // The fill ignores hover, press and focus: only the toggle state picks the colour.
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                             : juce::TextButton::buttonColourId));
    g.fillRect (button.getLocalBounds());
}

void QxCLAF_Main::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The look's own text colours; a disabled button is not dimmed.
    g.setColour (findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                      : juce::TextButton::textColourOffId));

    // The caption height follows the button: 28 pixels high gives 22.4, rounded to 22.
    qxDrawButtonCaption (g, button, mainFont ((float) juce::roundToInt ((float) button.getHeight() * 0.8f)), 0.0f);
}

//==============================================================================
juce::AlertWindow* QxCLAF_Main::createAlertWindow (const juce::String& title, const juce::String& message,
                                                   const juce::String& button1, const juce::String& button2,
                                                   const juce::String& button3, juce::MessageBoxIconType iconType,
                                                   int numButtons, juce::Component* associatedComponent)
{
    // Returned as a raw pointer, so the caller takes ownership of the window.
    auto* aw = new juce::AlertWindow (title, message, iconType, associatedComponent);

    if (numButtons == 1)
    {
        // A lone button closes the box with result 0, from Escape as well as Return.
        aw->addButton (button1, 0, juce::KeyPress (juce::KeyPress::escapeKey), juce::KeyPress (juce::KeyPress::returnKey));
    }
    else
    {
        // With several buttons, the first letter of a caption, in lower case, serves as its
        // shortcut.
        const juce::KeyPress shortcut1 ((int) juce::CharacterFunctions::toLowerCase (button1[0]), 0, 0);
        juce::KeyPress shortcut2 ((int) juce::CharacterFunctions::toLowerCase (button2[0]), 0, 0);

        // Captions with the same initial, such as "Save" and "Skip", would both claim one key. The
        // first keeps it and the second gets an empty key press.
        if (shortcut1 == shortcut2)
            shortcut2 = juce::KeyPress();

        // The last button yields 0 and takes Escape, so cancelling reads as 0; the others count up
        // from 1. Return is bound to the first button of two, but to none of three. Any other
        // count leaves the window without buttons.
        if (numButtons == 2)
        {
            aw->addButton (button1, 1, juce::KeyPress (juce::KeyPress::returnKey), shortcut1);
            aw->addButton (button2, 0, juce::KeyPress (juce::KeyPress::escapeKey), shortcut2);
        }
        else if (numButtons == 3)
        {
            aw->addButton (button1, 1, shortcut1);
            aw->addButton (button2, 2, shortcut2);
            aw->addButton (button3, 0, juce::KeyPress (juce::KeyPress::escapeKey));
        }
    }

    return aw;
}

void QxCLAF_Main::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    g.fillAll (alert.findColour (juce::AlertWindow::backgroundColourId));

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    textLayout.draw (g, textArea.toFloat());

    // A faint light band along the left, slanting from 55 % of the width at the
    // top to 10 % at the bottom. No outline.
    const auto w = (float) alert.getWidth();
    const auto h = (float) alert.getHeight();

    // Filled after the text, so the band also tints the part of the message it crosses. For a
    // width of 300 its slanted edge runs from x = 165 at the top to x = 30 at the bottom.
    juce::Path sheen;
    sheen.startNewSubPath (0.0f, 0.0f);
    sheen.lineTo ((float) (int) (w * 0.55f), 0.0f);
    sheen.lineTo ((float) (int) (w * 0.1f), h);
    sheen.lineTo (0.0f, h);
    sheen.closeSubPath();

    g.setColour (qxWithAlpha (juce::Colours::white, 0.07f));
    g.fillPath (sheen);
}

int QxCLAF_Main::getAlertWindowButtonHeight() { return 28; }

// The title is set smaller than the message.
juce::Font QxCLAF_Main::getAlertWindowTitleFont() { return mainFont (11.2f); }
juce::Font QxCLAF_Main::getAlertWindowMessageFont() { return mainFont (19.6f); }
juce::Font QxCLAF_Main::getAlertWindowFont() { return mainFont (14.0f); }

//==============================================================================
void QxCLAF_Main::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                     bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool,
                                     const juce::String& text, const juce::String&,
                                     const juce::Drawable*, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        // Leaves the one pixel line in the middle: an 11 pixel row drops 5 pixels above it and
        // keeps 5 below.
        r.removeFromTop (juce::roundToInt ((float) r.getHeight() * 0.5f - 0.5f));

        g.setColour (qxWithAlpha (findColour (juce::PopupMenu::textColourId), 0.3f));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    // An item's own colour replaces the menu's text colour, but a highlighted row uses the
    // highlight text colour instead.
    const auto itemTextColour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    const auto width = area.getWidth();
    auto r = area.reduced (1);

    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r.reduced ((int) ((float) r.getWidth() * 0.01f), 0));
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (itemTextColour);
    }

    // This must follow setColour, which would reset the opacity. It fades the text of inactive
    // rows; a ticked row stays at full strength even when inactive.
    if (! isActive && ! isTicked)
        g.setOpacity (0.4f);

    g.setFont (mainFont ((float) area.getHeight() * 0.5f));

    // The icon column: a quarter more than the row is high, less 3 all round,
    // its left half used for the tick. Item icons and sub-menu arrows are not drawn.
    auto iconArea = r.removeFromLeft ((r.getHeight() * 5) / 4).reduced (3).toFloat();
    // In a row 22 high, r is 20 high and the column 25 wide; less 3 all round that is 19 by 14,
    // and the tick gets 9.5 of the 19.
    iconArea.setWidth (iconArea.getWidth() * 0.5f);

    if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea, true, juce::Justification::centred));
    }

    const auto dy = (int) ((float) r.getHeight() * 0.1f);
    // Text starts one pixel after the tick's half, not after the whole column: x = 14 in a row 22
    // high. The limit of width - 1 keeps the text width from going negative in very narrow rows.
    const auto left = juce::jmin (width - 1, (int) (iconArea.getX() + iconArea.getWidth() + 1.0f));
    // The rectangle is counted from 0, 0 rather than from area's position, so it expects an area
    // that starts at the origin.
    const juce::Rectangle<int> textArea (left, dy, width - 1 - left, r.getHeight() - dy);

    // Left-aligned and at the top of the text rectangle. (Justification::left
    // alone would have the framework centre the line vertically.)
    g.drawFittedText (text, textArea, juce::Justification::topLeft, 1, 0.01f);
}

void QxCLAF_Main::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                             int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        // The separator follows the standard height itself, not the item height.
        idealWidth = 50;
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10;
        return;
    }

    // Rows are half as high again as the standard height: 20 gives 30. A standard height of 0
    // means no preference, and the font then decides.
    const auto h = (int) ((float) standardMenuItemHeight * 1.5f);
    auto font = getPopupMenuFont();

    // Caps the font so that 1.3 times its height fits the row: 30 allows about 23. The font is a
    // local copy, so the look's menu font is unchanged.
    if (h > 0 && font.getHeight() > (float) h / 1.3f)
        font.setHeight ((float) h / 1.3f);

    idealHeight = h > 0 ? h : juce::roundToInt (font.getHeight() * 1.3f);
    // Two row heights are added to the text's width as room for the tick column and margins.
    idealWidth = font.getStringWidth (text) + idealHeight * 2;
}
