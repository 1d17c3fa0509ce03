#include "strokes/StrokeDriver.h"

#include <algorithm>
#include <utility>

#include "brushengine/core/BrushEngineState.h"
#include "brushengine/core/BrushUsePredicates.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/clone/CloneMapping.h"
#include "brushengine/PaintWell.h"
#include "brushengine/stores/PixelWell.h"
#include "brushengine/StrokeOutput.h"
#include "brushlibrary/BrushVariables.h"
#include "picture/model/Canvas.h"
#include "picture/pixels/MaskReads.h"
#include "picture/model/Picture.h"
#include "picture/pixels/PictureAverages.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/UndoSave.h"
#include "raster/BrushState.h"
#include "selection/masks/LayerMasks.h"
#include "selection/StrokeSelection.h"
#include "strokes/DrawingTarget.h"
#include "strokes/NozzleParams.h"
#include "strokes/StrokeBuffer.h"
#include "strokes/StrokeHooks.h"
#include "strokes/StrokePoints.h"
#include "strokes/StrokeReplay.h"
#include "strokes/StrokeUpdates.h"
#include "strokes/UserCancel.h"

bool stroke_aborted = false;
bool recording_stroke = false;
bool recording_for_multi = false;
bool stroking_selections = false;
bool stroke_record = false;
bool stroke_playback = false;
short stroke_modifiers = 0;
Rect jitter_stroke_rect{0, 0, 0, 0};
int32_t stroke_ox = 0, stroke_oy = 0, stroke_px = 0, stroke_py = 0;
uint32_t stroke_color = 0;
uint32_t jitter_color = 0, jitter_fore_rgb_color = 0, jitter_fore_hsv_color = 0;

namespace {

constexpr short kCloningCategory = 5;
constexpr uint8_t kPrefCloneMarker = 0x01;
constexpr uint8_t kPrefSelectionWarning = 0x10;
// Strokes that come this near the selection on every side raise no warning.
constexpr short kSelectionWarningSlack = 10;

StrokeHooks const& Host() { return stroke_hooks(); }

bool FullSpeedPlayback() { return Host().full_speed_playback && Host().full_speed_playback(); }
uint8_t PrefsByte1() { return Host().prefs_byte1 ? Host().prefs_byte1() : 0; }

// Document to target coordinates: the layer's position, or the corner of the layer mask being
// painted; nothing for the document itself.
void ToTarget(BrushSavePnt& pt) {
  pt.x -= int32_t(GetOrgX(nullptr)) * 65536;
  pt.y -= int32_t(GetOrgY(nullptr)) * 65536;
}

// A cloning brush without a clone source: the stroke does nothing, its further points and its
// end included (the engine never saw a first point), and keeps nothing.
void AbandonStroke() {
  recording_stroke = recording_for_multi = false;
  clear_drawing_buffer();
}

bool guide_marked = false;       // jitter_stroke_rect holds a mark of the current guide
bool stroke_token_open = false;  // the recording scripts hold this stroke's start token

// One guide mark of a Multi stroke, the window rectangle growing to take it.
void ShowGuide(BrushSavePnt const& doc_pt, bool first) {
  if (first) guide_marked = false;
  if (FullSpeedPlayback() || !Host().mark_guide_pixel) return;
  Point w{0, 0};
  if (!Host().mark_guide_pixel(main_drawing_buffer, doc_pt.x, doc_pt.y, &w)) return;
  const Rect mark{w.v, w.h, w.v, w.h};
  if (!guide_marked) {
    jitter_stroke_rect = mark;
    guide_marked = true;
    return;
  }
  jitter_stroke_rect = {
      std::min(jitter_stroke_rect.top, mark.top), std::min(jitter_stroke_rect.left, mark.left),
      std::max(jitter_stroke_rect.bottom, mark.bottom), std::max(jitter_stroke_rect.right, mark.right)};
}

int CallEngine(BrushSavePnt* pt, bool first) {
  StrokeParams params;
  params.stroke_ox = stroke_ox;
  params.stroke_oy = stroke_oy;
  params.stroke_px = stroke_px;
  params.stroke_py = stroke_py;
  params.stroke_color = stroke_color;
  params.stroke_direc = &stroke_direc;
  params.stroke_playback = stroke_playback ? 1 : 0;
  params.replaying_stroke = replaying_stroke ? 1 : 0;
  params.stroking_selections = stroking_selections ? 1 : 0;
  StructuredCloneParams clone = structured_clone_params(nozzle_state);
  const bool option = (stroke_modifiers & kOptionKeyModifier) != 0;
  BrushSavePnt p = stroke_data_point(*pt, first, replaying_stroke != 0);
  return first ? BrushEngine_brush_first_point(&p, params, clone, option)
               : BrushEngine_brush_next_point(&p, params, clone, option);
}

// Strokes that stay well away from the rendered selection's bounds, when painting is limited to
// outside the selection, are likely meant to be seen: say why they are not.
void WarnOfHiddenStroke() {
  picture* p = main_drawing_picture;
  if (!paints_outside_plain_selection(p) || FullSpeedPlayback() || !(PrefsByte1() & kPrefSelectionWarning))
    return;
  if (bdef.pen_type >= 28 && bdef.pen_type <= 33) return;
  if (stroke_extents_virgin) return;
  Rect const& s = stroke_extents;
  Rect const& b = p->selection_bounds;
  const bool near = s.left <= b.right + kSelectionWarningSlack &&
                    s.right >= b.left - kSelectionWarningSlack &&
                    s.top <= b.bottom + kSelectionWarningSlack && s.bottom >= b.top - kSelectionWarningSlack;
  if (are_rendered_friskets(p) && near) return;
  if (Host().caution_alert) Host().caution_alert(kAlertStrokeOutsideSelection);
}

}  // namespace

