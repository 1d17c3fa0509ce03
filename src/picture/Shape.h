// A vector shape as the layer tree stores it: its fill and stroke settings and the temporary
// rasters it may carry for output. The geometry and the renderers belong to the shape code, which
// installs them in shape_renderer() at start-up. The layer tree reaches them only through the calls
// below, so the picture library never links the shape code (which builds on the picture library).
#pragma once

#include <cstdint>

#include "picture/Cruiser.h"
#include "picture/Picture.h"
#include "raster/RasterTypes.h"

// A float affine transform of the shapes' geometry: x' = a x + c y + tx, y' = b x + d y + ty.
struct DTAffine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  void Init(float a_, float b_, float c_, float d_, float tx_, float ty_) {
    a = a_, b = b_, c = c_, d = d_, tx = tx_, ty = ty_;
  }
};

class shape : public cruiser {
 public:
  shape() { kind = kCruiserShape; }
  ~shape() override {  // frees its temporary rasters
    dispose_cruiser(fill_raster);
    dispose_cruiser(stroke_raster);
  }

  bool filled() const { return (flags & kCruiserFilled) != 0; }
  bool stroked() const { return (flags & kCruiserStroked) != 0; }
  short fill_method() const { return short((flags >> 20) & 0x3F); }
  short stroke_method() const { return short((flags >> 26) & 0x3F); }

  uint16_t fill_opacity = 65535;
  uint16_t stroke_opacity = 65535;
  // The colours a shape without rasters is composited with where a point hits its fill or
  // stroke, and whether each is switched on.
  uint32_t fill_color = 0;
  uint32_t stroke_color = 0;
  uint8_t fill_on = 0;
  uint8_t stroke_on = 0;
  int32_t stroke_width = 0;  // 16.16
  short point_count = 0;
  layer* fill_raster = nullptr;
  layer* stroke_raster = nullptr;
};

// The shape library's hooks: its renderers. None installed means shapes are not drawn or rasterised.
struct ShapeRenderer {
  bool (*rasterize)(shape* s, layer** fill, layer** stroke) = nullptr;
  void (*render)(shape* s, Rect* area, short mode, uint32_t* buffer, short rows, short columns, Rect* clip,
                 bool stroke, bool antialias, bool depth) = nullptr;
  void (*bounds)(shape* s) = nullptr;
};
// The one record of the process.
ShapeRenderer& shape_renderer();

// Makes the shape's temporary fill and stroke rasters (none for a part not made); false on failure.
bool rasterize_shape_into_floaters(shape* s, layer** fill, layer** stroke);

// Renders the shape's fill or stroke into a buffer of rows x columns over `area`, clipped to `clip`;
// in depth mode into a depth row.
void render_shape(shape* s, Rect* area, short mode, uint32_t* buffer, short rows, short columns, Rect* clip,
                  bool stroke, bool antialias, bool depth);

// Recomputes the shape's bounds from its points.
void shape_bounds(shape* s);
