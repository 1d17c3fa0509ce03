/*
 * Gives a document its relief lighting and depth plane, flattens that relief as an undoable step,
 * and does the geometry and pixels of the lighting preview. create_impasto builds the lighting
 * first and the depth plane second, and takes back its own lighting if the plane fails.
 * clear_impasto works on depth values alone and leaves the lighting settings as they are. The
 * marker functions and light_direction_from_point are inverse mappings between a light's direction
 * and a place on the preview sphere, so a change to one needs the matching change in the other.
 */
#include "strokes/EmapImpasto.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Sampling.h"
#include "picture/model/UndoSave.h"
#include "strokes/ImpastoTokens.h"

namespace {
// The depth of untouched canvas.
constexpr uint32_t kFlatDepth = 32768;
constexpr short kOutOfMemory = 11;
constexpr short kUndoClearImpasto = 299;
// Half the marker's side, less one: markers are 11 pixels across.
constexpr short kMarkerHalf = 5;
}  // namespace

bool emap_impasto::compute_map() {
  if (CEmap::compute_map()) return true;
  host_stop_alert(kOutOfMemory);
  return false;
}

bool emap_impasto::get_clone_color(long x, long y, short* rgb_out) {
  ::picture* source = clone_source;
  if (!source || !rgb_out) return false;
  // The factor 8 turns 1/8192 of the size into 16.16 pixels: x = 4096 on a source 100 wide gives
  // 3276800, which is 50 * 65536.
  pb_get_tmap_color(source, long(source->width) * x * 8, long(source->height) * y * 8, rgb_out);
  return true;
}

void emap_impasto::image_update() {
  if (canvas* doc = canvas::main_buffer) doc->Invalidate();
}

bool create_impasto_db(picture* p) {
  if (!p) return false;
  // An existing plane is kept with its relief; the flat depth goes into a new one.
  if (p->depth_db.valid()) return true;
  return make_picture_plane(p, kDepthPlane, kFlatDepth, kTileDataInt);
}

bool create_impasto(canvas* doc) {
  if (!doc) return false;
  const bool made = !doc->impasto;
  if (made) {
    auto* lighting = new (std::nothrow) emap_impasto;
    if (!lighting) {
      host_stop_alert(kOutOfMemory);
      return false;
    }
    lighting->init_lightvec();
    lighting->compute_map();
    doc->impasto = lighting;
  }
  if (create_impasto_db(doc)) return true;
  // Lighting that the document had before the call stays; what this call made is deleted and the
  // pointer cleared, so that none dangles.
  if (made) {
    delete static_cast<emap_impasto*>(doc->impasto);
    doc->impasto = nullptr;
  }
  return false;
}

void clear_impasto() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  cruiser* item = doc->current_layer;
  picture* target = doc;
  if (item) {
    // An image layer: the only kind whose own pixels carry a relief.
    if (!kind_of(item).relief || !kind_of(item).real_picture) return;
    target = static_cast<picture*>(item);
  }
  if (!target->depth_db.valid()) return;
  bool saved;
  if (item) {
    auto* l = static_cast<layer*>(target);
    // The bounds less the layer's origin give the layer's own coordinates: top 30 with origin_v 10
    // becomes 20.
    const Rect local{short(l->bounds.top - l->origin_v), short(l->bounds.left - l->origin_h),
                     short(l->bounds.bottom - l->origin_v), short(l->bounds.right - l->origin_h)};
    saved = save_floating_for_undo(doc, item, &local, kUndoClearImpasto);
  } else {
    const Rect whole{0, 0, doc->height, doc->width};
    saved = save_for_undo(doc, &whole, kUndoClearImpasto);
  }
  // Without a saved undo state the depth is left untouched and nothing is recorded.
  if (!saved) return;
  // Written row by row, so that each tile is kept for undo as it changes.
  const std::vector<uint32_t> flat(size_t(std::max<short>(target->width, 1)), kFlatDepth);
  for (short y = 0; y < target->height; ++y) target->depth_db->pb_put(y, 0, target->width, flat.data());
  done_with_undo();
  if (item) host_floater_inval(item);
  else doc->Invalidate();
  doc->changed = true;
  host_menu_update();
  rec_clear_impasto();
}

void impasto_new_clone() {
  canvas* doc = canvas::main_buffer;
  if (doc && doc->impasto && doc->impasto->refl > 0 && doc->show_impasto) doc->Invalidate();
}

