/*
 * Copies pixels between a plug-in's buffers and the stores behind a picture, picked by plane kind.
 * PlaneOf finds a store of the picture itself; the current document is reached through
 * ReadDocument for kind 5 and, for tiles of kind 2, through SelectedChannel. The functions test
 * their arguments in different orders and answer a missing plane differently, so one is no guide
 * to another. The writing functions do not call kdwTouchRect or kdwTouchCanvas: a caller who wants
 * undo makes the first call before writing, while the old pixels are still there.
 */
#include "plugins/PictureAccess.h"

#include <algorithm>

#include "brushengine/stores/TouchRect.h"
#include "picture/model/Sampling.h"
#include "picture/pixels/SamplingBicubic.h"
#include "picture/records/UserMask.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginResults.h"

namespace {

constexpr uint32_t kBeyondDocument = 0xFF000000;
constexpr uint32_t kEmptyTemporaryPlane = 0xFF000000;
constexpr short kMaskInTopByte = 3;

// The plane a row or pixel of a kind lives in; kind 2 reads the colour plane here.
IPictureDatabase* PlaneOf(picture* p, short kind) {
  switch (kind) {
    case kColourPlane:
    case kSelectedMaskChannel:
      return p->color_db;
    case kMaskPlane:
      return p->mask_db;
    case kWetPlane:
      return p->wet_db;
    case kDepthPlane:
      return p->depth_db;
    default:
      return nullptr;
  }
}

bool Usable(const IPictureDatabase* d) { return d && d->IsValid(); }

// The store of the current document's selected mask row when that row is a mask channel of the
// document; none otherwise.
IPictureDatabase* SelectedChannel() {
  canvas* doc = canvas::main_buffer;
  mask_entry* row = doc ? doc->selected_mask : nullptr;
  if (!row || row->type != kMaskUser || !row->mask || !row->mask->database.valid()) return nullptr;
  return row->mask->database;
}

// Reads `count` document pixels of a row (or, with `column`, of a column) from (v, h), the part
// beyond the document as kBeyondDocument.
int32_t ReadDocument(bool column, int v, int h, int count, uint32_t* out) {
  // Filled first, so the early returns and the parts outside the document need no code of their
  // own.
  std::fill_n(out, count, kBeyondDocument);
  canvas* doc = canvas::main_buffer;
  if (!doc || !doc->color_db.valid()) return kPluginNoDocument;
  const int across = column ? h : v, along = column ? v : h;
  if (across < 0 || across >= (column ? doc->width : doc->height)) return kPluginOK;
  // A start before the document's edge skips that many output words. For a row of a document 100
  // wide, h = -3 and count 10 give skip 3 and n = 7, so out[0] to out[2] keep the fill; h = 95
  // gives n = 5 and the last five keep it.
  const int skip = along < 0 ? -along : 0;
  const int n = std::min(count - skip, (column ? doc->height : doc->width) - (along + skip));
  if (n <= 0) return kPluginOK;
  if (column) doc->color_db->pb_get_column(along + skip, across, n, out + skip);
  else doc->color_db->pb_get(across, along + skip, n, out + skip);
  return kPluginOK;
}

// Calls `run(row, left, width, words)` for each row of the tile, the words packed from the start
// of its buffer.
template <typename Run>
void ForEachTileRow(PictureTile const& t, Run run) {
  const int w = t.right - t.left;
  if (w <= 0) return;
  uint32_t* words = t.pixels;
  // The stride is the tile's own width: top 2, bottom 5, left 10, right 14 put rows 2, 3 and 4 at
  // words 0, 4 and 8. An empty height runs nothing.
  for (int r = t.top; r < t.bottom; ++r, words += w) run(r, t.left, w, words);
}

}  // namespace

int32_t kdwTouchCanvas() {
  if (!canvas::main_buffer) return kPluginNoDocument;
  canvas::main_buffer->changed = true;
  return kPluginOK;
}

int32_t kdwGetPicturePixelSize(picture*, PictureLayerType kind, char* out) {
  if (kind > kCanvasUnderPicture) return kPluginOK;
  if (!out || kind < 0) return kPluginBadParameter;
  *out = kind == kSelectedMaskChannel ? 1 : 4;
  return kPluginOK;
}

int32_t kdwGetPictureSize(picture* p, short* rows, short* columns) {
  if (!p) return kPluginNoDocument;
  if (!rows || !columns) return kPluginBadParameter;
  *rows = p->height;
  *columns = p->width;
  return kPluginOK;
}

