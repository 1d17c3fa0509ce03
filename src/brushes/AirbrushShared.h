// What the cone airbrush and the spatter brush share: the variant's settings, the pen's axis and
// the cone's cross axes, the colour a point takes, and the tile a tile walk hands them, made ready
// to paint with its undo saved.
#pragma once

#include <cstdint>

#include "brushengine/Animation.h"
#include "brushes/Brush.h"
#include "brushes/BrushSettingsAccess.h"
#include "brushes/Vector3D.h"
#include "raster/Mask8.h"
#include "raster/Picture.h"

struct BrushDefinition;
struct contextinfo;
struct tileinfo;

namespace airbrush {

using brushsettings::Definition;
using brushsettings::Foreground;
using brushsettings::Fraction;
using brushsettings::SetDepthAmount;

// The paint's direction out of a pen of tilt t and bearing b (radians): straight down at tilt 0,
// mirrored in x and y when asked.
CVector3D PenAxis(float tilt, float bearing, bool mirror);
// Two axes across d, each of length `scale`: a vertical axis takes x and y.
void CrossAxes(const CVector3D& d, float scale, CVector3D& u, CVector3D& w);

// The clone source's colour under (x, y) of the drawing picture, or none (false) when the variant
// does not clone or there is no source.
bool CloneColour(picture* drawing, canvas* doc, float x, float y, CPixel& out);

// The plane set a walk over `p` takes: depth while a depth pass runs, the drawing mask when it is
// a mask entry, the watercolour planes of a watercolour layer when allowed, else colour.
int16_t PlaneSetFor(picture* p, canvas* doc, bool watercolour);

// One tile made ready for painting. picture (with maskMode) or mask is the target; water is the
// watercolour water plane beside the dye in picture. selection and (dh, dv) carry the canvas the
// selection limits paint by, and the tile's place on it.
struct TileTarget {
  CPicture picture;
  CPicture water;
  CMask8 mask;
  bool mask8 = false;
  bool maskMode = false;
  bool watercolour = false;
  ::picture* selection = nullptr;
  short dh = 0, dv = 0;
  CRect bounds;  // the target's pixels, in tile coordinates
};
// False when the tile cannot be painted (no pixels, or its undo could not be saved).
bool PrepareTile(contextinfo* c, tileinfo* t, canvas* doc, TileTarget& out);

// The density 0..1 of a profile at τ (0 at the edge, 1 on the axis); an unknown profile is linear.
float ProfileDensity(int32_t profile, float tau);

// A depth pass: mixes treat pixels as depths while it lasts.
class DepthPass {
 public:
  DepthPass();
  ~DepthPass();
  DepthPass(const DepthPass&) = delete;
  DepthPass& operator=(const DepthPass&) = delete;
};

// Whether the stroke paints colour and depth: depth when the variant asks for it and the picture
// keeps depth; colour unless it paints depth alone.
void PaintPlanes(picture* p, bool& colour, bool& depth);

}  // namespace airbrush
