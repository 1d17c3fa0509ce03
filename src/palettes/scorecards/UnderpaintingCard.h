// Underpainting: what the clone source is given before auto-painting paints from it. A colour
// scheme, the photo-enhancement style with its presets, brightness and contrast, hue, saturation
// and value, the smart blur, the edge effect with its amount, and Reset and Apply for an effect
// not yet committed. The colour-scheme and edge pop-ups take their menus from their stuffing
// procedures; the style pop-up is filled from the presets file.
#pragma once

#include "palettes/scorecards/BrushPanelCards.h"
#include "palettes/scorecards/StandardCardParts.h"

namespace palettes {

inline constexpr short kUnderpaintingCard = 40;
inline constexpr short kUnderpaintingColorsMenu = 208, kUnderpaintingEdgesMenu = 2230,
                       kUnderpaintingStylesMenu = 2231;
// Moving this one number shifts the six upper sliders, their readouts and every row worked out
// from them below.
inline constexpr short kUnderpaintingSlidersTop = 80;
constexpr Rect underpainting_slider_rect(short n) { return brush_slider_rect(n, kUnderpaintingSlidersTop); }
constexpr Rect underpainting_readout_rect(short n) { return brush_readout_rect(n, kUnderpaintingSlidersTop); }
// From here down each row hangs on the one before: the edge pop-up starts where six slider rows
// end, its slider 24 lower (the pop-up's height of 20 plus a gap of 4), and the buttons one slider
// row after that. A seventh slider in the upper group needs the 6 changed too.
inline constexpr short kUnderpaintingEdgeRow = brush_rows_end(6, kUnderpaintingSlidersTop);
inline constexpr short kUnderpaintingEdgeSliderTop = short(kUnderpaintingEdgeRow + 24);
inline constexpr short kUnderpaintingButtonsRow = brush_rows_end(1, kUnderpaintingEdgeSliderTop);

// Rectangles run top, left, bottom, right. The style pop-up ends at 104 instead of 192 because Add
// and Delete share its row. The closing true is set on the two entries whose menus come from
// stuffing procedures.
inline constexpr StandardPopup kUnderpaintingPopups[] = {
    {"UP Color Scheme",
     "UP Color Scheme",
     kUnderpaintingColorsMenu,
     {6, 8, 26, 192},
     "The colours the clone source is pulled towards",
     true},
    {"Underpainting Style",
     "Underpainting Style",
     kUnderpaintingStylesMenu,
     {32, 8, 52, 104},
     "A saved photo enhancement"},
    {"Edge Effect Type",
     "Edge Effect Type",
     kUnderpaintingEdgesMenu,
     {kUnderpaintingEdgeRow, 8, short(kUnderpaintingEdgeRow + 20), 192},
     "The outline the picture fades out beyond",
     true},
};
// The index given to the slider rectangle and to the readout rectangle must match, or a number
// appears beside the wrong track. Hue spans half of kOne each way; blur and edge amount start at
// 0, having no negative side. Edge Amount is row 0 of its own group, since the edge pop-up lies
// between it and the others. The two command-like strings are the same in most entries but differ
// for Smart Blur and Edge Amount.
inline constexpr StandardSlider kUnderpaintingSliders[] = {
    {"Brightness", underpainting_slider_rect(0), -kOne, kOne, kHundredth, "UP Set Brightness", kPercentReport,
     "Lighter or darker", "UP Set Brightness", underpainting_readout_rect(0)},
    {"Contrast", underpainting_slider_rect(1), -kOne, kOne, kHundredth, "UP Set Contrast", kPercentReport,
     "More or less contrast", "UP Set Contrast", underpainting_readout_rect(1)},
    {"Hue", underpainting_slider_rect(2), -kOne / 2, kOne / 2, kHundredth, "UP Set Hue", kPercentReport,
     "The hues turned", "UP Set Hue", underpainting_readout_rect(2)},
    {"Saturation", underpainting_slider_rect(3), -kOne, kOne, kHundredth, "UP Set Saturation", kPercentReport,
     "Richer or greyer colours", "UP Set Saturation", underpainting_readout_rect(3)},
    {"Value", underpainting_slider_rect(4), -kOne, kOne, kHundredth, "UP Set Value", kPercentReport,
     "Lighter or darker colours", "UP Set Value", underpainting_readout_rect(4)},
    {"Smart Blur", underpainting_slider_rect(5), 0, kOne, kHundredth, "Set Smart Blur", kPercentReport,
     "Flat areas smoothed, edges kept", "Smart Blur Slider", underpainting_readout_rect(5)},
    {"Edge Amount", brush_slider_rect(0, kUnderpaintingEdgeSliderTop), 0, kOne, kHundredth, "Set Edge Amount",
     kPercentReport, "How far in from the sides the picture fades", "Edge Slider",
     brush_readout_rect(0, kUnderpaintingEdgeSliderTop)},
};
// Add (108 to 146) and Delete (150 to 192) continue the style pop-up's row with gaps of 4. Reset
// and Apply share the last string, so both hang on the same state, an effect not yet committed.
inline constexpr StandardButton kUnderpaintingButtons[] = {
    {"Add", "UP Add Preset", {32, 108, 52, 146}, "Save this enhancement under a name", "UP Add Preset"},
    {"Delete", "UP Delete Preset", {32, 150, 52, 192}, "Delete the chosen enhancement", "UP Delete Preset"},
    {"Reset",
     "Reset Underpainting",
     {kUnderpaintingButtonsRow, 8, short(kUnderpaintingButtonsRow + 20), 98},
     "Put back the pixels from before the underpainting",
     "Underpainting Limbo"},
    {"Apply",
     "Apply Underpainting",
     {kUnderpaintingButtonsRow, 102, short(kUnderpaintingButtonsRow + 20), 192},
     "Keep the underpainting as one step to undo",
     "Underpainting Limbo"},
};
// The buttons' height of 20 plus a margin of 6, the same as above the first pop-up.
inline constexpr short kUnderpaintingCardBody = short(kUnderpaintingButtonsRow + 26);

}  // namespace palettes
