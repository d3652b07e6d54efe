/*
 * Checks the main look's popup menu items, message boxes and text buttons, by size queries and by
 * comparing painted pixels with expected colours, areas or reference images. The fixture installs
 * its look as the default one and gives it the menu colours; message box tests add the editor's
 * colours on top, and button tests attach the same look to a button. Where whole pixels of a text
 * colour are counted, the item or button is made large, because small glyphs consist mostly of
 * blended edge pixels. Message boxes also need a monitor to exist before they are built.
 */
#include "lookandfeel/QxCLAF_Main.h"

#include "support/ImageTestUtils.h"
#include "QxCLAF_Base_TestSupport.h"

using namespace qxlaf_test;
using kalmora_test::coloursNear;
using kalmora_test::renderComponent;
using kalmora_test::savePng;

namespace
{
// The colours the menu handler and the editor set on their instances.
const juce::Colour menuBackground (0xff121212);
// Only 8 levels lighter than the highlight fill below, so tests that tell the two apart need a
// tolerance smaller than that.
const juce::Colour menuText (0xffbbbbbb);
const juce::Colour menuHighlight (0xffb3b3b3);
const juce::Colour menuHighlightText (0xff121212);

void setMenuColours (QxCLAF_Main& look)
{
    look.setColour (juce::PopupMenu::backgroundColourId, menuBackground);
    look.setColour (juce::PopupMenu::textColourId, menuText);
    look.setColour (juce::PopupMenu::highlightedBackgroundColourId, menuHighlight);
    look.setColour (juce::PopupMenu::highlightedTextColourId, menuHighlightText);
    look.setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xff121212));
}

// The outline and both button fills have alpha 0, so they must leave no trace in the box; the
// message box tests depend on that. The text colour for a button that is on is transparent as
// well.
void setEditorColours (QxCLAF_Main& look)
{
    look.setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0xff121212));
    look.setColour (juce::AlertWindow::textColourId, juce::Colour (0xffbbbbbb));
    look.setColour (juce::AlertWindow::outlineColourId, juce::Colour (0x00000000));
    look.setColour (juce::TextButton::buttonColourId, juce::Colour (0x0035e3c3));
    look.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x0035e3c3));
    look.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffbbbbbb));
    look.setColour (juce::TextButton::textColourOnId, juce::Colour (0x00e9fcf8));
}

// Menus and text are resolved through the default look, as in the editor.
class QxCLAF_MainFixture : public ::testing::Test
{
protected:
    // Runs after look and defaultLook are constructed, so the colours are in place before a test
    // body starts.
    QxCLAF_MainFixture() { setMenuColours (look); }

    // The arguments of one menu item. The defaults describe a plain, active item, so a test names
    // only what it varies.
    struct Item
    {
        juce::String text = "Save";
        bool separator = false, active = true, highlighted = false, ticked = false, subMenu = false;
        const juce::Drawable* icon = nullptr;
        // Borrowed, as is the icon: both must outlive the drawItem call. Null means the item has
        // no colour of its own and the look's text colour applies.
        const juce::Colour* colour = nullptr;
    };

    // One item drawn over the menu background, as the menu window draws it.
    juce::Image drawItem (int w, int h, const Item& item)
    {
        // Filled with the menu background first, so a pixel the look leaves alone can be told from
        // one it paints.
        auto image = blankImage (w, h, menuBackground);
        juce::Graphics g (image);
        look.drawPopupMenuItem (g, { 0, 0, w, h }, item.separator, item.active, item.highlighted, item.ticked,
                                item.subMenu, item.text, {}, item.icon, item.colour);
        return image;
    }

    QxCLAF_Main look;
    // Declared after look, so the default look is released before look itself is destroyed.
    ScopedDefaultLook defaultLook { look };
};
} // namespace

//==============================================================================
// Menu item sizes
//==============================================================================
TEST_F (QxCLAF_MainFixture, SeparatorSizeFollowsTheStandardHeightItself)
{
    struct Case { int standard, height; };
    // Half the standard height in whole pixels: 15 / 2 = 7 and 1 / 2 = 0. A standard height of 0
    // means none was given and yields 10.
    for (const auto c : { Case { 15, 7 }, Case { 0, 10 }, Case { 16, 8 }, Case { 30, 15 }, Case { 1, 0 } })
    {
        // Starts from values that are no valid size, so an output that is left unwritten is
        // noticed.
        int w = -1, h = -1;
        look.getIdealPopupMenuItemSize ("ignored", true, c.standard, w, h);
        EXPECT_EQ (w, 50) << c.standard;
        EXPECT_EQ (h, c.height) << c.standard;
    }
}

TEST_F (QxCLAF_MainFixture, ItemSizeIsOneAndAHalfStandardHeightsWithTextWidthInTheCappedFont)
{
    struct Case
    {
        int standard;
        int expectedHeight;
        // The width must be measured in the capped font, not in the full 17: for a 22 high item
        // the cap is 22 / 1.3 = 16.92.
        float measuringFontHeight; // 17, capped at height / 1.3
    };

    for (const auto c : { Case { 15, 22, 22.0f / 1.3f },  // the editor's default size: trunc (22.5)
                          Case { 10, 15, 15.0f / 1.3f },
                          Case { 7, 10, 10.0f / 1.3f },
                          Case { 20, 30, 17.0f },          // 30 / 1.3 > 17: not capped
                          Case { 0, 22, 17.0f } })         // no standard height: roundToInt (17 x 1.3)
    {
        for (const juce::String text : { "Save", "Save as...", "Initialize All Param Values", "" })
        {
            SCOPED_TRACE (juce::String (c.standard) + " " + text);
            int w = -1, h = -1;
            look.getIdealPopupMenuItemSize (text, false, c.standard, w, h);

            // Rounded up so the text is not cut. One item height is then added on either side: a
            // 22 high item is its text plus 44 wide.
            const auto textWidth = (int) std::ceil (robotoMedium (c.measuringFontHeight).getStringWidthFloat (text));
            EXPECT_EQ (h, c.expectedHeight);
            EXPECT_EQ (w, textWidth + 2 * c.expectedHeight);
        }
    }
}

