/*
 * Draws waveform buttons in two passes that share one set of cached shapes. The background pass
 * rebuilds the icon paths when the button's width differs from the cached one, then paints a
 * rounded body tinted by focus, enabled state, hover and press. The text pass looks up the
 * button's text in a table and strokes the matching path, so it relies on the background pass
 * having run first, which is the order TextButton paints in.
 */
#include "lookandfeel/QxCLAF_LfoButton.h"

#include "lookandfeel/QxColourUtils.h"

using namespace juce;

QxCLAF_LfoButton::QxCLAF_LfoButton() = default;
QxCLAF_LfoButton::~QxCLAF_LfoButton() = default;

void QxCLAF_LfoButton::rebuildIcons (int width, int height)
{
    cachedWidth = width;

    const auto W = (float) width;
    const auto H = (float) height;
    buttonArea = { 0.0f, 0.0f, W, H };

    // The icon's side is 85 % of the shorter dimension: a 100 by 100 button gives 85.
    const auto s = width > height ? 0.85f * H : 0.85f * W;
    iconArea = Rectangle<float> (s, s).withCentre (buttonArea.getCentre());

    const auto L = W / 2.0f - s / 2.0f;
    const auto R = L + s;
    const auto M = L + s / 2.0f;
    // Heights count down from the button's top edge, so low is the larger number: with s at 85,
    // low is 79.05 and high is 17.
    const auto low = 0.93f * s;
    const auto high = 0.2f * s;

    // The paths are appended to below, so a rebuild without clearing would leave the old size's
    // lines in them.
    for (auto& p : icons)
        p.clear();

    icons[sin].startNewSubPath (L, low);
    // A quadratic curve reaches only halfway to its control point. With the control at -0.5 s the
    // crest lies at 0.5 * 0.93 s - 0.25 s = 0.215 s, about level with the other shapes' high.
    icons[sin].quadraticTo (M, -0.5f * s, R, low);

    icons[tri].startNewSubPath (L, low);
    icons[tri].lineTo (M, high);
    icons[tri].lineTo (R, low);

    icons[up].startNewSubPath (L, low);
    icons[up].lineTo (R, high);

    icons[down].startNewSubPath (L, high);
    icons[down].lineTo (R, low);

    icons[rectUp].startNewSubPath (L, low);
    icons[rectUp].lineTo (M, low);
    icons[rectUp].lineTo (M, high);
    icons[rectUp].lineTo (R, high);

    icons[rectDown].startNewSubPath (L, high);
    icons[rectDown].lineTo (M, high);
    icons[rectDown].lineTo (M, low);
    icons[rectDown].lineTo (R, low);

    {
        // Six sample-and-hold steps; the last one is 0.175 s wide.
        const auto d = 0.165f * s;
        auto& p = icons[rnd];
        p.startNewSubPath (L, 0.5f * s);
        p.lineTo (L + d, 0.5f * s);
        p.lineTo (L + d, 0.4f * s);
        p.lineTo (L + 2.0f * d, 0.4f * s);
        p.lineTo (L + 2.0f * d, low);
        p.lineTo (L + 3.0f * d, low);
        p.lineTo (L + 3.0f * d, 0.71f * s);
        p.lineTo (L + 4.0f * d, 0.71f * s);
        p.lineTo (L + 4.0f * d, high);
        p.lineTo (L + 5.0f * d, high);
        p.lineTo (L + 5.0f * d, 0.5f * s);
        p.lineTo (R, 0.5f * s);
    }

    icons[upC1].startNewSubPath (L, low);
    // The control point lies below the start, so the curve rises slowly and then steeply; upC2
    // puts it above the end and does the reverse.
    icons[upC1].quadraticTo (M + 0.1f * W, low + 0.1f * H, R, high);

    icons[upC2].startNewSubPath (L, low);
    icons[upC2].quadraticTo (M - 0.1f * W, high - 0.1f * H, R, high);

    // The falling and inverted shapes are mirror images about a multiple of
    // the curved rise's height (control point included, as Path bounds are).
    const auto hc = icons[upC2].getBounds().getHeight();
    // verticalFlip maps y to centre - y, so the argument is the sum of a point and its image,
    // twice the mirror line's height. It works on a copy and leaves the source icon intact.
    const auto flipped = [] (const Path& source, float centre)
    {
        auto p = source;
        p.applyTransform (AffineTransform::verticalFlip (centre));
        return p;
    };

    // For a 100 by 100 button hc is 72.05 and the flip value 94.4, so the start moves from 79.05
    // to about 15.3 and the end from 17 to about 77.4: the rise becomes a fall.
    icons[downC1] = flipped (icons[upC2], 1.31f * hc);
    icons[downC2] = flipped (icons[upC1], 1.31f * hc);

    icons[bias].startNewSubPath (L, H / 2.0f);
    icons[bias].lineTo (R, H / 2.0f);

    icons[sinRev] = flipped (icons[sin], 1.37f * hc);
    icons[triRev] = flipped (icons[tri], 1.37f * hc);

    strokeThickness = jmax (0.1f * s, 1.0f);
}

