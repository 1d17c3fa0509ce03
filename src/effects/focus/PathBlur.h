// Path Blur: the picture blurred along a path drawn in the document window while the dialog is
// open, as a camera moved along it during the exposure. Each pixel is the average of the picture
// sampled at the pixel moved by every point of the path less an anchor point, which the bias
// places along the path. The path lives for the whole run of the program; a drag in the document
// during the dialog, or a played token, replaces it. Token 259 carries the bias and the path's
// record (big-endian 16.16 x and y a point) with "hex_data" lines in its text form.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class picture;

namespace effects {

constexpr uint16_t kTokenPathBlur = 259;
constexpr short kPathBlurDialog = 402;
constexpr short kPathBlurStrings = 400;
constexpr short kPathBlurBiasLabel = 6;      // of list 400
constexpr short kPathBlurProgressTitle = 7;  // of list 400
constexpr short kPathBlurEditorLabel = 134;  // of list 24
constexpr int kPathBlurMaxPoints = 500;

// A point of the path: 16.16 picture coordinates.
struct PathPoint {
  int32_t x = 0, y = 0;
  bool operator==(const PathPoint&) const = default;
};

struct PathBlurState {
  std::vector<PathPoint> pb_buf;  // made on first use with the single point (0, 0)
  double pb_bias = 0.1;
  bool pb_use_mask = false;
};
PathBlurState& path_blur_state();
// The path buffer made on first use; false when it cannot be had.
bool path_blur_buffer();

void path_blur_first_point(PathPoint p, long stroke);
// Appends the point unless the path already holds kPathBlurMaxPoints.
void path_blur_next_point(PathPoint p, long stroke);

// One sample of a drag: its position in the window and in the picture (both 16.16) and its time
// in ticks.
struct PathSample {
  int32_t wx = 0, wy = 0;
  PathPoint at;
  long ticks = 0;
};
// Turns a drag's samples into the path: samples within a pixel of the last one taken are dropped
// (within three pixels too, unless more than two ticks passed), and a middle point lying under
// five pixels off the line of its neighbours is smoothed toward them. A click without a drag
// leaves the path as it was.
class PathCapture {
 public:
  void press(const PathSample& s);
  void drag(const PathSample& s);
  void release();

 private:
  PathSample ring_[4];
  int taken_ = 0;
};

// The path record, big-endian.
std::vector<uint8_t> pack_path_blur_data();
// The record's points become the path (size / 8 of them, at most kPathBlurMaxPoints); a record
// under one point changes nothing and answers false.
bool unpack_path_blur_data(const std::vector<uint8_t>& record);

// The anchor's index: round((n - 1) * bias) within 0 .. n - 1.
int path_blur_anchor(int n, double bias);
// How far the path reaches from the anchor on each side, in whole pixels (never below 0).
struct PathReach {
  short top = 0, left = 0, bottom = 0, right = 0;
};
PathReach path_blur_reach(const std::vector<PathPoint>& path, double bias);
void add_point_to_bounds(PathPoint p, int32_t& min_x, int32_t& min_y, int32_t& max_x, int32_t& max_y);
void outset_rect(Rect& r, short top, short left, short bottom, short right);

// How the worker averages, from the target and the selected mask.
enum class PathBlurMode : uint8_t { Colour, TransparentLayer, LayerTransparency, Mask };
PathBlurMode path_blur_mode(picture* target);

// The worker over R (rows read from S where the rectangle grew past it); previewing hands its rows
// to the pane. False on a stop or when its stores cannot be had.
bool pathblur_rect(picture* target, const Rect& R, const Rect& S, bool use_mask, bool preview);

// The dialog the command is handed: true on OK with the bias (and any path drawn) kept.
using PathBlurDialog = bool (*)(picture* target, const Rect& rect);
void do_path_blur(short from_script, PathBlurDialog dialog = nullptr);

void handle_rec_path_blur(session_channel* channel, const std::vector<uint8_t>& record, double bias);
void rec_path_blur();
bool proc_path_blur(short op, session_channel* channel, token_header* header, char** text, bool alternate);

}  // namespace effects
