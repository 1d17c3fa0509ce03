// The brush panels of the brush controls as standard cards: the general card (method, opacity and
// grain), size, angle, spacing, bristle, colour variability, water and well, impasto, mouse,
// airbrush, liquid ink, digital water and digital oil. Each
// control is found by the command that its setting answers to and follows the setting through its update
// category.
#pragma once

#include "palettes/scorecards/StandardCardParts.h"

namespace palettes {

// Ranges in 16.16; steps of one hundredth, of one degree and of one whole.
inline constexpr long kOne = 1L << 16;
inline constexpr long kHundredth = 655;
inline constexpr long kDegree = 1144;
inline constexpr long kQuarterTurn = 102944;  // pi / 2
inline constexpr long kTurn = 411775;         // 2 pi
inline constexpr long kHalfTurn = 205888;     // pi
inline constexpr long kTenth = 6554;
// Report numbers: angle in degrees, a logarithmic radius as its diameter, one, two and three
// decimals, whole number, percentage, the taper's distance, a size step as the percentage above 100.
inline constexpr short kAngleReport = 1, kDiameterReport = 2, kOneDecimalReport = 3, kTwoDecimalsReport = 4,
                       kWholeReport = 6, kThreeDecimalsReport = 5, kPercentReport = 7, kTaperReport = 8,
                       kStepPercentReport = 10;

// A card's slider rows, below `top`: each the slider's title on a line of its own, then its track
// with the value's field at the right; 34 pixels from one row to the next.
inline constexpr short kBrushRowPitch = 34, kBrushTitleLine = 14, kBrushTrackRow = 16;
// The rectangle of the n-th slider: its title line and its track row. A slider this tall shows
// its title above the track.
constexpr Rect brush_slider_rect(short n, short top = 8) {
  return Rect{short(top + kBrushRowPitch * n), 8,
              short(top + kBrushRowPitch * n + kBrushTitleLine + kBrushTrackRow), 192};
}
// Its value's field at the right of the track row, leaving the track to the left for a drag.
constexpr Rect brush_readout_rect(short n, short top = 8) {
  return Rect{short(top + kBrushRowPitch * n + kBrushTitleLine), 144,
              short(top + kBrushRowPitch * n + kBrushTitleLine + kBrushTrackRow), 192};
}
// Where what follows `rows` slider rows begins (the rows' drawn frames and a gap kept clear).
constexpr short brush_rows_end(short rows, short top = 8) { return short(top + kBrushRowPitch * rows + 4); }
// The body of a card of `rows` slider rows and nothing below them.
constexpr short brush_card_body(short rows, short top = 8) { return short(brush_rows_end(rows, top) - 2); }

// Card numbers, as the Window menu's items name them.
inline constexpr short kColorVariabilityCard = 10, kSpacingCard = 13, kBristleCard = 14, kAngleCard = 25;
inline constexpr short kGeneralCard = 24;
inline constexpr short kSizeCard = 12, kWellCard = 19, kWaterCard = 21, kAirbrushCard = 23, kImpastoCard = 26,
                       kLiquidInkCard = 27, kMouseCard = 17, kDigitalWaterCard = 38, kDigitalOilCard = 39,
                       kCloningCard = 22;

// The size's slider edits the natural logarithm of the largest radius: from one pixel (0) to a
// thousand (ln 1000).
inline constexpr long kLeastRadiusLog = 0, kGreatestRadiusLog = 452711;
inline constexpr StandardSlider kSizeCardSliders[] = {
    {"Size", brush_slider_rect(0), kLeastRadiusLog, kGreatestRadiusLog, kHundredth, "Set Brush Size",
     kDiameterReport, "The brush's largest diameter", "Brush Size", brush_readout_rect(0)},
    {"Min Size", brush_slider_rect(1), 0, kOne, kHundredth, "Set Brush Size Plus Minus", kPercentReport,
     "The smallest size as a share of the largest", "Brush Size Plus Minus", brush_readout_rect(1)},
    {"Size Step", brush_slider_rect(2), kOne, 2 * kOne, kHundredth, "Set Brush Size Step", kStepPercentReport,
     "How much the size may change from one dab to the next", "Brush Size Step", brush_readout_rect(2)},
};

// The dab's squeeze and angle, the angle's range and its step from one dab to the next.
inline constexpr StandardSlider kAngleCardSliders[] = {
    {"Squeeze", brush_slider_rect(0), kHundredth, kOne, kHundredth, "Set Brush Angle Squeeze", kPercentReport,
     "How narrow the dab is", "Brush Angle Squeeze", brush_readout_rect(0)},
    {"Angle", brush_slider_rect(1), 0, kTurn, kDegree, "Set Brush Angle", kAngleReport, "The dab's angle",
     "Brush Angle", brush_readout_rect(1)},
    {"Ang Range", brush_slider_rect(2), 0, kHalfTurn, kDegree, "Set Brush Angle Range", kAngleReport,
     "How far the angle may turn", "Brush Angle Range", brush_readout_rect(2)},
    {"Ang Step", brush_slider_rect(3), 0, kHalfTurn, kDegree, "Set Brush Angle Step", kAngleReport,
     "How far the angle turns from one dab to the next", "Brush Angle Step", brush_readout_rect(3)},
};

// How far apart the dabs lie, as a share of the size and at least in pixels, and the strokes a
// cubic dab lays between two points.
inline constexpr StandardSlider kSpacingCardSliders[] = {
    {"Spacing", brush_slider_rect(0), kHundredth, 2 * kOne, kHundredth, "Set Dab Spacing Size",
     kTwoDecimalsReport, "The dabs' distance as a share of the size", "Dab Spacing Size",
     brush_readout_rect(0)},
    {"Min Spacing", brush_slider_rect(1), kTenth, 20 * kOne, kTenth, "Set Dab Min Spacing", kOneDecimalReport,
     "The least distance between dabs, in pixels", "Dab Min Spacing", brush_readout_rect(1)},
    {"Cubic", brush_slider_rect(2), 2 * kOne, 30 * kOne, kOne, "Set N Cubic Intermediates", kWholeReport,
     "How many dabs a cubic stroke lays between two points", "N Cubic Intermediates", brush_readout_rect(2)},
};

// The bristles: their thickness, how they clump, the scale of the hairs, how far they follow the
// size.
inline constexpr StandardSlider kBristleCardSliders[] = {
    {"Thickness", brush_slider_rect(0), 0, kOne, kHundredth, "Set Bristle Thickness", kPercentReport,
     "How thick the bristles are", "Bristle Thickness", brush_readout_rect(0)},
    {"Clumpiness", brush_slider_rect(1), 0, kOne, kHundredth, "Set Bristle Clumpiness", kPercentReport,
     "How the bristles gather", "Bristle Clumpiness", brush_readout_rect(1)},
    {"Hair Scale", brush_slider_rect(2), kOne, 10 * kOne, kTenth, "Set Bristle Hair Scale", kOneDecimalReport,
     "The scale of the hairs", "Bristle Hair Scale", brush_readout_rect(2)},
    {"Scale/Size", brush_slider_rect(3), 0, kOne, kHundredth, "Set Bristle Scale Size", kPercentReport,
     "How far the bristles follow the size", "Bristle Scale Size", brush_readout_rect(3)},
};

// How each dab's colour strays from the colour: item n + 1 of the menu is type n (in hue,
// saturation and value; in red, green and blue; along the gradient; among the colour set's
// colours). The program's own menu, listed at start-up.
inline constexpr short kColorVariabilityTypeMenu = 2162;
inline constexpr StandardPopup kColorVariabilityCardPopups[] = {
    {"Color Variability Type",
     "Set Color Variability Type",
     kColorVariabilityTypeMenu,
     {8, 8, 28, 192},
     "How each dab's colour may vary"},
};
// How far each dab's colour may stray, below the pop-up: the titles follow the type.
inline constexpr short kColorVariabilityRows = 36;
inline constexpr StandardSlider kColorVariabilityCardSliders[] = {
    {"Hue", brush_slider_rect(0, kColorVariabilityRows), 0, kOne / 2, 328, "Set Color Variability Hue",
     kPercentReport, "How far the hue may vary", "Color Variability Hue",
     brush_readout_rect(0, kColorVariabilityRows)},
    {"Saturation", brush_slider_rect(1, kColorVariabilityRows), 0, kOne / 2, 328,
     "Set Color Variability Saturation", kPercentReport, "How far the saturation may vary",
     "Color Variability Saturation", brush_readout_rect(1, kColorVariabilityRows)},
    {"Value", brush_slider_rect(2, kColorVariabilityRows), 0, kOne / 2, 328, "Set Color Variability Value",
     kPercentReport, "How far the value may vary", "Color Variability Value",
     brush_readout_rect(2, kColorVariabilityRows)},
};

inline constexpr StandardSlider kMouseCardSliders[] = {
    {"Pressure", brush_slider_rect(0), 0, kOne, kHundredth, "Set Mouse Pressure", kPercentReport,
     "The pressure a mouse paints with", "Mouse Pressure", brush_readout_rect(0)},
    {"Tilt", brush_slider_rect(1), 0, kQuarterTurn, kDegree, "Set Mouse Tilt", kAngleReport,
     "The tilt a mouse paints with", "Mouse Tilt", brush_readout_rect(1)},
    {"Bearing", brush_slider_rect(2), 0, kTurn, kDegree, "Set Mouse Bearing", kAngleReport,
     "The bearing a mouse paints with", "Mouse Bearing", brush_readout_rect(2)},
    {"Wheel", brush_slider_rect(3), 0, kOne, kHundredth, "Set Mouse Wheel", kPercentReport,
     "The airbrush wheel a mouse paints with", "Mouse Wheel", brush_readout_rect(3)},
};

inline constexpr StandardSlider kWaterCardSliders[] = {
    {"Wetness", brush_slider_rect(0), 0, 1000 * kOne, kOne, "Set Brush Wetness", kWholeReport,
     "How much water the brush carries", "Brush Wetness", brush_readout_rect(0)},
    {"Pickup", brush_slider_rect(1), 0, kOne, kHundredth, "Set Brush Pickup", kPercentReport,
     "How much colour the water lifts", "Brush Pickup", brush_readout_rect(1)},
    {"Dry Rate", brush_slider_rect(2), 0, kOne, kHundredth, "Set Brush Dry Rate", kPercentReport,
     "How fast the water dries", "Brush Dry Rate", brush_readout_rect(2)},
    {"Evap Thresh", brush_slider_rect(3), 0, kOne, kHundredth, "Set Brush Evaporation Threshold",
     kPercentReport, "The water below which paint dries", "Brush Evaporation Threshold",
     brush_readout_rect(3)},
    {"Diffusion", brush_slider_rect(4), 0, kOne, kHundredth, "Set Brush Diffusion Amount", kPercentReport,
     "How far the paint spreads in the water", "Brush Diffusion Amount", brush_readout_rect(4)},
    {"Cap Factor", brush_slider_rect(5), 0, kOne / 10, 65, "Set Brush Capillary Factor", kThreeDecimalsReport,
     "How much the paper's grain draws the water", "Brush Capillary Factor", brush_readout_rect(5)},
    {"Grain Soak", brush_slider_rect(6), 0, kOne, kHundredth, "Set Brush Grain Soak In", kPercentReport,
     "How much the grain soaks up the paint", "Brush Grain Soak In", brush_readout_rect(6)},
    {"Wind Force", brush_slider_rect(7), 0, kOne, kHundredth, "Set Brush Diffuse Direction Amount",
     kPercentReport, "How strongly the wind moves the water", "Brush Diffuse Direction Amount",
     brush_readout_rect(7)},
};
// Below the sliders: the wind dial, and beside it the two check boxes.
inline constexpr short kWaterCardBelow = brush_rows_end(8), kWaterCardBody = kWaterCardBelow + 56;
inline constexpr StandardCheck kWaterCardChecks[] = {
    {"Accurate Diffusion",
     "Diffuse Accurate",
     "Toggle Diffuse Accurate",
     {kWaterCardBelow + 6, 64, kWaterCardBelow + 24, 192},
     "Diffuse exactly, more slowly"},
    {"Delay Diffusion",
     "Delayed Diffuse",
     "Toggle Delayed Diffuse",
     {kWaterCardBelow + 28, 64, kWaterCardBelow + 46, 192},
     "Diffuse when the stroke ends"},
};
// The wind's direction: drag around the dial.
inline constexpr StandardMasked kWaterCardMasked[] = {
    {"Wind Direction",
     "Wind Direction",
     {kWaterCardBelow, 8, kWaterCardBelow + 48, 56},
     0,
     "Drag around the dial to turn the wind"},
};

inline constexpr StandardSlider kWellCardSliders[] = {
    {"Resaturation", brush_slider_rect(0), 0, kOne, kHundredth, "Set Brush Resaturation", kPercentReport,
     "How much colour the brush takes up again", "Brush Resaturation", brush_readout_rect(0)},
    {"Bleed", brush_slider_rect(1), 0, kOne, kHundredth, "Set Brush Bleed", kPercentReport,
     "How much the colour below mixes in", "Brush Bleed", brush_readout_rect(1)},
    {"Dryout", brush_slider_rect(2), 0, 10 * kOne, kOne / 10, "Set Brush Dryout", kTaperReport,
     "How far the brush paints before it runs dry", "Brush Dryout", brush_readout_rect(2)},
};
inline constexpr short kWellCardBelow = brush_rows_end(3), kWellCardBody = kWellCardBelow + 46;
inline constexpr StandardCheck kWellCardChecks[] = {
    {"2D Well",
     "Two-Dimensional Well",
     "Toggle Two-Dimensional Well",
     {kWellCardBelow, 8, kWellCardBelow + 18, 192},
     "Keep the colours across the brush apart"},
    {"Multi-Colour Loading",
     "Multi-Color Brush Loading",
     "Toggle Multi-Color Brush Loading",
     {kWellCardBelow + 22, 8, kWellCardBelow + 40, 192},
     "Load the brush with the colours under it"},
};

inline constexpr short kDrawToMenu = 172;
inline constexpr StandardPopup kImpastoCardPopups[] = {
    {"Impasto Draw To", "Set Impasto Draw To", kDrawToMenu, {8, 8, 28, 192}, "What the brush paints"},
};
inline constexpr StandardSlider kImpastoCardSliders[] = {
    {"Depth", brush_slider_rect(0, 36), 0, 3 * kOne, kHundredth, "Set Impasto Depth", kPercentReport,
     "How deep the paint lies", "Impasto Depth", brush_readout_rect(0, 36)},
    {"Smoothing", brush_slider_rect(1, 36), 0, kOne, kHundredth, "Set Impasto Smoothing", kPercentReport,
     "How smooth the paint's surface is", "Impasto Smoothing", brush_readout_rect(1, 36)},
    {"Plow", brush_slider_rect(2, 36), 0, kOne, kHundredth, "Set Impasto Plow", kPercentReport,
     "How much the brush pushes the paint aside", "Impasto Plow", brush_readout_rect(2, 36)},
};
inline constexpr short kImpastoCardBelow = brush_rows_end(3, 36), kImpastoCardBody = kImpastoCardBelow + 26;
inline constexpr StandardCheck kImpastoCardChecks[] = {
    {"Invert",
     "Impasto Invert",
     "Toggle Impasto Invert",
     {kImpastoCardBelow, 8, kImpastoCardBelow + 18, 96},
     "Raise where the depth is low"},
    {"Negative Depth",
     "Impasto Negative Depth",
     "Toggle Impasto Negative Depth",
     {kImpastoCardBelow, 100, kImpastoCardBelow + 18, 192},
     "Dig into the paint"},
};

inline constexpr StandardSlider kAirbrushCardSliders[] = {
    {"Spread", brush_slider_rect(0), 0, kQuarterTurn, kDegree, "Set Spread", kAngleReport,
     "The angle of the spray", "Spread", brush_readout_rect(0)},
    {"Min Spread", brush_slider_rect(1), 0, kOne, kHundredth, "Set Min Spread", kPercentReport,
     "The least spread", "Min Spread", brush_readout_rect(1)},
    {"Flow", brush_slider_rect(2), kOne, 1200 * kOne, kOne, "Set Flow", kWholeReport, "How much paint flows",
     "Flow", brush_readout_rect(2)},
    {"Min Flow", brush_slider_rect(3), 0, kOne, kHundredth, "Set Min Flow", kPercentReport, "The least flow",
     "Min Flow", brush_readout_rect(3)},
};

inline constexpr StandardSlider kLiquidInkCardSliders[] = {
    {"Smoothness", brush_slider_rect(0), 0, kOne, kHundredth, "Set Brush Smoothness", kPercentReport,
     "How smooth the ink's edge is", "Brush Smoothness", brush_readout_rect(0)},
    {"Volume", brush_slider_rect(1), 0, kOne, kHundredth, "Set Brush Volume", kPercentReport,
     "How much ink the brush lays", "Brush Volume", brush_readout_rect(1)},
    {"Min Volume", brush_slider_rect(2), 0, kOne, kHundredth, "Set Brush Min Volume", kPercentReport,
     "The least ink", "Brush Min Volume", brush_readout_rect(2)},
    {"Rand Vol", brush_slider_rect(3), 0, kOne, kHundredth, "Set Brush Random Volume", kPercentReport,
     "How much the ink varies", "Brush Random Volume", brush_readout_rect(3)},
    {"Rand Size", brush_slider_rect(4), 0, kOne, kHundredth, "Set Brush Random Size", kPercentReport,
     "How much the size varies", "Brush Random Size", brush_readout_rect(4)},
    {"Bristle Frac", brush_slider_rect(5), 0, kOne, kHundredth, "Set Brush Bristle Fraction", kPercentReport,
     "How much of the brush is bristles", "Brush Bristle Fraction", brush_readout_rect(5)},
    {"Rand Br Vol", brush_slider_rect(6), 0, kOne, kHundredth, "Set Brush Bristle Random Volume",
     kPercentReport, "How much the bristles' ink varies", "Brush Bristle Random Volume",
     brush_readout_rect(6)},
    {"Rand Br Size", brush_slider_rect(7), 0, kOne, kHundredth, "Set Brush Bristle Random Size",
     kPercentReport, "How much the bristles' size varies", "Brush Bristle Random Size",
     brush_readout_rect(7)},
};

inline constexpr StandardSlider kDigitalWaterCardSliders[] = {
    {"Wet Fringe", brush_slider_rect(0), 0, kOne, kHundredth, "Set Wet Brush Fringe", kPercentReport,
     "How dark the wet paint's edge dries", "Wet Brush Fringe", brush_readout_rect(0)},
    {"Diffusion", brush_slider_rect(1), 0, 20 * kOne, kOne, "Set Wet Brush Diffusion", kWholeReport,
     "How far the wet paint spreads", "Wet Brush Diffusion", brush_readout_rect(1)},
};

// The general card, in two sections. "Method": what kind of brush paints and how it lays paint, each
// pop-up with its title at the left: item n + 1 of each menu is value n (the submethod's menu is the
// method's own, swapped in as the method changes). "Opacity and Grain": the two sliders, each with
// the expression that drives it during a stroke and its Invert box.
inline constexpr short kCardDabTypesMenu = 2170, kCardStrokeTypeMenu = 2171, kCardSourceMenu = 2172;
inline constexpr short kCardMethodMenu = 192, kCardSubmethodMenu = 2150, kCardExpressionMenu = 100;
constexpr Rect general_popup_rect(short n) { return Rect{short(22 + 24 * n), 80, short(42 + 24 * n), 192}; }
constexpr Rect general_popup_title_rect(short n) {
  return Rect{short(25 + 24 * n), 8, short(39 + 24 * n), 78};
}
// Each slider's row, then its expression's row below it.
inline constexpr short kGeneralOpacityTop = 164,
                       kGeneralOpacityExpression = brush_rows_end(1, kGeneralOpacityTop),
                       kGeneralGrainTop = kGeneralOpacityExpression + 26,
                       kGeneralGrainExpression = brush_rows_end(1, kGeneralGrainTop),
                       kGeneralCardBody = kGeneralGrainExpression + 26;
inline constexpr StandardPopup kGeneralCardPopups[] = {
    {"Dab Type", "Set Dab Type", kCardDabTypesMenu, general_popup_rect(0), "The kind of dab the brush lays"},
    {"Stroke Type", "Set Stroke Type", kCardStrokeTypeMenu, general_popup_rect(1),
     "How many dabs each point of a stroke lays"},
    {"Brush Method", "Set Brush Method", kCardMethodMenu, general_popup_rect(2),
     "How the brush lays its paint"},
    {"Brush Submethod", "Set Brush Submethod", kCardSubmethodMenu, general_popup_rect(3),
     "The variety of the method"},
    {"Brush Source", "Set Brush Source", kCardSourceMenu, general_popup_rect(4),
     "Where the brush takes its colour"},
    {"Expression Opacity",
     "Set Expression Opacity",
     kCardExpressionMenu,
     {kGeneralOpacityExpression, 8, kGeneralOpacityExpression + 20, 120},
     "What drives the opacity during a stroke"},
    {"Expression Grain",
     "Set Expression Grain",
     kCardExpressionMenu,
     {kGeneralGrainExpression, 8, kGeneralGrainExpression + 20, 120},
     "What drives the grain during a stroke"},
};
inline constexpr StandardLabel kGeneralCardLabels[] = {
    {"Method", nullptr, {4, 8, 18, 192}},
    {"Dab Type", "Dab Type", general_popup_title_rect(0)},
    {"Stroke Type", "Stroke Type", general_popup_title_rect(1)},
    {"Method", "Brush Method", general_popup_title_rect(2)},
    {"Submethod", "Brush Submethod", general_popup_title_rect(3)},
    {"Source", "Brush Source", general_popup_title_rect(4)},
    {"Opacity and Grain", nullptr, {146, 8, 160, 192}},
};
inline constexpr StandardSlider kGeneralCardSliders[] = {
    {"Opacity", brush_slider_rect(0, kGeneralOpacityTop), 0, kOne, kHundredth, "Set Brush Opacity",
     kPercentReport, "How much paint a dab lays", "Brush Opacity", brush_readout_rect(0, kGeneralOpacityTop)},
    {"Grain", brush_slider_rect(0, kGeneralGrainTop), 0, kOne, kHundredth, "Set Brush Grain", kPercentReport,
     "How far the paper's grain shows through the stroke", "Brush Grain",
     brush_readout_rect(0, kGeneralGrainTop)},
};
inline constexpr StandardCheck kGeneralCardChecks[] = {
    {"Invert",
     "Expression Opacity Invert",
     "Toggle Expression Opacity Invert",
     {kGeneralOpacityExpression + 1, 128, kGeneralOpacityExpression + 19, 192},
     "The opacity falls as its expression rises"},
    {"Invert",
     "Expression Grain Invert",
     "Toggle Expression Grain Invert",
     {kGeneralGrainExpression + 1, 128, kGeneralGrainExpression + 19, 192},
     "The grain falls as its expression rises"},
};

inline constexpr StandardSlider kDigitalOilCardSliders[] = {
    {"Load", brush_slider_rect(0), 0, kOne, kHundredth, "Set Oil Load", kPercentReport,
     "How much paint the brush holds", "Digital Oil Load", brush_readout_rect(0)},
    {"Viscosity", brush_slider_rect(1), 0, kOne, kHundredth, "Set Oil Viscosity", kPercentReport,
     "How thick the paint is", "Digital Oil Viscosity", brush_readout_rect(1)},
    {"Blend", brush_slider_rect(2), 0, kOne, kHundredth, "Set Oil Blend", kPercentReport,
     "How much the paint mixes with what it meets", "Digital Oil Blend", brush_readout_rect(2)},
    {"Bristling", brush_slider_rect(3), 0, kOne, kHundredth, "Set Oil Bristling", kPercentReport,
     "How much the bristles show", "Digital Oil Bristling", brush_readout_rect(3)},
    {"Clumpiness", brush_slider_rect(4), 0, kOne, kHundredth, "Set Oil Clumpiness", kPercentReport,
     "How the bristles gather", "Digital Oil Clumpiness", brush_readout_rect(4)},
    {"Trail-off", brush_slider_rect(5), 0, kOne, kHundredth, "Set Oil Trail-off", kPercentReport,
     "How the stroke runs out", "Digital Oil Trail-off", brush_readout_rect(5)},
    {"Wetness", brush_slider_rect(6), 0, kOne, kHundredth, "Set Oil Wetness", kPercentReport,
     "How wet the paint is", "Digital Oil Wetness", brush_readout_rect(6)},
};
inline constexpr short kDigitalOilCardBelow = brush_rows_end(7),
                       kDigitalOilCardBody = kDigitalOilCardBelow + 26;
inline constexpr StandardCheck kDigitalOilCardChecks[] = {
    {"Subtractive",
     "Subtractive Color",
     "Toggle Subtractive Color",
     {kDigitalOilCardBelow, 8, kDigitalOilCardBelow + 18, 96},
     "Mix colours as paints do"},
    {"Dirty Mode",
     "Digital Oil Dirty Mode",
     "Toggle Oil Dirty Mode",
     {kDigitalOilCardBelow, 100, kDigitalOilCardBelow + 18, 192},
     "Keep the colours the brush picked up"},
};

}  // namespace palettes
