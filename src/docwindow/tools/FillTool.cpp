/*
 * Turns a press into a paint bucket fill, either at once or after a drag that sets a limit
 * rectangle. OnMouseDown makes the layer fillable, finds the point in target coordinates and calls
 * bucket_click, whose result decides whether the tool becomes active. While it is, OnMouseMove
 * rewrites the limit and its frame, and OnMouseUp hands the frame to bucket_release, which fills.
 * The click point and limit travel between these steps in the shared bucket_settings(), so
 * bucket_click has to run before bucket_release.
 */
#include "docwindow/tools/FillTool.h"

#include <algorithm>

#include "docwindow/input/DocEvent.h"
#include "docwindow/shapetools/ShapeMarquee.h"
#include "docwindow/tools/BucketTokens.h"
#include "docwindow/tools/ToolCursors.h"
#include "docwindow/view/Guides.h"
#include "docwindow/view/TsryEditArea.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/ShowToolCursor.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "plugins/CommitLayer.h"
#include "selection/fills/PaintBucket.h"
#include "strokes/DrawingTarget.h"

namespace {

constexpr std::uint32_t kModifierSet = kDocCommandKey | kDocShiftKey | kDocOptionKey | kDocControlKey;
constexpr short kRectangleShape = 101;

// Compares the masked modifiers as a whole, so Command with both Shift and Option is not a
// combination here.
bool command_combination(std::uint32_t modifiers) {
  const std::uint32_t m = modifiers & kModifierSet;
  return m == kDocCommandKey || m == (kDocCommandKey | kDocOptionKey) || m == (kDocCommandKey | kDocShiftKey);
}

// The document itself, or no target, has its origin at 0, 0; another target's origin is subtracted
// from document points to get its own coordinates.
Point origin_of(canvas* doc, picture* target) {
  if (!target || target == static_cast<picture*>(doc)) return Point{0, 0};
  return Point{target->origin_v, target->origin_h};
}

Rect whole(picture* target) { return Rect{0, 0, target->height, target->width}; }

// The pointer's point in the target's coordinates, pulled onto the guides when they snap.
Point target_point(DocEvent const& event, picture* target) {
  const Point o = origin_of(event.doc, target);
  Point at{short(event.docPoint.y), short(event.docPoint.x)};
  // Snapping works on window points, so the snapped point is converted back to the picture. The
  // result is 16.16 with the horizontal part first, and the shift drops the fraction: 0x28000
  // gives 2.
  if (event.area && guides_snap(event.doc)) {
    Point window{short(event.localPoint.y), short(event.localPoint.x)};
    snap_to_guides(event.doc, &window);
    int32_t fixed[2];
    event.area->window_point_to_picture_fixed(&window, fixed);
    at = Point{short(fixed[1] >> 16), short(fixed[0] >> 16)};
  }
  return Point{short(at.v - o.v), short(at.h - o.h)};
}

// Records the options first, then the limit if there is one, then the click itself.
void record_click(bool with_limit) {
  BucketSettings& s = bucket_settings();
  rec_tessary5_paintbucket_options();
  if (with_limit) rec_limit_rect();
  rec_tessary3_paintbucket_down(s.bucketloc);
}

}  // namespace

Rect bucket_limit_of(Point c, Point p) {
  // With the centre at h 50, v 40 and the pointer at h 70, v 30, the mirror point is h 30, v 50,
  // giving top 30, left 30, bottom 50, right 70.
  const short mx = short(2 * c.h - p.h), my = short(2 * c.v - p.v);
  return Rect{std::min(p.v, my), std::min(p.h, mx), std::max(p.v, my), std::max(p.h, mx)};
}

bool bucket_make_fillable(canvas* doc, bool playback, bool& converted) {
  converted = false;
  if (!doc) return false;
  cruiser* item = doc->current_layer;
  // With no current layer there is nothing to convert, so the click may go on.
  if (!item) return true;
  LayerKind const& kind = kind_of(item);
  if (kind.group) return false;
  if (kind.real_picture && !IsReferenceLayer(item)) return true;
  // Another kind of layer has no pixels of its own to fill: it becomes an image layer first.
  if (!(playback ? commit_to_floater(item) : commit_to_floater_dialog(item))) return false;
  // A conversion counts only if the document has a bucket target afterwards; otherwise the click
  // is dropped.
  converted = bucket_target(doc) != nullptr;
  return converted;
}

bool bucket_click(canvas* doc, short x, short y, bool playback, bool converted) {
  picture* target = bucket_target(doc);
  if (!doc || !target) return false;
  BucketSettings& s = bucket_settings();
  s.what_to_fill = decide_what_to_fill(doc);
  // A played-back limit survives only when rt_limit_yet says one was delivered; otherwise the
  // limit starts as the whole target, replacing one left by an earlier drag.
  if (!playback || !s.rt_limit_yet) s.rt_limit = whole(target);
  // Stored before any fill, because record_click and bucket_release read the point from the
  // settings.
  s.bucketloc = Point{y, x};
  if (s.what_to_fill == kFillRegion && !prepare_region_click(doc, target, x, y)) return false;
  // Playback never waits for a drag, and records the click without options or limit.
  if (playback) {
    fillmain(x, y, true);
    rec_tessary3_paintbucket_down(s.bucketloc);
    return false;
  }
  // Only region and cel fills wait for a drag; other kinds, and a layer just converted, fill on
  // the press.
  const bool search = s.what_to_fill == kFillRegion || s.what_to_fill == kFillCel;
  if (!search || converted) {
    host_set_cursor(kBucketCursor);
    fillmain(x, y, true);
    record_click(search);
    return false;
  }
  host_set_cursor(kBucketDragCursor);
  return true;
}

