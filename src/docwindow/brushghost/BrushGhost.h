// The brush ghost: the footprint of one dab of the current brush shown at the pointer while a
// brush tool hovers over a document. CBrushGhost renders the dab (the substituted tool's brush
// when one is pending) at the view's zoom into a small picture, turns a large dab into its
// outline, offsets a palette knife's ghost, and keeps track of where the ghost is drawn;
// CMacBrushGhost draws and erases it in the document window by inverting the pixels under it.
#pragma once

#include <cstdint>
#include <vector>

#include "docwindow/view/DocPoints.h"

class TsryEditArea;
struct BrushDefinition;

// A ghost picture: width x height 32-bit pixels, rows packed.
struct GhostPicture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
  std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// Outline pixels: black on a white with no alpha; a dab pixel is inside when its first byte
// (255 - coverage) is below 128.
constexpr std::uint32_t kGhostOutlineBlack = 0x00000000u;
constexpr std::uint32_t kGhostOutlineWhite = 0x00FFFFFFu;

// The width (= height) of the ghost picture for a dab of screen radius r (16.16) by dab type.
int ghost_dab_size(std::int32_t dabType, std::int32_t r);
// The screen radius (16.16) of the brush's dab at view scale `scale` (16.16).
std::int32_t ghost_screen_radius(BrushDefinition const& brush, std::int32_t scale);
// A one-pixel line around the inside pixels of `dab` on their outer side, black on white.
GhostPicture outline_from_picture(GhostPicture const& dab);

class CBrushGhost {
 public:
  explicit CBrushGhost(TsryEditArea* area) : area(area) {}
  virtual ~CBrushGhost() = default;
  CBrushGhost(CBrushGhost const&) = delete;
  CBrushGhost& operator=(CBrushGhost const&) = delete;

  // Inverts the ghost picture centred on `p` in the window: true when any of it showed.
  virtual bool drawXOR(WinPoint p) = 0;
  // Renders the current brush's dab (its outline when large); valid when a picture resulted.
  virtual void computeDab();
  // Shows the ghost at `p` (only takes the old one away when `eraseOnly`): false when none can be
  // shown.
  virtual bool draw(WinPoint p, bool eraseOnly);
  // The picture no longer fits the brush: the next draw computes it anew.
  virtual void invalidate();
  virtual void erase();
  virtual bool isGhostVisible() const { return visible; }
  // The footprint offset of a deformable brush, from the engine; nothing here.
  virtual void SetDeformableBristleGhost(int /*dx*/, int /*dy*/, int, Point*, int, int) {}

  // The picture's width (= height) for screen radius r (16.16) of the current brush.
  int getDabSize(std::int32_t r) const;
  // Renders one dab of the current brush at the view's scale into `pic`, resized to fit.
  void computeResizePic(GhostPicture& pic) const;
  static GhostPicture computeOutlineFromPicture(GhostPicture const& dab) { return outline_from_picture(dab); }

  // Where a redraw of the window under the ghost took it away: it counts as erased.
  void forgetDrawn() { visible = false; }
  // The window rectangle the ghost covers when drawn at `position` (empty without a picture).
  Rect drawnRect() const;
  GhostPicture const* picture() const { return hasDab ? &dab : nullptr; }
  bool isValid() const { return valid; }
  WinPoint drawnAt() const { return position; }
  TsryEditArea* editArea() const { return area; }
  // Whether this ghost draws in an overlay of its own rather than in the window's pixels.
  virtual bool isEnhanced() const { return false; }

 protected:
  GhostPicture dab;
  bool hasDab = false;
  bool valid = false;
  WinPoint position;
  TsryEditArea* area;
  std::int16_t knifeOffsetX = 0, knifeOffsetY = 0;
  bool visible = false;
};

class CMacBrushGhost : public CBrushGhost {
 public:
  using CBrushGhost::CBrushGhost;
  bool drawXOR(WinPoint p) override;
};

// True while the picture strokes paint into is a watercolour layer still holding wet paint.
bool ghost_over_wet_water_color();