//==============================================================================
// Menu items
//==============================================================================
TEST_F (QxCLAF_MainFixture, SeparatorIsOneRowAtThirtyPercentBetweenFiveAndWidthLessFive)
{
    Item item;
    item.separator = true;
    // The alpha is truncated, not rounded: 0.3 x 255.996 = 76.8 becomes 76, which is 4C.
    const auto expectedLine = menuBackground.overlaidWith (menuText.withAlpha ((juce::uint8) 0x4c)); // 0.3 x 255.996

    // The row is roundToInt ((h - 1) / 2), and a tie goes to the even number, so 10 high gives row
    // 4 while 12 high gives row 6.
    struct Case { int w, h, lineY; };
    for (const auto c : { Case { 200, 7, 3 },   // roundToInt (3.0)
                          Case { 120, 10, 4 },  // roundToInt (4.5) = 4, half to even
                          Case { 80, 12, 6 },   // roundToInt (5.5) = 6
                          Case { 60, 1, 0 } })
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        const auto image = drawItem (c.w, c.h, item);
        savePng (image, "QxCLAF_Main_separator_" + juce::String (c.w) + "x" + juce::String (c.h));

        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
            {
                // Both insets are 5: at 200 wide the line covers columns 5 to 194.
                const bool onLine = y == c.lineY && x >= 5 && x < c.w - 5;
                // Only the line is blended, so only it gets a tolerance; the background must be
                // exact. ASSERT stops at the first wrong pixel instead of reporting each one.
                ASSERT_TRUE (coloursNear (image.getPixelAt (x, y), onLine ? expectedLine : menuBackground, onLine ? 2 : 0))
                    << x << ", " << y;
            }
    }
}

TEST_F (QxCLAF_MainFixture, SeparatorIgnoresTheItemsColourAndItsFlags)
{
    // A separator is the look's text colour at alpha 0.3 (4C) on one row,
    // whatever colour the item carries and whether it is highlighted or ticked.
    Item plain;
    plain.separator = true;
    const auto reference = drawItem (200, 7, plain);

    const juce::Colour own (0xffe04040);
    // All flags are changed at once, because each one has to be without effect; comparing with the
    // plain separator covers them together.
    Item coloured = plain;
    coloured.colour = &own;
    coloured.highlighted = true;
    coloured.ticked = true;
    coloured.active = false;
    const auto image = drawItem (200, 7, coloured);
    savePng (image, "QxCLAF_Main_separator_flags");

    EXPECT_TRUE (imagesEqual (reference, image));
    EXPECT_TRUE (coloursNear (image.getPixelAt (100, 3), menuBackground.overlaidWith (menuText.withAlpha ((juce::uint8) 0x4c)), 2));
    EXPECT_EQ (countPixels (image, image.getBounds(), menuHighlight, 8), 0);
}

TEST_F (QxCLAF_MainFixture, TickOfAHighlightedItemIsInTheHighlightedTextColour)
{
    Item item;
    item.text = {};
    item.ticked = true;
    item.highlighted = true;
    const auto image = drawItem (300, 60, item);
    savePng (image, "QxCLAF_Main_item_ticked_highlighted");

    // Icon column 4 .. 37 at this size: dark tick on the light fill.
    const juce::Rectangle<int> iconColumn (0, 0, 38, 60);
    EXPECT_GT (countPixels (image, iconColumn, menuHighlightText), 20);
    // The tolerance must stay below 8, the distance between the menu's text colour and the
    // highlight fill, or the fill itself would be counted.
    EXPECT_EQ (countPixels (image, iconColumn, menuText, 2), 0);
}

TEST_F (QxCLAF_MainFixture, HighlightFillsTheItemLessOneAndOnePercentOfItsWidth)
{
    Item item;
    item.highlighted = true;

    struct Case { int w, h, left, right; }; // fill covers columns left .. right - 1
    // The side inset is 1 pixel plus 1 percent of the width that remains, truncated. At the top
    // and bottom it is 1 pixel whatever the size.
    for (const auto c : { Case { 200, 22, 2, 198 },  // 1 + trunc (198 x 0.01)
                          Case { 302, 22, 4, 298 },  // 1 + trunc (300 x 0.01)
                          Case { 90, 22, 1, 89 } })  // trunc (0.88) = 0
    {
        SCOPED_TRACE (c.w);
        const auto image = drawItem (c.w, c.h, item);
        savePng (image, "QxCLAF_Main_highlighted_" + juce::String (c.w));

        // Probe rows and columns clear of the text (which starts at x = 14).
        for (const int y : { 1, 10, c.h - 2 })
        {
            // Each side is probed on both sides of its edge, so a fill that is one pixel too wide
            // or too narrow is caught.
            EXPECT_TRUE (coloursNear (image.getPixelAt (c.left, y), menuHighlight)) << y;
            EXPECT_TRUE (coloursNear (image.getPixelAt (c.right - 1, y), menuHighlight)) << y;
            EXPECT_TRUE (coloursNear (image.getPixelAt (c.right, y), menuBackground)) << y;
            if (c.left > 0)
            {
                EXPECT_TRUE (coloursNear (image.getPixelAt (c.left - 1, y), menuBackground)) << y;
            }
        }
        EXPECT_TRUE (coloursNear (image.getPixelAt (c.w - 20, 0), menuBackground));
        EXPECT_TRUE (coloursNear (image.getPixelAt (c.w - 20, c.h - 1), menuBackground));

        // Dark text on the light fill, never lighter than the fill.
        const juce::Rectangle<int> fill (c.left, 1, c.right - c.left, c.h - 2);
        EXPECT_FALSE (pixelBounds (image, fill, differsFrom (menuHighlight)).isEmpty());
        // Blending dark text into the fill can only darken it. A lighter pixel would mean that the
        // text was drawn in the ordinary text colour, BB against B3.
        EXPECT_TRUE (pixelBounds (image, fill, [] (juce::Colour p) { return p.getRed() > menuHighlight.getRed(); }).isEmpty());
    }

    // In a tall item whole pixels of the highlighted text colour show.
    Item tall;
    tall.highlighted = true;
    tall.text = "Preset";
    const auto image = drawItem (300, 60, tall);
    savePng (image, "QxCLAF_Main_highlighted_300x60");
    EXPECT_GT (countPixels (image, image.getBounds(), menuHighlightText), 20);
}

