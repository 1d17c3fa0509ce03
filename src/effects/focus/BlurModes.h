// What Depth of Field and Zoom Blur share: how a run treats its target (an edited mask, a layer
// whose transparency takes part, or colour), the reading of a row held inside the bounds that
// count as real pixels, and where the finished rows go.
#pragma once

#include <cstdint>
#include <functional>

#include "raster/RasterTypes.h"

class layer;
class picture;
struct user_mask;

namespace effects {

struct EffectTarget;

struct PreviewRows;
class RowBuffer;

struct BlurModes {
  user_mask* mask = nullptr;  // the edited mask, whose values are blurred instead of colour
  bool mask_editing = false;
  bool coverage = false;  // a floating layer whose transparency takes part
  bool inverted = false;  // the layer's mask is inverted: 255 is opaque
};
BlurModes blur_modes(picture* pic);

// `count` words of row `y` from column `left`, held inside `bounds`: rows and columns past them
// repeat the nearest word inside, clear (top byte 255).
void read_bounded_row(picture* pic, const Rect& bounds, short y, short left, short count, uint32_t* row);

// The finished rows of a run over `r`: into the preview pane's scan lines (an edited mask shown
// grey), or into `scratch`, written back to the target only after the last row so that every row
// reads the old picture. Shows the busy cursor and, for a real run, progress titled `title`.
// The end of a run whose result may spread past its target: the undo step keeps `work` (the
// target, grown where a layer's coverage spreads, `coverage`) and `worker` writes into a copy of
// it; then the effect is finished, a document without layer `l` shown again and a blurred
// coverage's mask bounds found anew. False when the step was not made or the worker stopped.
bool finish_spreading_blur(const EffectTarget& t, layer* l, bool coverage, const Rect& work, short token,
                           const std::function<bool(Rect*)>& worker);

class BlurRowOutput {
 public:
  BlurRowOutput(picture* pic, const Rect& r, const BlurModes& modes, bool preview, RowBuffer* scratch,
                short title);
  // False when the pane could not be had (nothing was shown).
  bool ok() const { return ok_; }
  // Row `y`, finished; false when the user stopped the run: its undo frame is taken back.
  bool put(short y, const uint32_t* row);
  // After the last row: the pane's rows shown, or the store written to the target.
  void finish();

 private:
  picture* pic_;
  Rect r_;
  BlurModes modes_;
  bool preview_;
  RowBuffer* scratch_;
  const PreviewRows& pane_;
  uint32_t* scan_ = nullptr;
  uint32_t* first_scan_ = nullptr;
  bool ok_ = true;
};

}  // namespace effects
