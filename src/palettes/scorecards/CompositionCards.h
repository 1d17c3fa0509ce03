// The composition guides' cards: Divine Proportion (card 44) and Layout Grid (card 45). Each
// switches its guide on and off and sets its shape, lines, line colours and opacity through the
// commands of the guide's setters, and keeps named presets at its foot; the slider values are 16.16
// (65536 is 100 %, 205888 half a turn). A colour rectangle sits under its line's check box.
#pragma once

#include "palettes/scorecards/BrushPanelCards.h"
#include "palettes/scorecards/StandardCardParts.h"

namespace palettes {

inline constexpr short kDivineProportionCard = 44, kLayoutGridCard = 45;
// Integer division drops the remainder, so a percent is 655: a slider that ends at 100 *
// kGuidePercent ends at 65500, and one that ends at 200 times it at 131000. The percent sliders
// take both their ends and their step from this constant, so whole steps lead from one end to the
// other. Half a turn is pi in 16.16, so the guides' angles are in radians.
inline constexpr long kGuidePercent = 65536 / 100, kGuideHalfTurn = 205888;
// The pop-ups the presets file fills with the guides' saved presets.
inline constexpr short kGoldenPresetsMenu = 2208, kLayoutPresetsMenu = 2209;

// Each entry gives the label, the update category the box joins, the procedure it runs, its place
// as top, left, bottom and right, and its tool tip. Category and procedure are both plain strings,
// so swapping them would still compile. Show has a row to itself at the top; the other three share
// the row from 192 to 210.
inline constexpr StandardCheck kDivineProportionChecks[] = {
    {"Show",
     "Enable Golden Section Update",
     "Enable Golden Section",
     {4, 8, 22, 192},
     "Show the divine proportion over the document"},
    {"Grid",
     "Enable Golden Grid Update",
     "Enable Golden Grid",
     {192, 8, 210, 64},
     "Draw the golden sections"},
    {"Spiral", "Enable Golden Spiral Update", "Enable Golden Spiral", {192, 68, 210, 128}, "Draw the spiral"},
    {"Axis", "Enable Golden Axis Update", "Enable Golden Axis", {192, 132, 210, 192}, "Draw the axis"},
};
// Each rectangle starts 4 below its check box, at the same left edge: the Spiral box is {192, 68,
// 210, 128}, so its colour starts at 214, 68. The places are written out, so a box that moves
// needs its rectangle moved with it.
inline constexpr StandardRect kDivineProportionColours[] = {
    {"Golden Grid", {214, 8, 234, 46}, "The colour of the golden sections"},
    {"Golden Spiral", {214, 68, 234, 106}, "The colour of the spiral"},
    {"Golden Axis", {214, 132, 234, 170}, "The colour of the axis"},
};
inline constexpr StandardPopup kDivineProportionPresets[] = {
    {"Golden Presets Popup",
     "Golden Presets Popup",
     kGoldenPresetsMenu,
     {240, 8, 260, 104},
     "A saved divine proportion"},
};
// The pop-up and these buttons share the row from 240 to 260 with gaps of 4: the pop-up ends at
// 104, Add runs from 108 to 146 and Delete from 150 to 192.
inline constexpr StandardButton kDivineProportionPresetButtons[] = {
    {"Add",
     "Golden Add Preset",
     {240, 108, 260, 146},
     "Save these settings under a name",
     "Golden Add Preset"},
    {"Delete",
     "Golden Delete Preset",
     {240, 150, 260, 192},
     "Delete the chosen preset",
     "Golden Delete Preset"},
};
// The rows are counted from 50, below the orientation buttons, which end at 44. A slider and its
// readout must be given the same row and top to stay together. After the place come the least
// value, the greatest and the step: Levels runs from 0 to 1310720 by 65536, so three levels are
// 196608.
inline constexpr StandardSlider kDivineProportionSliders[] = {
    {"Size", brush_slider_rect(0, 50), 10 * kGuidePercent, 200 * kGuidePercent, kGuidePercent,
     "Set Golden Size", 7, "The golden rectangle's size", "Golden Size", brush_readout_rect(0, 50)},
    {"Rotation", brush_slider_rect(1, 50), 0, 2 * kGuideHalfTurn, kGuideHalfTurn / 180, "Set Golden Angle", 1,
     "The guide's turn", "Golden Angle", brush_readout_rect(1, 50)},
    {"Opacity", brush_slider_rect(2, 50), 0, 100 * kGuidePercent, kGuidePercent, "Set Golden Opacity", 7,
     "The guide's opacity", "Golden Opacity", brush_readout_rect(2, 50)},
    {"Levels", brush_slider_rect(3, 50), 0, 20L << 16, 1L << 16, "Set Golden Levels", 6,
     "How many squares are cut off", "Golden Levels", brush_readout_rect(3, 50)},
};
// The eight orientations: which corner the spiral winds into and which way it turns.
inline constexpr StandardRadio kDivineProportionOrientations[] = {
    {"1", {26, 4, 44, 26}, "Wide, spiral from the right"},
    {"2", {26, 28, 44, 50}, "Tall, spiral from the bottom"},
    {"3", {26, 52, 44, 74}, "Wide, spiral from the left"},
    {"4", {26, 76, 44, 98}, "Tall, spiral from the top"},
    {"5", {26, 100, 44, 122}, "Wide, mirrored from the left"},
    {"6", {26, 124, 44, 146}, "Tall, mirrored from the top"},
    {"7", {26, 148, 44, 170}, "Wide, mirrored from the right"},
    {"8", {26, 172, 44, 194}, "Tall, mirrored from the bottom"},
};
// The buttons above have only a label, a place and a tool tip; the category and the procedure are
// given once, here, for the whole group.
inline constexpr StandardRadioGroup kDivineProportionOrientationGroup{
    "Golden Orientation Update", "Golden Orientation", nullptr, kDivineProportionOrientations};

// The rows of boxes at 98, 192 and 286 stand 94 apart, and the sliders fill the gaps between them,
// each pair starting 4 below a box: at 26, 120 and 214. A change to one row's height moves
// everything under it.
inline constexpr StandardCheck kLayoutGridChecks[] = {
    {"Show", "Enable Layout Grid Update", "Enable Layout Grid", {4, 8, 22, 192}, "Show the layout grid"},
    {"Lock divisions",
     "Layout Grid Sync Update",
     "Layout Grid Sync",
     {98, 8, 116, 192},
     "Keep the columns and rows the same number"},
    {"Lock sizes",
     "Layout Grid Size Sync Update",
     "Layout Grid Size Sync",
     {192, 8, 210, 192},
     "Keep the width and height the same percentage"},
    {"Columns",
     "Enable Layout Grid Vertical Update",
     "Enable Layout Grid Vertical",
     {286, 8, 304, 96},
     "Draw the lines between the columns"},
    {"Rows",
     "Enable Layout Grid Horizontal Update",
     "Enable Layout Grid Horizontal",
     {286, 100, 304, 192},
     "Draw the lines between the rows"},
};
inline constexpr StandardRect kLayoutGridColours[] = {
    {"Layout Grid Vertical Color", {308, 8, 328, 46}, "The colour of the lines between the columns"},
    {"Layout Grid Horizontal Color", {308, 100, 328, 138}, "The colour of the lines between the rows"},
};
// The foot of this card is laid out as on the Divine Proportion card, 94 lower: 334 here for 240
// there, with the same left and right edges.
inline constexpr StandardPopup kLayoutGridPresets[] = {
    {"Layout Grid Presets Popup",
     "Layout Grid Presets Popup",
     kLayoutPresetsMenu,
     {334, 8, 354, 104},
     "A saved layout grid"},
};
inline constexpr StandardButton kLayoutGridPresetButtons[] = {
    {"Add",
     "Layout Grid Add Preset",
     {334, 108, 354, 146},
     "Save these settings under a name",
     "Layout Grid Add Preset"},
    {"Delete",
     "Layout Grid Delete Preset",
     {334, 150, 354, 192},
     "Delete the chosen preset",
     "Layout Grid Delete Preset"},
};
// Vertical changes its meaning between these names. For the counts it means the upright lines, so
// "Set Layout Grid Vertical" takes the number of columns; for the sizes it means the height.
// Columns and rows start at 65536, which is one, so neither slider can reach zero. The step of
// Rotation is 205888 / 180, cut to 1143.
inline constexpr StandardSlider kLayoutGridSliders[] = {
    {"Columns", brush_slider_rect(0, 26), 1L << 16, 20L << 16, 1L << 16, "Set Layout Grid Vertical", 6,
     "How many columns", "Layout Grid Vertical", brush_readout_rect(0, 26)},
    {"Rows", brush_slider_rect(1, 26), 1L << 16, 20L << 16, 1L << 16, "Set Layout Grid Horizontal", 6,
     "How many rows", "Layout Grid Horizontal", brush_readout_rect(1, 26)},
    {"Height", brush_slider_rect(0, 120), 10 * kGuidePercent, 200 * kGuidePercent, kGuidePercent,
     "Set Layout Grid Size Vertical", 7, "The grid's height, of the document's", "Layout Grid Size Vertical",
     brush_readout_rect(0, 120)},
    {"Width", brush_slider_rect(1, 120), 10 * kGuidePercent, 200 * kGuidePercent, kGuidePercent,
     "Set Layout Grid Size Horizontal", 7, "The grid's width, of the document's",
     "Layout Grid Size Horizontal", brush_readout_rect(1, 120)},
    {"Rotation", brush_slider_rect(0, 214), 0, 2 * kGuideHalfTurn, kGuideHalfTurn / 180,
     "Set Layout Grid Angle", 1, "The grid's turn", "Layout Grid Angle", brush_readout_rect(0, 214)},
    {"Opacity", brush_slider_rect(1, 214), 0, 100 * kGuidePercent, kGuidePercent, "Set Layout Grid Opacity",
     7, "The grid's opacity", "Layout Grid Opacity", brush_readout_rect(1, 214)},
};

}  // namespace palettes
