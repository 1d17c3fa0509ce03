// A press on the pad: the stroke loop of the paint and smear tools, the colour sampler, the pan
// tool and the zoom tool.
#include <cmath>

#include "brushengine/core/PixelBlends.h"
#include "colour/ColourPicker.h"
#include "colour/ColourHooks.h"
#include "colour_mixer/ColorMixCanvas.h"
#include "colour_mixer/ColorMixHooks.h"

namespace {

// In seconds. It bounds each wait, so the tracking loops can take a new sample while no mouse
// event arrives.
constexpr double kTrackTimeout = 0.08;

// Waits for the next mouse event; false once tracking failed or the button was released.
bool still_held(const ColorMixView& view) {
  // Without a hook the button counts as released, so each tracking loop ends after its first pass.
  // The position in `where` is not used; samples come from the tablet services.
  auto f = color_mix_hooks().track_mouse;
  if (!f) return false;
  Point where{};
  const ColorMixTrack t = f(view, kTrackTimeout, &where);
  return t != kTrackFailed && t != kTrackReleased;
}

// Leaves the position alone. As StrokeLoop passes the sample it used last, the same pressure, tilt
// and bearing can carry on through many samples.
void keep_pen_values(CColorMixTabletPoint& s, const CColorMixTabletPoint& previous) {
  s.pressure = previous.pressure, s.tilt = previous.tilt, s.bearing = previous.bearing;
}

}  // namespace

std::vector<gCRPoint> PrimingPoints(gCRPoint last, gCRPoint press) {
  gCRPoint d = press - last;
  long n = long(d.Length());
  // From (0, 0) to (10, 0) the distance of 10 is cut to the last 5 pixels, giving the six points x
  // = 5, 6, 7, 8, 9 and 10. At a distance of 3.6, n is 3 and the points run from `last` itself in
  // steps of 1.2.
  if (n > 5) d = d * (5.0f / d.Length()), n = 5;
  // Also keeps the division by n below from dividing by zero.
  if (n == 0) return {press};
  std::vector<gCRPoint> points;
  for (long k = 0; k <= n; ++k) points.push_back(press - d * float(n - k) / float(n));
  return points;
}

unsigned char CColorMixCanvas::ColorMixCanvasLDown(const ColorMixView* view, Point point, short modifiers) {
  if (!EnsureSetUp()) return kMixNoMemory;
  switch (selected_tool) {
    case kMixPaint:
      return StrokeLoop(view, point, paint_tool);
    case kMixSmear:
      return StrokeLoop(view, point, smear_tool);
    case kMixSampler:
      return Sample(view);
    case kMixLoader:
      return MultiSample(view);
    case kMixZoom:
      if (modifiers & kMixCommandKey) ZoomOut();
      else ZoomIn();
      return kMixOk;
    case kMixPan:
      return ColorMixCanvasPan(view);
    default:
      return kMixOk;
  }
}

// Feeds one stroke to the tool: priming moves, ToolDown, at least one ToolMove, then ToolUp. Any
// result other than kMixOk ends the stroke at once without ToolUp, and `hold` still clears `busy`.
unsigned char CColorMixCanvas::StrokeLoop(const ColorMixView* view, Point point, CColorMixToolBase& tool) {
  if (!view) return kMixNoBuffer;
  CTempVar<bool> hold(busy, true, false);
  // The press is relative to the control, so the control's corner is added to get the window
  // position that ScalePanMousePoint expects.
  CColorMixTabletPoint press(float(point.h + view->control.left), float(point.v + view->control.top), 0, 0,
                             0);
  ScalePanMousePoint(view, press);
  // The tool must see these moves before ToolDown, so that its direction already points towards
  // the press when the first dab is laid.
  for (const gCRPoint& q : PrimingPoints({tool.LastSample().x, tool.LastSample().y}, {press.x, press.y})) {
    CColorMixTabletPoint m = press;
    m.SetPosition(q);
    if (unsigned char r = tool.MouseMove(*this, m)) return r;
  }
  CColorMixTabletPoint s;
  tablet.GetLatestPoint(*view, s);
  ScalePanMousePoint(view, s);
  if (unsigned char r = tool.ToolDown(view, *this, s)) return r;
  CColorMixTabletPoint previous = s;
  while (true) {
    if (tablet.GetLatestPoint(*view, s)) keep_pen_values(s, previous);
    ScalePanMousePoint(view, s);
    if (unsigned char r = tool.ToolMove(view, *this, s)) return r;
    previous = s;
    if (!still_held(*view)) break;
  }
  if (tablet.GetPoint(*view, s)) keep_pen_values(s, previous);
  ScalePanMousePoint(view, s);
  return tool.ToolUp(view, *this, s);
}

