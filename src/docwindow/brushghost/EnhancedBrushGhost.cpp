/*
 * Works out the ring's radii and angles from the current brush, the zoom and the pen, and decides
 * when the overlay window is made, moved, redrawn or hidden. Pen values arrive through
 * setBrushMetrics, which stores them in degrees and asks for a redraw if they changed; draw
 * creates the window when it is not valid and then moves it. The window work itself is left to
 * virtual methods.
 */
#include "docwindow/brushghost/EnhancedBrushGhost.h"

#include <algorithm>
#include <cmath>

#include "brushengine/core/PointSmoother.h"
#include "brushlibrary/BrushDefinition.h"
#include "docwindow/brushtool/BrushSubstitution.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"

namespace {

constexpr std::int32_t kFixedOne = 0x10000;
constexpr std::int32_t kPencilProfile = 13;
constexpr std::int8_t kBearingAnimator = 7, kRotationAnimator = 8;

float degrees(float radians) { return float(radians * 180.0 / M_PI); }

// Truncates but keeps a scaled side at least one pixel: 7.5 gives 7, 0.4 gives 1.
int atLeastOne(double v) { return std::max(1, int(v)); }

}  // namespace

bool ghost_brush_squeezed(BrushDefinition const& brush) {
  return brush.max_x_squeeze < 1 || brush.max_y_squeeze < 1;
}

bool CEnhancedBrushGhost::draw(WinPoint p, bool eraseOnly) {
  if (visible && p == position && valid && !eraseOnly) return true;
  if (eraseOnly) {
    erase();
  } else {
    if (!valid) {
      erase();
      valid = createWindow();
      // erase() has already cleared visible, so after a failure the ghost counts as hidden and the
      // next draw tries again.
      if (!valid) return false;
    }
    move(p);  // shows the window where it was hidden
  }
  position = p;
  visible = !eraseOnly;
  return true;
}

void CEnhancedBrushGhost::erase() {
  visible = false;
  hideWindow();
}

void CEnhancedBrushGhost::invalidate() {
  valid = false;
  visible = false;
  // With valid cleared, the next draw goes through createWindow() again instead of moving a
  // disposed window.
  dispose();
}

// Leaves a marker's width on each side of the longest reach: radii 30, indicator 40 and marker 6
// give 2 * 6 + 2 * 40 = 92.
void CEnhancedBrushGhost::estimateWindowSize(long& width, long& height) {
  const long m = long(std::max({radiusX, radiusY, getMaxIndicatorLength()}));
  width = height = long(2 * getMarkerDiameter() + 2 * m);
}

void CEnhancedBrushGhost::initRadius() {
  if (!ghost_brush_squeezed(BrushSubstitution::instance().getCurrentBrush())) return updateRadius();
  // Sized for the steepest tilt, so that tilting the pen never clips the ring.
  const float kept = tilt;
  // updateRadius() reads the tilt from the member, so it is changed for the call and then put
  // back.
  tilt = 90;
  updateRadius();
  tilt = kept;
  // The radii keep this square size until updateRadius() runs again.
  radiusX = radiusY = std::max(radiusX, radiusY);
}