void QxCLAF_LfoButton::drawButtonBackground (Graphics& g, Button& button, const Colour& backgroundColour,
                                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    if (button.getWidth() != cachedWidth)
        rebuildIcons (button.getWidth(), button.getHeight());

    auto baseColour = backgroundColour;

    if (button.hasKeyboardFocus (true))
        baseColour = baseColour.withMultipliedSaturation (1.3f);

    if (! button.isEnabled())
        baseColour = baseColour.withMultipliedAlpha (0.5f);

    if (shouldDrawButtonAsDown || shouldDrawButtonAsHighlighted)
    {
        // Colour::contrasting, with the overlay's alpha stored the way the
        // rest of the looks store it.
        const auto amount = shouldDrawButtonAsDown ? 0.2f : 0.1f;
        // Bright bodies are darkened and dark ones lightened, so the change shows on either.
        // Pressed takes precedence when both flags are set.
        const auto overlay = baseColour.getPerceivedBrightness() >= 0.5f ? Colours::black : Colours::white;
        baseColour = baseColour.overlaidWith (qxWithAlpha (overlay, amount));
    }

    // The body is inset by half a pixel so that the 1 pixel outline stays inside: at a width of 40
    // it spans 0.5 to 39.5 and its stroke 0 to 40.
    const auto w = (float) button.getWidth() - 1.0f;
    const auto h = (float) button.getHeight() - 1.0f;

    if (w <= 0.0f || h <= 0.0f)
        return;

    const auto flatOnLeft = button.isConnectedOnLeft();
    const auto flatOnRight = button.isConnectedOnRight();
    const auto flatOnTop = button.isConnectedOnTop();
    const auto flatOnBottom = button.isConnectedOnBottom();

    Path body;
    // A corner is rounded only when neither side meeting there is joined to a neighbour; a button
    // connected on the left loses both left corners.
    body.addRoundedRectangle (0.5f, 0.5f, w, h, 4.0f, 4.0f,
                              ! (flatOnLeft || flatOnTop), ! (flatOnRight || flatOnTop),
                              ! (flatOnLeft || flatOnBottom), ! (flatOnRight || flatOnBottom));

    g.setColour (baseColour);
    g.fillPath (body);

    if (shouldDrawButtonAsHighlighted || button.getToggleState())
    {
        g.setColour (qxWithAlpha (button.findColour (TextButton::buttonOnColourId), 0.6f));
        g.strokePath (body, PathStrokeType (1.0f, PathStrokeType::mitered, PathStrokeType::butt));
    }
}

void QxCLAF_LfoButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    if (button.getToggleState())
        g.setColour (button.findColour (TextButton::textColourOnId));
    else
        g.setColour (button.findColour (TextButton::textColourOffId).brighter (isPointerOver (button) ? 0.7f : 0.0f));

    struct Key
    {
        const char* text;
        Icon icon;
    };

    // Matching is exact and case-sensitive. Each entry carries its own icon index, so the table
    // need not follow the enum's order.
    static constexpr Key keys[] = { { "Sin", sin },       { "SinRev", sinRev },     { "Tri", tri },   { "TriRev", triRev },
                                    { "Up", up },         { "UpC1", upC1 },         { "UpC2", upC2 }, { "Down", down },
                                    { "DownC1", downC1 }, { "DownC2", downC2 },     { "RectUp", rectUp },
                                    { "RectDown", rectDown }, { "Bias", bias },     { "Rnd", rnd } };

    const auto text = button.getButtonText();

    for (const auto& key : keys)
    {
        if (text == key.text)
        {
            g.strokePath (icons[key.icon], PathStrokeType (strokeThickness, PathStrokeType::mitered, PathStrokeType::butt));
            return;
        }
    }

    // Text that is neither in the table nor "Lock" draws nothing.
    if (text == "Lock")
        g.drawFittedText ("lock", buttonArea.toNearestInt(), Justification::centred, 1, 0.3f);
}
