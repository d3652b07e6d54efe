// Every look at odd sizes, called directly (no component clip to hide a
// mistake): nothing may be drawn outside the control, except what the look's
// geometry places there by design (the knob dial, which follows the height;
// the icon box, a square of the height; strokes centred on an edge); an empty
// control with nothing outside it draws nothing at all; and the looks that
// fill their control cover all of it at every size.

#include "lookandfeel/Mirrowel_CLAF_LogoLabel.h"
#include "lookandfeel/QxCLAF_FbInvButton.h"
#include "lookandfeel/QxCLAF_Knob.h"
#include "lookandfeel/QxCLAF_Knob2.h"
#include "lookandfeel/QxCLAF_LfoButton.h"
#include "lookandfeel/QxCLAF_Main.h"
#include "lookandfeel/QxCLAF_MenuButton.h"
#include "lookandfeel/QxCLAF_NumbBoxSlider.h"
#include "lookandfeel/QxCLAF_OutlinedFlatButton.h"
#include "lookandfeel/QxCLAF_PanelSectionLabel.h"
#include "lookandfeel/QxCLAF_RndRstButton.h"
#include "tests/lookandfeel/QxCLAF_KnobTestRig.h"

#include <memory>
#include <tuple>

using namespace juce;
using namespace looktest;

namespace
{
// One look drawing one control of a given size.
struct Subject
{
    virtual ~Subject() = default;

    virtual void draw (Graphics& g, int w, int h) = 0;

    // Where the look may draw for a w x h control, besides a pixel of
    // anti-aliasing all round.
    virtual Rectangle<int> allowed (int w, int h) const { return { 0, 0, w, h }; }

    // Where the look's text lands: text that does not fit is laid out by the
    // framework's fitted-text rules, which may let it pass the control's edges.
    virtual Rectangle<float> textGlyphs (int /*w*/, int /*h*/) const { return {}; }

    // Whether every pixel of the control is drawn (an opaque or translucent fill).
    virtual bool covers() const { return false; }
};

// The font a look sets for a w x h control.
using FontFor = std::function<Font (int w, int h)>;

Font robotoMediumPoints (float points) { return qxlaf_test::robotoMedium (1.0f).withPointHeight (points); }

Rectangle<float> fittedGlyphs (const FontFor& font, const String& text, int w, int h, Justification justification,
                               float minimumScale)
{
    if (font == nullptr || w <= 0 || h <= 0)
        return {};

    return qxlaf_test::fittedTextBounds (font (w, h), text, { 0, 0, w, h }, justification, 1, minimumScale);
}

int up (float v) { return (int) std::ceil (v); }

template <typename Look>
struct ButtonSubject : public Subject
{
    ButtonSubject (const String& text, bool on, bool coversArea, FontFor textFont = nullptr)
        : fills (coversArea), font (std::move (textFont))
    {
        button.setButtonText (text);
        button.setToggleState (on, dontSendNotification);
        button.setColour (TextButton::buttonColourId, Colour (0xff2a3a4a));
        button.setColour (TextButton::buttonOnColourId, Colour (0xffeddc44));
        button.setColour (TextButton::textColourOffId, Colour (0xff00ff00));
        button.setColour (TextButton::textColourOnId, Colour (0xffff00ff));
    }

    void draw (Graphics& g, int w, int h) override
    {
        button.setSize (w, h);
        look.drawButtonBackground (g, button, button.findColour (TextButton::buttonColourId), true, true);
        look.drawButtonText (g, button, true, true);
    }

    bool covers() const override { return fills; }

    Rectangle<float> textGlyphs (int w, int h) const override
    {
        return fittedGlyphs (font, button.getButtonText(), w, h, Justification::centred, 0.3f);
    }

    Look look;
    TextButton button;
    ScopedLook scopedLook { button, look };
    bool fills;
    FontFor font;
};

struct HeldIconLook : public QxCLAF_RndRstButton
{
    bool isPressHeld (const Component&) const override { return true; }
};

struct IconSubject : public ButtonSubject<HeldIconLook>
{
    IconSubject() : ButtonSubject ("random", false, true) {}

