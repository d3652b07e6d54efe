/*
 * Checks the embedded fonts and logo first, then what QxCLAF_Base makes of them: the typeface for
 * a font name, the slider popup font and the painted bubble. Expected typefaces are made straight
 * from the embedded bytes, without the look, and compared with the look's through glyph outlines
 * written as strings. Most typeface checks call the look directly; one installs it as the
 * process-wide default to follow the path the framework takes when it lays out text. Bubbles are
 * checked twice, as the exact paths handed to a recording renderer and as pixels in an image.
 */
#include "lookandfeel/QxCLAF_Base.h"

#include "support/ImageTestUtils.h"
#include "QxCLAF_Base_TestSupport.h"

#include <BinaryData.h>

using namespace qxlaf_test;
using kalmora_test::coloursNear;
using kalmora_test::savePng;

namespace
{
// Ties the bytes of one font to the names the tests expect it to report. It holds plain pointers
// to static data and owns nothing.
struct EmbeddedFile
{
    const char* data;
    int size;
    const char* family; // as the font file names itself
    const char* style;
};

// These live at namespace scope because the typeface table below stores their addresses, and its
// rows are read only when the tests run.
const EmbeddedFile robotoBoldFile        { BinaryData::RobotoBold_ttf,         BinaryData::RobotoBold_ttfSize,         "Roboto",      "Bold" };
const EmbeddedFile robotoMediumFile      { BinaryData::RobotoMedium_ttf,       BinaryData::RobotoMedium_ttfSize,       "Roboto",      "Medium" };
const EmbeddedFile robotoMediumItalicFile{ BinaryData::RobotoMediumItalic_ttf, BinaryData::RobotoMediumItalic_ttfSize, "Roboto",      "Medium Italic" };
const EmbeddedFile robotoRegularFile     { BinaryData::RobotoRegular_ttf,      BinaryData::RobotoRegular_ttfSize,      "Roboto",      "Regular" };
const EmbeddedFile robotoBoldItalicFile  { BinaryData::RobotoBoldItalic_ttf,   BinaryData::RobotoBoldItalic_ttfSize,   "Roboto",      "Bold Italic" };
const EmbeddedFile passeroOneFile        { BinaryData::PasseroOneRegular_ttf,  BinaryData::PasseroOneRegular_ttfSize,  "Passero One", "Regular" };
const EmbeddedFile oleoScriptBoldFile    { BinaryData::OleoScriptBold_ttf,     BinaryData::OleoScriptBold_ttfSize,     "Oleo Script", "Bold" };

// Both letter cases, digits and a sign give two font files many glyphs in which their outlines can
// differ.
const char* const sampleText = "Kalmora Qelvix 0123 %";

// Needs four readable bytes. The bytes 00 01 00 00 give 0x00010000 on a machine of either byte
// order.
juce::uint32 readBigEndian32 (const char* p)
{
    // Read as unsigned: where char is signed, a byte of 0x80 or more would turn negative and its
    // sign bits would spill over the higher bytes.
    auto b = reinterpret_cast<const unsigned char*> (p);
    return ((juce::uint32) b[0] << 24) | ((juce::uint32) b[1] << 16) | ((juce::uint32) b[2] << 8) | (juce::uint32) b[3];
}
} // namespace

