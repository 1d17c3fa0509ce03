/*
 * Does the pixel arithmetic for nozzle items and moves the results between row buffers and tile
 * stores. Item pixels carry transparency in the top byte, 0 being opaque and 255 clear, and
 * weights are fractions of 32768. A row is read from the store, changed in memory and then put
 * back. Colour, opacity and grain come from the shared brush state and the static combine opacity,
 * which must be current before a row is processed. Tiles are to be touched through
 * save_rt_for_undo before their rows are written.
 */
#include "brushengine/ImageHoseRows.h"

#include <algorithm>
#include <vector>

#include "brushengine/ImageHose.h"
#include "brushengine/core/HostRecords.h"
#include "picture/model/Picture.h"
#include "picture/records/TransparencyWord.h"
#include "raster/BrushState.h"
#include "raster/colour/ColourMix.h"
#include "raster/combine/CombineSetup.h"
#include "raster/tiles/PictureDatabase.h"

namespace hose_rows {
namespace {

constexpr int kTileSide = 240;
constexpr int kPackedTileColumns = 960;  // a packed mask tile's row holds four values to a word

// The weights add up to 100 and the 50 rounds, so white stays 255 and pure red gives 7700 / 100 =
// 77.
int Luminance(uint32_t c) {
  return (30 * int((c >> 16) & 0xFF) + 59 * int((c >> 8) & 0xFF) + 11 * int(c & 0xFF) + 50) / 100;
}
int Transparency(uint32_t c) { return int(c >> 24); }
// a moves towards b by k / 32768, rounded.
int Towards(int a, int b, int32_t k) { return a + (((b - a) * k + 16384) >> 15); }

}  // namespace

void mix_towards_background(uint32_t* item, int count) {
  const uint32_t background = pBSR->bkg_color;
  const uint16_t grain = pBSR->grain_clamped;
  for (int i = 0; i < count; ++i) item[i] = (item[i] & 0xFF000000u) | mix_colors(background, item[i], grain);
}

void to_luminance(uint32_t* item, int count, const Compositing& how) {
  const int lb = Luminance(pBSR->bkg_color);
  const int32_t g = pBSR->grain_clamped / 2;
  for (int i = 0; i < count; ++i) {
    int v = Luminance(item[i]);
    // Grain scales the distance from the background's luminance. With background 100, item 200 and
    // grain 32768, g is 16384 and the result is 150.
    if (how.grain_varies) v = std::clamp(lb + ((g * (v - lb) + 16384) >> 15), 0, 255);
    item[i] = (item[i] & 0xFFFFFF00u) | uint32_t(v);
  }
}

void combine_mask(uint8_t* mask, const uint32_t* item, int count, const Compositing& how) {
  const uint32_t opacity = IRIPCombine::float_combine_opacity;
  for (int i = 0; i < count; ++i) {
    const int t = Transparency(item[i]), v = int(item[i] & 0xFF);
    if (how.by_opacity) {
      // Item opacity and brush opacity are multiplied into 0 to 255, then a * 257 / 2 widens that
      // to 0 to 32767. An opaque pixel at opacity 32768 gives 127, then 16319, which moves a mask
      // value of 0 towards 200 as far as 100.
      const int32_t a = int32_t(uint32_t(255 - t) * opacity / 65536);
      mask[i] = uint8_t(Towards(mask[i], v, a * 257 / 2));
    } else if (t == 0) {
      mask[i] = uint8_t(v);
    } else {
      // A partly transparent item pixel moves the mask by its opacity; a clear one leaves it.
      mask[i] = uint8_t(Towards(mask[i], v, (255 - t) * 257 / 2));
    }
  }
}

void blend_into_layer(uint32_t& pixel, uint32_t item, int selection, int mode) {
  const int32_t o = pBSR->opacity_x257;
  const int32_t t = Transparency(item);
  int32_t coverage, w;
  if (mode == 2 || mode == 3) {
    const int32_t m = mode == 2 ? selection : 255 - selection;
    const int32_t W = m * (255 - t) * o;
    // Below 256 the weight (W + 256) / 512 would be zero, so the pixel is left exactly as it was.
    if (W < 256) return;
    coverage = W / 65536;
    w = (W + 256) / 512;
  } else {
    const int32_t W = (255 - t) * o;
    if (W <= 1) return;
    // Coverage is the 0 to 255 amount for the layer's transparency and w the matching colour
    // weight. An opaque item with opacity_x257 at 257 gives W = 65535, coverage 255 and w 32767.
    coverage = W / 256;
    w = W / 2;
  }
  short a, r, g, b;
  // The transparency is updated first, and the colour channels it yields are then moved towards
  // the item. When the load refuses, the pixel keeps its value.
  if (!trans_mask_load(pixel, coverage, a, r, g, b)) return;
  r = short(Towards(r, int((item >> 16) & 0xFF), w));
  g = short(Towards(g, int((item >> 8) & 0xFF), w));
  b = short(Towards(b, int(item & 0xFF), w));
  trans_mask_store(&pixel, a, r, g, b);
}

// Mode 2 weighs by the selection, mode 3 by its inverse. Selection 128, an opaque item and
// opacity_x257 at 257 give w = 16384, half way to the item's colour.
void blend_through_selection(uint32_t& pixel, uint32_t item, int selection, int mode) {
  const int32_t m = mode == 2 ? selection : 255 - selection;
  const int32_t W = m * (255 - Transparency(item)) * pBSR->opacity_x257;
  if (W < 256) return;
  const int32_t w = (W + 256) / 512;
  const int r = Towards(int((pixel >> 16) & 0xFF), int((item >> 16) & 0xFF), w);
  const int g = Towards(int((pixel >> 8) & 0xFF), int((item >> 8) & 0xFF), w);
  const int b = Towards(int(pixel & 0xFF), int(item & 0xFF), w);
  pixel = (pixel & 0xFF000000u) | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// Widens the byte range to whole words. First 6 and count 5 give word 1, two words and offset 2,
// so bytes 4 to 11 are read. `words` stays the caller's and must hold them all until put().
MaskRow::MaskRow(IPictureDatabase* store, short row, short first, short count, uint32_t* words)
    : store_(store),
      row_(row),
      first_word_(short(first / 4)),
      words_count_(short((first + count + 3) / 4 - first / 4)),
      offset_(first % 4),
      words_(words) {
  store_->pb_get(row_, first_word_, words_count_, words_);
}

// The neighbouring bytes in the end words go back as read. Until this call the store is unchanged.
void MaskRow::put() { store_->pb_put(row_, first_word_, words_count_, words_); }

}  // namespace hose_rows

void CombineBuffers(picture* p, uint32_t* destination, uint32_t* source, short count, bool by_opacity) {
  using Combine = void (*)(uint32_t*, uint32_t*, short);
  Combine flat = by_opacity ? glbFunc.fc_opacity_mask_flat : glbFunc.fc_max_mask_flat;
  Combine norm = by_opacity ? glbFunc.fc_opacity_mask_norm : glbFunc.fc_max_mask_norm;
  Combine inv = by_opacity ? glbFunc.fc_opacity_mask_inv : glbFunc.fc_max_mask_inv;
  // Here 2 means the inverse selection, whereas in the brush state's selection_mode 2 is the
  // selection itself and 3 its inverse.
  const int mode = p ? p->drawing_mode() : 0;
  Combine combine = mode == 0 ? flat : mode == 2 ? inv : norm;
  if (combine) combine(destination, source, count);
}

void save_rt_for_undo(IPictureDatabase* store, Rect* r, bool flag, bool mask) {
  if (!store || !r || !glbFunc.touch_tile || r->bottom <= r->top || r->right <= r->left) return;
  const bool save = glbTessary.main_drawing_undo && *glbTessary.main_drawing_undo && !flag;
  const int across = mask ? hose_rows::kPackedTileColumns : hose_rows::kTileSide;
  // Right and bottom edges are exclusive, hence the - 1: a bottom of 240 touches only tile row 0,
  // 241 also row 1.
  for (int row = r->top / hose_rows::kTileSide; row <= (r->bottom - 1) / hose_rows::kTileSide; ++row)
    for (int column = r->left / across; column <= (r->right - 1) / across; ++column)
      glbFunc.touch_tile(store, short(column), short(row), save, nullptr);
}

void output_image_hose_span(picture* p, uint32_t* item_row, short first_column, short row, short count,
                            bool grain_varies, bool by_opacity, StructuredCloneParams&) {
  if (!p || row < 0 || row >= p->height) return;
  const int first = std::max<int>(first_column, 0), end = std::min<int>(first_column + count, p->width);
  if (end <= first) return;
  const int n = end - first;
  // These buffers are static and keep their capacity between rows, so two calls must not overlap.
  static std::vector<uint32_t> item, picture_row, selection;
  // Works on a copy, leaving the caller's row unmixed, and skips what was clipped: a first column
  // of -3 starts at the fourth pixel.
  item.assign(item_row + (first - first_column), item_row + (end - first_column));
  picture_row.resize(size_t(n));
  if (grain_varies) hose_rows::mix_towards_background(item.data(), n);
  IPictureDatabase* store = p->plane(kColourPlane);
  store->pb_get(row, first, n, picture_row.data());
  const BrushStateRec& s = *pBSR;
  const bool separate = s.separate_source != 0;
  if (separate) {
    // Zeros stand for the selection when the host has no procedure to fill the row.
    selection.assign(size_t(n), 0);
    if (glbFunc.kdwGetPictureRow)
      glbFunc.kdwGetPictureRow(p, kCanvasUnderPicture, row, short(first), short(n), selection.data());
  }
  if (s.layer_alpha_write) {
    for (int i = 0; i < n; ++i) {
      const uint32_t under = separate ? selection[size_t(i)] : picture_row[size_t(i)];
      hose_rows::blend_into_layer(picture_row[size_t(i)], item[size_t(i)], int(under >> 24),
                                  s.selection_mode);
    }
  } else if (!separate) {
    CombineBuffers(p, picture_row.data(), item.data(), short(n), by_opacity);
  } else if (s.selection_mode == 2 || s.selection_mode == 3) {
    for (int i = 0; i < n; ++i)
      hose_rows::blend_through_selection(picture_row[size_t(i)], item[size_t(i)],
                                         int(selection[size_t(i)] >> 24), s.selection_mode);
  }
  store->pb_put(row, first, n, picture_row.data());
}