    // The icon's box is a square of the height at 0.175 of the width, scaled
    // by 0.81 about the origin: a tall, narrow button's icon reaches past it.
    Rectangle<int> allowed (int w, int h) const override
    {
        return Rectangle<int> (w, h).getUnion ({ 0, 0, up (0.81f * (0.175f * (float) w + (float) h)),
                                                 up (0.81f * (1.138f * (float) h)) });
    }
};

struct HoveredWaveLook : public QxCLAF_LfoButton
{
    bool isPointerOver (const Component&) const override { return true; }
};

template <typename Look>
struct KnobSubject : public Subject
{
    KnobSubject()
    {
        look.pointerOver = true;
        slider.setName ("Rate");
        slider.setColour (Slider::thumbColourId, Colour (0xffeddc44));
        slider.setColour (Slider::trackColourId, Colour (0xff40c0ff));
        slider.setColour (Slider::textBoxTextColourId, Colour (0xff00ff00));
    }

    void draw (Graphics& g, int w, int h) override
    {
        slider.setSize (w, h);
        look.drawRotarySlider (g, 0, 0, w, h, 0.5f, 1.3f * MathConstants<float>::pi, 2.7f * MathConstants<float>::pi, slider);
    }

    // The dial is centred at (w / 2, 0.4 h) with the radius 0.37 h, its cap's
    // shadow blurred by 4 pixels; the corner brackets are stroked on the edges.
    Rectangle<int> allowed (int w, int h) const override
    {
        const auto r = 0.37f * (float) h;
        const auto dial = Rectangle<float> (2.0f * r, 2.0f * r).withCentre ({ 0.5f * (float) w, 0.4f * (float) h })
                              .expanded (6.0f).getSmallestIntegerContainer();
        return Rectangle<int> (w, h).expanded (up (0.5f * jmax ((float) w * 0.043f, 1.0f))).getUnion (dial);
    }

    HoverableLook<Look> look;
    Slider slider;
    ScopedLook scopedLook { slider, look };
};

struct NumberBoxSubject : public KnobSubject<QxCLAF_NumbBoxSlider>
{
    NumberBoxSubject()
    {
        slider.setRange (0.0, 1.0);
        slider.setValue (0.5, dontSendNotification);
        // The panel's transparent background: an opaque one would fill the
        // whole context, which only the component's clip keeps to the box.
        slider.setColour (Slider::backgroundColourId, Colours::transparentBlack);
        slider.setColour (Slider::textBoxOutlineColourId, Colour (0xff1060f0));
    }

    // The brackets' legs are 0.3 of the height long, also across: in a box
    // narrower than that they reach past the opposite edge.
    Rectangle<int> allowed (int w, int h) const override
    {
        const auto leg = (int) ((float) h * 0.3f);
        return Rectangle<int>::leftTopRightBottom (jmin (0, w - leg), 0, jmax (w, leg), h)
            .expanded (up (0.5f * jmax ((float) h * 0.09f, 1.0f)));
    }

    Rectangle<float> textGlyphs (int w, int h) const override
    {
        return fittedGlyphs ([] (int, int hh) { return robotoMediumPoints ((float) (int) ((float) hh * 0.48f)); },
                             "Rate 50%", w, h, Justification::centred, 0.3f);
    }
};

template <typename Look>
struct LabelSubject : public Subject
{
    LabelSubject (const String& text, FontFor textFont, float minimumScale, float strokeOnBottomEdge = 0.0f)
        : font (std::move (textFont)), minScale (minimumScale), bottomStroke (strokeOnBottomEdge)
    {
        label.setText (text, dontSendNotification);
        label.setColour (Label::textColourId, Colour (0xffeddc44));
    }

    void draw (Graphics& g, int w, int h) override
    {
        label.setSize (w, h);
        look.drawLabel (g, label);
    }

