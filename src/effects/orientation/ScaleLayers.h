// Scale: the selected layers are resized by a horizontal and a vertical percentage. Image layers
// are resampled and placed so that their centres scale about the centre of the current layer;
// shapes scale their points about the mean of their centres. One undo step, recorded as
// "scale_selection" with both factors.
#pragma once

#include <cstdint>

#include "scripting/tokens/ScriptHandler.h"

class cruiser;

constexpr std::uint16_t kTokenScaleSelection = 78;
constexpr short kMenuTextScale = 78;
constexpr short kScaleDialog = 96;

// What lasts between runs: the factors in percent (100 unchanged), the point layers scale about
// and the shapes' 16.16 factors.
struct ScaleState {
  float scale_xfactor = 100, scale_yfactor = 100;
  int32_t zscale_center[2] = {0, 0};
  int32_t scale_x_factor = 0x10000, scale_y_factor = 0x10000;
  double centerx = 0, centery = 0;
  int ncenters = 0;
};
ScaleState& scale_state();

// The dialog: true on OK with the factors in scale_state().
using ScaleDialog = bool (*)();
// The command, as Rotate's; a selection it lifted into a layer is put back when the user declines
// a commit or cancels. 1 when the layers were scaled, else 0.
int do_scale(ScaleDialog dialog);
// Scales the selected layers by the state's factors in one undo step (as perform_rotate).
void perform_scale();
void scale_cruiser(cruiser* item);

void rec_scale_selection(float x, float y);
bool proc_scale_selection(short op, session_channel* channel, token_header* header, char** text,
                          bool alternate);