void bucket_release(canvas* doc, Rect const& frame) {
  picture* target = bucket_target(doc);
  if (!doc || !target) return;
  BucketSettings& s = bucket_settings();
  // Both sides must be under 16 for the limit to be dropped: a 10 by 10 frame fills without one, a
  // 10 by 40 frame keeps it. A release without a drag passes an empty frame and so lands here too.
  if (frame.right - frame.left < kBucketLimitMinimum && frame.bottom - frame.top < kBucketLimitMinimum)
    s.rt_limit = whole(target);
  // Mirroring can push the limit past the target: a left of -20 becomes 0, and a right of 700 on a
  // 640 wide target becomes 640.
  Rect& r = s.rt_limit;
  r = Rect{std::max<short>(r.top, 0), std::max<short>(r.left, 0), std::min(r.bottom, target->height),
           std::min(r.right, target->width)};
  host_set_cursor(kBucketCursor);
  fillmain(s.bucketloc.h, s.bucketloc.v, true);
  record_click(true);
}

void CFillTool::OnMouseDown(DocEvent const& event) {
  if (command_combination(event.modifiers)) {
    layerAdjust = true;
    AdjustLayer(event);
    return;
  }
  CTool::OnMouseDown(event);
  // Cleared ahead of the early returns below, so that a refused press does not leave an earlier
  // drag running.
  active = false;
  picking = false;
  if (DropperDownIfOptionKey(event)) {
    picking = true;
    return;
  }
  canvas* doc = event.doc;
  if (!doc) return;
  if (IsLayerLocked()) {
    host_stop_alert(kBucketLockedAlert);
    return;
  }
  bool converted = false;
  if (!bucket_make_fillable(doc, event.replayed, converted)) return;
  picture* target = bucket_target(doc);
  if (!target) return;
  // A played-back click carries target coordinates as its window point.
  const Point at = event.replayed ? Point{short(event.localPoint.y), short(event.localPoint.x)}
                                  : target_point(event, target);
  // No frame is on screen yet; if no move draws one, the release sees an empty frame.
  shown = false;
  active = bucket_click(doc, at.h, at.v, event.replayed, converted);
}

void CFillTool::OnMouseMove(DocEvent const& event) {
  // The edit area's pointer handling follows the dropper's drag.
  if (!active || picking) return;
  canvas* doc = event.doc;
  picture* target = bucket_target(doc);
  if (!doc || !target) return;
  BucketSettings& s = bucket_settings();
  const Rect limit = bucket_limit_of(s.bucketloc, target_point(event, target));
  // A drag straight along a row or column keeps the limit and frame it had.
  if (limit.right <= limit.left || limit.bottom <= limit.top) return;
  s.rt_limit = limit;
  const Point o = origin_of(doc, target);
  // The limit stays in target coordinates for the fill, while the frame gets the origin added back
  // for display over the document.
  screen = Rect{short(limit.top + o.v), short(limit.left + o.h), short(limit.bottom + o.v),
                short(limit.right + o.h)};
  if (event.area) shape_xor_marquee(event.area, screen, false, kRectangleShape);
  shown = true;
}

void CFillTool::OnMouseUp(DocEvent const& event) {
  // A dropper drag ends here without a fill.
  if (picking) {
    picking = false;
    active = false;
  } else if (active) {
    active = false;
    if (shown && event.area) shape_xor_marquee(event.area, screen, true, kRectangleShape);
    Rect frame{0, 0, 0, 0};
    if (shown) {
      frame = screen;
      // The frame is measured in window pixels, so the minimum size depends on the zoom: at half
      // size a 20 pixel limit shows as about 10 and is ignored.
      if (event.area) event.area->picture_rect_to_window_rect(&screen, &frame);
    }
    shown = false;
    bucket_release(event.doc, frame);
  }
  CTool::OnMouseUp(event);
}

void CFillTool::OnTrackCursor(DocEvent const& event) {
  if (command_combination(event.modifiers)) {
    layerAdjust = true;
    TrackFloaterAdjuster(event);
    return;
  }
  if ((event.modifiers & kModifierSet) == kDocOptionKey) {
    show_tool_cursor(kDropperCursor);
    return;
  }
  // Tested after the modifiers, so a locked layer still shows the layer and dropper cursors.
  if (IsLayerLocked()) {
    show_tool_cursor(kBucketLockedCursor);
    return;
  }
  if (auto colour = docwindow_hooks().set_colour_cursor) colour(kBucketCursor);
  else show_tool_cursor(kBucketCursor);
}

bool CFillTool::ChangePaletteState() {
  CTool::ChangePaletteState();
  init_bucket_palette();
  return true;
}

// Starting the tool needs the same palette setup, whichever tool came before.
void CFillTool::BeginTool(short) { ChangePaletteState(); }
