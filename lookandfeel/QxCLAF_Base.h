#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Common base of every look of the editor: the typeface table (typeface keys
// such as "Robot Bold" mapped to the embedded font files), the slider
// value-popup font and the value bubble. Everything else is LookAndFeel_V4's.
class QxCLAF_Base : public juce::LookAndFeel_V4
{
public:
    QxCLAF_Base() = default;
    ~QxCLAF_Base() override = default;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble,
                     const juce::Point<float>& tip, const juce::Rectangle<float>& body) override;

    juce::Font getSliderPopupFont (juce::Slider& slider) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_Base)
};

// Writes a text button's caption in the given font and the current colour,
// laid out as the framework's own text buttons lay it out: indented by the
// button's rounded corners (less where it is connected to a neighbour) and
// by a little of its height, centred, on one line, squeezed horizontally to
// no less than minimumHorizontalScale before it is shortened.
void qxDrawButtonCaption (juce::Graphics& g, juce::TextButton& button, const juce::Font& font,
                          float minimumHorizontalScale);

// The pointer queries behind the hover and press drawing of the looks, kept
// apart from the framework's so that tests can stand in for a real mouse. A
// look that draws hover or press states takes this as a second base and asks
// these instead of the component.
class QxPointerQueries
{
public:
    virtual ~QxPointerQueries() = default;

protected:
    // Hovered or dragged.
    virtual bool isPointerOverOrDragging (const juce::Component& c) const { return c.isMouseOverOrDragging(); }

    // Hovered over the component itself, not over one of its children.
    virtual bool isPointerOver (const juce::Component& c) const { return c.isMouseOver (false); }

    // Whether a mouse button pressed on the component is still held, wherever
    // the pointer has gone since.
    virtual bool isPressHeld (const juce::Component& c) const { return c.isMouseButtonDown(); }
};