//==============================================================================
TEST (QxCLAF_BaseResources, EveryFontIsACompleteTrueTypeFile)
{
    for (const auto* file : { &robotoBoldFile, &robotoMediumFile, &robotoMediumItalicFile, &robotoRegularFile,
                              &robotoBoldItalicFile, &passeroOneFile, &oleoScriptBoldFile })
    {
        SCOPED_TRACE (juce::String (file->family) + " " + file->style);
        // Must come before the header read, which takes four bytes without checking the size. A
        // failed ASSERT leaves the whole test, so the files after it in the list are not looked
        // at.
        ASSERT_GT (file->size, 1000);
        EXPECT_EQ (readBigEndian32 (file->data), 0x00010000u); // sfnt version 1.0

        auto typeface = typefaceFrom (file->data, file->size);
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), juce::String (file->family));
        EXPECT_EQ (typeface->getStyle(), juce::String (file->style));

        // Typeface widths are measured at a font height of 1, so this asks the word to be wider
        // than half its height. Together with the outline check it shows that the letters have
        // both advances and shapes.
        EXPECT_GT (typeface->getStringWidth ("Kalmora"), 0.5f);
        EXPECT_TRUE (outlineOf (typeface, "Kalmora").isNotEmpty());
    }
}

TEST (QxCLAF_BaseResources, LogoIsAnSvgOfThreeWhitePathsOn2000Units)
{
    // The limit counts characters while the size counts bytes. A UTF-8 character takes at least
    // one byte, so the limit is never too short for the text.
    const juce::String svgText (juce::CharPointer_UTF8 (BinaryData::QVD_Vector_Logo_svg),
                                (size_t) BinaryData::QVD_Vector_Logo_svgSize);
    auto svg = juce::parseXML (svgText);
    ASSERT_NE (svg, nullptr);

    EXPECT_TRUE (svg->hasTagName ("svg"));
    EXPECT_EQ (svg->getStringAttribute ("id"), "qvd");
    EXPECT_EQ (svg->getStringAttribute ("version"), "1.1");
    EXPECT_EQ (svg->getStringAttribute ("viewBox"), "0 0 2000 2000");

    int paths = 0;
    // Visits direct children only, and a child that is not a path ends the test. Wrapping the
    // paths in a group would therefore fail here even if the logo looked the same.
    for (auto* child : svg->getChildIterator())
    {
        ASSERT_TRUE (child->hasTagName ("path"));
        // Upper-cased first, so that #ffffff passes as well.
        EXPECT_EQ (child->getStringAttribute ("fill").toUpperCase(), "#FFFFFF");
        ++paths;
    }
    EXPECT_EQ (paths, 3);

    // The framework parses it and every shape lies inside the view box.
    auto drawable = juce::Drawable::createFromSVG (*svg);
    ASSERT_NE (drawable, nullptr);
    const auto bounds = drawable->getDrawableBounds();
    EXPECT_FALSE (bounds.isEmpty());
    EXPECT_TRUE (juce::Rectangle<float> (0.0f, 0.0f, 2000.0f, 2000.0f).contains (bounds)) << bounds.toString();

    // Drawn at a tenth of its units on the dark background: the view box maps
    // onto the 200 x 200 image.
    auto image = blankImage (200, 200, juce::Colours::black);
    {
        // The graphics context is closed by this inner block before the image is saved and its
        // pixels are read.
        juce::Graphics g (image);
        drawable->draw (g, 1.0f, juce::AffineTransform::scale (0.1f));
    }
    savePng (image, "QxCLAF_Base_logo");

    struct Probe { int x, y; juce::Colour expected; };
    // One pixel spans 10 units: the probe at (45, 73) looks at units 450 to 460 across and 730 to
    // 740 down. Redrawing the logo or changing the scale means choosing these points again.
    for (const auto p : { Probe { 45, 73, juce::Colours::white },    // ring of the Q
                          Probe { 45, 100, juce::Colours::black },   // its hole
                          Probe { 70, 124, juce::Colours::white },   // its tail
                          Probe { 95, 100, juce::Colours::white },   // left arm of the V
                          Probe { 104, 100, juce::Colours::black },  // the V's notch
                          Probe { 130, 100, juce::Colours::black },  // between V and D
                          Probe { 144, 100, juce::Colours::white },  // stem of the D
                          Probe { 160, 100, juce::Colours::black },  // its hole
                          Probe { 100, 20, juce::Colours::black },   // above the letters
                          Probe { 100, 180, juce::Colours::black } }) // below them
        EXPECT_TRUE (coloursNear (image.getPixelAt (p.x, p.y), p.expected)) << p.x << ", " << p.y;
}