TEST_F (QxCLAF_MainFixture, TextIsHalfTheItemHighTopLeftRightOfTheIconColumn)
{
    // At the editor's default size an item is 22 high: text 11 high in the text
    // rectangle (14, 2, 185, 18), from its left edge and its top, not centred
    // vertically: the font box spans 2 .. 13.
    struct Case { int w, h; juce::Rectangle<int> textArea; };
    // The area's right edge is one pixel short of the item's: 14 + 185 = 199 of 200. The top
    // offset is a tenth of the height less 2, truncated: for 22 high, 20 / 10 = 2, which also
    // leaves 20 - 2 = 18 for the height.
    for (const auto c : { Case { 200, 22, { 14, 2, 185, 18 } },
                          Case { 300, 60, { 38, 5, 261, 53 } },   // strip 290 / 4 = 72: icon 4 .. 37; dy trunc (5.8)
                          Case { 150, 15, { 10, 1, 139, 12 } } }) // strip 65 / 4 = 16: icon 4 .. 9; dy trunc (1.3)
    {
        for (const juce::String text : { "Save", "Factory Presets", "jgqy" })
        {
            SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h) + " " + text);
            Item item;
            item.text = text;
            const auto image = drawItem (c.w, c.h, item);

            const auto font = robotoMedium ((float) c.h * 0.5f);
            juce::GlyphArrangement glyphs;
            // The call takes a baseline, not a top edge, so the ascent is added to place the top
            // of the font box on the top of the area.
            glyphs.addLineOfText (font, text, (float) c.textArea.getX(), (float) c.textArea.getY() + font.getAscent());
            // The expected outlines are not squeezed, so the comparison is valid only for text
            // that fits the area at its natural width.
            ASSERT_LE (glyphs.getBoundingBox (0, -1, true).getRight(), (float) c.textArea.getRight()); // fits unsqueezed

            // The tolerance drops the faintest edge pixels, which would otherwise make the ink box
            // larger than the visible glyphs.
            const auto ink = pixelBounds (image, image.getBounds(), differsFrom (menuBackground, 20));
            EXPECT_TRUE (inkMatches (ink, outlineBounds (glyphs)));
        }
    }

    Item item;
    item.text = "Load Preset";
    savePng (drawItem (200, 22, item), "QxCLAF_Main_item_200x22");
}

TEST_F (QxCLAF_MainFixture, TextColourIsTheLooksOrTheItemsOwn)
{
    // Tall items, so that stems cover whole pixels of the text colour.
    Item item;
    item.text = "Preset";
    auto image = drawItem (300, 60, item);
    savePng (image, "QxCLAF_Main_item_300x60");
    EXPECT_GT (countPixels (image, image.getBounds(), menuText), 20);

    // Far from both the background and the look's text colour, so its pixels cannot be mistaken
    // for either.
    const juce::Colour own (0xffe04040);
    item.colour = &own;
    image = drawItem (300, 60, item);
    EXPECT_GT (countPixels (image, image.getBounds(), own), 20);
    EXPECT_EQ (countPixels (image, image.getBounds(), menuText, 8), 0);
}

TEST_F (QxCLAF_MainFixture, InactiveItemIsDrawnAtFortyPercentUnlessTicked)
{
    Item item;
    item.text = "Empty";
    item.active = false;

    // Again a truncated alpha: 0.4 x 255.996 = 102.4 becomes 102. Over the background this gives a
    // grey of about 85, far from the full text colour.
    const auto dimmed = menuBackground.overlaidWith (menuText.withAlpha ((juce::uint8) 102)); // 0.4 x 255.996
    auto image = drawItem (300, 60, item);
    savePng (image, "QxCLAF_Main_item_inactive");
    EXPECT_GT (countPixels (image, image.getBounds(), dimmed, 2), 20);
    EXPECT_EQ (countPixels (image, image.getBounds(), menuText, 20), 0);

    // A tick cancels the dimming even though the item is still inactive.
    item.ticked = true;
    image = drawItem (300, 60, item);
    savePng (image, "QxCLAF_Main_item_inactive_ticked");
    EXPECT_GT (countPixels (image, image.getBounds(), menuText), 20);
}

TEST_F (QxCLAF_MainFixture, TickIsFittedCentredIntoTheLeftHalfOfTheIconColumn)
{
    Item item;
    item.text = "Tick";
    item.ticked = true;

    // The icon area is inset by 4 pixels at the top and bottom: 22 - 8 = 14 and 60 - 8 = 52.
    struct Case { int w, h; juce::Rectangle<float> iconArea; };
    for (const auto c : { Case { 200, 22, { 4.0f, 4.0f, 9.5f, 14.0f } },
                          Case { 300, 60, { 4.0f, 4.0f, 33.0f, 52.0f } } })
    {
        SCOPED_TRACE (c.h);
        const auto image = drawItem (c.w, c.h, item);
        savePng (image, "QxCLAF_Main_item_ticked_" + juce::String (c.h));

        // The tick's own proportions, scaled to fit and centred.
        const auto tickBounds = look.getTickShape (1.0f).getBounds();
        // The smaller ratio is used, so the tick fits in both directions and keeps its
        // proportions. The size asked of getTickShape drops out, since the scale is taken from the
        // bounds it returned.
        const auto scale = juce::jmin (c.iconArea.getWidth() / tickBounds.getWidth(),
                                       c.iconArea.getHeight() / tickBounds.getHeight());
        const auto expected = juce::Rectangle<float> (tickBounds.getWidth() * scale, tickBounds.getHeight() * scale)
                                  .withCentre (c.iconArea.getCentre());

        // Looks no further than the icon column, so the text is not taken for the tick: at 22 high
        // the region ends before x = 14, where the text area begins.
        const auto ink = pixelBounds (image, { 0, 0, (int) c.iconArea.getRight() + 1, c.h }, differsFrom (menuBackground, 20));
        EXPECT_TRUE (inkMatches (ink, expected));
    }
}

