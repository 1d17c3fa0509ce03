// The freehand stroke: its start at the press, its points while the button is held, its end.
#include <cstdint>
#include <cstring>

#include "brushengine/core/BrushBuffers.h"
#include "brushengine/stores/PenTypes.h"
#include "brushlibrary/BrushDefinition.h"
#include "docwindow/brushtool/BrushSubstitution.h"
#include "docwindow/brushghost/BrushGhost.h"
#include "docwindow/brushghost/BrushGhostPlaces.h"
#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/brushtool/BrushToolConstraints.h"
#include "docwindow/brushtool/BrushToolModifiers.h"
#include "docwindow/brushtool/BrushToolPoints.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/brushtool/DrawPointProcessor.h"
#include "docwindow/brushtool/SnapToShape.h"
#include "docwindow/brushtool/StrokePlaybackClick.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "plugins/CommitLayer.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Canvas.h"
#include "picture/tree/LayerCreate.h"
#include "picture/model/LayerKinds.h"
#include "picture/hooks/ToolTrackingHooks.h"
#include "platform/backends/Backend.h"
#include "platform/surfaces/CurrentPort.h"
#include "base/Clock.h"
#include "strokes/DrawingTarget.h"
#include "strokes/Spooler.h"
#include "strokes/StrokeDriver.h"
#include "strokes/StrokeUpdates.h"

using Vonti::Tessary::Tools::DrawPointProcessor;
using Vonti::Tessary::Tools::SnapToShape;

namespace {

constexpr short kAlignToPathCategory = 406;
constexpr int32_t kEraserDab = 4;
constexpr int32_t kLiquidInkCamelHairDab = 14;
constexpr short kPaintingCursor = 155;
constexpr std::uint64_t kStrokeInputWaitMs = 5;

// The spooler's packet: the eight fields of a stroke point, position in screen 16.16.
bool ReadPacket(BrushSavePnt& p) {
  long x = 0, y = 0, pressure = 0, ticks = 0, tilt = 0, bearing = 0, wheel = 0, rotation = 0;
  if (!CSpooler::getInstance()->dragEvent(&x, &y, &pressure, &ticks, &tilt, &bearing, &wheel, &rotation))
    return false;
  p = BrushSavePnt{int32_t(x),    int32_t(y),       int32_t(ticks), int32_t(pressure),
                   int32_t(tilt), int32_t(bearing), int32_t(wheel), int32_t(rotation)};
  return true;
}

// The ring ghost follows the pen through a stroke, with the packet's pen values (window 16.16).
void ShowRingAt(DocEvent const& event, BrushSavePnt const& p) {
  if (!event.area || !enhanced_ghost_preferred()) return;
  CBrushGhost* ghost = event.area->getBrushGhost();
  if (!ghost) return;
  give_ghost_metrics(ghost, p.tilt, p.bearing, p.rotation, p.wheel);
  ghost->draw(WinPoint(p.x >> 16, p.y >> 16), false);
}

// The window-local position of the screen origin, 16.16: screen packets move into the window by it.
void ToWindow(DocEvent const& event, BrushSavePnt& p) {
  p.x += (event.localPoint.x - event.globalPoint.x) * 65536;
  p.y += (event.localPoint.y - event.globalPoint.y) * 65536;
}

void ToPicture(DocEvent const& event, BrushSavePnt& p) {
  if (!event.area) return;
  int32_t in[2] = {p.x, p.y}, out[2] = {p.x, p.y};
  event.area->window_fixed_to_picture_fixed(in, out);
  p.x = out[0];
  p.y = out[1];
}

// A point made from the event itself when no packet tells more: the brush's mouse values, as a
// packet without pen data carries them.
BrushSavePnt EventPoint(DocEvent const& event, int32_t ticks) {
  BrushDefinition const& brush = brush_in_use();
  auto fixed = [](float v) { return int32_t(v * 65536 + 0.5f); };
  return BrushSavePnt{event.globalPoint.x * 65536,
                      event.globalPoint.y * 65536,
                      ticks,
                      fixed(brush.mouse_pressure),
                      fixed(brush.mouse_tilt),
                      fixed(brush.mouse_bearing),
                      fixed(brush.mouse_wheel),
                      0};
}

// The keyboard's modifiers now: the backend's, as the last input left them.
uint32_t GetCurrentKeyModifiers() {
  platform::Backend* b = window_object_hooks().backend;
  return b ? doc_modifiers(b->events().lastModifiers()) : 0;
}

void ShowAlignToPath(bool on) {
  if (auto f = tool_tracking_hooks().update_bool_dispatcher) f(kAlignToPathCategory, on);
}

unsigned short CurrentLayerKind(canvas* doc) {
  cruiser* item = doc->current_layer ? doc->current_layer : doc;
  return item->kind;
}

// The dabs of the packets just handled go to the screen now rather than with the next packets:
// the refresh throttle only spaces refreshes inside a long batch. A replay refreshes on its own.
void ShowLaidDabs() {
  if (draw_in_output_point) finish_batch_draw();
}

// Onto the line of a constrained stroke (a picture point).
void Constrain(BrushStrokeState const& s, BrushSavePnt& p) {
  long origin[2] = {s.constraintOrigin[0], s.constraintOrigin[1]};
  long at[2] = {p.x, p.y};
  snap_fixed_to_nearest_octant(origin, at);
  p.x = int32_t(at[0]);
  p.y = int32_t(at[1]);
}

void EndStroke() {
  if (auto f = brush_tool_hooks().stroke_end) return f();
  draw_end();
}

}  // namespace

