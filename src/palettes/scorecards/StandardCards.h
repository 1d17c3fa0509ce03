// The standard cards: each is made from the state of its number of palette 4, a palette that never
// shows itself and only holds the states. The states whose controls exist are built here from one
// table; the palettes of cards then take their objects (see ScoreCardPalettes.h).
#pragma once

#include <span>
#include <vector>

#include "palettes/scorecards/BrushPanelCards.h"
#include "palettes/scorecards/CompositionCards.h"
#include "palettes/scorecards/ExpressionCard.h"
#include "palettes/scorecards/StandardCardParts.h"
#include "palettes/scorecards/UnderpaintingCard.h"

namespace palettes {

// The current layer's opacity, 0 to 1 in 16.16, a hundredth a step.
inline constexpr StandardSlider kLayersCardSliders[] = {
    {"Opacity",
     {8, 8, 24, 192},
     0,
     1 << 16,
     (1 << 16) / 100,
     "Set Floater Opacity",
     3,
     "The current layer's opacity"},
};

// The composite method and the masking of the current layer, one above the other below the
// slider: item n + 1 of either menu is value n.
inline constexpr short kCompositeMethodMenu = 179;
inline constexpr short kLayerMaskingMenu = 194;
inline constexpr StandardPopup kLayersCardPopups[] = {
    {"Floater Composite Method",
     "Set Floater Composite Method",
     kCompositeMethodMenu,
     {30, 8, 50, 192},
     "How the current layer combines with what is below it"},
    {"Floater Mask View Mode",
     "Set Floater Mask View Mode",
     kLayerMaskingMenu,
     {54, 8, 74, 192},
     "Where the current layer's mask lets it show"},
};

// The layers, top first, below the pop-ups; the list grows with the card.
inline constexpr StandardList kLayersCardLists[] = {
    {"Floater List", {80, 4, 268, 181}, {80, 181, 268, 196}, "The layers of the current document"},
};

// Papers: the selector of the library's papers, the preview a drag moves over the paper, the
// paper's scale, contrast and brightness, and its Invert and Directional toggles.
inline constexpr StandardSlider kPapersCardSliders[] = {
    {"Scale", {44, 8, 60, 192}, 1 << 14, 4 << 16, 1 << 10, "Set Paper Scale", 3, "The paper's scale"},
    {"Contrast",
     {66, 8, 82, 192},
     1 << 14,
     4 << 16,
     1 << 10,
     "Set Paper Contrast",
     3,
     "The paper's contrast"},
    {"Brightness",
     {88, 8, 104, 192},
     0,
     1 << 16,
     1 << 10,
     "Set Paper Brightness",
     3,
     "The paper's brightness"},
};
inline constexpr StandardRect kPapersCardRects[] = {
    {"Current Paper", {6, 8, 36, 58}, "Choose a paper"},
};
inline constexpr StandardPicture kPapersCardPictures[] = {
    {"Paper Preview",
     "Adjust Grain Origin",
     "Current Paper",
     {5, 66, 37, 192},
     "Drag to move over the paper"},
};
inline constexpr StandardCheck kPapersCardChecks[] = {
    {"Invert", "Paper Invert Grain", "Toggle Invert Paper Grain", {110, 8, 128, 96}, "Invert the paper"},
    {"Directional",
     "Paper Directional Grain",
     "Toggle Directional Paper Grain",
     {110, 100, 128, 192},
     "Grain that follows the stroke's direction"},
};
// Patterns: the selector of the pattern libraries' patterns, the square that shows the clone source
// tiled (a drag moves its origin), the pattern's scale and offset, and how it tiles.
inline constexpr StandardRect kPatternsCardRects[] = {
    {"Current Pattern", {6, 8, 36, 58}, "Choose a pattern"},
};
inline constexpr StandardPicture kPatternsCardPictures[] = {
    {"Pattern Preview",
     "Adjust Pattern Origin",
     "Current Pattern",
     {5, 66, 69, 192},
     "Drag to move over the pattern"},
};
inline constexpr StandardSlider kPatternsCardSliders[] = {
    {"Scale",
     {76, 8, 92, 192},
     1 << 14,
     4 << 16,
     1 << 10,
     "Set Pattern Scale",
     3,
     "The pattern's scale",
     "Pattern Scale"},
    {"Offset",
     {98, 8, 114, 192},
     0,
     1 << 16,
     1 << 10,
     "Set Pattern Offset",
     3,
     "How far rows or columns shift",
     "Pattern Offset"},
};
inline constexpr StandardRadio kPatternTypes[] = {
    {"Rectangular", {120, 8, 138, 70}, "The tiles line up"},
    {"Rows", {120, 72, 138, 130}, "Each row of tiles shifts by the offset"},
    {"Columns", {120, 132, 138, 192}, "Each column of tiles shifts by the offset"},
};
inline constexpr StandardRadioGroup kPatternTypeGroup{"Pattern Type", "Set Pattern Type", "", kPatternTypes};
// Gradients: the selector of the library's gradients, the square that shows the gradient at its
// angle (held down, a spiral turns), the bar of its colours, and its type and order.
inline constexpr StandardRect kGradientsCardRects[] = {
    {"Current Grad", {6, 8, 36, 58}, "Choose a gradient"},
};
inline constexpr StandardPicture kGradientsCardPictures[] = {
    {"Grad Preview", "Animate Grad Square", "Current Grad", {6, 66, 70, 130}, "The gradient at its angle"},
    {"Linear Grad", "", "Linear Grad", {78, 8, 94, 192}, "The gradient's colours"},
};
// Beside the square: the ring around which the gradient's angle is dragged, its marker at the angle.
inline constexpr StandardMasked kGradientsCardMasked[] = {
    {"Grad Angle Ring",
     "Grad Angle",
     {10, 140, 64, 194},
     9,
     "Drag around the ring to set the angle; with Ctrl, a spiral's twist"},
};
// Below the bar: the gradient's type and the order its colours run in.
inline constexpr short kGradientTypeMenu = 2173;
inline constexpr short kGradientOrderMenu = 2174;
inline constexpr StandardPopup kGradientsCardPopups[] = {
    {"Grad Type", "Set Grad Type", kGradientTypeMenu, {100, 8, 120, 192}, "The gradient's type"},
    {"Grad Order",
     "Set Grad Order",
     kGradientOrderMenu,
     {124, 8, 144, 192},
     "The order of the gradient's colours"},
};

// Weaves: the selector of the library's weaves and the weave's preview, its name, how far it runs
// before it repeats across and down, the shaded look, and the size and thickness of the threads
// across (warp) and down (weft).
inline constexpr short kWeavesCard = 6;
inline constexpr StandardRect kWeavesCardRects[] = {
    {"Current Weave", {6, 8, 36, 58}, "Choose a weave"},
};
inline constexpr StandardPicture kWeavesCardPictures[] = {
    {"Weave Preview", "", "Current Weave", {6, 66, 70, 194}, "The weave"},
};
inline constexpr StandardLabel kWeavesCardLabels[] = {
    {nullptr, "Weave Name", {76, 8, 94, 192}},
    {nullptr, "Weave Columns", {96, 8, 114, 100}, "%d px across"},
    {nullptr, "Weave Rows", {96, 100, 114, 192}, "%d px down"},
    {"Warp size", nullptr, {140, 8, 156, 66}},
    {"Warp fill", nullptr, {162, 8, 178, 66}},
    {"Weft size", nullptr, {184, 8, 200, 66}},
    {"Weft fill", nullptr, {206, 8, 222, 66}},
};
inline constexpr StandardCheck kWeavesCardChecks[] = {
    {"Shaded",
     "Weave Fiber Type",
     "Toggle Weaving Fiber Type",
     {116, 8, 134, 100},
     "Threads drawn with shadows"},
};
inline constexpr StandardSlider kWeavesCardSliders[] = {
    {"Horizontal Scale",
     {140, 68, 156, 192},
     1 << 16,
     20 << 16,
     1 << 16,
     "Set Weave H Scale",
     3,
     "Pixels from one warp thread to the next",
     "Weave H Scale"},
    {"Horizontal Thickness",
     {162, 68, 178, 192},
     0,
     1 << 16,
     1 << 10,
     "Set Weave H Thickness",
     3,
     "How much of its cell a warp thread covers",
     "Weave H Thickness"},
    {"Vertical Scale",
     {184, 68, 200, 192},
     1 << 16,
     20 << 16,
     1 << 16,
     "Set Weave V Scale",
     3,
     "Pixels from one weft thread to the next",
     "Weave V Scale"},
    {"Vertical Thickness",
     {206, 68, 222, 192},
     0,
     1 << 16,
     1 << 10,
     "Set Weave V Thickness",
     3,
     "How much of its cell a weft thread covers",
     "Weave V Thickness"},
};

// Color Info: the hue ring with the lightness-saturation triangle inside it, the foreground and
// background swatches and the text square beside them, and the edited colour's three components.
inline constexpr short kColorInfoCard = 8;
inline constexpr StandardMasked kColorInfoMasked[] = {
    {"Color Hue Ring", "Current Color", {6, 4, 146, 144}, 11, "Drag around the ring to choose the hue"},
    {"Color Triangle",
     "Current Color",
     {33, 49, 120, 125},
     9,
     "Drag in the triangle to choose saturation and lightness"},
};
inline constexpr StandardPicture kColorInfoPictures[] = {
    {"Current Color", "Set Current Color", "Current Color", {8, 152, 36, 194}, "The main colour"},
    {"Background Color",
     "Set Background Color",
     "Background Color",
     {40, 152, 62, 194},
     "The background colour"},
    {"Current Color 2",
     "Toggle HSV RGB Square",
     "HSV Square",
     {70, 152, 104, 194},
     "The colour as text; press to change how"},
};
inline constexpr StandardSlider kColorInfoSliders[] = {
    {"Red", {154, 8, 170, 192}, 0, 255 << 16, 1 << 16, "Set Red", 6, "The colour's red", "Color Red"},
    {"Green", {176, 8, 192, 192}, 0, 255 << 16, 1 << 16, "Set Green", 6, "The colour's green", "Color Green"},
    {"Blue", {198, 8, 214, 192}, 0, 255 << 16, 1 << 16, "Set Blue", 6, "The colour's blue", "Color Blue"},
};

// Mixer: the eleven swatches along the top, the pad view, the six tools as radio buttons (in
// the order of their numbers) with the zoom buttons beside them, and the brush size.
inline constexpr short kMixerCard = 2;
constexpr Rect mixer_swatch_rect(short n) { return Rect{4, short(6 + 17 * n), 20, short(22 + 17 * n)}; }
#define JOT_MIXER_SWATCH(n)                                                                           \
  StandardPicture {                                                                                   \
    "Compute Mixer Swatch " #n, "Mixer Swatch", "Compute Mixer Swatch " #n, mixer_swatch_rect(n - 1), \
        "Press to paint with this colour; Ctrl-press to keep the current colour here", "Swatch " #n   \
  }
inline constexpr StandardPicture kMixerSwatches[] = {
    JOT_MIXER_SWATCH(1), JOT_MIXER_SWATCH(2),  JOT_MIXER_SWATCH(3),  JOT_MIXER_SWATCH(4),
    JOT_MIXER_SWATCH(5), JOT_MIXER_SWATCH(6),  JOT_MIXER_SWATCH(7),  JOT_MIXER_SWATCH(8),
    JOT_MIXER_SWATCH(9), JOT_MIXER_SWATCH(10), JOT_MIXER_SWATCH(11),
};
#undef JOT_MIXER_SWATCH
// The category the pad view asks for its cursor.
inline constexpr short kMixerCursorCategory = 226;
inline constexpr StandardMasked kMixerMasked[] = {
    {"Mixer Palette Click",
     "Mixer Palette Update",
     {24, 4, 184, 196},
     0,
     "Paint, smear and pick colours here; hold Space to pan",
     kMixerCursorCategory,
     true},
};
inline constexpr StandardRadio kMixerTools[] = {
    {"Paint", {188, 4, 206, 50}, "Lay paint in the current colour"},
    {"Smear", {188, 52, 206, 98}, "Drag the paint that is on the pad"},
    {"Sample", {188, 100, 206, 146}, "Pick a colour from the pad"},
    {"Load", {188, 148, 206, 194}, "Load the brush with the colours under it"},
    {"Zoom", {209, 4, 227, 50}, "Zoom in; with Ctrl, out; press twice for the actual size"},
    {"Pan", {209, 52, 227, 98}, "Drag the pad"},
};
inline constexpr StandardRadioGroup kMixerToolGroup{"Current Mixer Tool", "Set Mixer Tool", "Mixer Tool",
                                                    kMixerTools};
inline constexpr StandardButton kMixerButtons[] = {
    {"-", "Mixer Palette Zoom Out", {209, 100, 227, 146}, "Zoom out"},
    {"+", "Mixer Palette Zoom In", {209, 148, 227, 194}, "Zoom in"},
};
inline constexpr StandardSlider kMixerSliders[] = {
    {"Size",
     {233, 8, 249, 192},
     1 << 16,
     100 << 16,
     1 << 16,
     "Set Mixer Brush Size",
     11,
     "The size of the mixer's paint and smear tools",
     "Mixer Brush Size"},
};

// Cloning: the clone type, and the three flags of the cloners below it.
inline constexpr short kCloneTypeMenu = 526;
inline constexpr StandardPopup kCloningCardPopups[] = {
    {"Clone Type",
     "Set Clone Type",
     kCloneTypeMenu,
     {8, 8, 28, 192},
     "How the control points map the clone source"},
};
inline constexpr StandardCheck kCloningCardChecks[] = {
    {"Obey Source Selection",
     "Obey Source Selection",
     "Toggle Obey Source Selection",
     {34, 8, 52, 192},
     "Clone only what the source's selection holds"},
    {"Copy Source Selection",
     "Copy Source Selection",
     "Toggle Copy Source Selection",
     {56, 8, 74, 192},
     "Carry the source's selection over where you clone"},
    {"4-Point Tiling",
     "4-Point Tiling",
     "Toggle 4-Point Tiling",
     {78, 8, 96, 192},
     "Repeat the source beyond its four points"},
};

// Source Image: the preview of the document's embedded clone source, which a press replaces by a
// picture chosen in the open dialog, and the button that moves the document's own image there.
inline constexpr short kSourceImageCard = 29;
inline constexpr StandardMasked kSourceImageMasked[] = {
    {"CS Palette Click",
     "CS Palette Update",
     {8, 8, 136, 192},
     0,
     "The clone source; press to choose a picture for it",
     -1,
     true},
};
inline constexpr StandardButton kSourceImageButtons[] = {
    {"Use Open Image", "CS Use Open Image", {142, 8, 162, 192}, "Clone from this document's own image"},
};

// Scripts: the selector of the library's scripts at the top, then the list editor's rows of the
// script shown, eight at a time, and their scroll bar.
inline constexpr short kScriptsCard = 32;
inline constexpr StandardRect kScriptsCardRects[] = {
    {"Current Script", {6, 8, 36, 58}, "Choose a script"},
};
inline constexpr StandardList kScriptsCardLists[] = {
    {"Script List", {42, 4, 204, 181}, {42, 181, 204, 196}, "The steps of the script shown"},
};

// Channels: the rows of the current document's mask list and their scroll bar.
inline constexpr StandardList kChannelsCardLists[] = {
    {"Mask List", {4, 4, 204, 181}, {4, 181, 204, 196}, "The channels and masks of the current document"},
};

// Selection Portfolio: the stored selections of the current library, as names or thumbnails, and
// below them the preview of the one picked.
inline constexpr short kSelectionPortfolioCardNumber = 33;
inline constexpr StandardList kSelectionPortfolioLists[] = {
    {"Selection List", {6, 4, 136, 181}, {6, 181, 136, 196}, "The selections kept in the library"},
};
inline constexpr StandardRect kSelectionPortfolioRects[] = {
    {"Current Selection", {142, 8, 174, 40}, "The selection picked in the list"},
};
// Image Portfolio: the floaters kept in the image portfolio, and the one picked.
inline constexpr short kImagePortfolioCardNumber = 34;
inline constexpr StandardList kImagePortfolioLists[] = {
    {"Image List", {6, 4, 136, 181}, {6, 181, 136, 196}, "The layers kept in the image portfolio"},
};
inline constexpr StandardRect kImagePortfolioRects[] = {
    {"Current Image", {142, 8, 174, 40}, "The layer picked in the list"},
};
// Tracker: the recent brushes, as rows with names, thumbnails or strokes; the list grows with the
// card.
inline constexpr short kTrackerCardNumber = 37;
inline constexpr StandardList kTrackerCardLists[] = {
    {"Tracker", {6, 4, 156, 181}, {6, 181, 156, 196}, "The brushes painted with lately"},
};

// Info: the document's preview and its size and resolution at the top; below them the pointer
// position with the selection's size, and its corners, whose fields show the current colour (and
// their icons the colour ones) while the dropper is current.
inline constexpr short kInfoCardNumber = 36;
inline constexpr StandardRect kInfoCardRects[] = {
    {"Info Preview", {8, 8, 72, 72}, "The document"},
    {"Info Docinfo", {6, 80, 122, 196}, "The document's size and resolution"},
    {"Info XY", {128, 8, 158, 96}, "Where the pointer is"},
    {"Info WH", {128, 104, 158, 196}, "The selection's size"},
    {"Info TL", {164, 30, 210, 100}, "The selection's top left corner"},
    {"Info BR", {164, 126, 210, 196}, "The selection's bottom right corner"},
};
inline constexpr StandardLabel kInfoCardLabels[] = {
    {"TL", "Info TL Icon", {179, 8, 195, 28}},
    {"HSV", "Info HSV Icon", {179, 2, 195, 30}},
    {"BR", "Info BR Icon", {179, 104, 195, 124}},
    {"RGB", "Info RGB Icon", {179, 98, 195, 126}},
};

// Auto-Painting: the style and the stroke a run paints with, the smart-stroke switches, the random
// strokes' ranges and the pace, which of the ranges are drawn at random, the random-strokes
// switch with the Custom Strokes dialog's button, and Play and Stop. The two pop-ups take the
// menus the program builds (the styles, the saved strokes) from their stuffing procedures.
inline constexpr short kAutoPaintingCard = 42;
inline constexpr short kAutoPaintingStrokeMenu = 202;
// Where the underpainting's colours come from: item i sets the underpainting's colour-scheme
// pop-up to item i - 1 (item 1 leaves it).
inline constexpr short kAutoPaintingColorMenu = 2232;
inline constexpr short kAutoPaintingSlidersTop = 124;
inline constexpr StandardPopup kAutoPaintingPopups[] = {
    {"Auto Painting Style", "Auto Painting Style", 0, {6, 8, 26, 192}, "The style a run paints in", true},
    {"Auto Painting Color",
     "Auto Painting Color",
     kAutoPaintingColorMenu,
     {30, 8, 50, 192},
     "Where the underpainting's colours come from"},
    {"AutoPaint Stroke",
     "AutoPaint Stroke",
     kAutoPaintingStrokeMenu,
     {54, 8, 74, 192},
     "The saved stroke random strokes are made from",
     true},
};
constexpr Rect autopainting_slider_rect(short n) { return brush_slider_rect(n, kAutoPaintingSlidersTop); }
constexpr Rect autopainting_readout_rect(short n) { return brush_readout_rect(n, kAutoPaintingSlidersTop); }
inline constexpr StandardSlider kAutoPaintingSliders[] = {
    {"Randomness", autopainting_slider_rect(0), 0, kOne, kHundredth, "AutoPaint Randomness", kPercentReport,
     "How far each stroke may stray from the saved one", "AutoPaint Randomness Slider",
     autopainting_readout_rect(0)},
    {"Pressure", autopainting_slider_rect(1), 0, kOne, kHundredth, "AutoPaint Pressure", kPercentReport,
     "The strokes' pressure", "AutoPaint Pressure Slider", autopainting_readout_rect(1)},
    {"Length", autopainting_slider_rect(2), 0, kOne, kHundredth, "AutoPaint Length", kPercentReport,
     "The strokes' length", "AutoPaint Length Slider", autopainting_readout_rect(2)},
    {"Rotation", autopainting_slider_rect(3), 0, kTurn, kDegree, "AutoPaint Direction", kAngleReport,
     "The strokes' direction", "AutoPaint Direction Slider", autopainting_readout_rect(3)},
    {"Brush Size", autopainting_slider_rect(4), kHundredth, kOne, kHundredth, "AutoPaint Size",
     kPercentReport, "The brush size as a share of the current brush's", "AutoPaint Size Slider",
     autopainting_readout_rect(4)},
    {"Speed", autopainting_slider_rect(5), 0, kOne, kHundredth, "AP Speed", kPercentReport,
     "How fast a run lays its strokes", "AP Speed", autopainting_readout_rect(5)},
};
inline constexpr short kAutoPaintingRandomRow = brush_rows_end(6, kAutoPaintingSlidersTop);
inline constexpr StandardLabel kAutoPaintingLabels[] = {
    {"Drawn at random:", nullptr, {kAutoPaintingRandomRow, 8, short(kAutoPaintingRandomRow + 16), 192}},
};
inline constexpr short kAutoPaintingChecksRow = short(kAutoPaintingRandomRow + 18);
inline constexpr short kAutoPaintingButtonsRow = short(kAutoPaintingChecksRow + 24);
inline constexpr StandardCheck kAutoPaintingChecks[] = {
    {"Smart Stroke Painting",
     "AP Enable Smart Stroke",
     "AP Enable Smart Stroke",
     {80, 8, 98, 192},
     "Strokes that follow the clone source's edges"},
    {"Smart Settings",
     "AP Enable Smart Settings",
     "AP Enable Smart Settings",
     {100, 8, 118, 192},
     "The smart-strokes style's brushes and sizes"},
    {"Pressure",
     "AutoPaint Pres Rnd Update",
     "AutoPaint Pres Rnd",
     {kAutoPaintingChecksRow, 8, short(kAutoPaintingChecksRow + 18), 70},
     "A pressure drawn at random in its range"},
    {"Length",
     "AutoPaint Length Rnd Update",
     "AutoPaint Length Rnd",
     {kAutoPaintingChecksRow, 72, short(kAutoPaintingChecksRow + 18), 128},
     "A length drawn at random in its range"},
    {"Direction",
     "AutoPaint Direction Rnd Update",
     "AutoPaint Direction Rnd",
     {kAutoPaintingChecksRow, 130, short(kAutoPaintingChecksRow + 18), 194},
     "A direction drawn at random in its range"},
    {"Random Strokes",
     "AP Random Strokes Update",
     "AP Random Strokes",
     {kAutoPaintingButtonsRow, 8, short(kAutoPaintingButtonsRow + 18), 110},
     "Strokes made from the saved stroke rather than smart strokes"},
};
inline constexpr short kAutoPaintingPlayRow = short(kAutoPaintingButtonsRow + 26);
inline constexpr StandardButton kAutoPaintingButtons[] = {
    {"Custom...",
     "Custom Strokes",
     {short(kAutoPaintingButtonsRow - 1), 114, short(kAutoPaintingButtonsRow + 19), 192},
     "Set the random strokes of the style",
     "Custom Strokes"},
    {"Play",
     "AP Play Script",
     {kAutoPaintingPlayRow, 8, short(kAutoPaintingPlayRow + 20), 98},
     "Paint the document from its clone source",
     "AP Script Playing"},
    {"Stop",
     "AP Stop Script",
     {kAutoPaintingPlayRow, 102, short(kAutoPaintingPlayRow + 20), 192},
     "Stop the run; what was laid stays",
     "AP Script Stopping"},
};
inline constexpr short kAutoPaintingCardBody = short(kAutoPaintingPlayRow + 26);

inline constexpr StandardCard kStandardCards[] = {
    {30, "Layers", 274, kLayersCardSliders, kLayersCardLists, {}, {}, {}, kLayersCardPopups},
    {kScriptsCard, "Scripts", 212, {}, kScriptsCardLists, kScriptsCardRects},
    {31, "Channels", 208, {}, kChannelsCardLists},
    {kSelectionPortfolioCardNumber,
     "Selection Portfolio",
     180,
     {},
     kSelectionPortfolioLists,
     kSelectionPortfolioRects},
    {kImagePortfolioCardNumber, "Image Portfolio", 180, {}, kImagePortfolioLists, kImagePortfolioRects},
    {kTrackerCardNumber, "Tracker", 162, {}, kTrackerCardLists},
    {3, "Papers", 134, kPapersCardSliders, {}, kPapersCardRects, kPapersCardPictures, kPapersCardChecks},
    {5,
     "Patterns",
     144,
     kPatternsCardSliders,
     {},
     kPatternsCardRects,
     kPatternsCardPictures,
     {},
     {},
     {},
     {},
     &kPatternTypeGroup},
    {4,
     "Gradients",
     150,
     {},
     {},
     kGradientsCardRects,
     kGradientsCardPictures,
     {},
     kGradientsCardPopups,
     kGradientsCardMasked},
    {kWeavesCard,
     "Weaves",
     230,
     kWeavesCardSliders,
     {},
     kWeavesCardRects,
     kWeavesCardPictures,
     kWeavesCardChecks,
     {},
     {},
     {},
     nullptr,
     kWeavesCardLabels},
    {kColorInfoCard,
     "Color Info",
     222,
     kColorInfoSliders,
     {},
     {},
     kColorInfoPictures,
     {},
     {},
     kColorInfoMasked},
    {kGeneralCard,
     "General",
     kGeneralCardBody,
     kGeneralCardSliders,
     {},
     {},
     {},
     kGeneralCardChecks,
     kGeneralCardPopups,
     {},
     {},
     nullptr,
     kGeneralCardLabels},
    {kSizeCard, "Size", brush_card_body(3), kSizeCardSliders},
    {kAngleCard, "Angle", brush_card_body(4), kAngleCardSliders},
    {kSpacingCard, "Spacing", brush_card_body(3), kSpacingCardSliders},
    {kBristleCard, "Bristle", brush_card_body(4), kBristleCardSliders},
    {kColorVariabilityCard,
     "Color Variability",
     brush_card_body(3, kColorVariabilityRows),
     kColorVariabilityCardSliders,
     {},
     {},
     {},
     {},
     kColorVariabilityCardPopups},
    {kExpressionCard,
     "Expression",
     kExpressionCardBody,
     kExpressionCardSliders,
     {},
     {},
     {},
     kExpressionCardChecks,
     kExpressionCardPopups,
     {},
     {},
     nullptr,
     kExpressionCardLabels},
    {kMouseCard, "Mouse", brush_card_body(4), kMouseCardSliders},
    {kWaterCard,
     "Water",
     kWaterCardBody,
     kWaterCardSliders,
     {},
     {},
     {},
     kWaterCardChecks,
     {},
     kWaterCardMasked},
    {kWellCard, "Well", kWellCardBody, kWellCardSliders, {}, {}, {}, kWellCardChecks},
    {kImpastoCard,
     "Impasto",
     kImpastoCardBody,
     kImpastoCardSliders,
     {},
     {},
     {},
     kImpastoCardChecks,
     kImpastoCardPopups},
    {kAirbrushCard, "Airbrush", brush_card_body(4), kAirbrushCardSliders},
    {kCloningCard, "Cloning", 102, {}, {}, {}, {}, kCloningCardChecks, kCloningCardPopups},
    {kSourceImageCard, "Source Image", 168, {}, {}, {}, {}, {}, {}, kSourceImageMasked, kSourceImageButtons},
    {kLiquidInkCard, "Liquid Ink", brush_card_body(8), kLiquidInkCardSliders},
    {kDigitalWaterCard, "Digital Water", brush_card_body(2), kDigitalWaterCardSliders},
    {kDigitalOilCard,
     "Digital Oil",
     kDigitalOilCardBody,
     kDigitalOilCardSliders,
     {},
     {},
     {},
     kDigitalOilCardChecks},
    {kDivineProportionCard,
     "Divine Proportion",
     264,
     kDivineProportionSliders,
     {},
     kDivineProportionColours,
     {},
     kDivineProportionChecks,
     kDivineProportionPresets,
     {},
     kDivineProportionPresetButtons,
     &kDivineProportionOrientationGroup},
    {kLayoutGridCard,
     "Layout Grid",
     358,
     kLayoutGridSliders,
     {},
     kLayoutGridColours,
     {},
     kLayoutGridChecks,
     kLayoutGridPresets,
     {},
     kLayoutGridPresetButtons},
    {kMixerCard,
     "Mixer",
     254,
     kMixerSliders,
     {},
     {},
     kMixerSwatches,
     {},
     {},
     kMixerMasked,
     kMixerButtons,
     &kMixerToolGroup},
    {kInfoCardNumber, "Info", 216, {}, {}, kInfoCardRects, {}, {}, {}, {}, {}, nullptr, kInfoCardLabels},
    {kAutoPaintingCard,
     "Auto-Painting",
     kAutoPaintingCardBody,
     kAutoPaintingSliders,
     {},
     {},
     {},
     kAutoPaintingChecks,
     kAutoPaintingPopups,
     {},
     kAutoPaintingButtons,
     nullptr,
     kAutoPaintingLabels},
    {kUnderpaintingCard,
     "Underpainting",
     kUnderpaintingCardBody,
     kUnderpaintingSliders,
     {},
     {},
     {},
     {},
     kUnderpaintingPopups,
     {},
     kUnderpaintingButtons},
};

// Whether the program has standard card `number` (a state of palette 4 it can be made from).
constexpr bool has_standard_card(short number) {
  for (const StandardCard& card : kStandardCards)
    if (card.number == number) return true;
  return false;
}

// Makes palette 4 with a state for each standard card (its objects built, or left for when the
// card is first needed while card_controls_on_demand()); the palette is listed by number only.
// Null when palette 4 exists already or cannot be made.
palette* build_standard_card_states();
// Makes the objects of a state of palette 4 from the table (nothing for a number it lacks).
void add_standard_card_objects(palette_state* state);
// The update categories the controls of standard card `number` may join.
std::vector<short> standard_card_categories(short number);
// Frees palette 4 and whatever its states still hold (at quit, and in tests).
void dispose_standard_card_states();

}  // namespace palettes
