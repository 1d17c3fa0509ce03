/*
 * Reads the composite under a layer row by row, sends red, green and blue through their own tables
 * and puts the row into the layer's picture, all in one buffer from the block suite.
 */
#include "builtins/frame/LensRows.h"

#include "picture/model/Picture.h"
#include "plugins/BlockSuite.h"
#include "plugins/FloaterSuite.h"
#include "plugins/PictureSuite.h"

namespace builtin {

void map_composite_rows(FrameState const& state, void* layer, const uint8_t* red, const uint8_t* green,
                        const uint8_t* blue) {
  FrameSuites const& s = state.suites;
  picture* result = nullptr;
  s.picture->GetFloaterResultPicture(layer, &result);
  Rect r{0, 0, 0, 0};
  s.floater->GetSize(layer, &r);
  short const width = short(r.right - r.left);
  if (width <= 0 || r.bottom <= r.top) return;
  void* block = nullptr;
  if (s.block->kdwAllocateBlock(long(width) * 4, &block) != 0 || !block) return;
  auto* row = static_cast<uint32_t*>(block);
  for (short v = r.top; v < r.bottom; ++v) {
    s.picture->GetCompositeRow(layer, v, r.left, width, row);
    for (short h = 0; h < width; ++h) {
      uint32_t const p = row[h];
      // The incoming top byte is dropped: 0x80FF0010 becomes red[0xFF], green[0x00] and blue[0x10]
      // under a top byte of 0.
      row[h] = uint32_t(red[(p >> 16) & 0xFF]) << 16 | uint32_t(green[(p >> 8) & 0xFF]) << 8 | blue[p & 0xFF];
    }
    s.picture->PutPictureRow(result, kColourPlane, v, r.left, width, row);
  }
  s.block->kdwDisposeBlock(block);
}

}  // namespace builtin
