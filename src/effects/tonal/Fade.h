// Fade: takes back a part of the last change. Every pixel that the top undo frame saved moves from
// its present value toward its saved one by a percentage; the frame stays on top, so Undo after a
// fade still goes back to before the faded change. Only the saved tiles are touched.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class canvas;
class picture;
struct undo_stack_entry;

constexpr std::uint16_t kTokenFade = 36;
constexpr short kFadeDialog = 26;

// The amount to take back, 0 to 100 (initially 50).
extern short& undo_percentage;

// The top frame of the document when it can be faded: a pixel frame that saved no mask store and,
// for a layer, whose layer still has the size it was saved with; null otherwise.
undo_stack_entry* fadeable_frame(canvas* doc);
// The bounds of the saved tiles in document coordinates, within the document; false without a
// frame that can be faded.
bool partial_undo_rect(Rect* out);
// One channel value moved toward its saved value by t (0..65535).
inline int fade_channel(int current, int saved, unsigned t) {
  return current + (((saved - current) * int(t >> 1) + 16383) >> 15);
}
// Moves the saved tiles' pixels toward their saved values by `fraction` (0..1): colour only on
// the document, all four bytes on a layer. False without a frame that can be faded.
bool partial_undo(double fraction);
// The pane's rows of `rect` (document coordinates) of the frame's picture, faded by `fraction`.
void partial_undo_preview(picture* pic, const Rect& rect, double fraction);
// What the dialog answers over the faded area `rect` of `pic`: true on OK with the percentage
// written.
using FadeDialog = bool (*)(const Rect& rect, picture* pic, short* percentage);
// The command: `dialog` asks for the amount (none: nothing happens), then the fade.
void do_fade(FadeDialog dialog);

void rec_fade();
bool proc_fade(short op, session_channel* channel, token_header* header, char** text, bool alternate);
