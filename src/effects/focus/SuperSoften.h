// Super Soften: blurs the colour of the effect target with separable box filters, one pass of a
// box of radius n for small radii and two of 0.71 n for larger ones, each along rows and then
// columns. The picture's edges repeat or wrap round (for seamless patterns); the selection's top
// bytes never change and writes obey the selection.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class picture;

constexpr std::uint16_t kTokenSuperSoften = 127;
constexpr short kSuperSoftenDialog = 192;

// The radius (16.16, initially 3.0) and whether the edges wrap; they persist between commands.
extern long& soften_amount;
extern bool& soften_wraps;

// One box-filter line of `width` pixels (odd) over the averaging table of that width: the top
// byte alone, or red, green and blue each; the first and last width / 2 pixels keep their values.
void soften_1d(const uint32_t* src, uint32_t* dst, short count, short width, bool top_byte,
               const uint8_t* table);
// Softens `rect` of `pic` (its coordinates) by `radius` (16.16); `rect` becomes the area processed,
// clipped to the picture. False, nothing changed, when its buffers cannot be had (alert 11); a run
// the user stopped answers true with effects::aborted set and the lines done so far changed.
bool soften(Rect* rect, long radius, bool wrap, picture* pic);
// What the dialog answers: true on OK with the radius and the box written.
using SuperSoftenDialog = bool (*)(long* radius, bool* wrap);
// The command: unless `from_script`, `dialog` asks for the settings (none: nothing happens).
void soften_selection(bool from_script, SuperSoftenDialog dialog = nullptr);

void rec_super_soften();
bool proc_super_soften(short op, session_channel* channel, token_header* header, char** text, bool alternate);
