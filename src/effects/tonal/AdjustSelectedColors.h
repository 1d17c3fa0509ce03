// Adjust Selected Colors: the hue, saturation and value of those colours of the target that lie
// near a chosen colour, with a soft fall-off around the chosen range, at a strength that is
// uniform or taken per pixel from a source. A dialog with a live pane and colours picked in the
// document, a dialog-less run for scripts, token 111.
#pragma once

#include <array>
#include <cstdint>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class picture;

constexpr std::uint16_t kTokenAdjustSelectedColors = 111;
constexpr short kAdjustSelectedColorsDialog = 138;
constexpr short kSelectedColorsUsingMenu = 94;

// The settings, kept between runs: hue in turns (-0.5..0.5), saturation and value as slider values
// (-1.386..1.386), the hue, saturation and value feathers (0..2.0) and edges (0..1.0), the strength
// source and the chosen colour (0x00RRGGBB).
extern double& selcc_hue;
extern double& selcc_saturation;
extern double& selcc_value;
extern double& selcc_hfeather;
extern double& selcc_hedge;
extern double& selcc_sfeather;
extern double& selcc_sedge;
extern double& selcc_vfeather;
extern double& selcc_vedge;
extern short& selcc_using;
extern uint32_t& scc_color;

// The nine numbers as the dialog moves them (16.16), in token order: hue, saturation, value, then
// hue, saturation and value feather and edge.
std::array<long, 9>& selcc_working();
// The working copies from the settings (saturation and value held to the sliders' range).
void selcc_make_working();
// The working copies stored into the settings.
void selcc_store_working();
// The colour-range tables from the working copies and the chosen colour.
void scc_changeproc();

// What the dialog answers over `rect` of `target`: true on OK with the settings stored.
using AdjustSelectedColorsDialog = bool (*)(picture* target, const Rect& rect);

// The command: `playback` 0 asks `dialog` (none: nothing happens).
void do_selective_color_correction(short playback, AdjustSelectedColorsDialog dialog = nullptr);
// The worker over `rect` of `target` with the tables built: true when every row was done.
bool selcc_rect(picture* target, Rect* rect, short using_source, bool obey_selection, bool preview);

void rec_adjust_selected_color();
bool proc_adjust_selected_color(short op, session_channel* channel, token_header* header, char** text,
                                bool alternate);