    // The section label's underline is centred on the bottom edge.
    Rectangle<int> allowed (int w, int h) const override
    {
        if (bottomStroke <= 0.0f)
            return { 0, 0, w, h };

        return { 0, 0, w, h + up (0.5f * jmax (bottomStroke * (float) h, 1.0f)) };
    }

    Rectangle<float> textGlyphs (int w, int h) const override
    {
        // The section label centres its text; the logo label keeps the label's justification.
        const auto justification = bottomStroke > 0.0f ? Justification::centred : label.getJustificationType();
        return fittedGlyphs (font, label.getText(), w, h, justification, minScale);
    }

    Look look;
    Label label;
    ScopedLook scopedLook { label, look };
    FontFor font;
    float minScale;
    float bottomStroke;
};

Font fileFontPoints (const char* data, int size, float points)
{
    return qxlaf_test::fontFrom (data, size, 1.0f).withPointHeight (points);
}

struct MenuItemSubject : public Subject
{
    void draw (Graphics& g, int w, int h) override
    {
        // Not ticked: the tick fitted into the empty icon column of an empty
        // item leaves a speck, as the framework's own menus do.
        look.drawPopupMenuItem (g, { 0, 0, w, h }, false, true, true, false, true, "Save", "Ctrl+S", nullptr, nullptr);
    }

    QxCLAF_Main look;
};

struct SeparatorSubject : public MenuItemSubject
{
    void draw (Graphics& g, int w, int h) override
    {
        look.drawPopupMenuItem (g, { 0, 0, w, h }, true, true, true, true, false, {}, {}, nullptr, nullptr);
    }
};

struct LookCase
{
    const char* name;
    std::function<std::unique_ptr<Subject>()> make;
};

const LookCase lookCases[] = {
    { "MainButton", [] { return std::make_unique<ButtonSubject<QxCLAF_Main>> ("OK", false, true); } },
    { "MainMenuItem", [] { return std::make_unique<MenuItemSubject>(); } },
    { "MainSeparator", [] { return std::make_unique<SeparatorSubject>(); } },
    { "MenuButton", [] { return std::make_unique<ButtonSubject<QxCLAF_MenuButton>> ("Menu", false, true); } },
    { "Knob", [] { return std::make_unique<KnobSubject<QxCLAF_Knob>>(); } },
    { "Knob2", [] { return std::make_unique<KnobSubject<QxCLAF_Knob2>>(); } },
    { "NumberBox", [] { return std::make_unique<NumberBoxSubject>(); } },
    { "WaveButton", [] { return std::make_unique<ButtonSubject<HoveredWaveLook>> ("Sin", true, false); } },
    // "lock" in the context's font: the framework's default, 14 high.
    { "WaveButtonLock", [] { return std::make_unique<ButtonSubject<HoveredWaveLook>> ("Lock", false, false,
                                 [] (int, int) { return qxlaf_test::robotoMedium (14.0f); }); } },
    { "FlatButton", [] { return std::make_unique<ButtonSubject<QxCLAF_OutlinedFlatButton>> ("Bypass", true, true,
                             [] (int, int h) { return qxlaf_test::robotoMedium ((float) (int) ((float) h * 0.75f)); }); } },
    { "FilledButton", [] { return std::make_unique<ButtonSubject<QxCLAF_FbInvButton>> ("Sync", true, true,
                               [] (int, int h) { return robotoMediumPoints ((float) h * 0.6f); }); } },
    { "IconButton", [] { return std::make_unique<IconSubject>(); } },
    { "SectionLabel", [] { return std::make_unique<LabelSubject<QxCLAF_PanelSectionLabel>> ("FILTER",
                               [] (int, int h) { return fileFontPoints (BinaryData::RobotoBold_ttf, BinaryData::RobotoBold_ttfSize, 0.78f * (float) h); },
                               0.5f, 0.11f); } },
    { "LogoLabel", [] { return std::make_unique<LabelSubject<Mirrowel_CLAF_LogoLabel>> ("Kalmora",
                            [] (int, int h) { return fileFontPoints (BinaryData::PasseroOneRegular_ttf, BinaryData::PasseroOneRegular_ttfSize, 0.95f * (float) h); },
                            0.3f); } },
    { "LogoLabelMaker", [] { return std::make_unique<LabelSubject<Mirrowel_CLAF_LogoLabel>> ("Qelvix",
                                 [] (int, int h) { return fileFontPoints (BinaryData::OleoScriptBold_ttf, BinaryData::OleoScriptBold_ttfSize, 0.85f * (float) h); },
                                 0.3f); } },
};

const Point<int> oddSizes[] = { { 0, 0 }, { 1, 1 }, { 0, 20 }, { 20, 0 }, { 2, 2 }, { 3, 1 }, { 1, 40 },
                                { 57, 19 }, { 100000, 3 }, { 3, 100000 }, { 100000, 100000 } };

using OddSizeParam = std::tuple<int, Point<int>>;
} // namespace

