// Equalize: a histogram of luminance (or of the selected mask channel) places a black point and a
// white point with one percent of the area beyond each; the range between them is stretched onto
// 0..255 by a power curve that puts a chosen middle level at middle grey. One table, used for every
// channel, applied with undo; the dialog previews it on the document through the transfer tables.
#pragma once

#include <array>
#include <cstdint>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class picture;

constexpr std::uint16_t kTokenEqualize = 50;
constexpr short kEqualizeDialog = 67;

// The histogram of the last measurement, one count per level.
extern std::array<long, 256>& popularity;
extern short& marker1;     // black point, 0..255
extern short& marker2;     // white point, above the black point
extern long& fixed_gamma;  // the gamma slider, 16.16, 0.5 in the middle
extern short& gammaval;    // the middle level as a position on the slider: gammaval of gammawidth
extern short& gammawidth;

// Counts the levels of `rect` of `pic` (mask channel values in mask mode, else the luminance
// (30 red + 59 green + 11 blue + 50) / 100) and places the markers. False when its buffer is short.
bool compute_histogram(picture* pic, const Rect& rect);
// Places the markers from `popularity`: one percent (by integer division) beyond each.
void place_markers();
// The table from the markers and the gamma pair. Markers out of order count as 0 and 255, and a
// middle level beyond the points is kept one level inside them.
void compute_equalize_table(uint8_t* table);
// Applies the table to the target with undo (text 50); `entire` ignores the selection (on the
// document: the whole canvas). True when done; on a stop the image is as before and `aborted` set.
bool apply_equalization(bool entire, bool from_script = false);
// What the dialog answers over the measured target (`layer`: a layer, which the entire-image box
// cannot take): true on OK with the points, the gamma and `entire` set; on Cancel the document
// shows no change and the command puts everything back.
using EqualizeDialog = bool (*)(bool layer, bool* entire);
// The command: the histogram measured, `dialog` asks (none: nothing happens), then the table
// applied with undo and the token recorded.
void eq_selection(EqualizeDialog dialog);

void rec_equalize(bool entire);
bool proc_equalize(short op, session_channel* channel, token_header* header, char** text, bool alternate);
