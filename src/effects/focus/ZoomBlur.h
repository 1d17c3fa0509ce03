// Zoom Blur: every pixel becomes the mean of bilinear samples on the ray from a centre through
// it, between a point nearer the centre and the pixel (zoom in) or between the pixel and a point
// farther out (zoom out), as a camera zooming during the exposure. The centre is picked by a
// click in the document window while the dialog is open and stays for the rest of the session.
// Modes, coverage growth and the scratch rows are Depth of Field's.
#pragma once

#include <cstdint>

#include "effects/core/EffectCommand.h"

namespace effects {

constexpr uint16_t kTokenZoomBlur = 258;
constexpr short kZoomBlurDialog = 401;
constexpr short kZoomAmountLabel = 4004;
constexpr short kZoomProgressTitle = 4005;
constexpr int32_t kZoomNoCentre = 0x7FFFFFFF;

struct ZoomSettings {
  double amount = 0.1;                                   // the streak's reach, 0..1
  short zoom_in = 0;                                     // toward the centre (1) or away from it (0)
  int32_t cen_x = kZoomNoCentre, cen_y = kZoomNoCentre;  // 16.16 canvas coordinates
  bool use_mask = false;
};
ZoomSettings& zoom_settings();

// The inner and outer 16.16 factors of an amount: zoom in scales the ray by 1 - amount inward,
// zoom out by 1 / (1 - amount) outward, at most 10.
struct ZoomFactors {
  long inner, outer;
};
ZoomFactors zoom_factors(double amount, bool zoom_in);
// The point's images when the ray from `centre` through (x, y) is scaled by `a` and by `b`.
void compute_wing_points(long x, long y, const long* centre, long a, long b, long* out_a, long* out_b);
// The samples of a pixel's segment: n (2..120) and the 16.16 start and step.
struct ZoomSegment {
  int n;
  long x, y, sx, sy;
};
ZoomSegment zoom_segment(long x1, long y1, long x2, long y2);
// How far a layer's content may spread past `r` (top, left, bottom, right amounts, each >= 0)
// with the centre `centre` in the target's coordinates.
Rect zoom_growth(const Rect& r, const long* centre, double amount, bool zoom_in);
// The centre the dialog starts from when none was set: the middle of the target on the canvas.
void zoom_default_centre(picture* target);

const EffectCommand& zoom_command();
bool zoomblur_rect(picture* pic, Rect* r, const Rect& bounds, bool obey_selection, bool preview);
void do_zoomblur(short from_script, EffectCommandDialog dialog = nullptr);
void rec_zoomblur();
bool proc_zoomblur(short op, session_channel* channel, token_header* header, char** text, bool alternate);

}  // namespace effects