void CColorMixCanvas::TrackSamples(const ColorMixView* view, bool mapped,
                                   const std::function<void(CColorMixTabletPoint&)>& each) {
  // A start far off the pad makes the first real sample count as new, so a click without movement
  // still reaches `each`.
  CColorMixTabletPoint previous(-1000, -1000, 0, 0, 0);
  while (true) {
    CColorMixTabletPoint s;
    tablet.GetLatestPoint(*view, s);
    if (mapped) ScalePanMousePoint(view, s);
    if (!(s == previous)) {
      each(s);
      previous = s;
    }
    if (!still_held(*view)) break;
  }
}

// The pad must be set up, since Row gives null before that. The result is 0x00RRGGBB.
uint32_t CColorMixCanvas::SampledColour(float x, float y) const {
  const long row = Clamp(RoundReal(y), kMixPadLast), col = Clamp(RoundReal(x), kMixPadLast);
  uint32_t value;
  if (scale >= 1) {
    value = Row(row)[col];
  } else {
    // Below scale 1 one view pixel stands for several pad pixels, so a block is averaged. At scale
    // 0.25 the step is 4, and a block from column 10 gets 13 as its end.
    const float step = 1.0f / scale;
    value = AverageBlock(row, Clamp(RoundReal(float(row) + step - 1), kMixPadLast), col,
                         Clamp(long(float(col) + step - 1), kMixPadLast));
  }
  return gPixelBlend(value, background) & 0xFFFFFF;
}

unsigned char CColorMixCanvas::Sample(const ColorMixView* view) {
  if (!EnsureSetUp()) return kMixNoMemory;
  if (!view) return kMixNoBuffer;
  TrackSamples(view, true, [&](CColorMixTabletPoint& s) { set_color_rgb(SampledColour(s.x, s.y), true); });
  return kMixOk;
}

unsigned char CColorMixCanvas::ColorMixCanvasPan(const ColorMixView* view) {
  if (!EnsureSetUp()) return kMixNoMemory;
  if (!view) return kMixNoBuffer;
  CTempVar<bool> hold(panning, true, false);
  CColorMixTabletPoint previous;
  tablet.GetPoint(*view, previous);
  auto refresh = [] {
    if (auto f = colour_hooks().update_void) f("Mixer Palette Update", true);
  };
  while (true) {
    CColorMixTabletPoint q;
    tablet.GetLatestPoint(*view, q);
    if (auto f = color_mix_hooks().flush_key_events) f();
    // The part of the pad outside the view, in pad pixels; `pan` is a fraction of it. At scale 2 a
    // view 200 wide leaves 700, so dragging 70 pixels left is a step of 35 and moves the pan by
    // 0.05. When the view shows more than the pad, the value is negative and the pan moves the
    // other way.
    const float dx = float(kMixPadSize) - float(view->width) / scale;
    const float dy = float(kMixPadSize) - float(view->height) / scale;
    const gCRPoint step = (gCRPoint(previous.x, previous.y) - gCRPoint(q.x, q.y)) / scale;
    // Along an axis the pad exactly fills, there is nothing to pan.
    if (dx != 0) pan.x = std::clamp(pan.x + step.x / dx, 0.0f, 1.0f);
    if (dy != 0) pan.y = std::clamp(pan.y + step.y / dy, 0.0f, 1.0f);
    dirty = true;
    refresh();
    previous = q;
    if (!still_held(*view)) break;
  }
  // Ended by hand so that the last refresh already finds IsPanning() false; the destructor would
  // clear it only afterwards.
  hold.End();
  dirty = true;
  refresh();
  return kMixOk;
}