class QxCLAF_OddSizes : public ::testing::TestWithParam<OddSizeParam>
{
protected:
    // Text resolves through the plug-in's default look, as in the editor.
    QxCLAF_Main defaultLook;
    qxlaf_test::ScopedDefaultLook scopedDefault { defaultLook };
};

TEST_P (QxCLAF_OddSizes, DrawOnlyWhereTheLookMayAndCoverWhatItFills)
{
    const auto& lookCase = lookCases[std::get<0> (GetParam())];
    const auto size = std::get<1> (GetParam());
    auto subject = lookCase.make();

    // The control's top-left corner at (pad, pad) of a transparent image that
    // shows up to 64 pixels of it and a margin of pad all round.
    constexpr int pad = 24;
    const int shownW = jmin (size.x, 64), shownH = jmin (size.y, 64);
    Image image (Image::ARGB, shownW + 2 * pad, shownH + 2 * pad, true);
    {
        Graphics g (image);
        g.setOrigin (pad, pad);
        subject->draw (g, size.x, size.y);
    }
    kalmora_test::savePng (image, String ("QxCLAF_OddSizes_") + lookCase.name + "_" + String (size.x) + "x" + String (size.y));

    auto allowed = subject->allowed (size.x, size.y);
    if (const auto glyphs = subject->textGlyphs (size.x, size.y); ! glyphs.isEmpty())
        allowed = allowed.getUnion (glyphs.getSmallestIntegerContainer());

    const auto allowedInImage = allowed.expanded (1).translated (pad, pad);
    int outside = 0, drawn = 0;
    String firstOutside;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            if (image.getPixelAt (x, y).getAlpha() == 0)
                continue;

            ++drawn;
            if (! allowed.isEmpty() && allowedInImage.contains (x, y))
                continue;

            if (outside++ == 0)
                firstOutside = String (x - pad) + ", " + String (y - pad);
        }

    EXPECT_EQ (outside, 0) << "drawn outside " << allowed.toString() << ", first at " << firstOutside;

    if (allowed.isEmpty())
    {
        EXPECT_EQ (drawn, 0);
    }

    // Inside the shown part of the control, less its outermost ring of pixels.
    if (subject->covers() && size.x >= 3 && size.y >= 3)
    {
        int gaps = 0;
        for (int y = pad + 1; y < pad + shownH - 1; ++y)
            for (int x = pad + 1; x < pad + shownW - 1; ++x)
                if (image.getPixelAt (x, y).getAlpha() == 0)
                    ++gaps;

        EXPECT_EQ (gaps, 0);
    }
}

INSTANTIATE_TEST_SUITE_P (LooksBySize, QxCLAF_OddSizes,
    ::testing::Combine (::testing::Range (0, (int) std::size (lookCases)), ::testing::ValuesIn (oddSizes)),
    [] (const ::testing::TestParamInfo<OddSizeParam>& info)
    {
        const auto size = std::get<1> (info.param);
        return std::string (lookCases[std::get<0> (info.param)].name) + "_" + std::to_string (size.x) + "x"
               + std::to_string (size.y);
    });
