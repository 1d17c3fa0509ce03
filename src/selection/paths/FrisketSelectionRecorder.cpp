/*
 * Packs the current document's selected or rendered paths into a block and writes it out as one
 * token: header, bounds, feather word, then the block. rec_frisket_selection gathers the parts
 * from the document and owns the block, while handle_rec_frisket_selection only writes what it is
 * handed.
 */
#include "selection/paths/FrisketSelectionRecorder.h"

#include <algorithm>
#include <cstdint>

#include "picture/model/Canvas.h"
#include "picture/records/Frisket.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/paths/PackedFriskets.h"

namespace {

// The paths a selection token carries: those selected or rendered.
constexpr std::uint16_t kRecordedPaths = kFrisketSelected | kFrisketRendered;
// The block goes out in pieces no longer than this.
constexpr long kPiece = 32000;
// Bounds (four 16-bit values) and the feather word follow the header.
constexpr std::uint32_t kPartsBeforeBlock = 8 + 4;

}  // namespace

void handle_rec_frisket_selection(char** block, Rect const& bounds, session_channel* channel,
                                  bool create_undo, bool feathered, int feather_radius) {
  const long size = GetHandleSize(block);
  if (!block || size <= 0) return;
  // The length covers the whole token, its own header included, so a reader can work out the
  // block's size by subtracting the fixed parts.
  const token_header header{std::uint16_t(kTokenFrisketSelection),
                            std::uint16_t(create_undo ? kFrisketSelectionCreateUndo : 0),
                            std::uint32_t(kTokenHeaderSize + kPartsBeforeBlock + size)};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  const std::int16_t rect[4] = {bounds.top, bounds.left, bounds.bottom, bounds.right};
  token_put_to(channel, rect, sizeof rect, kValueShorts);
  const std::int32_t feather = feathered ? feather_radius : 0;
  token_put_to(channel, &feather, sizeof feather, kValueLongs);
  // A block of 70000 bytes goes out as 32000, 32000 and 6000. The piece size is a multiple of
  // four, so a 32-bit value is not split between two pieces.
  for (long at = 0; at < size; at += kPiece)
    token_put_to(channel, *block + at, std::int32_t(std::min(kPiece, size - at)), kValueLongs);
}

void rec_frisket_selection(bool create_undo) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  char** block = pack_frisket_queue(&doc->friskets, kRecordedPaths, true);
  if (!block) return;
  handle_rec_frisket_selection(block, doc->selection_bounds, nullptr, create_undo, doc->feathered != 0,
                               doc->feather);
  FullDisposeHandle(block);
}
