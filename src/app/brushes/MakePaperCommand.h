#pragma once
// The Papers card's Make Paper: a new paper from a halftone screen of a chosen period, angle and
// spot, named in dialog 108 (with a tiled preview of the screen) and kept in the paper library.

#include <string>

#include "app/commands/CommandsTypes.h"

constexpr short kMakePaperDialog = 108;
constexpr short kSpotMenu = 97;

// The screen the dialog starts from, kept between uses.
struct MakePaperSettings {
  float texture_wavelength = 5.0f;
  float texture_angle = 0.0f;
  short texture_spot_index = 1;
};
MakePaperSettings& make_paper_settings();

// Dialog 108: the name (OK only with one; 32 characters or more give alert 335 and the dialog
// stays), the period and angle sliders and the spot pop-up. False when cancelled.
bool get_repeating_texture_name(std::string& name, float* wavelength, float* angle, short* spot);
void do_make_paper_texture();

// "MenuPapersPal|Make_Paper".
void CMDMakePaperTexture(const CMDParams& params);