// The order of the cases matters: a flat, deformable or palette knife brush takes its own shape
// even if it is also squeezed. For a flat brush with d 25, dx is int(7.5) = 7 and the radii are
// 3.5 and 12.5.
void CEnhancedBrushGhost::updateRadius() {
  TsryEditArea const* current = TsryEditArea::GetCurrent();
  const std::int32_t scale = current && current->GetCanvas() ? current->GetCanvas()->zoom : kFixedOne;
  BrushDefinition const& brush = BrushSubstitution::instance().getCurrentBrush();
  const std::int32_t r = ghost_screen_radius(brush, scale);
  const int d = ghost_dab_size(brush.dab_type, r);
  int dx = d, dy = d;
  if (brush.is_flat_brush()) {
    dx = atLeastOne(d * 0.3);
    nibAngle = 0;
  } else if (brush.is_deformable_brush()) {
    dx = atLeastOne(d * std::max(double(kMinDeformableThinness), double(brush.dm_roundness)));
    nibAngle = 0;
  } else if (brush.is_palette_knife_brush()) {
    dy = atLeastOne(d * 0.05);
    nibAngle = 0;
  } else if (ghost_brush_squeezed(brush)) {
    const double t = tilt / 90.0;
    const double k =
        brush.profile == kPencilProfile ? MapTiltToPencilBehavior(t) : MapTiltToHardMediaBehavior(t);
    // k blends from the max squeeze at 0 to the min squeeze at 1: with d 40, max 0.5, min 1 and k
    // 0.5, dy is 40 * 0.75 = 30.
    dy = atLeastOne(d * (brush.max_y_squeeze + (brush.min_y_squeeze - brush.max_y_squeeze) * k));
    dx = atLeastOne(d * (brush.max_x_squeeze + (brush.min_x_squeeze - brush.max_x_squeeze) * k));
    nibAngle = 360 - degrees(brush.base_angle);
  } else {
    dy = atLeastOne(d * brush.thinness);
    // Subtracting from 360 reverses the direction of turning: a base angle of a quarter turn gives
    // 270.
    nibAngle = 360 - degrees(brush.base_angle);
  }
  radiusX = dx * 0.5f;
  radiusY = dy * 0.5f;
}

void CEnhancedBrushGhost::setBrushMetrics(GhostMetrics const& m) {
  // A tilt of 0.5 becomes 45 degrees; a bearing of 0.25 becomes 270, reversed like the nib angle.
  const float newTilt = 90 * m.tilt, newBearing = 360 - 360 * m.bearing, newRotation = 360 - 360 * m.rotation;
  bool changed = false;
  auto store = [&changed](float& field, float value) {
    if (field == value) return;
    field = value;
    changed = true;
  };
  store(tilt, newTilt);
  store(bearing, newBearing);
  store(rotation, newRotation);
  store(wheel, m.wheel);
  if (!changed) return;
  // Tilt affects the radii only for squeezed brushes; they are refreshed before the redraw so that
  // it does not work from the old ones.
  if (ghost_brush_squeezed(BrushSubstitution::instance().getCurrentBrush())) updateRadius();
  redrawWindow();
}

float CEnhancedBrushGhost::getNibRotation() const {
  BrushDefinition const& brush = BrushSubstitution::instance().getCurrentBrush();
  float a;
  // A flat brush turns only with the pen value that animates its angle, otherwise it stays at 0.
  // Other brushes add the barrel rotation to the nib angle: 270 + 180 = 450, which folds to 90.
  if (brush.is_flat_brush())
    a = brush.angle_animator == kBearingAnimator    ? bearing
        : brush.angle_animator == kRotationAnimator ? rotation
                                                    : 0;
  else a = nibAngle + rotation;
  return std::fmod(a, 360.0f);
}

bool CEnhancedBrushGhost::shouldRotateNib(float angle) const {
  BrushDefinition const& brush = BrushSubstitution::instance().getCurrentBrush();
  if (brush.is_palette_knife_brush() || ghost_brush_squeezed(brush)) return false;
  return angle > 0 && angle < 360;
}

bool CEnhancedBrushGhost::shouldDisplayMarker() const {
  // Strictly larger: a ring with both radii at 6 shows no marker.
  return radiusX > kMarkerDiameter || radiusY > kMarkerDiameter;
}

bool CEnhancedBrushGhost::shouldDisplayOrientation() const { return tilt != 0 || bearing != 0; }

// The fourth argument is dropped; a ring ghost keeps just dx and dy, and the base ghost ignores
// the call.
void SetDeformableBristleGhost(int dx, int dy, int c, int, Point* points, int e, int f) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  if (!area) return;
  if (CBrushGhost* ghost = area->getBrushGhost()) ghost->SetDeformableBristleGhost(dx, dy, c, points, e, f);
}