int32_t kdwAllocateTempLayer(picture* p, bool keep) {
  if (!p) return kPluginBadParameter;
  // The current plug-in layer's temporary plane lives only as long as the plug-in's call.
  canvas* doc = canvas::main_buffer;
  if (doc && keep && is_plugin_layer(doc->current_layer) && doc->current_layer == p)
    return kPluginBadParameter;
  // A plane already there is not refilled, and its keep flag does not follow the new argument.
  if (p->wet_db.valid()) return kPluginOK;
  picture_database::new_database(p->wet_db, p, p->width, p->height, kEmptyTemporaryPlane, kTileDataColour,
                                 keep, 0.0, 0.0);
  if (p->wet_db.valid()) return kPluginOK;
  p->wet_db.release();
  return kPluginNoMemory;
}

int32_t kdwDisposeTempLayer(picture* p) {
  if (!p) return kPluginBadParameter;
  if (p->wet_db.valid()) p->wet_db.dispose();
  return kPluginOK;
}

int32_t kdwGetPictureTile(picture* p, PictureLayerType kind, PictureTile* tile) {
  if (!p || !tile || !tile->pixels || kind < 0) return kPluginBadParameter;
  if (kind > kCanvasUnderPicture) return kPluginOK;
  // An empty tile of kind 5 succeeds, as there is nothing to read; kdwPutPictureTile refuses the
  // kind whatever the size.
  if (kind == kCanvasUnderPicture) return tile->top < tile->bottom ? kPluginNotForPlane : kPluginOK;
  // The channel belongs to the current document, not to p, so the tile's coordinates go to it as
  // they are, without the picture's origin. When SelectedChannel finds none, the buffer stays as
  // it was.
  if (kind == kSelectedMaskChannel) {
    if (IPictureDatabase* m = SelectedChannel())
      ForEachTileRow(*tile, [m](int r, int h, int w, uint32_t* words) {
        m->pb_get_mask(r, h, w, words, kMaskInTopByte, false);
      });
    return kPluginOK;
  }
  IPictureDatabase* d = PlaneOf(p, kind);
  if (Usable(d))
    ForEachTileRow(*tile, [d](int r, int h, int w, uint32_t* words) { d->pb_get(r, h, w, words); });
  return kPluginOK;
}

int32_t kdwPutPictureTile(picture* p, PictureLayerType kind, PictureTile* tile) {
  if (!p || !tile || !tile->pixels || kind < 0 || kind == kCanvasUnderPicture) return kPluginBadParameter;
  if (kind > kCanvasUnderPicture) return kPluginOK;
  if (kind == kSelectedMaskChannel) {
    if (IPictureDatabase* m = SelectedChannel())
      ForEachTileRow(*tile, [m](int r, int h, int w, uint32_t* words) {
        m->pb_put_mask(r, h, w, words, kMaskInTopByte, false);
      });
    return kPluginOK;
  }
  IPictureDatabase* d = PlaneOf(p, kind);
  if (Usable(d))
    ForEachTileRow(*tile, [d](int r, int h, int w, uint32_t* words) { d->pb_put(r, h, w, words); });
  return kPluginOK;
}

int32_t kdwGetPicturePixel(picture* p, PictureLayerType kind, uint32_t* out, short x, short y) {
  if (kind > kCanvasUnderPicture) return kPluginOK;
  if (!p || !out || kind < 0) return kPluginBadParameter;
  if (kind == kSelectedMaskChannel) {
    *out = 0;
    return kPluginNotForPlane;
  }
  // The origin turns picture coordinates into document ones: with origin_v 20, row 5 reads
  // document row 25.
  if (kind == kCanvasUnderPicture) return ReadDocument(false, y + p->origin_v, x + p->origin_h, 1, out);
  *out = load_pixel_layer_plugin(p, kind, x, y);
  return kPluginOK;
}

