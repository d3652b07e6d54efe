/*
 * Builds and paints the parts of a rotary knob. drawRotarySlider() hands KnobSteps a function that
 * rebuilds the ring path, turns the slider position into an angle, has the knob painted at that
 * angle and draws the name last. The functions in QxKnobDrawing keep no state: they work on the
 * paths, areas and graphics context passed in.
 */
#include "lookandfeel/QxCLAF_Knob.h"

#include "lookandfeel/QxColourUtils.h"

using namespace juce;

namespace QxKnobDrawing
{
void drawCap (Graphics& g, const Path& cap, Colour thumbColour)
{
    const auto b = cap.getBounds();
    const auto w = b.getWidth();
    const auto h = b.getHeight();

    {
        Path shadowShape;
        shadowShape.addEllipse (b.reduced (w * 0.03f));
        DropShadow (qxWithAlpha (Colours::black, 0.45f), 4, { (int) (w * 0.1f), (int) (h * 0.15f) })
            .drawForPath (g, shadowShape);
    }

    g.setColour (Colours::black.brighter (0.2f));
    g.fillEllipse (b);

    // The gradient points are fractions of the cap's size measured from the
    // slider's origin, which puts the light spot up and to the left.
    g.setGradientFill (ColourGradient (qxWithAlpha (Colours::black.brighter (0.2f), 0.7f), w * 0.5f, h * 0.5f,
                                       qxWithAlpha (Colours::black.darker (0.25f), 0.7f), w * 0.5f, h, true));
    g.fillPath (cap);

    g.setGradientFill (ColourGradient (qxWithAlpha (Colours::white, 0.05f), 0.0f, 0.0f,
                                       qxWithAlpha (Colours::black, 0.1f), w, h, false));
    g.fillPath (cap);

    const auto r2 = b.reduced (w * 0.07f);
    g.setColour (Colours::black.brighter (0.0f));
    g.fillEllipse (r2);

    g.setColour (thumbColour.brighter (0.2f));
    // A cap 100 wide gets a black disc of 86 and on it a coloured one of 86 x 0.84 = 72.2, so a
    // black ring stays visible around the colour.
    g.fillEllipse (r2.reduced (r2.getWidth() * 0.08f));
}

void buildCornerBrackets (Path& path, Rectangle<int> bounds, float t)
{
    const auto l = (float) bounds.getX();
    const auto r = (float) (bounds.getX() + bounds.getWidth());
    const auto tp = (float) bounds.getY();
    const auto b = (float) (bounds.getY() + bounds.getHeight());

    // The path may still hold earlier brackets, which must go first. A corner is one sub-path from
    // arm end to corner to arm end: at (0, 0) with t = 6 it runs (0, 6), (0, 0), (6, 0).
    path.clear();
    path.startNewSubPath (l, tp + t);
    path.lineTo (l, tp);
    path.lineTo (l + t, tp);
    path.startNewSubPath (l, b - t);
    path.lineTo (l, b);
    path.lineTo (l + t, b);
    path.startNewSubPath (r, tp + t);
    path.lineTo (r, tp);
    path.lineTo (r - t, tp);
    path.startNewSubPath (r, b - t);
    path.lineTo (r, b);
    path.lineTo (r - t, b);
}

static Rectangle<float> narrowedSquare (Rectangle<float> area, float shareEachSide, Point<float> centre)
{
    area = area.reduced (area.getWidth() * shareEachSide, 0.0f);
    // The height follows the width because an arc open at the bottom has bounds less tall than
    // wide. Their middle is not the ring's centre either, hence the centre argument.
    area.setHeight (area.getWidth());
    return area.withCentre (centre);
}

void buildDiscAreas (const Path& arc, Point<float> centre, Rectangle<float>& outerDisc, Rectangle<float>& innerDisc)
{
    // An arc 100 wide gives an outer disc of 84 and an inner one of 84 x 0.96 = 80.64.
    outerDisc = narrowedSquare (arc.getBounds(), 0.08f, centre);
    innerDisc = narrowedSquare (outerDisc, 0.02f, centre);
}

void strokeCornerBrackets (Graphics& g, const Path& path, float thickness)
{
    // Mitred joins keep the bracket corners sharp.
    g.strokePath (path, PathStrokeType (thickness, PathStrokeType::mitered, PathStrokeType::butt));
}

Font labelFont (int labelHeight)
{
    return Font ("Robot Medium", 1.0f, Font::bold).withPointHeight ((float) labelHeight * 0.9f);
}

void drawName (Graphics& g, Slider& slider, Rectangle<int> labelArea)
{
    g.setFont (labelFont (labelArea.getHeight()));
    g.setColour (slider.findColour (Slider::textBoxTextColourId));
    g.drawFittedText (slider.getName(), labelArea, Justification::centred, 1, 0.5f);
}
} // namespace QxKnobDrawing

//==============================================================================
QxCLAF_Knob::QxCLAF_Knob() = default;
QxCLAF_Knob::~QxCLAF_Knob() = default;

void QxCLAF_Knob::drawRotarySlider (Graphics& g, int x, int y, int width, int height,
                                    float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                    Slider& slider)
{
    QxKnobDrawing::KnobSteps::rebuildIfResized (*this, x, y, width, height, slider, [this]
    {
        // One ring of 270 degrees, open at the bottom.
        arcPath.clear();
        // These end angles are fixed, while the angle below comes from the slider; the two line up
        // when the slider's rotary range is also 1.25 pi to 2.75 pi.
        arcPath.addPieSegment (arcX, arcY, arcSize, arcSize,
                               MathConstants<float>::pi * 1.25f, MathConstants<float>::pi * 2.75f,
                               ringInnerProportion);
    });

    // With that range, a position of 0.5 gives 2 pi, which points straight up.
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    QxKnobDrawing::KnobSteps::paintKnob (*this, g, slider, angle);
    drawKnobLabel (g, slider);
}

void QxCLAF_Knob::drawKnobCap (Graphics& g, const Path& cap, Colour thumbColour)
{
    QxKnobDrawing::drawCap (g, cap, thumbColour);
}

void QxCLAF_Knob::drawKnobLabel (Graphics& g, Slider& slider)
{
    QxKnobDrawing::drawName (g, slider, labelArea);
}
