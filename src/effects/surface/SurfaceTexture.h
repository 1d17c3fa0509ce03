// Apply Surface Texture: a relief under the picture lit by a set of coloured lights. Each pixel's
// height comes from a source (paper grain, the difference from the clone source, a luminance or a
// mask); the height steps to the right and upper neighbours give a normal, and the light set's
// map shades the pixel by it. Heights may first be softened by box blurs.
#pragma once

#include <cstdint>
#include <vector>

#include "outside/lumivane/Emap.h"
#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class canvas;
class picture;

namespace effects {

constexpr short kSurfaceMeasureTitle = 94, kSurfaceShadeTitle = 95, kSurfaceSoftenTitle = 101;
constexpr short kMenuTextSurfaceTexture = 16;
constexpr uint16_t kTokenSurfaceTexture = 156, kTokenOldSurfaceTexture = 16;

struct SurfaceSettings {
  short using_source = 1;  // 1 grain, 2 clone difference, 3 luminance, 4 clone luminance, 6.. masks
  short amount = 100;      // percent
  short specular = 1638, diffuse = 4096, reflection = 0;  // 4096 = 1.0
  int32_t soften = 0;                                     // 16.16 pixels
  bool inverted = false;
  short lightdir = 7;          // the last preset direction, -1 when edited by hand
  float zscale = 0.006f;       // the scale of the last run
  float slope_normalizer = 0;  // the mean slope the last preview measured
  bool use_mask = false;
};
SurfaceSettings& surface_settings();

// The command's own light set, made on first use with one white light from the upper left.
CEmap& surface_lights();
// Its light vector and map made afresh; alert 11 when memory runs out.
bool prepare_surface_lights();
// The direction of preset `d` (0 up, then clockwise to 7 up left), not normalised.
void preset_direction(short d, float out[3]);

// A source that names no usable choice (the separator, a vanished mask) becomes paper grain.
short usable_surface_source(short source);

// The heights of `count` pixels of row `row` from column `col` (picture coordinates); the last one
// may lie just right of the picture, which repeats its last column or wraps. `pixels` receives
// the row's pixels as read.
void compute_delbuf(picture* pic, short row, short col, short count, short source, int32_t* heights,
                    bool inverted, uint32_t* pixels);
// The sum over the row of the lengths of the height steps right and up.
float account_line(const int32_t* cur, const int32_t* above, short width);
// The scale that makes the mean step 0.25 at amount 100; a mean of 0 is taken as 1e-10.
float surface_scale(float mean_slope, short amount);
// Shades `width` pixels in place from their heights and the heights of the row above.
void emap_line(const CEmap& lights, float scale, const int32_t* cur, const int32_t* above, uint32_t* pixels,
               short width);

// The workers over `rect` of `pic`: the mean slope they used, 0 after a stop or a memory failure.
// A non-zero *normalizer is used instead of measuring.
float apply_surface(picture* pic, const Rect* rect, short amount, short source, bool masked, bool preview,
                    const float* normalizer, bool inverted, bool quiet);
float apply_surface_soften(picture* pic, const Rect* rect, short amount, short source, bool masked,
                           bool preview, const float* normalizer, int32_t soften, bool inverted, bool quiet);
// The one or the other as the softening radius says.
float run_surface(picture* pic, const Rect* rect, bool masked, bool preview, const float* normalizer,
                  bool quiet);

// The margin the softening needs around the rectangle, and the box average of one span: only
// positions half .. count - half - 1 are written.
short soften_sidebearing(int32_t soften);
void soften_1d(const int32_t* src, int32_t* dst, short count, short width);

// The pixels a layer's rectangle grows by on every side before a softened run.
constexpr short soften_growth(int32_t soften) { return short(((soften + 32768) >> 16) + 2); }

// The command: without a dialog it runs from a script with the settings as they stand.
using SurfaceDialog = bool (*)(picture* target, const Rect& rect);
void do_surface_texture(SurfaceDialog dialog);
// The current settings over the whole canvas: no dialog, undo or token (thumbnails of papers).
// False when nothing was shaded.
bool do_surface_texture_UI_free(canvas* doc);
void rec_new_apply_surface_texture();
bool proc_new_surface_texture(short op, session_channel* channel, token_header* header, char** text,
                              bool alternate);
bool proc_surface_texture(short op, session_channel* channel, token_header* header, char** text,
                          bool alternate);

}  // namespace effects