TEST_F (QxCLAF_MainFixture, SubMenuArrowAndIconAreNotDrawn)
{
    Item plain;
    plain.text = "Factory";
    const auto reference = drawItem (200, 22, plain);

    Item subMenu = plain;
    subMenu.subMenu = true;
    const auto withSubMenu = drawItem (200, 22, subMenu);
    savePng (withSubMenu, "QxCLAF_Main_item_submenu");
    // Exact equality with the plain item shows both that no arrow is painted and that the flag
    // does not shift or narrow the text.
    EXPECT_TRUE (imagesEqual (reference, withSubMenu));

    juce::DrawableRectangle icon;
    // The icon gets a real shape and a red fill, so it would be visible if the look drew it; an
    // empty drawable would prove nothing.
    icon.setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, 10.0f, 10.0f)));
    icon.setFill (juce::Colours::red);
    Item withIcon = plain;
    withIcon.icon = &icon;
    EXPECT_TRUE (imagesEqual (reference, drawItem (200, 22, withIcon)));
}

TEST_F (QxCLAF_MainFixture, LongTextIsSqueezedIntoOneLineOfTheTextArea)
{
    Item item;
    item.text = "A preset with a very long name that cannot fit into the menu at all";
    const auto image = drawItem (120, 22, item);
    savePng (image, "QxCLAF_Main_item_long");

    const auto ink = pixelBounds (image, image.getBounds(), differsFrom (menuBackground, 20));
    ASSERT_FALSE (ink.isEmpty());
    // One pixel left of the text area's edge at 14 is allowed, for glyph edges that spill over.
    EXPECT_GE (ink.getX(), 13);
    EXPECT_LE (ink.getRight(), 120);
    // The text area ends at 2 + 18 = 20, so a lower pixel would mean a second line.
    EXPECT_LE (ink.getBottom(), 20);

    // Squeezed down to 1 % of its width before it would be shortened: the
    // pixels of that text at the top left of (14, 2, 105, 18).
    const auto reference = expectedText (120, 22, menuBackground, robotoMedium (11.0f), menuText, item.text,
                                         { 14, 2, 105, 18 }, juce::Justification::topLeft, 1, 0.01f);
    EXPECT_EQ (differingPixels (image, reference, image.getBounds()), 0);
}

TEST_F (QxCLAF_MainFixture, DegenerateItemAreasDrawSafely)
{
    // Includes sizes where just one side is 0, and 3 x 3, which is smaller than the insets used
    // for the icon and the separator. Apart from separators, these cases only have to return.
    for (const auto size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (0, 22),
                             juce::Point<int> (200, 0), juce::Point<int> (3, 3) })
        for (const bool separator : { false, true })
        {
            Item item;
            item.separator = separator;
            item.ticked = true;
            item.highlighted = true;
            auto image = blankImage (8, 8, menuBackground);
            {
                // Painted inside a block, so the Graphics is gone before the pixels are counted.
                juce::Graphics g (image);
                look.drawPopupMenuItem (g, { 0, 0, size.x, size.y }, item.separator, true, true, true, true,
                                        item.text, {}, nullptr, nullptr);
            }

            // A separator narrower than its 5 pixel insets draws no line.
            if (separator)
            {
                // All 8 x 8 pixels keep the background, so not even the highlight or the tick is
                // painted for a separator.
                EXPECT_EQ (countPixels (image, image.getBounds(), menuBackground), 64) << size.toString();
            }

            int w = 0, h = 0;
            // Asks for a size with a standard height of 0 as well, which takes the fallback
            // branches for both kinds of item.
            look.getIdealPopupMenuItemSize ({}, separator, 0, w, h);
        }

    // A huge item, clipped to a small image: its highlight starts 1 % of the
    // width in (x 1000), so this corner keeps the menu's background.
    auto image = blankImage (50, 50, menuBackground);
    {
        juce::Graphics g (image);
        look.drawPopupMenuItem (g, { 0, 0, 100000, 100000 }, false, true, true, true, false, "Huge", {}, nullptr, nullptr);
    }
    // Only the first four rows and columns are compared, because the tick's area starts at (4, 4)
    // and a huge tick may reach into the rest of this corner.
    EXPECT_EQ (countPixels (image, { 0, 0, 50, 4 }, menuBackground), 50 * 4);
    EXPECT_EQ (countPixels (image, { 0, 0, 4, 50 }, menuBackground), 4 * 50);
    SUCCEED();
}

//==============================================================================
// Message boxes
//==============================================================================
TEST_F (QxCLAF_MainFixture, AlertFontsAndButtonHeight)
{
    // The three heights are related: 11.2 is 0.8 x 14 and 19.6 is 1.4 x 14.
    struct Case { juce::Font font; float height; };
    for (const auto& c : { Case { look.getAlertWindowTitleFont(), 11.2f },
                           Case { look.getAlertWindowMessageFont(), 19.6f },
                           Case { look.getAlertWindowFont(), 14.0f } })
    {
        // Name and style are compared as literal strings because the look resolves its typeface
        // from them; a different spelling would select another font.
        EXPECT_EQ (c.font.getTypefaceName(), "Robot Medium");
        EXPECT_EQ (c.font.getTypefaceStyle(), "Bold");
        EXPECT_FLOAT_EQ (c.font.getHeight(), c.height);
    }
    EXPECT_EQ (look.getAlertWindowButtonHeight(), 28);
}

namespace
{
// A message box lays itself out on the monitor it opens on. Without an X
// display (CI) the framework knows no monitor, so one is lent to it for the
// test; under a real display nothing changes.
class ScopedMonitor
{
public:
    // Adds a monitor only when the list is empty, so real displays are left alone. It must be
    // created before the window, which reads the list while laying itself out.
    ScopedMonitor()
    {
        // The desktop hands out its display list as const, so the cast is what allows an entry to
        // be added.
        auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());

