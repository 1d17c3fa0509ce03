// The ring ghost: instead of inverting the document window's pixels, a small borderless overlay
// window follows the pointer and shows an anti-aliased ring the size and shape of the brush's
// footprint (squeezed and turned by the pen's tilt and bearing), a marker on the ring for the
// pen's barrel rotation and an orientation bar that grows with the tilt. CEnhancedBrushGhost holds
// the geometry; CMacEnhancedBrushGhost owns the overlay window and draws with cairo.
#pragma once

#include <cstdint>
#include <memory>

#include "base/Geometry.h"
#include "docwindow/brushghost/BrushGhost.h"

namespace platform {
class OverlayWindow;
}

class CEnhancedBrushGhost : public CBrushGhost {
 public:
  // The pen's values as fractions 0 to 1 (tilt, bearing, rotation) and the airbrush wheel.
  struct GhostMetrics {
    float tilt = 0, bearing = 0, rotation = 0, wheel = 1;
  };

  static constexpr float kRingThickness = 1.75f;
  static constexpr float kOrientationBarWidth = 2.5f;
  static constexpr float kMinOrientationLength = 40;
  static constexpr float kMarkerDiameter = 6;
  static constexpr float kFlatSizeFactor = 0.9f;
  static constexpr float kMinDeformableThinness = 0.15f;

  explicit CEnhancedBrushGhost(TsryEditArea* area) : CBrushGhost(area) {}

  // The window does it all: nothing is inverted.
  bool drawXOR(WinPoint) override { return true; }
  bool draw(WinPoint p, bool eraseOnly) override;
  // The window is hidden but kept, so that the next draw only moves and shows it; invalidate()
  // takes it away.
  void erase() override;
  void invalidate() override;
  void SetDeformableBristleGhost(int dx, int dy, int, Point*, int, int) override {
    bristleOffsetX = dx;
    bristleOffsetY = dy;
  }
  bool isEnhanced() const override { return true; }

  virtual bool createWindow() = 0;
  virtual void dispose() {}
  virtual void estimateWindowSize(long& width, long& height);
  virtual void move(WinPoint p) = 0;
  virtual void redrawWindow() = 0;
  virtual void initRadius();
  virtual void updateRadius();
  virtual float getMaxIndicatorLength() = 0;
  virtual float getMarkerDiameter() = 0;
  virtual void setBrushMetrics(GhostMetrics const& m);
  virtual void hideWindow() {}

  // In degrees, 0 to 360.
  float getNibRotation() const;
  bool shouldRotateNib(float angle) const;
  bool shouldDisplayMarker() const;
  bool shouldDisplayOrientation() const;

  // What the geometry came to, for the window and its tests.
  float radiusXValue() const { return radiusX; }
  float radiusYValue() const { return radiusY; }
  float nibAngleValue() const { return nibAngle; }
  float tiltValue() const { return tilt; }
  float bearingValue() const { return bearing; }
  float rotationValue() const { return rotation; }
  float wheelValue() const { return wheel; }
  long windowWidthValue() const { return windowWidth; }
  long windowHeightValue() const { return windowHeight; }
  int bristleOffsetXValue() const { return bristleOffsetX; }
  int bristleOffsetYValue() const { return bristleOffsetY; }

 protected:
  long windowWidth = 0, windowHeight = 0;
  float radiusX = 30, radiusY = 30;
  float tilt = 0, bearing = 0, rotation = 0, wheel = 0;
  float nibAngle = 0;
  int bristleOffsetX = 0, bristleOffsetY = 0;
};

// The brush uses squeeze: its largest x or y squeeze is below 1.
bool ghost_brush_squeezed(BrushDefinition const& brush);

class CMacEnhancedBrushGhost : public CEnhancedBrushGhost {
 public:
  explicit CMacEnhancedBrushGhost(TsryEditArea* area);
  ~CMacEnhancedBrushGhost() override;

  bool createWindow() override;
  void dispose() override;
  void move(WinPoint p) override;
  void redrawWindow() override;
  void hideWindow() override;
  float getMaxIndicatorLength() override;
  float getMarkerDiameter() override { return kMarkerDiameter; }

  // Draws the ring into the window: false when there is none or this tick already drew.
  bool drawWindow();
  platform::OverlayWindow* overlay() const { return window_.get(); }
  // How many times the window was drawn.
  long drawings() const { return drawings_; }
  // The part of the window the last drawing painted (window pixels): a move shows anew only this
  // part at the old place and at the new, not the clear rest of the window.
  platform::Rect paintedArea() const { return painted_; }

 private:
  // The painted part of the window at its place on the screen.
  platform::Rect paintedOnScreen() const;

  std::unique_ptr<platform::OverlayWindow> window_;
  platform::Rect painted_{};
  std::uint64_t lastDrawTick_ = 0;
  bool drewOnce_ = false;
  long drawings_ = 0;
};

// The engine's call: hands the deformable footprint's offset to the current edit area's ghost.
void SetDeformableBristleGhost(int dx, int dy, int c, int d, Point* points, int e, int f);
