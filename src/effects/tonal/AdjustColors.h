// Adjust Colours: shifts the hue and reshapes the saturation and value of every pixel of the
// target, at a strength that is uniform or taken per pixel from the paper, the luminance, the
// clone source or a mask. A dialog with a live pane, a dialog-less entry for scripts and for
// other subsystems, and token 110.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class picture;

constexpr std::uint16_t kTokenAdjustColors = 110;
constexpr short kAdjustColorsDialog = 137;
constexpr short kUsingMenu = 93;

// The settings, kept between runs: hue in turns (-0.5..0.5), saturation and value as slider values
// (-1.386..1.386), and the strength source (1 uniform, 2 paper, 3 image luminance, 4 clone
// luminance, 6 and up a mask row).
extern double& hue_shift_hue;
extern double& hue_shift_saturation;
extern double& hue_shift_value;
extern short& hue_shift_using;

// What the dialog answers over `rect` of `target`: true on OK with the settings stored.
using AdjustColorsDialog = bool (*)(picture* target, const Rect& rect);

// The command: `playback` 0 asks `dialog` (none: nothing happens); `with_undo` opens one undo
// step, `show_progress` shows progress that the user may stop.
void do_hue_shift(short playback, bool with_undo, bool show_progress, AdjustColorsDialog dialog = nullptr);
void do_hue_sat_val(double hue, double saturation, double value, bool with_undo, bool show_progress);
// The worker over `rect` of `target`: true when every row was done.
bool hue_shift_rect(picture* target, Rect* rect, short using_source, bool obey_selection, bool preview,
                    bool undo_on_abort, bool show_progress);

void rec_adjust_color();
bool proc_adjust_color(short op, session_channel* channel, token_header* header, char** text, bool alternate);