void pick_up_multi_clone_colour(BrushSavePnt const& pt) {
  Point at{short(pt.y >> 16), short(pt.x >> 16)};
  at.h = short(at.h + GetOrgX(nullptr));
  at.v = short(at.v + GetOrgY(nullptr));
  Point src{0, 0};
  map_clone_point(&at, &src);
  auto* source_doc = dynamic_cast<canvas*>(clone_source);
  jitter_color = source_doc ? load_averaged_pixel_composited(source_doc, src.h, src.v, cur_radius)
                            : load_averaged_pixel(clone_source, src.h, src.v, cur_radius);
  jitter_fore_rgb_color = jitter_color;
  // The colour-variability procedure asks for no HSV form, so none is kept.
}

bool is_cloning_brush(BrushDefinition const& brush) {
  return brush.clone_sample ||
         (glbFunc.get_methods_category && glbFunc.get_methods_category() == kCloningCategory);
}

CloneSourceSaver::CloneSourceSaver() : saved(clone_source) {
  if (Host().current_tool && Host().current_tool() == kRubberStampTool && canvas::main_buffer)
    clone_source = canvas::main_buffer;
}

CloneSourceSaver::~CloneSourceSaver() { clone_source = saved; }

int brush_first_point(BrushSavePnt* pt) {
  reset_stroke_bookkeeping();
  stroke_aborted = false;
  return CallEngine(pt, true);
}

int brush_next_point(BrushSavePnt* pt, bool check_abort) {
  if (stroke_aborted) return 0;
  if (check_abort && test_stroke_abort()) {
    stroke_aborted = true;
    if (Host().abort_current_tool) Host().abort_current_tool();
    return 0;
  }
  return CallEngine(pt, false);
}

void draw_first_point(BrushSavePnt* doc_pt, bool, picture*, short) {
  CloneSourceSaver guard;
  if (!doc_pt || !set_drawing_buffer()) return;
  BrushSavePnt pt = *doc_pt;
  ToTarget(pt);
  rec_stroke_start();
  rec_point(&pt);
  stroke_token_open = true;
  if (bdef.stroke_type == kStrokeTypeMulti) {
    if (bdef.clone_sample && !clone_source) return AbandonStroke();
    // The copies of a cloning brush take the clone colour under the first point.
    if (clone_source && is_cloning_brush(bdef)) pick_up_multi_clone_colour(pt);
    ShowGuide(*doc_pt, true);
    recording_stroke = recording_for_multi = true;
  } else {
    draw_in_output_point = true;
    recording_stroke = stroke_record;
    recording_for_multi = false;
    if (bdef.clone_sample && !clone_source) return AbandonStroke();
    last_dab_color = well_init(&pt, BSR.cur_color, bdef.clone_sample, false);
    const Point whole{int16_t((pt.y + 0x8000) >> 16), int16_t((pt.x + 0x8000) >> 16)};
    if (use_pixel_well()) pixel_well_init(whole);
    if (use_pixel_well_depth()) pixel_well_depth_init(whole);
  }
  if (auto marker = Host().clone_marker_start; marker && (PrefsByte1() & kPrefCloneMarker))
    marker(pt.x, pt.y);
  if (recording_stroke) {
    start_stroke();
    save_stroke(&pt);
    if (recording_for_multi) return;
  }
  replaying_stroke = 0;
  brush_first_point(&pt);
}

void draw_next_point(BrushSavePnt* doc_pt) {
  CloneSourceSaver guard;
  if (!doc_pt || !main_drawing_buffer || !main_drawing_picture) return;
  BrushSavePnt pt = *doc_pt;
  ToTarget(pt);
  if (stroke_token_open) rec_point(&pt);
  if (auto marker = Host().clone_marker_move; marker && (PrefsByte1() & kPrefCloneMarker)) marker(pt.x, pt.y);
  if (recording_stroke) {
    save_stroke(&pt);
    if (recording_for_multi) {
      ShowGuide(*doc_pt, false);
      return;
    }
  }
  brush_next_point(&pt, true);
}

void draw_end() {
  if (std::exchange(stroke_token_open, false)) rec_stroke_end();
  if (!main_drawing_picture) return;
  CloneSourceSaver guard;
  const bool was_multi = recording_for_multi;
  const bool was_recorded = recording_stroke;
  recording_for_multi = recording_stroke = false;
  if (auto marker = Host().clone_marker_end) marker();
  if (was_multi) {
    replay_multi(0, 0, true);
    if (guide_marked && !FullSpeedPlayback() && Host().inval_window_rect) {
      Rect r = jitter_stroke_rect;
      ++r.bottom;
      ++r.right;
      Host().inval_window_rect(main_drawing_buffer, r);
    }
  } else {
    BrushEngine_brush_draw_end();
    finish_batch_draw();
    WarnOfHiddenStroke();
  }
  // Cloners that copy the source's selection carry it over here once cloning joins.
  global_extents_virgin = true;
  host_menu_update();
  if (was_recorded && !was_multi) {
    center_stroke();
    stroke_record = false;
  } else if (was_multi) {
    start_stroke();
  }
  if (undo_errors_in_operation > 0) host_stop_alert(kAlertUndoPlaneCopy);
  done_with_undo();
  host_menu_update();
  // The change tracker's was-tracking flag is set here once the tracker keeps one.
}
