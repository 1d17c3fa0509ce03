// Colour Mask and Colour Select: nearness to a chosen colour made into a new mask channel or into
// the selection, with the hue, saturation and value ranges of the colour adjustments and an
// inverted form. The dialog picks the colour from the document; token 109 under "color_mask" and
// "color_select".
#pragma once

#include <array>
#include <cstdint>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class picture;

constexpr std::uint16_t kTokenColorMask = 109;
constexpr short kColorMaskDialog = 139;

// The settings, kept between runs: hue, saturation and value feather (0..2.0) and edge (0..1.0),
// whether the mask is inverted, and the chosen colour (0x00RRGGBB).
extern double& selcm_hfeather;
extern double& selcm_hedge;
extern double& selcm_sfeather;
extern double& selcm_sedge;
extern double& selcm_vfeather;
extern double& selcm_vedge;
extern bool& selcm_inverted;
extern uint32_t& scm_color;

// The six numbers as the dialog moves them (16.16), in token order, and the working inverted flag.
std::array<long, 6>& selcm_working();
bool& selcm_working_inverted();
void selcm_make_working();
void selcm_store_working();
// The colour-range tables from the working copies and the chosen colour.
void scm_changeproc();

// What the dialog answers over `rect` of `target`: true on OK with the settings stored.
using ColorMaskDialog = bool (*)(picture* target, const Rect& rect, bool select);

// The command: Colour Select with `select`, else Colour Mask; `playback` 0 asks `dialog`.
void generate_selective_color_mask(short playback, bool select, ColorMaskDialog dialog = nullptr);
// The worker over `rect` of `target` with the tables built: true when every row was done.
bool selcm_rect(picture* target, Rect* rect, bool select, bool preview);
// The mask byte of a colour by the tables and the working inverted flag.
uint8_t selcm_byte(uint32_t colour);

void rec_color_mask(bool select);
bool proc_color_mask(short op, session_channel* channel, token_header* header, char** text, bool alternate);
