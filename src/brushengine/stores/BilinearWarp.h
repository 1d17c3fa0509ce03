// The bilinear warp rasterizer: maps a quadrilateral of a source onto a quadrilateral of the
// picture being painted, pixel by pixel, without knowing what the pixels mean. The pair of
// bilinear patches is divided until both are flat enough, then every piece is drawn as two
// affinely mapped triangles, scan line by scan line, tile by tile, with wrap-around copies. The
// owner's pixel procedure reads the source at each position and writes the pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/math/Geometry.h"

class picture;
class canvas;
struct user_mask;
class CPicture;
class CMask8;
struct contextinfo;
struct tileinfo;

// A 2-D direction or offset in pixels. The default constructor leaves it unset.
struct CVector2D {
  float x, y;

  CVector2D() = default;
  constexpr CVector2D(float px, float py) : x(px), y(py) {}

  float Dot(const CVector2D& v) const { return x * v.x + y * v.y; }
  float Cross(const CVector2D& v) const { return x * v.y - v.x * y; }
  CVector2D Right90() const { return {-y, x}; }
  CVector2D Left90() const { return {y, -x}; }
  CVector2D operator+(const CVector2D& v) const { return {x + v.x, y + v.y}; }
  CVector2D operator*(float s) const { return {x * s, y * s}; }
  CVector2D operator/(float s) const { return {x / s, y / s}; }
  float Magnitude() const;
  // Makes the vector a unit one and returns its former length; the zero vector stays as it is
  // and gives 0.
  float Unitize();
};

inline CVector2D operator-(const CPoint2D& a, const CPoint2D& b) { return {a.x - b.x, a.y - b.y}; }
inline CPoint2D operator+(const CPoint2D& p, const CVector2D& v) { return {p.x + v.x, p.y + v.y}; }
inline CPoint2D& operator+=(CPoint2D& p, const CVector2D& v) {
  p.x += v.x;
  p.y += v.y;
  return p;
}
inline CPoint2D& operator-=(CPoint2D& p, const CVector2D& v) {
  p.x -= v.x;
  p.y -= v.y;
  return p;
}

struct CPoint {
  int32_t x, y;
  CPoint() = default;
  CPoint(long px, long py) : x(int32_t(px)), y(int32_t(py)) {}
};

// One bilinear patch P(s, t) = origin + s u + t v + s t w over the unit square.
struct TBilinearPatch {
  CPoint2D origin;
  CVector2D u, v, w;
  float wLength;
};
// The destination's patch (picture pixels), then the source's (the owner's texture coordinates).
struct TBilinearWarp {
  TBilinearPatch destination, source;
};
// Three destination corners, then the source points that belong to them.
struct TBilinearTriangle {
  CPoint2D d[3];
  CPoint2D s[3];
};
// One scan line of a triangle.
struct TBilinearStripeState {
  int16_t y;
  float xLeft, xRight;
  float uLeft, uRight, vLeft, vRight;
  // The source's steps per pixel along the row, the same on every row of an affine triangle.
  float du, dv;
  int16_t xOffset, yOffset;
  picture* document;
};

// (data, the pixel's address, source u and v, the pixel in picture coordinates, the offsets that
// take tile coordinates into the document, the document or none).
using WarpPixelProc = void (*)(void* data, uint32_t* pixel, float u, float v, short x, short y,
                               short x_offset, short y_offset, picture* document);
using WarpPixelProc8 = void (*)(void* data, uint8_t* value, float u, float v, short x, short y,
                                short x_offset, short y_offset, picture* document);

class CBilinearWarpRenderer {
 public:
  CBilinearWarpRenderer();

  void SetContext(picture* p, canvas* c, user_mask* mask, float tolerance);
  void SetPixelProc(void* data, WarpPixelProc pixel, WarpPixelProc8 pixel8);
  void SetLowLevelContext(CPicture* target, bool mask_byte_only);
  void SetLowLevelContext(CMask8* target);

  // Warps the source quad onto the destination quad (four points each, P0 .. P3 around);
  // `changed` receives the union of the pixel rectangles of the triangles drawn.
  void Render(CPoint2D* destination, CPoint2D* source, CRect& changed);
  void RenderTriangle(const CPoint2D& d0, const CPoint2D& d1, const CPoint2D& d2, const CPoint2D& s0,
                      const CPoint2D& s1, const CPoint2D& s2, CRect& changed);

  void OutputWarp(TBilinearWarp* warp, CRect& changed);
  // Draws the pieces a Render call gathered, each tile they touch walked once for all of them.
  void RasterizeLeaves(CRect& changed);
  void PictureRasterizeTriangle(TBilinearTriangle* triangle, CRect& changed);
  static void RasterizeTriangleTileProc(contextinfo* context, tileinfo* tile);
  void RasterizeTriangle(TBilinearTriangle* triangle, short x_offset, short y_offset, picture* document);
  void StripeBilinear(TBilinearTriangle* triangle, TBilinearStripeState* stripe);

  picture* picture_ = nullptr;
  canvas* canvas_ = nullptr;
  user_mask* maskEntry = nullptr;
  CPicture* tilePicture = nullptr;
  bool maskByteOnly = false;
  CMask8* tileMask = nullptr;
  CPoint tileOrigin;
  CRect clipRect;
  float tolerance = 0;
  int16_t level = 0;
  WarpPixelProc writePixel = nullptr;
  WarpPixelProc8 writePixel8 = nullptr;
  void* procData = nullptr;
  // While a quad is divided on a picture without wrap-around its triangles are gathered here,
  // with their pixel rectangles, and drawn together.
  struct TLeaf {
    TBilinearTriangle triangle;
    CRect rect;
  };
  std::vector<TLeaf> leaves;
  bool gathering = false;
};
