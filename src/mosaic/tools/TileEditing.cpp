/*
 * Erases, recolours and selects tiles, found under a point by pick_tile or by walking the
 * document's tile list. A stroke opens its undo step at the first tile it changes, gathers tiles
 * as it goes, and in finish closes the step and records one token. The selection lives in
 * kTileSelected on the tiles themselves, which is how select-all, the seed search and the
 * colouring of selected tiles work together. The seed search reads its colour range from the one
 * shared TileColourSet, which needs start, then add for further colours, then compute before
 * contains can answer.
 */
#include "mosaic/tools/TileEditing.h"

#include <algorithm>

#include "mosaic/TileGeometry.h"
#include "mosaic/TileRender.h"
#include "mosaic/tools/LayTiles.h"
#include "mosaic/tools/MosaicCommands.h"
#include "mosaic/tools/MosaicTokens.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "raster/colour/ColourMix.h"
#include "raster/colour/ColourModel.h"
#include "raster/math/FixedMath.h"

namespace {

// One tenth of 65536, about 6554, which fits in 16 bits.
uint16_t const kTenth = uint16_t(FixRatio(1, 10));

fixed_bounds union_bounds(fixed_bounds a, fixed_bounds const& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

void invalidate_all(canvas* doc) {
  Rect r{0, 0, doc->height, doc->width};
  inval_picture_rect(doc, &r);
}

// Names a tile by the middle of its outline's box and its colour at the moment of the call, so it
// must run before a tile is erased but after it is recoloured. The outline must exist.
tile_location location(mosaic_tile const* t) {
  fixed_bounds const& b = t->outline->bounds;
  return {{int32_t((int64_t(b.left) + b.right) / 2), int32_t((int64_t(b.top) + b.bottom) / 2)}, t->color};
}

// rgb2hsv packs hue in the top byte and saturation in the next; the top byte of the colour is
// masked off first.
int hue_of(uint32_t c) { return int(rgb2hsv(c & 0xFFFFFF) >> 24 & 255); }
int sat_of(uint32_t c) { return int(rgb2hsv(c & 0xFFFFFF) >> 16 & 255); }
// The largest channel, so 0 means black and 255 means at least one full channel.
int val_of(uint32_t c) { return std::max({int(c >> 16 & 255), int(c >> 8 & 255), int(c & 255)}); }

}  // namespace

TileColourMode click_colour_mode(TileColourMode chosen, bool shift, bool option_or_control) {
  // Returns at once, so that a Shift used here to choose lighten is not applied again by the swap
  // below.
  if (chosen == TileColourMode::kColour && option_or_control)
    return shift ? TileColourMode::kLighten : TileColourMode::kDarken;
  if (shift && chosen == TileColourMode::kDarken) return TileColourMode::kLighten;
  if (shift && chosen == TileColourMode::kLighten) return TileColourMode::kDarken;
  return chosen;
}

uint32_t tile_colour_by_mode(uint32_t old_colour, TileColourMode mode, uint32_t current) {
  switch (mode) {
    case TileColourMode::kColour:
      return compute_variable_clone_pixel(current);
    case TileColourMode::kDarken:
      // Mixing starts from the tile's present colour, so repeated calls add up: a channel of 200
      // goes to about 180, then to about 162.
      return mix_colors(old_colour, 0, kTenth);
    case TileColourMode::kLighten:
      return mix_colors(old_colour, 0x00FFFFFF, kTenth);
    case TileColourMode::kTint:
      return mix_colors(old_colour, current, kTenth);
    case TileColourMode::kVary:
      return compute_variable_clone_pixel(old_colour);
  }
  return old_colour;
}

void MosaicEraseStroke::sample(stroke_sample const& s) {
  if (any_) {
    long dv = s.window.v - last_.window.v, dh = s.window.h - last_.window.h, d = dv * dv + dh * dh;
    if (d < 2 || !(d > 9 || s.ticks - last_.ticks >= 3)) return;
  }
  // Set before the tile is looked up, so a sample over bare ground still becomes the reference for
  // the next distance test.
  any_ = true;
  last_ = s;
  mosaic_tile* t = pick_tile(doc_, s.at);
  if (!t || is_edge_tile(t)) return;
  // The undo step is opened only when there is a tile to erase, so a stroke that hits none leaves
  // no empty step. If opening fails, frame_ stays null and the next tile tries again.
  if (!frame_ && init_other_undo(doc_, kUndoMosaicErased, kUndoTextEraseTiles, false))
    frame_ = top_undo_frame(doc_);
  // Read before the erase, while the tile's outline can still be relied on.
  erased_.push_back(location(t));
  erase_tile(doc_, t, frame_);
}

// To be called once, after the last sample. The list of erased tiles is kept, so erased() still
// gives the count afterwards.
void MosaicEraseStroke::finish() {
  if (frame_) done_with_undo();
  if (!erased_.empty()) rec_erase_tiles(erased_);
  frame_ = nullptr;
}

void MosaicColourStroke::track(tile_point at) {
  mosaic_tile* t = pick_tile(doc_, at);
  if (!t) return;
  if (!frame_ && init_other_undo(doc_, kUndoMosaicColours, kUndoTextColorTiles, false))
    frame_ = top_undo_frame(doc_);
  recolour_tile(t, tile_colour_by_mode(t->color, mode_, current_), frame_);
  // Each tile is listed once however often it is recoloured. The list holds plain pointers, so the
  // tiles must live until finish.
  if (std::find(changed_.begin(), changed_.end(), t) == changed_.end()) changed_.push_back(t);
  rerender_mosaic_rect(doc_, t->outline->bounds, false);
  doc_->changed = true;
}

void MosaicColourStroke::finish() {
  if (frame_) done_with_undo();
  std::vector<tile_location> at;
  // Locations are read only now, so the token carries each tile's final colour and not the steps
  // on the way.
  for (mosaic_tile const* t : changed_) at.push_back(location(t));
  if (!at.empty()) rec_color_tiles(at);
  frame_ = nullptr;
}

void select_all_tiles(canvas* doc, bool selected) {
  queue* tiles = tile_list(doc);
  for (queue* q = tiles->next; q != tiles; q = q->next) {
    auto* t = static_cast<mosaic_tile*>(q);
    t->flags = uint16_t(selected ? t->flags | kTileSelected : t->flags & ~kTileSelected);
  }
  invalidate_all(doc);
}

bool colour_selected_tiles(canvas* doc, TileColourMode mode, uint32_t current) {
  undo_stack_entry* frame = nullptr;
  fixed_bounds box = kEmptyFixedBounds;
  std::vector<tile_location> at;
  queue* tiles = tile_list(doc);
  for (queue* q = tiles->next; q != tiles; q = q->next) {
    auto* t = static_cast<mosaic_tile*>(q);
    if (!(t->flags & kTileSelected) || !t->outline) continue;
    if (!frame && init_other_undo(doc, kUndoMosaicColours, kUndoTextColorTiles, false))
      frame = top_undo_frame(doc);
    recolour_tile(t, tile_colour_by_mode(t->color, mode, current), frame);
    box = union_bounds(box, t->outline->bounds);
    at.push_back(location(t));
  }
  // The undo step is opened only for a tile that also enters the list, so this early return leaves
  // no step open.
  if (at.empty()) return false;
  if (frame) done_with_undo();
  doc->changed = true;
  rerender_mosaic_rect(doc, box, true);
  invalidate_all(doc);
  rec_color_tiles(at);
  return true;
}

TileColourSet& tile_colour_set() {
  static TileColourSet s;
  return s;
}

// Begins a new range with a single colour and switches the set on; until then add does nothing and
// contains is false. The hue is marked whatever the saturation or value.
void TileColourSet::start(uint32_t colour) {
  tables = true;
  hue_marked.fill(false);
  int const h = hue_of(colour), s = sat_of(colour), v = val_of(colour);
  min_sat = max_sat = s;
  min_val = max_val = v;
  hue_marked[std::size_t(h)] = true;
}

void TileColourSet::add(uint32_t colour) {
  if (!tables) return;
  int const h = hue_of(colour), s = sat_of(colour), v = val_of(colour);
  // At value 0 or 255 only the value range grows. In between, a grey still widens the saturation
  // range but marks no hue, because its hue means nothing.
  if (v >= 1 && v <= 254) {
    if (s != 0) hue_marked[std::size_t(h)] = true;
    min_sat = std::min(min_sat, s);
    max_sat = std::max(max_sat, s);
  }
  min_val = std::min(min_val, v);
  max_val = std::max(max_val, v);
}

void TileColourSet::compute() {
  hue_in.fill(false);
  bool any_marked = false, any_unmarked = false;
  for (bool m : hue_marked) (m ? any_marked : any_unmarked) = true;
  if (!any_unmarked) {
    hue_in.fill(true);
  } else if (!any_marked) {
    hue_in[0] = true;
  } else {
    // The longest run of unmarked hues round the circle; the hues outside it are in range.
    int best_start = 0, best_len = 0;
    for (int h = 0; h < 256; ++h) {
      // A run is measured from its first hue only, apart from hue 0, and wraps past 255. With 10
      // and 20 marked, the run from 21 round to 9 has 245 hues and beats the 9 between them, so
      // hues 10 to 20 are in range.
      if (hue_marked[std::size_t(h)] || (h > 0 && !hue_marked[std::size_t(h - 1)])) continue;
      int len = 0;
      while (len < 256 && !hue_marked[std::size_t((h + len) & 255)]) ++len;
      if (len > best_len) {
        best_len = len;
        best_start = h;
      }
    }
    for (int k = 0; k < 256; ++k) hue_in[std::size_t(k)] = true;
    for (int k = 0; k < best_len; ++k) hue_in[std::size_t((best_start + k) & 255)] = false;
  }
  val_in.fill(false);
  sat_in.fill(false);
  for (int v = min_val; v <= max_val; ++v) val_in[std::size_t(v)] = true;
  for (int s = min_sat; s <= max_sat; ++s) sat_in[std::size_t(s)] = true;
}

bool TileColourSet::contains(uint32_t colour) const {
  if (!tables) return false;
  int const h = hue_of(colour), s = sat_of(colour), v = val_of(colour);
  if (!val_in[std::size_t(v)]) return false;
  // Follows the rules of add: the extreme values need only the value table, and a grey needs value
  // and saturation but no hue.
  if (v == 0 || v == 255) return true;
  if (!sat_in[std::size_t(s)]) return false;
  if (s == 0) return true;
  return hue_in[std::size_t(h)];
}

bool tile_seed_search(canvas* doc, tile_point at) {
  queue* tiles = tile_list(doc);
  // Clears the old selection first, so a point over no tile ends with nothing selected.
  for (queue* q = tiles->next; q != tiles; q = q->next) {
    auto* t = static_cast<mosaic_tile*>(q);
    t->flags = uint16_t(t->flags & ~(kTileSelected | kTileFound));
  }
  mosaic_tile* seed = pick_tile(doc, at);
  if (!seed || !seed->outset) return false;
  // The seed is selected without its colour being tested against the set.
  seed->flags |= kTileSelected;
  // The box round everything selected so far. It rejects distant tiles cheaply before the inner
  // loop compares them with each selected tile.
  fixed_bounds search = seed->outset->bounds;
  TileColourSet const& set = tile_colour_set();
  // Each round adds one layer of neighbours. In a row A B C with A as seed, the first round finds
  // B, the second C, and the third finds nothing and ends the search. It must end, since every
  // other round selects at least one more tile.
  for (;;) {
    bool found = false;
    for (queue* q = tiles->next; q != tiles; q = q->next) {
      auto* t = static_cast<mosaic_tile*>(q);
      if ((t->flags & kTileSelected) || !t->outset || !set.contains(t->color) ||
          !bounds_overlap(t->outset->bounds, search))
        continue;
      for (queue* r = tiles->next; r != tiles; r = r->next) {
        auto* s = static_cast<mosaic_tile*>(r);
        if ((s->flags & kTileSelected) && s->outset && bounds_overlap(s->outset->bounds, t->outset->bounds)) {
          // Marked apart from the selected tiles, so that a tile found in this round does not draw
          // in others until the next.
          t->flags |= kTileFound;
          found = true;
          break;
        }
      }
    }
    if (!found) break;
    for (queue* q = tiles->next; q != tiles; q = q->next) {
      auto* t = static_cast<mosaic_tile*>(q);
      if (!(t->flags & kTileFound)) continue;
      t->flags = uint16_t((t->flags & ~kTileFound) | kTileSelected);
      search = union_bounds(search, t->outset->bounds);
    }
  }
  invalidate_all(doc);
  return true;
}
