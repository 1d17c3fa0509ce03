// A document's impasto lighting: the lighting map of the relief with the lights, exposure, shine
// and reflection the Impasto Lighting dialog edits, and the document's depth plane.
#pragma once

#include <cstdint>

#include "outside/lumivane/Emap.h"
#include "raster/RasterTypes.h"

class canvas;
class picture;

class emap_impasto : public CEmap {
 public:
  emap_impasto() = default;
  // The map; stop alert 11 when memory runs out.
  bool compute_map() override;
  // The clone source's colour at (x, y) in 1/8192 of its size; false without a clone source.
  bool get_clone_color(long x, long y, short* rgb_out) override;
  // The whole current document drawn again.
  static void image_update();

  // The lighting as token 297 carries it, recorded.
  void pack_emap_impasto(uint8_t* out) const { CEmap::pack_emap_impasto(out); }

  int32_t exposure_slider = 92682;  // 16.16, the square root of 2
  uint8_t cleared = 0;
  int16_t dialog_position[2] = {kCentred, 100};
  int16_t current_light = 0;
  int16_t display_factor = 4096;  // the preview's, 4096 = 1.0
  bool show_markers = true;
  bool preview_dirty = true;
  // The value in dialog_position[0] that centres the dialog.
  static constexpr int16_t kCentred = 15555;
};

// Gives the document its lighting (when it has none) and its depth plane; false, with no
// lighting left, when the depth plane cannot be had.
bool create_impasto(canvas* doc);
// Gives the picture its depth plane (flat, 32768 everywhere) unless it has one; true when it has
// one afterwards.
bool create_impasto_db(picture* p);
// Flattens the depth of the current image layer, or of the document when none is current, as
// one undoable step; records token 299. A layer of another kind, or without depth, is left alone.
void clear_impasto();
// After the clone source changed: the reflection shows it, so a document that reflects it is
// drawn again.
void impasto_new_clone();

// The light marker's centre for a light in a preview rectangle, and its 11 x 11 rectangle.
Point light_marker_centre(illuminant const& light, Rect const& preview);
Rect light_marker_rect(illuminant const& light, Rect const& preview);
// The marker's colour: the light's colour x 255, rounded and held to 0..255, as 0xRRGGBB.
uint32_t light_marker_colour(illuminant const& light);
// The direction of a light placed at (u, v) of the preview (clamped into it): where the view ray
// reflects off a sphere there; on the rim (z = 0) outside the sphere.
void light_direction_from_point(short u, short v, Rect const& preview, float direction[3]);

// The sphere preview: size x size pixels 0x00RRGGBB of `map` lit at `factor` (4096 = 1.0).
void display_emap_preview(uint32_t* pixels, CEmap const& map, short size, short factor);
// The display factor that shows the brightest of the map's terms at full white.
short compute_emap_maximum(CEmap const& map);