//==============================================================================
struct TypefaceCase
{
    // The name the font asks for, not the name inside the file; the latter comes from the expected
    // entry.
    const char* name;
    // An empty style means that none is set, and the font keeps the one it got from
    // juce::Font::plain.
    const char* style;
    const EmbeddedFile* expected;
};

// Carries only the parameter; each table row runs as a test of its own with a new look.
class QxCLAF_BaseTypefaceTable : public ::testing::TestWithParam<TypefaceCase>
{
};

TEST_P (QxCLAF_BaseTypefaceTable, NameSelectsTheEmbeddedFile)
{
    const auto& c = GetParam();
    QxCLAF_Base look;

    // Built from the parts so that an empty name stays empty.
    juce::Font font (juce::String (c.name), 12.0f, juce::Font::plain);
    if (juce::String (c.style).isNotEmpty())
        font.setTypefaceStyle (c.style);
    // Guards the row itself: if the font had altered the name, for instance by trimming a space,
    // the lookup below would be testing another key.
    ASSERT_EQ (font.getTypefaceName(), juce::String (c.name));

    // Asked of the look directly, so the framework's typeface cache cannot answer in its place.
    auto typeface = look.getTypefaceForFont (font);
    ASSERT_NE (typeface, nullptr);

    // The typeface carries the expected file: its own names and its glyphs.
    EXPECT_EQ (typeface->getName(), juce::String (c.expected->family));
    // The style is the file's, not the one requested: "Robot Bold" asked for in "Italic" still
    // reports "Bold".
    EXPECT_EQ (typeface->getStyle(), juce::String (c.expected->style));
    // Names alone could agree while the glyphs came from other data, so the shapes are compared
    // too.
    EXPECT_EQ (outlineOf (typeface, sampleText), outlineOf (typefaceFrom (c.expected->data, c.expected->size), sampleText));
}

// Keys match exactly, including case and outer spaces, and a file's own family name is no key:
// "Gloria" gives Passero One, while "Passero One" falls back to Roboto Medium. Rows are numbered
// by position in the test names, so inserting one renumbers those after it.
INSTANTIATE_TEST_SUITE_P (
    Keys, QxCLAF_BaseTypefaceTable,
    ::testing::Values (
        TypefaceCase { "Robot Bold", "Bold", &robotoBoldFile },
        TypefaceCase { "Robot Bold", "Italic", &robotoBoldFile }, // the style plays no part
        TypefaceCase { "Robot Bold", "Regular", &robotoBoldFile },
        TypefaceCase { "Robot Medium", "Bold", &robotoMediumFile },
        TypefaceCase { "Robot Medium Italic", "Bold", &robotoMediumItalicFile },
        TypefaceCase { "Robot Regular", "Bold", &robotoRegularFile },
        TypefaceCase { "Robot Bold Italic", "Regular", &robotoBoldItalicFile },
        TypefaceCase { "Gloria", "Bold", &passeroOneFile },
        TypefaceCase { "QxLogo", "Bold", &oleoScriptBoldFile },
        // Anything else is Roboto Medium.
        TypefaceCase { "robot bold", "Bold", &robotoMediumFile },
        TypefaceCase { "Robot Bold ", "Bold", &robotoMediumFile },
        TypefaceCase { " Robot Bold", "Bold", &robotoMediumFile },
        TypefaceCase { "Roboto Bold", "Bold", &robotoMediumFile },
        TypefaceCase { "Robot", "Bold", &robotoMediumFile },
        TypefaceCase { "gloria", "Regular", &robotoMediumFile },
        TypefaceCase { "Passero One", "Regular", &robotoMediumFile },
        TypefaceCase { "Oleo Script", "Bold", &robotoMediumFile },
        TypefaceCase { "<Sans-Serif>", "", &robotoMediumFile },
        TypefaceCase { "<Serif>", "", &robotoMediumFile },
        TypefaceCase { "<Monospaced>", "", &robotoMediumFile },
        TypefaceCase { "", "Bold", &robotoMediumFile }));