        if (displays.displays.isEmpty())
        {
            // The braces set the remaining members to zero, so nothing in the entry is left
            // uninitialised.
            juce::Displays::Display d {};
            d.isMain = true;
            d.totalArea = d.userArea = { 0, 0, 1920, 1080 };
            d.scale = 1.0;
            d.dpi = 96.0;
            displays.displays.add (d);
            added = true;
        }
    }

    ~ScopedMonitor()
    {
        // Clearing the whole list is right only because it was empty before. Without the flag,
        // this would wipe the real displays.
        if (added)
            const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()).displays.clear();
    }

private:
    bool added = false;
    JUCE_DECLARE_NON_COPYABLE (ScopedMonitor)
};

// Returns the box's text buttons from left to right, skipping its other children. The pointers
// belong to the window and are valid only as long as it is.
std::vector<juce::TextButton*> buttonsOf (juce::AlertWindow& window)
{
    std::vector<juce::TextButton*> result;
    for (auto* child : window.getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child))
            result.push_back (b);
    // Children are added at the front: restore the order of addition.
    std::sort (result.begin(), result.end(), [] (auto* a, auto* b) { return a->getX() < b->getX(); });
    return result;
}

bool hasKey (juce::Button& b, const juce::KeyPress& k) { return b.isRegisteredForShortcut (k); }
} // namespace

TEST_F (QxCLAF_MainFixture, AlertButtonsWithTheirReturnValuesAndKeys)
{
    ScopedMonitor monitor;
    const juce::KeyPress escape (juce::KeyPress::escapeKey), ret (juce::KeyPress::returnKey);
    // Builds a plain letter key without modifiers; the shortcuts are registered for the lower case
    // letter.
    const auto key = [] (char c) { return juce::KeyPress ((int) c, 0, 0); };

    {
        // createAlertWindow returns a raw pointer that the caller owns, so each block wraps it at
        // once and its window is gone before the next is built.
        std::unique_ptr<juce::AlertWindow> aw (look.createAlertWindow ("Kalmora", "Preset folder not found", "OK", {}, {},
                                                                       juce::MessageBoxIconType::NoIcon, 1, nullptr));
        ASSERT_NE (aw, nullptr);
        auto buttons = buttonsOf (*aw);
        // ASSERT rather than EXPECT, because the lines below index into the vector.
        ASSERT_EQ (buttons.size(), 1u);
        EXPECT_EQ (buttons[0]->getButtonText(), "OK");
        // The command ID holds the value the box returns for that button. A single button returns
        // 0, answers to both escape and return, and gets no letter.
        EXPECT_EQ (buttons[0]->getCommandID(), 0);
        EXPECT_TRUE (hasKey (*buttons[0], escape));
        EXPECT_TRUE (hasKey (*buttons[0], ret));
        EXPECT_FALSE (hasKey (*buttons[0], key ('o')));
        EXPECT_EQ (buttons[0]->getHeight(), 28);
    }
    {
        std::unique_ptr<juce::AlertWindow> aw (look.createAlertWindow ("T", "M", "Yes", "No", {},
                                                                       juce::MessageBoxIconType::NoIcon, 2, nullptr));
        auto buttons = buttonsOf (*aw);
        ASSERT_EQ (buttons.size(), 2u);
        EXPECT_EQ (buttons[0]->getButtonText(), "Yes");
        // With two buttons the first returns 1 and takes return, while the second returns 0 and
        // takes escape, so cancelling by key equals choosing the second.
        EXPECT_EQ (buttons[0]->getCommandID(), 1);
        EXPECT_TRUE (hasKey (*buttons[0], ret));
        EXPECT_TRUE (hasKey (*buttons[0], key ('y')));
        EXPECT_EQ (buttons[1]->getCommandID(), 0);
        EXPECT_TRUE (hasKey (*buttons[1], escape));
        EXPECT_TRUE (hasKey (*buttons[1], key ('n')));
    }
    {
        // The second button's letter is dropped when it is the first's.
        std::unique_ptr<juce::AlertWindow> aw (look.createAlertWindow ("T", "M", "Save", "skip", {},
                                                                       juce::MessageBoxIconType::NoIcon, 2, nullptr));
        auto buttons = buttonsOf (*aw);
        ASSERT_EQ (buttons.size(), 2u);
        // The letters are compared without regard to case: "Save" and "skip" both give s, and the
        // first button keeps it.
        EXPECT_TRUE (hasKey (*buttons[0], key ('s')));
        EXPECT_FALSE (hasKey (*buttons[1], key ('s')));
        EXPECT_TRUE (hasKey (*buttons[1], escape));
    }
    {
        std::unique_ptr<juce::AlertWindow> aw (look.createAlertWindow ("T", "M", "Abort", "Again", "Cancel",
                                                                       juce::MessageBoxIconType::NoIcon, 3, nullptr));
        auto buttons = buttonsOf (*aw);
        ASSERT_EQ (buttons.size(), 3u);
        // With three buttons the values run 1, 2, 0, so escape on the last one still means 0.
        // Return is not given to the first button here, unlike in a box with two.
        EXPECT_EQ (buttons[0]->getCommandID(), 1);
        EXPECT_TRUE (hasKey (*buttons[0], key ('a')));
        EXPECT_FALSE (hasKey (*buttons[0], ret));
        EXPECT_EQ (buttons[1]->getCommandID(), 2);
        // "Again" shares its letter with "Abort" and therefore has no key at all.
        EXPECT_FALSE (hasKey (*buttons[1], key ('a')));
        EXPECT_EQ (buttons[2]->getButtonText(), "Cancel");
        EXPECT_EQ (buttons[2]->getCommandID(), 0);
        EXPECT_TRUE (hasKey (*buttons[2], escape));
        EXPECT_FALSE (hasKey (*buttons[2], key ('c')));
    }
    {
        std::unique_ptr<juce::AlertWindow> aw (look.createAlertWindow ("T", "M", "Yes", "No", "Cancel",
                                                                       juce::MessageBoxIconType::NoIcon, 3, nullptr));
        auto buttons = buttonsOf (*aw);
        ASSERT_EQ (buttons.size(), 3u);
        EXPECT_TRUE (hasKey (*buttons[0], key ('y')));
        // Y and N differ, so both letters are kept. In the box with two buttons "No" also had
        // escape; here that has moved to "Cancel".
        EXPECT_TRUE (hasKey (*buttons[1], key ('n')));
        EXPECT_FALSE (hasKey (*buttons[1], escape));
        EXPECT_TRUE (hasKey (*buttons[2], escape));
    }
}

