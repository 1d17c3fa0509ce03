// The layer mask of a layer-tree item: a mask channel over its own rectangle of the document that
// scales the item's opacity pixel by pixel (255 keeps a pixel, 0 hides it), with a fill value for
// every position outside the rectangle. The rectangle is kept as the item's bounds when it was
// last brought in step with the item (origin) and the mask's rectangle relative to origin's
// top-left corner (extent).
#pragma once

#include <cstdint>

#include "picture/records/UserMask.h"
#include "raster/RasterTypes.h"

class canvas;
class cruiser;

class layer_mask : public user_mask {
 public:
  layer_mask() = default;
  layer_mask(layer_mask const&) = delete;
  layer_mask& operator=(layer_mask const&) = delete;

  // The mask's rectangle in document coordinates: extent moved by origin's top-left.
  Rect GetFullRect() const;
  // The item's area (origin) in the mask's own coordinates.
  Rect GetUpdateRect() const;
  // The item has a layer mask and it is the mask of the document's selected mask list row.
  static bool IsLayerMaskSelected(cruiser* item, canvas* doc);

  // The block of 240 rows of 960 mask values whose top-left is (y, x) in document coordinates,
  // fill outside the mask. One block serves the whole program: it holds until the next call.
  unsigned char* GetApplyTile(short y, short x);

  // Turns the mask about a vertical line at document column x, or a horizontal line at row y; the
  // store grows so that the mask is symmetric about the line. Unchanged when no store can be had.
  void FlipHorizontal(short x);
  void FlipVertical(short y);
  // Scales origin and extent, each coordinate rounded.
  void scale(float sx, float sy);
  // Resamples the values to the scaled size through the resampler installed in selection_effect_hooks()
  // and scales the rectangles; false, with the mask as it was, when there is no resampler or the
  // new store or the resampling fails.
  bool Resample(float sx, float sy);

  static constexpr int kApplyRows = 240;
  static constexpr int kApplyColumns = 960;
  static unsigned char apxApplyCache[kApplyRows * kApplyColumns];

  uint8_t flag = 1;     // kept with the mask and its copies
  uint8_t enabled = 1;  // applied when the item is composited
  uint8_t fill = 255;   // the value outside the rectangle
  Rect origin{0, 0, 0, 0};
  Rect extent{0, 0, 0, 0};
};

// Moves r by (dv, dh), or by their negatives when add is false.
void layer_mask_trans_rect(Rect& r, short dv, short dh, bool add);

// Gives the item a layer mask over a ∪ b filled with `fill` (origin the item's bounds). False when
// the item already has one (its cache and view flags are still reset) or no store can be had.
bool initialize_layer_mask(cruiser* item, Rect a, Rect b, unsigned char fill);
// The same with the item's bounds as a.
bool new_layer_mask(cruiser* item, Rect r, unsigned char fill);
// Gives `to` a copy of `from`'s layer mask lying where the source's lies, its store covering also
// r (its own mask is replaced). False when either is missing, `from` has none or no store can be
// had; true at once when both share one mask.
bool copy_layer_mask(cruiser* from, cruiser* to, Rect r);
// Frees the item's layer mask and clears the pointer; its thumbnail in the current document's
// cache is made stale first, so that nothing made later at the same address shows it.
void dispose_layer_mask(cruiser* item);
// Frees a layer mask that no item points to any more, its thumbnail made stale the same way.
void dispose_layer_mask(layer_mask* mask);
// The mask's thumbnail in the current document's cache is stale (its values or place changed).
void mark_layer_mask_thumbnail_stale(layer_mask const* mask);
