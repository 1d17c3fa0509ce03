// The Fill effect: fills the target (the selection or the whole canvas, the current layer, or the
// selected mask channel) with the current colour, gradient or clone source at an opacity, through
// dialog 222 with a live preview; a silent fill for other parts of the program; and the
// checkerboard filler of backgrounds.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/model/Picture.h"
#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

constexpr std::uint16_t kTokenFill = 48;
constexpr std::uint16_t kTokenFill3 = 115;
constexpr std::uint16_t kTokenOpacityFill3 = 145;
constexpr short kMenuTextFill = 48;
constexpr short kFillDialog = 222;

// The fill's settings; they persist between commands. fill_with: 0 the current colour, 1 the
// current gradient, 2 the clone source, 3 the current weave.
extern short& fill_with;
extern double& fill_opacity;
// The colour of the fill, loaded from the current colour before every fill.
extern uint32_t& fill_pix;
// The fill rectangle and the picture to fill, as do_fill chose them; the preview reads them.
extern Rect& totrect;
extern picture*& pb_picture;

// Fills `rect` of `pic` (its coordinates), or with `preview` sends the rows to the preview pane.
// False when the fill could not run (its rows or source could not be had).
bool fill_rect(picture* pic, Rect* rect, bool preview);
// A bit set over `r` of the document's selection (a set bit: the pixel is inside, high bit first,
// (width + 7) / 8 bytes a row), for measuring a gradient over the selection's shape.
std::vector<uint8_t> fill_selection_bits(const Rect& r);
// What the dialog answers over pb_picture and totrect: true on OK with fill_with and fill_opacity
// holding the choice.
using FillDialog = bool (*)();
// The command. `with` -1 uses fill_with (with `record`, after `dialog` asked; none: nothing
// happens); another value fills with that source and records. `opacity` is not used: the fill
// always uses fill_opacity.
void do_fill(short with, double opacity, bool record, FillDialog dialog = nullptr);
// Records token 145 with fill_with and fill_opacity.
void rec_p3_fill_with_opacity();
// Paints a checkerboard of `size`-pixel cells into the whole `store` of the picture: colour1 where
// (x + 1) / size and (y + 1) / size have the same parity, colour2 elsewhere.
void fill_with_checkerboard(picture* pic, PictureLayerType store, long colour1, long colour2, short size);

bool proc_fill(short op, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_tessary3_fill(short op, session_channel* channel, token_header* header, char** text,
                        bool alternate);
bool proc_p3_fill_with_opacity(short op, session_channel* channel, token_header* header, char** text,
                               bool alternate);