TEST_F (QxCLAF_MainFixture, AlertBoxBackgroundAndSheenWithoutOutline)
{
    ScopedMonitor monitor;
    setEditorColours (look);
    juce::AlertWindow window ({}, {}, juce::MessageBoxIconType::NoIcon);
    // Replaces the size the box chose for itself, so the corners of the sheen are known numbers.
    window.setSize (300, 150);

    const auto image = renderComponent (window);
    savePng (image, "QxCLAF_Main_alert_sheen");

    const juce::Colour background (0xff121212);
    // White at alpha 11 hex lifts the background by only about 16 levels, so a probe needs a small
    // tolerance to tell it from plain background.
    const auto sheen = background.overlaidWith (juce::Colour (0x11ffffff));

    // The sheen runs through (0, 0), (165, 0), (30, 150) and (0, 150): its
    // right edge is at x = 165 - 0.9 y.
    struct Probe { int x, y; bool inSheen; };
    // The pairs straddle the sloping edge: at y 100 it is at 165 - 90 = 75, between probes 70 and
    // 80, and at the bottom near 30, between 25 and 35.
    for (const auto p : { Probe { 0, 0, true }, Probe { 160, 0, true }, Probe { 170, 0, false },
                          Probe { 70, 100, true }, Probe { 80, 100, false }, Probe { 25, 149, true },
                          Probe { 35, 149, false }, Probe { 0, 75, true }, Probe { 299, 0, false },
                          Probe { 299, 75, false }, Probe { 150, 149, false }, Probe { 299, 149, false } })
        EXPECT_TRUE (coloursNear (image.getPixelAt (p.x, p.y), p.inSheen ? sheen : background, p.inSheen ? 2 : 0))
            << p.x << ", " << p.y;
}

TEST_F (QxCLAF_MainFixture, SheenIsWhiteAtAlpha11ThroughTruncatedCorners)
{
    // White at 0.07: truncate (0.07 x 255.996) = 17 = 11 (the rounded alpha would be 12).
    ScopedMonitor monitor;
    setEditorColours (look);

    // The top right corner is at 0.55 of the width and the bottom right one at 0.1 of it, both cut
    // to whole pixels.
    struct Case { int w, h; float topRight, bottomRight; };
    for (const auto c : { Case { 300, 150, 165.0f, 30.0f },
                          Case { 333, 120, 183.0f, 33.0f },    // trunc (183.15), trunc (33.3)
                          Case { 219, 90, 120.0f, 21.0f } })  // trunc (120.45), trunc (21.9)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        juce::AlertWindow window ({}, {}, juce::MessageBoxIconType::NoIcon);
        window.setSize (c.w, c.h);

        auto image = blankImage (c.w, c.h);
        // Records the paths and colours handed to the renderer, so corners and alpha can be
        // compared exactly, without the rounding of painted pixels.
        RecordingRenderer renderer (image);
        {
            juce::Graphics g (renderer);
            juce::TextLayout layout;
            look.drawAlertBox (g, window, window.getLocalBounds(), layout);
        }

        // Guards the calls to back() below, which need at least one entry. The sheen is the last
        // path drawn.
        ASSERT_FALSE (renderer.paths.empty());
        const auto& sheen = renderer.paths.back();
        EXPECT_EQ (renderer.colours.back(), juce::Colour (0x11ffffff));

        juce::Path expected;
        // Two triangles sharing the diagonal from the top left to the bottom right corner make up
        // the expected four-sided shape.
        expected.addTriangle (0.0f, 0.0f, c.topRight, 0.0f, c.bottomRight, (float) c.h);
        expected.addTriangle (0.0f, 0.0f, c.bottomRight, (float) c.h, 0.0f, (float) c.h);
        EXPECT_EQ (sheen.getBounds(), expected.getBounds());
        // Half a pixel to either side of each corner. At 219 wide the point x = 21.5 lies outside
        // a corner cut to 21, but would lie inside one left at 21.9.
        for (const auto p : { juce::Point<float> (c.topRight - 0.5f, 0.25f), juce::Point<float> (c.bottomRight - 0.5f, (float) c.h - 0.25f),
                              juce::Point<float> (c.topRight + 0.5f, 0.25f), juce::Point<float> (c.bottomRight + 0.5f, (float) c.h - 0.25f) })
            EXPECT_EQ (sheen.contains (p), expected.contains (p)) << p.toString();
    }
}