BrushStrokeState& brush_stroke_state() {
  static BrushStrokeState state;
  return state;
}

bool option_shift_aligns(uint32_t modifiers, BrushDefinition const& brush) {
  return (modifiers & kBrushModifierMask) == (kDocOptionKey | kDocShiftKey) && !is_cloning_brush(brush) &&
         !brush.is_bristle_spray_brush();
}

BrushDefinition& brush_in_use() { return BrushSubstitution::instance().getCurrentBrush(); }

bool CBrushTool::SnappingFor(DocEvent const& event, uint32_t modifiers, bool atStart) {
  if (event.area && event.area->IsBrushLab()) return false;
  const bool toggle = brush_tool_hooks().toggle_to_path && brush_tool_hooks().toggle_to_path();
  const bool optionShift = option_shift_aligns(modifiers, brush_in_use());
  const bool snap = toggle || optionShift;
  if (!toggle && (atStart || optionShift)) ShowAlignToPath(snap);
  return snap;
}

void CBrushTool::RestoreEraserDab() {
  if (!eraserDab) return;
  brush_in_use().dab_type = kEraserDab;
  if (!BrushSubstitution::instance().getSubstitution())
    if (auto build = brush_tool_hooks().build_current_variant) build(false);
  eraserDab = false;
}

bool CBrushTool::track_down(DocEvent const& event) {
  canvas* doc = event.doc;
  if (!doc || kind_of(doc).group) return false;
  BrushStrokeState& s = brush_stroke_state();
  s.constrained = s.constraintAngleSet = s.jitterPassed = false;
  platform::setCurrentPort(event.window);  // the spooler's window point is in this port

  LayerKind const& kind = layer_kind(CurrentLayerKind(doc));
  cruiser* const target = doc->current_layer;
  if (kind.shape_item && !IsSubstitutedBrushTool()) {
    // The plain brush paints on a new image layer over the selection instead of the shape.
    if (!do_new_floater(false, false, kNewLayerFill)) return false;
  } else if (kind.shape_item || kind.text_item || IsReferenceLayer(target)) {
    // Nothing paints on a shape (with a substituted tool), a text or a reference layer: the user
    // is offered to turn it into an image layer first, and paints with the next press.
    commit_to_floater_dialog(target);
    return false;
  }
  // The embedded clone source is brought up to date here once documents embed one.
  // Mouse coalescing has no counterpart: the tablet's tap sees every pointer sample.

  BrushDefinition& brush = brush_in_use();
  if (brush.is_eraser() && layer_kind(CurrentLayerKind(doc)).medium == LayerMedium::kLiquidInk) {
    eraserDab = true;
    brush.dab_type = kLiquidInkCamelHairDab;
    if (!BrushSubstitution::instance().getSubstitution())
      if (auto build = brush_tool_hooks().build_current_variant) build(false);
  }
  BrushSubstitution::instance().switchToSubstitution();
  set_drawing_buffer();

  if (stroke_playback) {
    stroke_playback_click(event);
    BrushSubstitution::instance().switchToMain();
    RestoreEraserDab();
    return false;
  }
  if (s.straightLine) {
    RestoreEraserDab();
    return track_down_segmented(event);
  }
  CSpooler* spooler = CSpooler::getInstance();
  spooler->mouseDown(Point(event.localPoint), long(event.ticks));
  set_pen_type();

  // Refusals from here on stop the spooler again and leave the brush as it was.
  auto refuse = [&](short alert) {
    if (alert && brush_tool_hooks().stop_alert) brush_tool_hooks().stop_alert(alert);
    spooler->mouseUp();
    RestoreEraserDab();
    return false;
  };
  // A plug-in layer is painted only once opened for painting, which plug-in layers do not offer
  // yet, nor the commit dialog.
  if (layer_kind(CurrentLayerKind(doc)).plugin_item) return refuse(0);
  if ((brush.pen_control_flags & kPenPluginBrush) && layer_kind(CurrentLayerKind(doc)).real_picture &&
      stroke_mask_kind(doc->selected_mask) != 0)
    return refuse(588);
  if (!test_brush_buffers_allocated()) return refuse(11);

  if (auto f = docwindow_hooks().set_cursor) f(kPaintingCursor);
  if (event.area && enhanced_ghost_preferred())
    if (CBrushGhost* ghost = event.area->getBrushGhost()) ghost->draw(event.localPoint, false);

  BrushSavePnt p;
  s.fromPackets = ReadPacket(p);
  if (s.fromPackets) s.lastPacket = p;
  else p = EventPoint(event, -1);
  s.lastLaidTicks = platform::clock().ticks();
  ToWindow(event, p);
  s.lastWindow[0] = p.x;
  s.lastWindow[1] = p.y;
  s.ring[0] = s.newestRaw = p;
  s.ringWrite = 1;
  s.ringCount = 1;
  s.tracking = true;
  active = true;
  s.modifiers = event.modifiers;
  stroke_modifiers = short(event.modifiers);

  ToPicture(event, p);
  if ((s.modifiers & (kDocCommandKey | kDocShiftKey | kDocOptionKey)) == kDocShiftKey) {
    s.constrained = true;
    s.constraintOrigin[0] = p.x;
    s.constraintOrigin[1] = p.y;
  }
  s.snapping = SnappingFor(event, s.modifiers, true);
  DrawPointProcessor::Instance().CheckBrush();
  if (SnapToShape::Begin(p, s.snapping)) {
    DrawPointProcessor::Instance().QueueFirst(&p);
    SnapToShape::m_bNeedDrawStart = false;
  } else {
    SnapToShape::m_bNeedDrawStart = true;
  }
  s.strokeAny = true;
  return true;
}

