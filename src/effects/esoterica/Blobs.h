// Blobs: round stones of random size dropped one after another into the selection or layer, like
// drops of paint on a marbling bath. Each stone pushes the picture (and the stones before it)
// outward around it; its inside takes a colour of its own or a whole picture shrunk into it.
// Edges are smoothed by sub-sampling only where neighbouring pixels fall into different stones.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class canvas;
class picture;

constexpr std::uint16_t kTokenBlobs = 60;
constexpr short kAlertNoUndoFrame = 249;
constexpr short kBlobsDialog = 86;
constexpr short kBlobsFillMenu = 2;
constexpr std::uint16_t kNoStone = 65535;
constexpr std::int32_t kBlobSeedForZero = 0x1234567;  // what a seed of 0 in the dialog becomes

// How the stones are filled.
enum BlobFill : short {
  kBlobFillClipboard = 1,  // the clipboard's image layer, shrunk into each stone
  kBlobFillColour = 2,     // the current colour varied for each stone
  kBlobFillCloneSource = 3,
};

// The settings, kept for the run of the program; the dialog starts from them.
struct BlobSettings {
  short count = 40;
  float min_size = 50.0f;  // diameters in pixels
  float max_size = 70.0f;
  short sub_samples = 4;  // per axis, at stone edges
  short fill = kBlobFillColour;
  std::int32_t seed = 0;
};
BlobSettings& blob_settings();

// One stone, kept during a run only: its centre in canvas coordinates, k = 0.5 / r, r² and its
// colour (fill 2).
struct blob {
  float x = 0, y = 0;
  float k = 0, r2 = 0;
  std::uint32_t colour = 0;
};

// Where (x, y) falls: the stone it lies in (kNoStone for none) and a 16.16 position — inside a
// stone the place in the source picture (extents 16.16, as floats) its bounding square maps to,
// outside every stone the point of the picture before the stones, pulled towards each stone it
// passed. `source_w` 0 leaves the position unset inside a stone.
void solve_point(const blob* stones, short n, float source_w, float source_h, double x, double y,
                 std::uint16_t* stone, std::int32_t* x_out, std::int32_t* y_out);

// Drops the stones into `rect` of `target` (its own coordinates). False when stopped (the frame is
// taken back) or short of memory (alert 11).
bool make_stone(picture* target, canvas* doc, Rect* rect, short n, double minimum, double maximum,
                short sub_samples, std::int32_t seed, bool use_mask, bool unused = false);

// The command: `dialog` asks the settings (none from a script).
void do_blobs(bool (*dialog)(BlobSettings* settings));
void rec_blobs();
bool proc_blobs(short op, session_channel* channel, token_header* header, char** text, bool alternate);
