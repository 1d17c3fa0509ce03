// What the tonal and colour effects share: the target resolved with the transparency mode they
// know (the selected row is the layer's own transparency, kept in the top bytes), one undo frame,
// a pass over the rows that maps each through a function, and the tables' mapping by mode.
#pragma once

#include <cstdint>
#include <functional>

#include "effects/core/EffectFrame.h"

namespace effects {

struct TonalRun {
  EffectTarget t;
  bool transparency = false;  // the top bytes change, through the alpha table
};

// Resolves the target and, with `undo_text` not 0, opens its undo frame under that menu text;
// `entire` ignores the selection (on the document: the whole canvas). False, nothing opened,
// without a document, on a group, for a layer that stays uncommitted or when undo cannot be had.
bool open_tonal_run(TonalRun& run, bool from_script, short undo_text, bool entire = false);

// Every row of the target through `map`: a mask channel's values in the top bytes in mask mode,
// else the colour rows; a shaped selection keeps what lies outside it. False when stopped (the
// frame taken back, `aborted` left set) or when buffers are short (alert 11).
using TonalMap = std::function<void(uint32_t* row, short count)>;
bool run_tonal_rows(const TonalRun& run, short title, const TonalMap& map);

// One row through the transfer tables as the run's mode asks: a mask channel's values through
// the blue table, a layer's transparency through the alpha table, else red, green and blue.
void map_through_tables(const TonalRun& run, uint32_t* row, short count);

// The current transfer tables applied to the current target; with `undo_text` 0 without undo
// frame and without a stop. True when every row was done (the area is redrawn and the document
// marked changed); on a stop the image is as before and `aborted` stays set for the caller.
bool apply_correction(short undo_text, bool from_script = false);

// While it lives a mask channel of the document, when one is selected, shows in place of the image.
class ChannelView {
 public:
  ChannelView();
  ~ChannelView();
  ChannelView(const ChannelView&) = delete;
  ChannelView& operator=(const ChannelView&) = delete;

 private:
  bool on_ = false;
};

}  // namespace effects