TEST (QxCLAF_BaseTypefaces, DefaultFontGetsRobotoMedium)
{
    QxCLAF_Base look;
    const juce::Font defaultFont;
    // Confirms that an unnamed font carries the framework's placeholder name, which is what the
    // look is given to resolve.
    ASSERT_EQ (defaultFont.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());

    auto typeface = look.getTypefaceForFont (defaultFont);
    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName(), "Roboto");
    EXPECT_EQ (typeface->getStyle(), "Medium");
}

TEST (QxCLAF_BaseTypefaces, EveryCallMakesANewTypeface)
{
    QxCLAF_Base look;
    const juce::Font font ("Robot Bold", 12.0f, juce::Font::bold);

    auto first = look.getTypefaceForFont (font);
    auto second = look.getTypefaceForFont (font);

    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    // Both references are still held here, so the second object cannot have reused the address of
    // a released first one.
    EXPECT_NE (first.get(), second.get());
    EXPECT_EQ (outlineOf (first, sampleText), outlineOf (second, sampleText));
}

TEST (QxCLAF_BaseTypefaces, DefaultLookResolvesFontsOfEveryLook)
{
    // Installed as the default, the base decides the typeface of any font the
    // framework renders, keys and unnamed fonts alike.
    QxCLAF_Base look;
    // Declared after the look so that it is destroyed first, putting the previous default back
    // while the look still exists.
    ScopedDefaultLook scoped (look);

    const auto boldOutline = outlineOf (typefaceFrom (robotoBoldFile.data, robotoBoldFile.size), sampleText);
    const auto mediumOutline = outlineOf (typefaceFrom (robotoMediumFile.data, robotoMediumFile.size), sampleText);

    // Lays the text out through a font that knows only its name and style, which makes the
    // framework ask the default look for the typeface. The height of 100 and the origin must equal
    // those in outlineOf, or the strings would differ for the same glyphs.
    const auto outlineThroughFont = [] (const juce::Font& f)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (f.withHeight (100.0f), sampleText, 0.0f, 0.0f);
        juce::Path path;
        glyphs.createPath (path);
        return path.toString();
    };

    EXPECT_EQ (outlineThroughFont (juce::Font ("Robot Bold", 10.0f, juce::Font::bold)), boldOutline);
    EXPECT_EQ (outlineThroughFont (juce::Font ("Robot Bold", 10.0f, juce::Font::italic)), boldOutline);
    EXPECT_EQ (outlineThroughFont (juce::Font (10.0f)), mediumOutline);
    EXPECT_EQ (outlineThroughFont (juce::Font ("Robot Bold ", 10.0f, juce::Font::bold)), mediumOutline);
}

//==============================================================================
TEST (QxCLAF_BaseSliderPopup, FontIsRobotMediumBoldAtPoint28OfTheSliderHeight)
{
    QxCLAF_Base look;
    juce::Slider slider;

    // The expected height is 0.28 of the slider's: 50 gives 14 and 37 gives 10.36. The framework
    // then limits it, raising 0 to 0.1 and cutting 28000 to 10000.
    struct Case { int height; float expected; };
    for (const auto c : { Case { 50, 14.0f }, Case { 25, 7.0f }, Case { 100, 28.0f }, Case { 37, 10.36f },
                          Case { 1, 0.28f },
                          Case { 0, 0.1f },          // the framework's least font height
                          Case { 100000, 10000.0f } })  // and its greatest
    {
        SCOPED_TRACE (c.height);
        slider.setSize (10, c.height);
        const auto font = look.getSliderPopupFont (slider);
        // Compared with a few units of float rounding allowed, since products such as 37 x 0.28
        // are not exact in binary.
        EXPECT_FLOAT_EQ (font.getHeight(), c.expected);
        // The font holds the key and not the file's name "Roboto"; it becomes a typeface only when
        // a look resolves it.
        EXPECT_EQ (font.getTypefaceName(), "Robot Medium");
        EXPECT_EQ (font.getTypefaceStyle(), "Bold");
    }
}

