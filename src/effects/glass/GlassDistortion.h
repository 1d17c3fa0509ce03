// Effects ▸ Focus ▸ Glass Distortion: the target's pixels move along vectors a displacement map
// gives them, as if seen through rippled glass. The settings persist for the run of the program;
// the dialog starts from them, a script's step writes them before it runs.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class picture;

constexpr std::uint16_t kTokenGlassDistortion = 63;
constexpr short kMenuTextGlassDistortion = 63;
constexpr short kGlassDialog = 90;
constexpr short kGlassSourceMenu = 55, kGlassMapMenu = 10, kGlassQualityMenu = 11, kGlassSourceListMenu = 111;
constexpr short kAlertGlassNoUndo = 249;

struct GlassSettings {
  float rscale = 1.0f;  // amount
  short using_source = 1;
  float slope_normalizer = 0.0f;  // the mean slope of the last preview; 0 measures anew
  short n_samples = 1;
  bool inverted = false;
  std::int32_t direc = 0;  // 16.16 radians
  short quality = 2;
  std::int32_t soften = 3 << 16;
  short map = 1;
  bool from_behind = false;  // only scripts set it
  bool mask = false;         // set per run: a shaped selection keeps what it protects
};
GlassSettings& glass_settings();

// The dialog: the target picture and rectangle for its preview; true on OK with the settings
// stored, false (settings as they were, the mean slope excepted) on Cancel.
using GlassDialog = bool (*)(picture* pic, const Rect* rect, GlassSettings* settings);

// The command: `dialog` asks first (none from a script).
void do_glass_distortion(GlassDialog dialog);
// Runs the worker for the settings over `rect` of `pic` (the preview's picture, `preview` true):
// the softening variant when soften > 0. Answers the mean slope used.
float run_glass_distortion(const GlassSettings& s, picture* pic, picture* canvas_pic, const Rect& rect,
                           bool preview, const float* normalizer);
void rec_glass_distortion();
bool proc_glass_distortion(short op, session_channel* channel, token_header* header, char** text,
                           bool alternate);