int32_t kdwGetPicturePixelInterp(picture* p, PictureLayerType kind, uint32_t* out, int32_t x, int32_t y) {
  if (kind > kCanvasUnderPicture) return kPluginOK;
  if (!p || !out || kind < 0) return kPluginBadParameter;
  switch (kind) {
    case kColourPlane: {
      *out = 0;
      if (!Usable(p->color_db)) return kPluginOK;
      uint32_t rows[4][4];
      unsigned short fx = 0, fy = 0;
      pb_get_tmap_4x4_neighborhood(p, kColourPlane, x, y, rows[0], rows[1], rows[2], rows[3], &fx, &fy,
                                   nullptr, 0);
      // The swap has to come before the interpolation, because a blended value no longer shows
      // which samples were empty. It changes the local copy alone, and samples of that value from
      // a document are left as they are.
      if (!p->is_document)
        for (auto& row : rows)
          for (uint32_t& v : row)
            if (v == kBeyondDocument) v = 0xFFFFFFFF;
      *out = interpolate_4x4_neighborhood(rows[0], rows[1], rows[2], rows[3], fx, fy);
      return kPluginOK;
    }
    case kMaskPlane:
      *out = pb_get_tmap_wd(p, x, y);
      return kPluginOK;
    case kWetPlane:
      *out = pb_get_tmap_fd(p, x, y);
      return kPluginOK;
    case kDepthPlane:
      *out = pb_get_tmap_dd(p, x, y);
      return kPluginOK;
    default:
      *out = 0;
      return kPluginNotForPlane;
  }
}

int32_t kdwTouchRect(Rect* r, picture* p, short plane) {
  touch_rect(r, p, plane);
  return kPluginOK;
}

int32_t kdwGetPictureRow(picture* p, PictureLayerType kind, short row, short first, short count,
                         uint32_t* out) {
  if (kind > kCanvasUnderPicture) return kPluginOK;
  if (!p || !out || kind < 0 || count < 0) return kPluginBadParameter;
  if (kind == kCanvasUnderPicture)
    return ReadDocument(false, row + p->origin_v, first + p->origin_h, count, out);
  IPictureDatabase* d = PlaneOf(p, kind);
  // Of the planes read here, only the wet one may be missing without an error, and the caller then
  // gets zeros; for the others the buffer is left alone.
  if (!Usable(d)) {
    if (kind != kWetPlane) return kPluginNotForPlane;
    std::fill_n(out, count, 0u);
    return kPluginOK;
  }
  return d->pb_get(row, first, count, out) ? kPluginOK : kPluginBadParameter;
}

int32_t kdwPutPictureRow(picture* p, PictureLayerType kind, short row, short first, short count,
                         uint32_t* in) {
  if (kind > kCanvasUnderPicture) return kPluginOK;
  if (!p || !in || kind < 0 || count < 0 || kind == kCanvasUnderPicture) return kPluginBadParameter;
  // Needed ahead of PlaneOf, which maps kind 2 to the colour plane: without this test the row
  // would be written into the picture's colours.
  if (kind == kSelectedMaskChannel) return kPluginNotForPlane;
  IPictureDatabase* d = PlaneOf(p, kind);
  if (!Usable(d)) return kind == kWetPlane ? kPluginOK : kPluginNotForPlane;
  return d->pb_put(row, first, count, in) ? kPluginOK : kPluginBadParameter;
}

int32_t kdwGetPictureColumn(picture* p, short kind, short top, short column, short count, uint32_t* out) {
  // The buffer is tested before the kind, the other way round from kdwGetPictureRow: a null buffer
  // with a kind above 5 gives kPluginBadParameter here and kPluginOK there.
  if (!out) return kPluginBadParameter;
  if (kind > kCanvasUnderPicture) return kPluginOK;
  if (!p || kind < 0 || count < 0) return kPluginBadParameter;
  if (kind == kSelectedMaskChannel) return kPluginOK;
  if (kind == kCanvasUnderPicture)
    return ReadDocument(true, top + p->origin_v, column + p->origin_h, count, out);
  IPictureDatabase* d = PlaneOf(p, kind);
  // Unlike the row read, a missing wet plane answers kPluginOK without filling out, so a caller
  // that relies on the contents must set them beforehand.
  if (!Usable(d)) return kind == kWetPlane ? kPluginOK : kPluginNotForPlane;
  return d->pb_get_column(top, column, count, out) ? kPluginOK : kPluginBadParameter;
}

int32_t kdwPutPictureColumn(picture* p, short kind, short top, short column, short count, uint32_t* in) {
  if (!in) return kPluginBadParameter;
  if (kind > kCanvasUnderPicture) return kPluginOK;
  if (!p || kind < 0 || count < 0 || kind == kCanvasUnderPicture) return kPluginBadParameter;
  // As in the row write, kind 2 must not reach PlaneOf and the colour plane, though the answer
  // here is kPluginOK.
  if (kind == kSelectedMaskChannel) return kPluginOK;
  IPictureDatabase* d = PlaneOf(p, kind);
  if (!Usable(d)) return kind == kWetPlane ? kPluginOK : kPluginNotForPlane;
  return d->pb_put_column(top, column, count, in) ? kPluginOK : kPluginBadParameter;
}
