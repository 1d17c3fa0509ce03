// A continuous stroke drawn as a ribbon: a polyline of segments, each widened into a band whose
// half-width runs from one end to the other, with round joins on the outside of every turn and a
// shortened miter on the inside. Every pixel of the ribbon carries u along its segment and v across
// it (0 left edge, 0.5 centre line, 1 right edge); the pixel procedures turn them into an opacity
// by the tip profile and a colour by the brush source. Segments are drawn one call late, since a
// segment's end shape depends on the join with the next.
#pragma once

#include <cstdint>
#include <memory>

#include "brushengine/stores/BilinearWarp.h"
#include "raster/math/Geometry.h"
#include "raster/Pixel.h"

class picture;
class canvas;
struct user_mask;
struct VectorBrushMessage;
struct BrushStateRec;

// Everything of a mapped stroke that moves from segment to segment: the held segment, its join
// and the texture levels of the quadrilateral drawn last.
struct TMappedStrokeState {
  uint32_t first = 1;  // no segment held
  CPoint2D p0{0, 0};
  float w0 = 0, o0 = 0;
  CPixel c0{0};
  float u0 = 0;
  CPoint2D p1{0, 0};
  float w1 = 0, o1 = 0;
  CPixel c1{0};
  float u1 = 0;
  CVector2D d{0, 0};
  float length = 0;
  float theta = 0;  // the turn of the join at p0, 0..pi
  CPoint2D leftB{0, 0}, leftC{0, 0}, leftL{0, 0};
  CPoint2D rightB{0, 0}, rightC{0, 0}, rightR{0, 0};
  uint8_t leftPending = 0, rightPending = 0;
  float mip[4] = {0, 0, 0, 0};
};

class CMappedStroke {
 public:
  // Bound to the picture, document and mask a stroke paints; the colour is the stroke's first
  // (the segments bring their own). None when memory runs out.
  static CMappedStroke* Create(picture* p, canvas* c, user_mask* mask, CPixel color);
  ~CMappedStroke();
  CMappedStroke(const CMappedStroke&) = delete;
  CMappedStroke& operator=(const CMappedStroke&) = delete;

  // Feeds the segment p0 -> p1 (half-widths, opacities 0..1 and colours at its ends) and draws the
  // one held before it; `changed` is what this call touched.
  void RenderLine(const CPoint2D& p0, const CPoint2D& p1, float w0, float w1, float o0, float o1,
                  const CPixel& c0, const CPixel& c1, CRect& changed);
  // Draws the held segment with a square end; the next segment starts a new polyline.
  void RenderLineEnd(CRect& changed);

  // A fan of triangles around centre from start through `angle` radians (clockwise: growing
  // angles, which turn clockwise on a picture whose rows run downward); only the texture point of
  // `end` is used. Every corner goes into bounds.
  void RenderCircularSection(const CPoint2D& centre, const CPoint2D& centreUV, float radius,
                             const CPoint2D& start, const CPoint2D& startUV, const CPoint2D& end,
                             const CPoint2D& endUV, float angle, bool clockwise, CBounds2D& bounds,
                             CRect& changed);
  // How many triangles a round section of `angle` radians and `radius` pixels is cut into, so that
  // no chord strays more than the tolerance from the arc: 1 to 100.
  static int ArcPieces(float angle, float radius, float tolerance);
  // The texture levels of a quadrilateral (four corners and their texture points).
  void ComputeMipLevels(CPoint2D* quad, CPoint2D* quadUV);

  void SaveState(TMappedStrokeState& out) const { out = state; }
  void RestoreState(const TMappedStrokeState& in) { state = in; }
  const TMappedStrokeState& State() const { return state; }

  // The rasteriser's per-pixel procedures; context is the mapped stroke.
  static void WritePixel(void* context, uint32_t* pixel, float u, float v, short h, short vv, short offsetH,
                         short offsetV, picture* p);
  static void WritePixel8(void* context, uint8_t* pixel, float u, float v, short h, short vv, short offsetH,
                          short offsetV, picture* p);

  float joinTolerance = 0.1f;  // the largest gap between a round join's arc and its chords

 private:
  CMappedStroke() = default;

  // Where the held segment's edge on one side ends: at A when this side's new join is pending
  // (then the join's first half, A to B around the shared point, follows), else at `plain`.
  struct SideEnd {
    bool pending;
    CPoint2D a, b, plain;
    float theta, width;
  };
  void DrawSide(bool left, const SideEnd& end, CRect& changed);
  void DrawHeld(const SideEnd& left, const SideEnd& right, CRect& changed);
  void DrawHeldSquare(CRect& changed);
  // The opacity (16.16) and colour of a pixel at (u, v), and the pattern pixel of a pattern-opacity
  // stroke; returns the source painted (a pattern without a clone source paints plain colour).
  int Shade(float u, float v, long& amount, CPixel& colour, CPixel& pattern) const;
  // The size of the clone source the pattern sources read; false without one.
  static bool CloneSize(float& width, float& height);

  // What the pixel procedures read for the held segment, worked out once before it is drawn.
  struct TShading {
    int profile = 0;
    int source = 0;  // the source painted: a pattern without a clone source paints plain colour
    bool oneColour = true;
    // The colours' channels at the start and their steps to the end (red, green, blue).
    int32_t start[3] = {0, 0, 0}, step[3] = {0, 0, 0};
  };
  void PrepareShading();
  CPixel ColourAt(float u) const;

  std::unique_ptr<CBilinearWarpRenderer> rasteriser;
  TShading shading;
  TMappedStrokeState state;
  bool paintColour = true;
  bool paintDepth = false;
};

// The depth pen: raises (or digs, by the state's subtract bit) the depth of each covered pixel of
// the message by its coverage, weighted by mask mode 2 or 3.
void local_vp_pen(VectorBrushMessage* message, BrushStateRec* state);
