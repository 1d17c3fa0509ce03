/*
 * Keeps a picture's wet planes and the record of what is wet in them. A plane is made on demand,
 * its non-empty words are scanned into a dry flag and a bounding rectangle, and drying merges it
 * row by row into the colour plane and zeroes it. The current brush decides which plane is meant:
 * a marker uses the marker plane unless the caller asks for the wet plane too. Constructors return
 * no result, so callers test the plane afterwards. The row helpers at the end give the diffusion
 * sweeps padded reads and clipped writes.
 */
#include "brushengine/wet/DigitalWet.h"

#include <new>
#include <algorithm>
#include <cstring>

#include "brushengine/core/BrushEngineState.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/wet/WetRows.h"
#include "brushlibrary/BrushDefinition.h"
#include "outside/lumivane/WetPaint.h"
#include "picture/model/Picture.h"
#include "picture/records/PictureStores.h"
#include "raster/MemoryHelpers.h"
#include "raster/tiles/PictureDatabase.h"
#include "raster/tiles/Tile.h"

namespace brush_wet {

// At least one word is requested, so a width of 0 still asks for a real block. Failure is not
// reported here; users test the buffer. The destructor releases through SMmfree whichever
// allocator ran, so a wet_buffer_alloc hook must hand out memory that SMmfree accepts.
RowBuffer::RowBuffer(long words) {
  const long bytes = std::max<long>(words, 1) * long(sizeof(uint32_t));
  data = brush_engine_state.wet_buffer_alloc ? brush_engine_state.wet_buffer_alloc(bytes) : SMmalloc(bytes);
}
RowBuffer::~RowBuffer() { SMmfree(data); }

namespace {

bool current_is_marker() { return glbTessary.bdef && glbTessary.bdef->is_marker_brush(); }

short tiles_wide(const picture* p) { return p->color_db.valid() ? p->color_db->GetXTiles() : 0; }
short tiles_high(const picture* p) { return p->color_db.valid() ? p->color_db->GetYTiles() : 0; }

bool make_marker_plane(picture* p) {
  if (p->marker_wet_db.valid()) return true;
  const int w = tiles_wide(p) * kTileSide, h = tiles_high(p) * kTileSide;
  // The sizes are passed on as shorts, so a larger grid is refused rather than wrapped to a wrong
  // size. A picture without a colour plane has 0 tiles and fails here too.
  if (w < 1 || h < 1 || w > 32767 || h > 32767) return false;
  return new_picture_store(p->marker_wet_db, p, short(w), short(h), 0, kTileDataColour, true);
}

// Sets or clears the wet bit of every non-empty word in the tiles that r touches.
void wet_mask(picture* p, const Rect* r, bool set) {
  if (!p || !r || !p->wet_db.valid()) return;
  IPictureDatabase* wet = p->wet_db;
  const int first_row = std::max(0, r->top / kTileSide), first_col = std::max(0, r->left / kTileSide);
  // The last tile is held to the smaller of the two planes' grids, since the wet plane need not
  // match the colour plane.
  const int last_row =
      std::min<int>((r->bottom + 238) / kTileSide, std::min(tiles_high(p), wet->GetYTiles()) - 1);
  const int last_col =
      std::min<int>((r->right + 238) / kTileSide, std::min(tiles_wide(p), wet->GetXTiles()) - 1);
  for (int ty = first_row; ty <= last_row; ++ty) {
    for (int tx = first_col; tx <= last_col; ++tx) {
      ITile* t = wet->load_tile(short(tx), short(ty), true, false);
      if (!t || !t->GetData()) continue;
      uint32_t* w = t->GetData();
      for (int i = 0; i < kTileSide * kTileSide; ++i) {
        // Empty words must stay 0: setting the bit on one would make SetWetRect count it as wet. A
        // painted 0x41804020 becomes 0x43804020 when set, and goes back when cleared.
        if (w[i] == 0) continue;
        w[i] = set ? w[i] | kWetBit : w[i] & ~kWetBit;
      }
    }
  }
}

// Merges one wet plane into the colour plane, row by row, emptying it. False, with nothing
// changed, when the buffers cannot be had.
bool merge_plane(picture* p, picture_database& plane, long fringe) {
  IPictureDatabase* colour = p->color_db;
  const long W = long(tiles_wide(p)) * kTileSide, H = long(tiles_high(p)) * kTileSide;
  // Both buffers are obtained before any row is touched, which is what lets a failure leave both
  // planes as they were.
  RowBuffer pixels(W), wet(W);
  if (!pixels || !wet) {
    if (glbFunc.stop_alert) glbFunc.stop_alert(kOutOfMemoryAlert);
    return false;
  }
  // The plane may be smaller than the colour plane's tile grid; only its own rows are merged.
  const long plane_w = std::min<long>(W, long(plane->GetXTiles()) * kTileSide);
  const long plane_h = std::min<long>(H, long(plane->GetYTiles()) * kTileSide);
  for (long y = 0; y < plane_h; ++y) {
    colour->pb_get(int(y), 0, int(plane_w), pixels.get());
    plane->pb_get(int(y), 0, int(plane_w), wet.get());
    // The fringe is 16.16 fixed point: 32768 becomes 0.5.
    if (p->is_document) Lumivane::applyWetPaint(pixels.get(), wet.get(), plane_w, float(fringe) / 65536.0f);
    else Lumivane::applyWetPaintLayer(pixels.get(), wet.get(), plane_w, float(fringe) / 65536.0f);
    colour->pb_put(int(y), 0, int(plane_w), pixels.get());
    // The wet row is emptied once its paint is in the colour row, otherwise the next drying would
    // apply it again.
    std::memset(wet.get(), 0, size_t(plane_w) * sizeof(uint32_t));
    plane->pb_put(int(y), 0, int(plane_w), wet.get());
  }
  return true;
}

// Reads a clamped row of one plane.
void clamped_row(picture* p, IPictureDatabase* plane, short row, short start, short count, uint32_t* buffer) {
  // On these early returns the buffer keeps whatever it held.
  if (!p || !plane || count <= 0 || p->width < 1 || p->height < 1) return;
  const int v = std::clamp<int>(row, 0, p->height - 1);
  const int first = std::max<int>(start, 0), last = std::min<int>(start + count, p->width);  // exclusive
  if (first >= last) {
    // Wholly left or right of the picture: the nearest column throughout.
    uint32_t edge = 0;
    plane->pb_get(v, start < 0 ? 0 : p->width - 1, 1, &edge);
    std::fill(buffer, buffer + count, edge);
    return;
  }
  // With width 100, start -2 and count 5, columns 0 to 2 land in buffer[2] to buffer[4], and
  // buffer[0] and buffer[1] repeat buffer[2]. The early return above guarantees at least one word
  // read, so both fills have a source.
  plane->pb_get(v, first, last - first, buffer + (first - start));
  std::fill(buffer, buffer + (first - start), buffer[first - start]);
  std::fill(buffer + (last - start), buffer + count, buffer[last - start - 1]);
}

}  // namespace

DigitalWet::DigitalWet(picture* p, short kind, bool wetPlaneToo) {
  undoKind = kind;
  diffusePending = false;
  if (!p) return;
  const bool marker_plane = current_is_marker() && !wetPlaneToo;
  const bool exists = marker_plane ? p->marker_wet_db.valid() : p->wet_db.valid();
  if (!exists) {
    CreateWetDB(p, wetPlaneToo);
    return;
  }
  // The dry flag and rectangle describe the wet plane only, so an existing marker plane is not
  // scanned.
  if (marker_plane) return;
  SetWetRect(p);
}

bool DigitalWet::CreateWetDB(picture* p, bool wetPlaneToo) {
  if (!p) return false;
  const bool marker = current_is_marker();
  bool ok = true;
  if (marker) ok = make_marker_plane(p);
  dry = true;
  wetRect = Rect{0, 0, 0, 0};
  if (marker && !wetPlaneToo) return ok;
  // The call stands left of the && so that the wet plane is still attempted after the marker plane
  // has failed.
  if (!p->wet_db.valid()) ok = make_picture_plane(p, kWetPlane, 0, kTileDataColour) && ok;
  return ok;
}

void DigitalWet::SetWetRect(picture* p) {
  if (!p || !p->wet_db.valid()) return;
  IPictureDatabase* wet = p->wet_db;
  const int W = wet->GetXTiles() * kTileSide, H = wet->GetYTiles() * kTileSide;
  // The bounds start inside out, so the first wet row sets all four. Wet words at column 3, row 5
  // and column 9, row 7 give left 3, top 5, right 9, bottom 7.
  int left = W, top = H, right = 0, bottom = 0;
  bool found = false;
  RowBuffer row(W);
  if (!row) return;  // the scan is left for later; the state stays as it was
  for (int y = 0; y < H; ++y) {
    wet->pb_get(y, 0, W, row.get());
    const uint32_t* w = row.get();
    int x0 = 0;
    while (x0 < W && w[x0] == 0) ++x0;
    // Skipping empty rows also guarantees that the backward search below meets a non-zero word and
    // stops.
    if (x0 == W) continue;
    int x1 = W - 1;
    while (w[x1] == 0) --x1;
    found = true;
    left = std::min(left, x0), right = std::max(right, x1);
    top = std::min(top, y), bottom = std::max(bottom, y);
  }
  dry = !found;
  wetRect = found ? Rect{short(top), short(left), short(bottom), short(right)} : Rect{0, 0, 0, 0};
}

// Moves the rectangle only; the words in the plane stay where they are.
void DigitalWet::Translate(int dh, int dv) {
  wetRect.left = short(wetRect.left + dh), wetRect.right = short(wetRect.right + dh);
  wetRect.top = short(wetRect.top + dv), wetRect.bottom = short(wetRect.bottom + dv);
}

// The sweeps skip any centre whose wet bit is set, so clearing it lets old paint flow again.
// PostDiffuse clears it first, and ApplyEffects sets it again after diffusing.
void DigitalWet::MarkWetMask(picture* p, const Rect* r) { wet_mask(p, r, false); }
void DigitalWet::RestoreWetMask(picture* p, const Rect* r) { wet_mask(p, r, true); }

bool DigitalWet::DryAll(picture* p, long fringe) {
  if (!p || !p->wet_db.valid()) return false;
  if (!merge_plane(p, p->wet_db, fringe)) return false;
  // The state is reset and the step recorded only after a successful merge, so a failed drying
  // still counts as wet.
  dry = true;
  diffusePending = false;
  wetRect = Rect{0, 0, 0, 0};
  if (glbFunc.rec_dry) glbFunc.rec_dry();
  return true;
}

bool DigitalWet::DryMarker(picture* p) {
  if (!p || !p->marker_wet_db.valid()) return false;
  // No fringe is applied, and dry and wetRect are left alone because they belong to the other
  // plane.
  return merge_plane(p, p->marker_wet_db, 0);
}

void DigitalWet::ApplyWetPaint(uint32_t* pixels, uint32_t* wet, long count, long fringe) {
  Lumivane::applyWetPaint(pixels, wet, count, float(fringe) / 65536.0f);
}
void DigitalWet::ApplyWetPaintLayer(uint32_t* pixels, uint32_t* wet, long count, long fringe) {
  Lumivane::applyWetPaintLayer(pixels, wet, count, float(fringe) / 65536.0f);
}

DigitalWet* digital_wet_of(picture* p) { return p ? dynamic_cast<DigitalWet*>(p->digital_wet) : nullptr; }

bool ensure_digital_wet(picture* p) {
  if (!p) return false;
  if (DigitalWet* s = digital_wet_of(p)) {
    const bool marker = current_is_marker();
    // The brush may have changed kind since the state was made, so the plane it needs now can
    // still be absent.
    if (marker ? p->marker_wet_db.valid() : p->wet_db.valid()) return true;
    return s->CreateWetDB(p, false);
  }
  if (p->digital_wet) return false;  // another medium's state
  auto* s = new DigitalWet(p, kDiffuseUndoKind, false);
  const bool marker = current_is_marker();
  // The state is attached only once its plane exists; on failure the picture keeps no state and a
  // later call can try again.
  if (!(marker ? p->marker_wet_db.valid() : p->wet_db.valid())) {
    delete s;
    return false;
  }
  p->digital_wet = s;
  return true;
}

// Turns empty words into white with zero coverage, since a channel of 0 would read as full pigment
// when blended with its neighbours. Afterwards the tests for 0 no longer see these words as empty.
void ActivateTransparency(picture*, picture_database& plane) {
  if (!plane.valid()) return;
  IPictureDatabase* d = plane;
  for (short ty = 0; ty < d->GetYTiles(); ++ty) {
    for (short tx = 0; tx < d->GetXTiles(); ++tx) {
      ITile* t = d->load_tile(tx, ty, true, false);
      if (!t || !t->GetData()) continue;
      uint32_t* w = t->GetData();
      for (int i = 0; i < kTileSide * kTileSide; ++i)
        if (w[i] == 0) w[i] = 0x00FFFFFFu;
    }
  }
}

void xpb_get_wet(picture* p, short row, short start, short count, uint32_t* buffer) {
  if (p && p->wet_db.valid()) clamped_row(p, p->wet_db, row, start, count, buffer);
}

void xpb_get(picture* p, short row, short start, short count, uint32_t* buffer) {
  if (p && p->color_db.valid()) clamped_row(p, p->color_db, row, start, count, buffer);
}

// Unlike the reads, writes outside the picture are dropped, so a sweep can hand over its padding
// rows and columns unchecked. With start -2 and count 6, buffer[2] to buffer[5] go to columns 0 to
// 3.
void xpb_put(picture* p, short row, short start, short count, const uint32_t* buffer) {
  if (!p || !p->wet_db.valid() || row < 0 || row >= p->height || start >= p->width || start + count < 1)
    return;
  int skip = 0, n = count, h = start;
  if (start < 0) skip = -start, n += start, h = 0;
  n = std::min(n, p->width - h);
  if (n > 0) p->wet_db->pb_put(row, h, n, buffer + skip);
}

// The sweep applies this to its working copy only: white is skipped as a centre and ranks as the
// lightest neighbour, while the stored copy keeps its 0.
void normalize_outside_data(uint32_t* buffer, short count) {
  for (short i = 0; i < count; ++i)
    if (buffer[i] == 0) buffer[i] = kWhite;
}

::DigitalWet* DigitalWet::MakeFor(picture* p, bool wetPlane) const {
  // 153: the undo kind of wet paint carried to a transformed picture.
  auto* made = new (std::nothrow) DigitalWet(p, 153, wetPlane);
  // The constructor cannot report a plane that was not made, so its absence is checked here and
  // the state discarded.
  if (made && wetPlane && !p->wet_db.valid()) {
    delete made;
    return nullptr;
  }
  return made;
}

void DigitalWet::PrepareForResampling(picture* p, picture_database& plane) { ActivateTransparency(p, plane); }

}  // namespace brush_wet