TEST_F (QxCLAF_MainFixture, PresetFolderMessageWithTheEditorsColours)
{
    ScopedMonitor monitor;
    setEditorColours (look);
    std::unique_ptr<juce::AlertWindow> aw (look.createAlertWindow ("Kalmora", "Preset folder not found", "OK", {}, {},
                                                                   juce::MessageBoxIconType::NoIcon, 1, nullptr));
    const auto image = renderComponent (*aw);
    savePng (image, "QxCLAF_Main_alert_preset_folder");

    const juce::Colour background (0xff121212), text (0xffbbbbbb);

    // The right-hand corners are plain background: no outline.
    EXPECT_TRUE (coloursNear (image.getPixelAt (aw->getWidth() - 1, 0), background));
    EXPECT_TRUE (coloursNear (image.getPixelAt (aw->getWidth() - 1, aw->getHeight() - 1), background));

    // The message in the light text colour, as wide as the 19.6 font sets it.
    auto buttons = buttonsOf (*aw);
    ASSERT_EQ (buttons.size(), 1u);
    auto* ok = buttons[0];
    EXPECT_EQ (ok->getHeight(), 28);

    // Stops at the top of the button, so its caption is not counted as part of the message.
    const auto textRegion = image.getBounds().withBottom (ok->getY());
    // The threshold of 60 is well above the sheen's roughly 16 levels, so the sheen is not taken
    // for ink.
    const auto ink = pixelBounds (image, textRegion, [&] (juce::Colour c)
                                  { return maxChannelDifference (c, background) > 60; });
    ASSERT_FALSE (ink.isEmpty());

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (robotoMedium (19.6f), "Preset folder not found", 0.0f, 0.0f);
    // Only the width is compared, so the line of glyphs can be laid out at the origin, wherever
    // the box has put the message.
    EXPECT_NEAR ((float) ink.getWidth(), glyphs.getBoundingBox (0, -1, true).getWidth(), 1.5f);
    EXPECT_GT (countPixels (image, textRegion, text, 2), 20);

    // The OK button: its text FFBBBBBB in a 22-pixel font with yIndent 4, and
    // a transparent fill: around the text the box shows as if the button were not there.
    const auto buttonArea = ok->getBounds();
    const auto w = ok->getWidth();
    // For a button at least 28 wide this is min (13, 2 + 14 / 2) = 9. The text area is then 28 - 2
    // x 4 = 20 high.
    const auto indent = juce::jmin (13, 2 + juce::jmin (w, 28) / 2 / 2); // fontHeight roundToInt (22 x 0.6) = 13
    // Worked out in the button's own coordinates, then moved to its place in the box, since the
    // image shows the whole box.
    const auto expectedText = fittedTextBounds (robotoMedium (22.0f), "OK", { indent, 4, w - 2 * indent, 20 },
                                                juce::Justification::centred, 1, 0.0f)
                                  .translated ((float) buttonArea.getX(), (float) buttonArea.getY());
    const auto okInk = pixelBounds (image, buttonArea, [&] (juce::Colour c) { return maxChannelDifference (c, background) > 60; });
    EXPECT_TRUE (inkMatches (okInk, expectedText));
    EXPECT_GT (countPixels (image, buttonArea, text, 2), 10);

    // Painting the box again without the button gives the reference. Equal pixels around the
    // caption prove that the fill is fully transparent, even where the sheen passes behind it.
    ok->setVisible (false);
    const auto withoutButton = renderComponent (*aw);
    // Grown by a pixel to take in faint glyph edges that stay under the threshold of 60 but still
    // differ from the bare box.
    const auto textBox = okInk.expanded (1);
    for (int y = buttonArea.getY(); y < buttonArea.getBottom(); ++y)
        for (int x = buttonArea.getX(); x < buttonArea.getRight(); ++x)
        {
            if (! textBox.contains (x, y))
            {
                ASSERT_EQ (image.getPixelAt (x, y), withoutButton.getPixelAt (x, y)) << x << ", " << y;
            }
        }
}

//==============================================================================
// Text buttons
//==============================================================================
namespace
{
// Four clearly different colours, so fill and text taken from the wrong state are recognised.
const juce::Colour buttonOff (0xff336699), buttonOn (0xff993366);
const juce::Colour textOff (0xffbbbbbb), textOn (0xff40e040);

struct ButtonFixture : public QxCLAF_MainFixture
{
    // The text colours go on the look and the fills on the button, because that is where the look
    // takes each of them from.
    ButtonFixture()
    {
        look.setColour (juce::TextButton::textColourOffId, textOff);
        look.setColour (juce::TextButton::textColourOnId, textOn);
        button.setColour (juce::TextButton::buttonColourId, buttonOff);
        button.setColour (juce::TextButton::buttonOnColourId, buttonOn);
        button.setSize (80, 28);
    }

    juce::TextButton button { "OK" };
    // Destroyed before the button; the look is in the base class and outlasts both.
    ScopedLook scopedLook { button, look };
};

using QxCLAF_MainButton = ButtonFixture;
} // namespace

TEST_F (QxCLAF_MainButton, FillIsTheButtonsColourForItsToggleStateInEveryMouseState)
{
    // The reference for the states that follow: over, down and disabled must reproduce it pixel by
    // pixel.
    const auto normal = renderComponent (button);
    savePng (normal, "QxCLAF_Main_button_off");

    // Corners and the edge band are plain fill.
    for (const auto p : { juce::Point<int> (0, 0), juce::Point<int> (79, 27), juce::Point<int> (2, 14), juce::Point<int> (77, 14) })
        EXPECT_TRUE (coloursNear (normal.getPixelAt (p.x, p.y), buttonOff)) << p.toString();

    button.setState (juce::Button::buttonOver);
    EXPECT_TRUE (imagesEqual (normal, renderComponent (button)));
    button.setState (juce::Button::buttonDown);
    EXPECT_TRUE (imagesEqual (normal, renderComponent (button)));
    // Each state is undone before the next is tried, so a difference can be traced to one cause.
    button.setState (juce::Button::buttonNormal);

    // Not dimmed when disabled.
    button.setEnabled (false);
    EXPECT_TRUE (imagesEqual (normal, renderComponent (button)));
    button.setEnabled (true);

    button.setToggleState (true, juce::dontSendNotification);
    const auto on = renderComponent (button);
    savePng (on, "QxCLAF_Main_button_on");
    EXPECT_TRUE (coloursNear (on.getPixelAt (0, 0), buttonOn));
    EXPECT_TRUE (coloursNear (on.getPixelAt (79, 27), buttonOn));
}