//==============================================================================
namespace
{
// The base class is abstract, so both methods need a body. The tests pass the body rectangle and
// the tip straight to drawBubble, and the empty paintContent adds no drawing.
struct TestBubble : public juce::BubbleComponent
{
    void getContentSize (int& w, int& h) override { w = h = 10; }
    void paintContent (juce::Graphics&, int, int) override {}
};

// The bubble path with the given arrow base, built here from the framework's
// own path operation.
juce::Path expectedBubble (juce::Rectangle<float> body, juce::Point<float> tip, float arrowBase)
{
    juce::Path p;
    // Shrinking by 0.5 centres a 1-pixel outline inside the edge: a left side at 20 moves to 20.5
    // and the stroke covers 20 to 21. The second rectangle is the room the arrow may use, so it
    // must reach the tip: body (20, 20, 100, 40) with tip (70, 90) gives (20, 20, 100, 71).
    p.addBubble (body.reduced (0.5f), body.getUnion ({ tip.x, tip.y, 1.0f, 1.0f }), tip, 5.0f, arrowBase);
    return p;
}
} // namespace

struct BubbleCase
{
    juce::Rectangle<float> body;
    juce::Point<float> tip;
    // A fifth of the body's shorter side, at most 15: a 200 x 100 body would give 20 and is held
    // at 15.
    float arrowBase;
};

class QxCLAF_BaseBubble : public ::testing::TestWithParam<BubbleCase>
{
};

TEST_P (QxCLAF_BaseBubble, PathHasTheArrowBaseOfTheBodySize)
{
    const auto& c = GetParam();
    QxCLAF_Base look;
    TestBubble bubble;

    auto image = blankImage (300, 300);
    RecordingRenderer renderer (image);
    {
        juce::Graphics g (renderer);
        look.drawBubble (g, bubble, c.tip, c.body);
    }

    // One fill of the bubble, then its 1-pixel outline (a stroke is filled too).
    ASSERT_EQ (renderer.paths.size(), 2u);
    EXPECT_EQ (renderer.paths[0].toString(), expectedBubble (c.body, c.tip, c.arrowBase).toString());
    // A counter-check: a base only 1 larger must give another string, which shows that the
    // comparison above can tell arrow bases apart.
    EXPECT_NE (renderer.paths[0].toString(), expectedBubble (c.body, c.tip, c.arrowBase + 1.0f).toString());
    EXPECT_EQ (renderer.colours[0], juce::Colour (0xaa000000));
    EXPECT_EQ (renderer.colours[1], juce::Colour (0xffdddddd));

    juce::Path expectedStroke;
    // Width, joins and ends must be those of the look's own stroke, as the string comparison
    // notices any point that moves.
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (expectedStroke, expectedBubble (c.body, c.tip, c.arrowBase));
    EXPECT_EQ (renderer.paths[1].toString(), expectedStroke.toString());
}

// The shorter side is the height in three rows and the width in the third, and the tips lie below,
// above and to the left.
INSTANTIATE_TEST_SUITE_P (
    BodySizes, QxCLAF_BaseBubble,
    ::testing::Values (BubbleCase { { 20.0f, 20.0f, 100.0f, 40.0f }, { 70.0f, 90.0f }, 8.0f },    // 40 x 0.2
                       BubbleCase { { 20.0f, 20.0f, 200.0f, 100.0f }, { 120.0f, 150.0f }, 15.0f }, // capped at 15
                       BubbleCase { { 20.0f, 60.0f, 60.0f, 90.0f }, { 50.0f, 10.0f }, 12.0f },     // 60 x 0.2
                       BubbleCase { { 100.0f, 20.0f, 50.0f, 30.0f }, { 20.0f, 35.0f }, 6.0f }));   // arrow to the left