void CBrushTool::QueueSnapped(BrushSavePnt point) {
  BrushStrokeState const& s = brush_stroke_state();
  if (!SnapToShape::Move(point, s.snapping)) return;
  if (SnapToShape::m_bNeedDrawStart) {
    SnapToShape::m_bNeedDrawStart = false;
    DrawPointProcessor::Instance().QueueFirst(&point);
  } else {
    DrawPointProcessor::Instance().QueueNext(&point);
  }
}

void CBrushTool::LayPacket(DocEvent const& event, BrushSavePnt packet) {
  BrushStrokeState& s = brush_stroke_state();
  BrushDefinition const& brush = brush_in_use();
  if (packet.x == s.lastWindow[0] && packet.y == s.lastWindow[1]) {
    DrawPointProcessor::Instance().DrawRemaining();
    if (!brush.continuous_time_deposition) return;
  }
  s.lastWindow[0] = packet.x;
  s.lastWindow[1] = packet.y;
  s.ring[s.ringWrite] = s.newestRaw = packet;
  ++s.ringCount;
  s.ringWrite = (s.ringWrite + 1) % 4;
  damp_packet(s.BeforeNewest(), s.Newest(), brush_damping_fixed(brush.damping));

  BrushSavePnt working = s.Newest();
  ToPicture(event, working);
  if (s.constrained) {
    if (!s.jitterPassed) {
      long origin[2] = {s.constraintOrigin[0], s.constraintOrigin[1]};
      long at[2] = {working.x, working.y};
      if (!IsDistanceGreaterThanJitter(event, origin, at)) return;
      s.jitterPassed = true;
    }
    Constrain(s, working);
  }
  s.snapping = SnappingFor(event, GetCurrentKeyModifiers(), false);

  if (brush.ncubicintermediates <= 0) return QueueSnapped(working);
  if (s.ringCount < 4) return;
  BrushSavePnt const four[4] = {s.Oldest(0), s.Oldest(1), s.Oldest(2), s.Oldest(3)};
  QueueInBetweens(event, four, 0);
}

void CBrushTool::QueueInBetweens(DocEvent const& event, BrushSavePnt const (&four)[4], int from) {
  BrushStrokeState const& s = brush_stroke_state();
  // More than 255 in-betweens between two packets add nothing a pixel can show. Every field of
  // those used is written anew: a packet need not clear the whole buffer first.
  static BrushSavePnt between[256];
  const int n = brush_in_use().ncubicintermediates;
  const int count = n < 255 ? n : 255;
  in_between_points(four, count, between);
  for (int k = from; k <= count; ++k) {
    BrushSavePnt p = between[k];
    ToPicture(event, p);
    if (s.constrained) Constrain(s, p);
    QueueSnapped(p);
  }
}