TEST_F (QxCLAF_MainButton, TextColourIsTheLooksNotTheButtons)
{
    // Set on the button itself, where a colour would normally override the look's. No red may
    // appear in the result.
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::red);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::red);
    button.setSize (160, 56); // large enough for whole pixels of text colour

    auto image = renderComponent (button);
    EXPECT_GT (countPixels (image, image.getBounds(), textOff), 10);
    EXPECT_EQ (countPixels (image, image.getBounds(), juce::Colours::red, 40), 0);

    button.setToggleState (true, juce::dontSendNotification);
    image = renderComponent (button);
    savePng (image, "QxCLAF_Main_button_on_large");
    EXPECT_GT (countPixels (image, image.getBounds(), textOn), 10);
    // The on colour has to replace the off colour for the whole caption, not just be drawn over
    // it.
    EXPECT_EQ (countPixels (image, image.getBounds(), textOff, 8), 0);
}

TEST_F (QxCLAF_MainButton, TextRectangleFromTheIndents)
{
    struct Case
    {
        int w, h;
        int edges;
        juce::Rectangle<int> textArea;
        float fontHeight;
    };

    // The indents are min (fontHeight, 2 + cornerSize / 2), or / 4 on a connected side, in whole
    // numbers: 2 + 50 / 2 = 27 and 2 + 50 / 4 = 14. The widths follow: 200 - 27 - 14 = 159.
    for (const auto& c : {
             // 28 high: font 22, yIndent 4, fontHeight 13, cornerSize 14, indents min (13, 9).
             Case { 80, 28, 0, { 9, 4, 62, 20 }, 22.0f },
             // cornerSize 50: indents min (48, 27) or, connected, min (48, 14).
             Case { 200, 100, 0, { 27, 4, 146, 92 }, 80.0f },
             Case { 200, 100, juce::Button::ConnectedOnLeft, { 14, 4, 159, 92 }, 80.0f },
             Case { 200, 100, juce::Button::ConnectedOnRight, { 27, 4, 159, 92 }, 80.0f },
             // 10 high: font 8, yIndent 3, fontHeight 5, cornerSize 5, indents min (5, 4).
             Case { 40, 10, 0, { 4, 3, 32, 4 }, 8.0f } })
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h) + " edges " + juce::String (c.edges));
        button.setSize (c.w, c.h);
        // Set on each turn, as the edges would otherwise carry over from the case before.
        button.setConnectedEdges (c.edges);
        const auto image = renderComponent (button);
        savePng (image, "QxCLAF_Main_button_" + juce::String (c.w) + "x" + juce::String (c.h) + "_" + juce::String (c.edges));

        const auto expected = fittedTextBounds (robotoMedium (c.fontHeight), "OK", c.textArea, juce::Justification::centred, 1, 0.0f);
        // The ink's outline is checked first because it tells where the text went wrong; the pixel
        // comparison below is stricter but says only how much differs.
        const auto ink = pixelBounds (image, image.getBounds(), differsFrom (buttonOff, 20));
        EXPECT_TRUE (inkMatches (ink, expected));

        const auto reference = expectedText (c.w, c.h, buttonOff, robotoMedium (c.fontHeight), textOff, "OK", c.textArea,
                                             juce::Justification::centred, 1, 0.0f);
        EXPECT_EQ (differingPixels (image, reference, image.getBounds()), 0);
    }
}

TEST_F (QxCLAF_MainButton, LongTextIsFittedAtTheFrameworksDefaultSqueeze)
{
    // Minimum horizontal scale 0: the framework's default applies.
    button.setButtonText ("Preset folder not found");
    button.setSize (80, 28);
    const auto image = renderComponent (button);
    savePng (image, "QxCLAF_Main_button_long");

    // The reference states the framework's factor explicitly, while the case above draws with 0;
    // equal pixels show that 0 selects that default and not unlimited squeezing.
    const auto reference = expectedText (80, 28, buttonOff, robotoMedium (22.0f), textOff, "Preset folder not found",
                                         { 9, 4, 62, 20 }, juce::Justification::centred, 1,
                                         juce::Font::getDefaultMinimumHorizontalScaleFactor());
    EXPECT_EQ (differingPixels (image, reference, image.getBounds()), 0);
}

TEST_F (QxCLAF_MainButton, NoTextWhenTheTextRectangleHasNoWidth)
{
    // 8 x 28: indents min (13, 2 + 4 / 2) = 4 each, so no width is left.
    button.setSize (8, 28);
    auto image = renderComponent (button);
    // Every pixel is fill, so nothing of the caption has leaked out of its empty area.
    EXPECT_EQ (countPixels (image, image.getBounds(), buttonOff), 8 * 28);

    // 9 x 28 leaves one pixel: the text is squeezed into it.
    button.setSize (9, 28);
    // Here cornerSize is 9 / 2 = 4, which again gives indents of 4, and 9 - 8 = 1 pixel remains.
    image = renderComponent (button);
    EXPECT_LT (countPixels (image, image.getBounds(), buttonOff), 9 * 28);
}

TEST_F (QxCLAF_MainButton, AnySizeDrawsSafely)
{
    for (const auto size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (0, 30),
                             juce::Point<int> (30, 0), juce::Point<int> (100000, 100000) })
    {
        button.setSize (size.x, size.y);
        // A new image for each size, so the pixels of one case cannot hide an error in the next.
        auto image = blankImage (16, 16);
        {
            juce::Graphics g (image);
            // Called directly instead of through renderComponent, which would need an image as
            // large as the button. No component clips the drawing here, so paint outside the
            // bounds would be seen.
            look.drawButtonBackground (g, button, buttonOff, true, true);
            look.drawButtonText (g, button, true, true);
        }

        // The fill covers the button and nothing else; the caption of a huge
        // button lies at its centre, far from this corner.
        const juce::Rectangle<int> bounds (size.x, size.y);
        EXPECT_EQ (countDrawnOutside (image, bounds), 0) << size.toString();
        // The expected count is the part of the button that lies within the 16 x 16 image: 0 when
        // a side is 0, 1 for 1 x 1 and 256 for the huge one.
        EXPECT_EQ (countPixels (image, bounds, buttonOff), bounds.getIntersection (image.getBounds()).getWidth()
                                                               * bounds.getIntersection (image.getBounds()).getHeight())
            << size.toString();
    }
    SUCCEED();
}
