// Spot Color: the parts of the picture whose colour lies near a centre colour, as soft-edged shapes
// of a fill colour on a new layer. Nearness is a weighted sum of four CIE 1976 L*a*b* distances
// (colour, hue, chroma, lightness), softened by the edge radius and cut at a threshold with
// anti-aliasing. A dialog that makes any number of layers under one undo step, token 306.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class picture;

struct XYZcolor {
  float X = 0, Y = 0, Z = 0;
};
struct LABcolor {
  float L = 0, a = 0, b = 0;
};

struct SpotSettings {
  float edge = 1.0f, threshold = 0.28f;
  float dist_weighting = 1.0f, hue_weighting = 0.0f, sat_weighting = 0.0f, lum_weighting = 0.0f;
  uint32_t center_color = 0, fill_color = 0;
  bool ca_use_mask = false;
};
SpotSettings& spot_settings();

constexpr std::uint16_t kTokenSpotColor = 306;
constexpr short kSpotColorDialog = 533;

// The colour model: channels as they are (no gamma), the sRGB matrix with the D65 white.
void RGBtoXYZ(uint32_t pixel, XYZcolor& xyz);
void RGBtoLAB(uint32_t pixel, LABcolor& lab);
void PixeltoLAB(uint32_t pixel, LABcolor& lab);
float f(float t);
// The centre colour's L*a*b*, hue (a fraction of a turn, 0 <= hue < 1) and chroma.
void InitLABdist(uint32_t colour, LABcolor& lab, float& hue, float& chroma);
float LABdist(const LABcolor& p, const LABcolor& centre);
float LABhuedist(const LABcolor& p, float hue);
float LABsatdist(const LABcolor& p, float chroma);
float LABlumdist(const LABcolor& p, const LABcolor& centre);
// InitLABdist of the centre colour into what the potentials measure from (each run does it).
void init_spot_center();
// The weighted distance of a pixel from the centre colour (init_spot_center first).
float potential_function(uint32_t pixel);

// The worker: `layer` receives the coverage in the fill colour (none in the preview). True when
// the rows and stores could be had.
bool spot_color_rect(picture* source, picture* layer, Rect* r, bool use_mask, bool preview);
// A new image layer over the effect rectangle (or the whole canvas under a shaped selection),
// filled with `fill` and named with string 1/`name_index`; recorded in the open undo frame.
picture* effect_make_layer(short name_index, uint32_t fill);
// The index of the layer name for a fill colour.
short spot_layer_name(uint32_t fill);
// One spot layer from the current settings; false when none is left (it could not be made, or its
// run failed and it was taken away).
bool create_spot_layer(picture* source, Rect& r);
void info_string(picture* layer);
bool in_color_set(const uint32_t* colours, short count, uint32_t colour);

// What the dialog answers: true when it closed keeping the layers it made.
using SpotColorDialog = bool (*)(picture* target, const Rect& rect);
void do_spot_color(short scripted, SpotColorDialog dialog = nullptr);
void rec_spot_color();
bool proc_spot_color(short op, session_channel* channel, token_header* header, char** text, bool alternate);
