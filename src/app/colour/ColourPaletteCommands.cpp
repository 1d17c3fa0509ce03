/*
 * Thin command handlers that pass each palette command on to the colour, Color Set or score card
 * code; apart from the modifiers read for the colour square, they ignore their parameters.
 */
#include "app/colour/ColourPaletteCommands.h"

#include <cstdint>

#include "colour/ColorSetTokens.h"
#include "colour/ColourPicker.h"
#include "colour/CurrentColors.h"
#include "colour/PickerControls.h"
#include "palettes/scorecards/BrushControlsPalette.h"
#include "palettes/scorecards/ScoreCardLayout.h"

namespace {

// The cards' numbers in the card table.
constexpr short kPapersCard = 3, kGradientsCard = 4;

}  // namespace

void CMDSwapColors(const CMDParams&) { swap_colors(); }
void CMDAddColor(const CMDParams&) { add_color_to_color_set(); }
void CMDStandardColors(const CMDParams&) { palettes::set_standard_colors(); }
void CMDCompactColors(const CMDParams&) { palettes::set_small_colors(); }
// Asks for the opposite of the flag as it stands: with bColorInfoHSV true, false is passed.
void CMDToggleColorInfoHSV(const CMDParams&) { toggle_color_info_hsv(!colour_state.bColorInfoHSV); }
// Only the low 16 bits of the modifiers are passed on.
void CMDToggleHSVRGBSquare(const CMDParams& params) { hsv_square_hit(uint16_t(params.keyEvent.modifiers)); }
void CMDLaunchGradPal(const CMDParams&) { palettes::ShowHideScoreCardByIndex(kGradientsCard, true, true); }
void CMDLaunchPaperPal(const CMDParams&) { palettes::ShowHideScoreCardByIndex(kPapersCard, true, true); }
