// Quadrilaterals, bent quadrilaterals and hollow rectangles through the scan converter.
#include <cmath>

#include "raster/Picture.h"
#include "raster/combine/ScanComposite.h"
#include "shapes/float/FloatRender.h"
#include "shapes/float/RenderFrame.h"
#include "text_outline/ScanConverter.h"

namespace {

struct QuadContext {
  CPicture* picture;
  CPixel color;
  int32_t opacity;  // 16.16
  short method;     // a compositor index
};

// x and y count from the corner of the slice, not of the whole picture, because the context holds
// the slice and the edges were shifted to match.
void qscanproc(void* context, long y, long x, long count, int32_t* coverage) {
  auto* q = static_cast<QuadContext*>(context);
  if (q->opacity == 0) return;
  composite_flat_color(q->method, q->opacity, q->picture->RowPointer(short(y)) + x, q->color, coverage,
                       short(count));
}

bool Finite(Vector2D const& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

Vector2D Mapped(Vector2D const& p, DTFullTransform const& full, DTAffine2D const& affine) {
  Vector2D out;
  full.TransformPoint(p, out);
  affine.Transform(out);
  return out;
}

// Compares the mapped midpoint of the source line with the midpoint between its mapped ends. Ends
// at (0, 0) and (10, 0) with the midpoint at (5, 0.1) give one straight edge; with the midpoint at
// (5, 1) the line is halved and each half is tested again, until the depth limit forces an edge.
bool AddLine(CScanConverterBase* sc, Vector2D const& a, Vector2D const& b, DTFullTransform const& full,
             DTAffine2D const& affine, int depth) {
  const Vector2D A = Mapped(a, full, affine), B = Mapped(b, full, affine);
  // An end that is not finite drops the whole stretch but still reports success, so the return
  // value tells of refused edges, not of skipped ones.
  if (!Finite(A) || !Finite(B)) return true;
  // Halved before mapping, since the placement may bend the line and the middle of the mapped ends
  // would hide the bend.
  const Vector2D mid = (a + b) * 0.5f;
  const Vector2D M = Mapped(mid, full, affine);
  // A deviation that is not a number fails the test and halves too.
  if (((A + B) * 0.5f - M).GetNorm() < 0.25f || depth >= kMostLineHalvings)
    return sc->AddEdge(A.x, A.y, B.x, B.y);
  // Both halves are added even when the first is refused (it may lie off the area).
  const bool first = AddLine(sc, a, mid, full, affine, depth + 1);
  const bool second = AddLine(sc, mid, b, full, affine, depth + 1);
  return first && second;
}

// The slice of the picture that r covers and the render context over it.
struct QuadTarget {
  // context.picture points at this slice, so the object must stay in place from Prepare until
  // Render returns.
  CPicture slice;
  QuadContext context;
};

bool Prepare(CScanConverterBase* sc, CPicture* picture, CRect const& r, CPixel color, float opacity,
             short method, QuadTarget& t) {
  const CRect whole = WholeRect(picture->Width(), picture->Height());
  picture->SubSlice(&whole, &r, &t.slice);
  t.context = QuadContext{&t.slice, color, OpacityFixed(opacity), method};
  return sc->StartRender(true, r.Width(), r.Height());
}

}  // namespace

bool AddTransformedLine(CScanConverterBase* sc, Vector2D const& a, Vector2D const& b,
                        DTFullTransform const& full, DTAffine2D const& affine) {
  return AddLine(sc, a, b, full, affine, 0);
}

// The bounds are in the same space as the corners, before `affine`. They alone decide which part
// of the picture is opened for drawing, so they must enclose all four corners.
void DTRenderQuadrilateralIntoPicture(CScanConverterBase* sc, DTBounds const& bounds, Vector2D const& p1,
                                      Vector2D const& p2, Vector2D const& p3, Vector2D const& p4,
                                      CPixel color, float opacity, short method, DTAffine2D const& affine,
                                      CPicture* picture, CRect const& clip) {
  CRect r;
  if (!render_frame(bounds, nullptr, affine, clip, WholeRect(picture->Width(), picture->Height()), r)) return;
  QuadTarget t;
  if (!Prepare(sc, picture, r, color, opacity, method, t)) return;
  Vector2D q[4] = {p1, p2, p3, p4};
  // Moves the corners into slice pixels: with r.left = 40, a corner at x = 42.5 goes in at 2.5.
  const Vector2D shift(float(-r.left), float(-r.top));
  for (Vector2D& p : q) {
    affine.Transform(p);
    p += shift;
  }
  // The modulo joins corner 3 back to corner 0, which closes the outline.
  for (int i = 0; i < 4; ++i) sc->AddEdge(q[i].x, q[i].y, q[(i + 1) % 4].x, q[(i + 1) % 4].y);
  sc->Render(&t.context, qscanproc);
}

// Here bounds and corners are both given before the placement. render_frame maps the bounds
// through `full`, and each side is subdivided where the placement bends it.
void DTRenderTransformedQuadrilateralIntoPicture(CScanConverterBase* sc, DTBounds const& bounds,
                                                 Vector2D const& p1, Vector2D const& p2, Vector2D const& p3,
                                                 Vector2D const& p4, CPixel color, float opacity,
                                                 short method, DTFullTransform const& full,
                                                 DTAffine2D const& affine, CPicture* picture,
                                                 CRect const& clip) {
  CRect r;
  if (!render_frame(bounds, &full, affine, clip, WholeRect(picture->Width(), picture->Height()), r)) return;
  QuadTarget t;
  if (!Prepare(sc, picture, r, color, opacity, method, t)) return;
  // The shift to the slice's corner is folded into a copy of the affine, because the subdivision
  // maps new points as it goes and they need the same shift.
  DTAffine2D local = affine;
  local.Translate(Vector2D(float(-r.left), float(-r.top)));
  Vector2D const* q[4] = {&p1, &p2, &p3, &p4};
  for (int i = 0; i < 4; ++i) AddTransformedLine(sc, *q[i], *q[(i + 1) % 4], full, local);
  sc->Render(&t.context, qscanproc);
}

void DTRenderHollowRectIntoPicture(CScanConverterBase* sc, DTBounds const& rect, DTFullTransform const& full,
                                   float widthX, float widthY, CPixel color, float opacity, short method,
                                   DTAffine2D const& affine, CPicture* picture, CRect const& clip) {
  // The side bands take the full height and the other two fit between them, so the corners are not
  // composited twice at partial opacity. For a rectangle 100 wide and 50 high at (0, 0), with
  // widths 10 and 5, the sides span x 0 to 10 and 90 to 100, and the top and bottom bands span x
  // 10 to 90. This needs widthX and widthY to be at most half the matching dimension.
  const float l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  struct Band {
    float left, top, right, bottom;
  } const bands[] = {
      {l, t, l + widthX, b},
      {r - widthX, t, r, b},
      {l + widthX, t, r - widthX, t + widthY},
      {l + widthX, b - widthY, r - widthX, b},
  };
  for (Band const& band : bands) {
    const Vector2D corners[4] = {
        {band.left, band.top}, {band.right, band.top}, {band.right, band.bottom}, {band.left, band.bottom}};
    Vector2D mapped[4];
    DTBounds bounds;
    for (int i = 0; i < 4; ++i) {
      // Corners are mapped here, so the bounds gathered from them are already placed and the plain
      // quadrilateral call must not apply `full` again. Each band keeps straight sides even under
      // a bending placement.
      full.TransformPoint(corners[i], mapped[i]);
      bounds.AddPoint(mapped[i]);
    }
    DTRenderQuadrilateralIntoPicture(sc, bounds, mapped[0], mapped[1], mapped[2], mapped[3], color, opacity,
                                     method, affine, picture, clip);
  }
}