void CBrushTool::LayTail(DocEvent const& event) {
  BrushStrokeState const& s = brush_stroke_state();
  if (brush_in_use().ncubicintermediates <= 0 || s.ringCount < 2) return;
  if (s.constrained && !s.jitterPassed) return;  // nothing was laid, and nothing is due
  // The points the curve has not run through yet, oldest first: the last packets (at most four,
  // damped), then where the pointer was released, which damping held the newest back from.
  BrushSavePnt points[5];
  const int held = s.ringCount < 4 ? s.ringCount : 4;
  int count = 0;
  for (int i = 0; i < held; ++i) points[count++] = s.ring[(s.ringWrite + 4 - held + i) % 4];
  if (s.newestRaw.x != points[count - 1].x || s.newestRaw.y != points[count - 1].y)
    points[count++] = s.newestRaw;
  // Once four packets were in, the curve has reached the second-newest of them; before that
  // only the stroke's first point was laid. The ends stand in for the neighbours they lack.
  const int first = s.ringCount >= 4 ? held - 2 : 0;
  for (int i = first; i + 1 < count; ++i) {
    BrushSavePnt const four[4] = {points[i > 0 ? i - 1 : 0], points[i], points[i + 1],
                                  points[i + 2 < count ? i + 2 : count - 1]};
    QueueInBetweens(event, four, i == 0 ? 1 : 0);
  }
}

int CBrushTool::track_move(DocEvent const& event) {
  BrushStrokeState& s = brush_stroke_state();
  if (s.straightLine) {
    track_move_segmented(event);
    return 0;
  }
  const uint64_t now = platform::clock().ticks();
  BrushSavePnt p;
  int fresh = 0;
  while (ReadPacket(p)) {
    // With no new sample the tablet repeats its last packet while the pen is down: the pen rests.
    // That packet is laid once (it flushes a held run) and ends what waits; a brush depositing
    // over time takes it at most once a tick, however fast the stroke loop asks.
    const bool repeat = s.fromPackets && std::memcmp(&p, &s.lastPacket, sizeof p) == 0;
    if (repeat && brush_in_use().continuous_time_deposition && now == s.lastLaidTicks) {
      DrawPointProcessor::Instance().DrawRemaining();
      break;
    }
    s.lastPacket = p;
    s.lastLaidTicks = now;
    s.fromPackets = true;
    ToWindow(event, p);
    ShowRingAt(event, p);
    LayPacket(event, p);
    if (repeat) break;
    ++fresh;
  }
  if (!fresh && !s.fromPackets) {
    // No tablet samples this stroke: the pointer events themselves are the points.
    p = EventPoint(event, int32_t(event.ticks));
    ToWindow(event, p);
    LayPacket(event, p);
  }
  ShowLaidDabs();
  return fresh;
}

void CBrushTool::track_up(DocEvent const& event) {
  BrushStrokeState& s = brush_stroke_state();
  active = false;
  if (s.straightLine) {
    track_up_segmented(event);
    BrushSubstitution::instance().switchToMain();
    RestoreEraserDab();
    return;
  }
  s.tracking = false;
  s.snapping = SnappingFor(event, event.modifiers, true);

  CSpooler* spooler = CSpooler::getInstance();
  if (!s.fromPackets) track_move(event);
  platform::Backend* backend = window_object_hooks().backend;
  while (spooler->notDoneStroke()) {
    // The stroke takes its input itself: the palettes' fades and pointer tracking go on meanwhile
    // (a palette the brush passes under fades out).
    if (backend) backend->fireTrackingTimers();
    if (track_move(event) > 0) continue;
    // The pen's lift has not arrived yet: wait for input; a backend without live input sends no
    // more. The wait is short, for the palettes' timers.
    if (!backend || !backend->deliversLiveInput()) break;
    backend->waitForInput(kStrokeInputWaitMs);
  }
  DrawPointProcessor& processor = DrawPointProcessor::Instance();
  processor.DrawRemaining();
  // Quick strokes have their packets far apart: the paint goes on to where the button came up.
  LayTail(event);

  BrushSavePnt last = s.newestRaw;
  ToPicture(event, last);
  if (SnapToShape::End(last, s.snapping)) {
    if (!s.constrained) {
      if (SnapToShape::m_bNeedDrawStart) {
        SnapToShape::m_bNeedDrawStart = false;
        processor.QueueFirst(&last);
      } else {
        processor.QueueNext(&last);
      }
    }
    processor.DrawRemaining();
    EndStroke();
  }
  spooler->mouseUp();
  RestoreEraserDab();
  // A plug-in layer locked for the stroke is unlocked here once plug-in layers paint.
}