TEST (QxCLAF_BaseBubblePixels, BlackTranslucentBodyWithLightOutline)
{
    QxCLAF_Base look;
    TestBubble bubble;

    // Body (20, 20, 100, 40), arrow pointing down to (70, 90).
    auto image = blankImage (140, 100);
    {
        juce::Graphics g (image);
        look.drawBubble (g, bubble, { 70.0f, 90.0f }, { 20.0f, 20.0f, 100.0f, 40.0f });
    }
    savePng (image, "QxCLAF_Base_bubble");

    // Inside: AA000000 exactly; the outline runs along the first pixel column
    // and row inside the body (the body shrunk by 0.5 with a stroke of 1.0).
    EXPECT_TRUE (coloursNear (image.getPixelAt (70, 40), juce::Colour (0xaa000000)));
    EXPECT_TRUE (coloursNear (image.getPixelAt (40, 30), juce::Colour (0xaa000000)));
    EXPECT_TRUE (coloursNear (image.getPixelAt (20, 40), juce::Colour (0xffdddddd), 2));
    // The body ends at 120, so its last column is 119, which the stroke around 119.5 covers.
    EXPECT_TRUE (coloursNear (image.getPixelAt (119, 40), juce::Colour (0xffdddddd), 2));
    EXPECT_TRUE (coloursNear (image.getPixelAt (70, 20), juce::Colour (0xffdddddd), 2));
    // Outside the body and its arrow nothing is drawn.
    EXPECT_TRUE (coloursNear (image.getPixelAt (10, 40), juce::Colours::transparentBlack));
    // Height 80 lies between the body's bottom at 60 and the tip at 90, so this point is beside
    // the arrow yet within the rectangle around both.
    EXPECT_TRUE (coloursNear (image.getPixelAt (30, 80), juce::Colours::transparentBlack));
    // The arrow is filled too, below the body towards the tip.
    EXPECT_TRUE (coloursNear (image.getPixelAt (70, 66), juce::Colour (0xaa000000)));
}

TEST (QxCLAF_BaseBubblePixels, DegenerateBodiesDrawSafely)
{
    QxCLAF_Base look;
    TestBubble bubble;

    struct Case { juce::Rectangle<float> body; juce::Point<float> tip; };
    // Covers an empty body, one without size, one that shrinks to nothing when reduced by 0.5 on
    // each side, a tip with no room for an arrow, and a body far larger than the image.
    for (const auto& c : { Case { {}, {} },
                           Case { { 5.0f, 5.0f, 0.0f, 0.0f }, { 5.0f, 5.0f } },
                           Case { { 5.0f, 5.0f, 1.0f, 1.0f }, { 5.0f, 20.0f } },
                           Case { { 5.0f, 5.0f, 10.0f, 10.0f }, { 10.0f, 10.0f } }, // tip inside the body
                           Case { { 0.0f, 0.0f, 100000.0f, 100000.0f }, { -50.0f, -50.0f } } })
    {
        auto image = blankImage (32, 32);
        {
            juce::Graphics g (image);
            look.drawBubble (g, bubble, c.tip, c.body);
        }

        // Nothing beyond the body and its arrow tip (with the outline's pixel).
        const auto area = c.body.getUnion ({ c.tip.x, c.tip.y, 1.0f, 1.0f }).getSmallestIntegerContainer().expanded (1);
        // Counts pixels whose alpha is not zero, which works only because the image starts out
        // transparent.
        EXPECT_EQ (countDrawnOutside (image, area), 0) << c.body.toString();
    }
    SUCCEED();
}
