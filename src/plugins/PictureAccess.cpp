#include "plugins/PictureAccess.h"

#include <algorithm>

#include "brushengine/stores/TouchRect.h"
#include "picture/model/Sampling.h"
#include "picture/pixels/SamplingBicubic.h"
#include "plugins/PluginResults.h"

namespace {

constexpr uint32_t kBeyondDocument = 0xFF000000;

// The plane a row or pixel of a kind lives in; kind 2 reads the colour plane here.
IPictureDatabase* PlaneOf(picture* p, PictureLayerType kind) {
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

// Reads `count` document pixels from (v, h), the part beyond the document as kBeyondDocument.
int32_t ReadDocument(int v, int h, int count, uint32_t* out) {
  std::fill_n(out, count, kBeyondDocument);
  canvas* doc = canvas::main_buffer;
  if (!doc || !doc->color_db.valid()) return kPluginNoDocument;
  if (v < 0 || v >= doc->height) return kPluginOK;
  const int skip = h < 0 ? -h : 0;
  const int n = std::min(count - skip, doc->width - (h + skip));
  if (n > 0) doc->color_db->pb_get(v, h + skip, n, out + skip);
  return kPluginOK;
}

}  // namespace

int32_t kdwTouchCanvas() {
  if (!canvas::main_buffer) return kPluginNoDocument;
  canvas::main_buffer->changed = true;
  return kPluginOK;
}

int32_t kdwGetPictureSize(picture* p, short* rows, short* columns) {
  if (!p) return kPluginNoDocument;
  if (!rows || !columns) return kPluginBadParameter;
  *rows = p->height;
  *columns = p->width;
  return kPluginOK;
}

int32_t kdwGetPicturePixel(picture* p, PictureLayerType kind, uint32_t* out, short x, short y) {
  if (kind > kCanvasUnderPicture) return kPluginOK;
  if (!p || !out || kind < 0) return kPluginBadParameter;
  if (kind == kSelectedMaskChannel) {
    *out = 0;
    return kPluginNotForPlane;
  }
  if (kind == kCanvasUnderPicture) return ReadDocument(y + p->origin_v, x + p->origin_h, 1, out);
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
  if (kind == kCanvasUnderPicture) return ReadDocument(row + p->origin_v, first + p->origin_h, count, out);
  IPictureDatabase* d = PlaneOf(p, kind);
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
  if (kind == kSelectedMaskChannel) return kPluginNotForPlane;
  IPictureDatabase* d = PlaneOf(p, kind);
  if (!Usable(d)) return kind == kWetPlane ? kPluginOK : kPluginNotForPlane;
  return d->pb_put(row, first, count, in) ? kPluginOK : kPluginBadParameter;
}
