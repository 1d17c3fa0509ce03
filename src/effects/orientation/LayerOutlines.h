// The outlines that Rotate and Scale draw over the document while their dialogs are up: the
// selection's bounding rectangle as four corners (and, for Scale, the four edge midpoints), turned
// or stretched as the fields and the drags say, with the sums that give the factors back.
#pragma once

#include "raster/RasterTypes.h"

struct outline_point {
  double x = 0, y = 0;
};

// The corners top-left, top-right, bottom-right, bottom-left (document pixels).
struct rot {
  outline_point p[4];
};
// The same four corners, then the midpoints of the top, right, bottom and left edges.
struct scl {
  outline_point p[8];
};

// Sine, cosine and direction as the drawing takes them: through 16.16 radians and the 2.30
// fractions, so that the outline turns as the layers are placed.
double dummy_sin(double radians);
double dummy_cos(double radians);
double dummy_atan2(double dy, double dx);
// Folds any angle into -180 .. 180 degrees.
double fold_rotate_angle(double degrees);

void make_rot(Rect const* r, rot* q);
// Each corner turned by `phi` radians about `centre`.
void rotate_rot(rot* q, double phi, outline_point centre);
outline_point rot_centre(rot const& q);

void make_scl(Rect const* r, scl* q);
void update_scale_mid(scl* q);
// Every corner scaled about the mean of the corners by kx and ky, the midpoints recomputed.
void scale_scl(scl* q, double kx, double ky);
// The width-to-height ratio of the outline, 1 for an outline without width or height.
double scl_ratio(scl const& q);

// Handle numbers of the scale outline: the corners 0 .. 3, then the edge midpoints.
enum ScaleHandle : short { kTopMid = 4, kRightMid = 5, kBottomMid = 6, kLeftMid = 7 };

// One drag of a scale handle. `Step` takes each pointer position (document pixels) and moves
// the outline; `Finish` turns the outline into the factors (percent) and says whether an edge
// drag took a factor out of range back in (the caller then rebuilds the outline from fx, fy).
struct ScaleDrag {
  short handle = 0;
  bool keep_proportions = true, about_centre = true;
  double r = 1;
  outline_point start{}, last{};
  double w0 = 0, h0 = 0;

  ScaleDrag(scl const& q, short handle, outline_point pointer, bool keep_proportions, bool about_centre,
            double ratio);
  void Step(scl* q, outline_point pointer);
  // fx and fy are the fractions before the drag, and after it on return.
  bool Finish(scl const& q, double* fx, double* fy, float* xfactor, float* yfactor) const;
};
