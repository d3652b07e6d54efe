#include "EditorTestRig.h"

using namespace qxlaf_test;
using juce::Colour;
using kalmora_test::MainViewRig;
using kalmora_test::runMessageLoopFor;
using kalmora_test::savePng;
using Rect = juce::Rectangle<int>;

namespace
{
juce::Font pointFont (const char* data, int size, float pointHeight)
{
    return juce::Font (typefaceFrom (data, size)).withPointHeight (pointHeight);
}

juce::Font passero (float pt) { return pointFont (BinaryData::PasseroOneRegular_ttf, BinaryData::PasseroOneRegular_ttfSize, pt); }
juce::Font oleo (float pt) { return pointFont (BinaryData::OleoScriptBold_ttf, BinaryData::OleoScriptBold_ttfSize, pt); }
juce::Font robotoBoldPt (float pt) { return pointFont (BinaryData::RobotoBold_ttf, BinaryData::RobotoBold_ttfSize, pt); }
juce::Font robotoRegularPt (float pt) { return pointFont (BinaryData::RobotoRegular_ttf, BinaryData::RobotoRegular_ttfSize, pt); }

// The part of the view's snapshot inside r, next to the same text drawn
// straight from an embedded font file into an image of r's size.
struct TextCase
{
    const char* name;
    Rect label;        // the label's bounds in the view
    int visibleRows;   // rows of the label compared (the rest is covered or underlined)
    Colour background, colour;
    const char* text;
    juce::Justification justification;
    float minimumHorizontalScale;
};

int differingInk (const juce::Image& snapshot, const TextCase& c, const juce::Font& font)
{
    const auto expected = expectedText (c.label.getWidth(), c.label.getHeight(), c.background, font, c.colour, c.text,
                                        { 0, 0, c.label.getWidth(), c.label.getHeight() }, c.justification, 1,
                                        c.minimumHorizontalScale);
    const auto actual = snapshot.getClippedImage (c.label);
    return differingPixels (actual, expected, { 0, 0, c.label.getWidth(), c.visibleRows });
}
} // namespace

// The editor's text comes from the embedded font files, through the typeface
// keys of the default look, in a view built for the real processor.
TEST (Kalmora_GuiMainFonts, LabelsAreDrawnInTheEmbeddedTypefaces)
{
    MainViewRig rig;
    runMessageLoopFor (50);
    const auto snapshot = rig.render();
    savePng (snapshot, "Kalmora_GuiMain_fonts");

    auto& v = *rig.view;
    const auto filterTitle = v.filterPanel->title.getBounds() + v.filterPanel->getPosition();
    const auto lfoTitle = v.lfoPanel->title.getBounds() + v.lfoPanel->getPosition();

    struct Expectation
    {
        TextCase c;
        juce::Font font, wrongFont;
    };

    const Colour grey (0xffd5d5d5), titleInk (0xff303030), black (0xff000000), yellow (0xffeddc44);
    const Expectation cases[] = {
        // The product name's lower rows lie under the panels.
        { { "product", v.nameLabels[0].getBounds(), v.contentArea.getY() - v.nameLabels[0].getY(), black, grey, "Kalmora",
            juce::Justification::left, 0.3f },
          passero (0.95f * 23.0f), robotoRegularPt (0.95f * 23.0f) },
        { { "maker", v.nameLabels[1].getBounds(), 13, black, grey, "Qelvix", juce::Justification::left, 0.3f },
          oleo (0.85f * 13.0f), passero (0.85f * 13.0f) },
        // Titles: compared above their underline.
        { { "filter title", filterTitle, 22, yellow, titleInk, "FILTER", juce::Justification::centred, 0.5f },
          robotoBoldPt (0.78f * 25.0f), robotoRegularPt (0.78f * 25.0f) },
        { { "wave title", lfoTitle, 22, yellow, titleInk, "MOD WAVE", juce::Justification::centred, 0.5f },
          robotoBoldPt (0.78f * 25.0f), robotoRegularPt (0.78f * 25.0f) },
    };

    for (const auto& e : cases)
    {
        SCOPED_TRACE (e.c.name);
        ASSERT_GT (e.c.visibleRows, 10);
        // Some ink at all, then exactly the embedded face's ink, and clearly
        // not another face's.
        EXPECT_GT (countPixels (snapshot, e.c.label.withHeight (e.c.visibleRows), e.c.colour, 2), 10);
        EXPECT_EQ (differingInk (snapshot, e.c, e.font), 0);
        EXPECT_GT (differingInk (snapshot, e.c, e.wrongFont), 20);
    }
}