Point light_marker_centre(illuminant const& light, Rect const& preview) {
  const int width = preview.right - preview.left, height = preview.bottom - preview.top;
  // Facing the viewer, x and y are near zero and their angle means nothing, so the marker goes to
  // the middle.
  if (light.z >= 0.99999f)
    return Point{short(preview.top + (height - 1) / 2), short(preview.left + (width - 1) / 2)};
  // The light is mirrored about the normal, so the normal leans half the light's angle and its
  // sine is the distance from the centre. For direction (1, 0, 0) r is 0.707, and in a preview 101
  // pixels square the marker lands at u = 85, v = 50.
  const double r = std::sin(std::fabs(std::acos(double(std::clamp(light.z, -1.0f, 1.0f)))) / 2);
  const double theta = std::atan2(double(light.y), double(light.x));
  const short u = short(preview.left + std::trunc((1 + r * std::cos(theta)) / 2 * (width - 1)));
  const short v = short(preview.top + std::trunc((1 - r * std::sin(theta)) / 2 * (height - 1)));
  return Point{v, u};
}

Rect light_marker_rect(illuminant const& light, Rect const& preview) {
  const Point c = light_marker_centre(light, preview);
  return Rect{short(c.v - kMarkerHalf), short(c.h - kMarkerHalf), short(c.v + kMarkerHalf + 1),
              short(c.h + kMarkerHalf + 1)};
}

uint32_t light_marker_colour(illuminant const& light) {
  auto byte = [](float c) { return uint32_t(std::clamp(std::lround(double(c) * 255), 0L, 255L)); };
  return byte(light.red) << 16 | byte(light.green) << 8 | byte(light.blue);
}

void light_direction_from_point(short u, short v, Rect const& preview, float direction[3]) {
  const int width = preview.right - preview.left, height = preview.bottom - preview.top;
  u = std::clamp<short>(u, preview.left, short(preview.right - 1));
  v = std::clamp<short>(v, preview.top, short(preview.bottom - 1));
  // Pixels map to -1..1 with y pointing up; a side of one pixel counts as the centre, which avoids
  // dividing by zero.
  double nx = width > 1 ? 2.0 * (u - preview.left) / (width - 1) - 1 : 0;
  double ny = height > 1 ? 1 - 2.0 * (v - preview.top) / (height - 1) : 0;
  double nz;
  const double planar = nx * nx + ny * ny;
  // Points in the corners are pulled back to the rim, which keeps the square root below real.
  if (planar >= 1) {
    const double len = std::sqrt(planar);
    nx /= len, ny /= len, nz = 0;
  } else {
    nz = std::sqrt(1 - planar);
  }
  // Doubling the normal's angle gives the reflected direction: the centre yields (0, 0, 1), the
  // rim about (0, 0, -1).
  const double a = std::fabs(std::acos(nz)), phi = std::atan2(ny, nx);
  direction[0] = float(std::sin(2 * a) * std::cos(phi));
  direction[1] = float(std::sin(2 * a) * std::sin(phi));
  direction[2] = float(std::cos(2 * a));
}

void display_emap_preview(uint32_t* pixels, CEmap const& map, short size, short factor) {
  if (!pixels || size < 1) return;
  const int cx = std::max((size - 1) / 2, 1), cy = cx;
  auto channel = [](int64_t v) { return uint32_t(std::clamp<int64_t>(v * 255 >> 12, 0, 255)); };
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      // The normal is in units of 1/4096: with size 101, cx is 50 and column 75 gives 2048. Pixels
      // outside the unit circle are black.
      const int nx = (column - cx) * 4096 / cx, ny = (cy - row) * 4096 / cy;
      uint32_t& out = pixels[size_t(row) * size_t(size) + size_t(column)];
      if (int64_t(nx) * nx + int64_t(ny) * ny > 4096 * 4096) {
        out = 0;
        continue;
      }
      const int16_t point[2] = {int16_t(nx), int16_t(ny)};
      emap_entry e;
      map.get_emap(point, &e);
      const int64_t w = int64_t(e.w) * factor >> 12, r = int64_t(e.r) * factor >> 12;
      const int64_t g = int64_t(e.g) * factor >> 12, b = int64_t(e.b) * factor >> 12;
      out = channel(w + r) << 16 | channel(w + g) << 8 | channel(w + b);
    }
  }
}

short compute_emap_maximum(CEmap const& map) {
  int most = 0;
  for (emap_entry const& e : map.map) most = std::max({most, e.w + e.r, e.w + e.g, e.w + e.b});
  if (most < 1) return 256;
  // 1 << 24 is 4096 * 4096, so the brightest term times the factor comes to 4096: a term of 8192
  // gives 2048.
  const auto factor = int16_t((1 << 24) / most);
  return factor > 255 ? factor : 256;
}
