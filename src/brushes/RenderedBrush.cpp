/*
 * Draws a stroke as joined ribbon segments through a CMappedStroke that lives from SetUpStroke to
 * EndStroke. PaintFirstPoint only fills the paint well and sets the opening width; PaintNextPoint
 * then renders from the previous point to the current one and carries halfWidth, color and
 * wellColor over to the next segment. When colour and depth are both on, each segment and the
 * closing end are rendered twice from one saved state.
 */
#include "brushes/RenderedBrush.h"

#include <new>

#include "brushengine/Animation.h"
#include "brushengine/clone/CloneMapping.h"
#include "brushengine/core/BrushStateSetters.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/core/MixRoutines.h"
#include "brushes/BrushMix.h"
#include "brushes/BrushSettingsAccess.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "raster/BrushState.h"

namespace {

using brushsettings::Definition;
using brushsettings::DepthPass;
using brushsettings::Foreground;
using brushsettings::Fraction;
using brushsettings::SetDepthAmount;

// Tracking points are 16.16 fixed point, so 163840 becomes 2.5; `state->point` must not be null.
CPoint2D PointOf(BrushTrackingState* state) {
  return {float(state->point->x) / 65536.0f, float(state->point->y) / 65536.0f};
}

// An empty `into` is replaced, not grown, so its meaningless corners never stretch the union.
void Unite(CRect& into, const CRect& r) {
  if (r.Null()) return;
  if (into.Null()) into = r;
  else into.Add(r);
}

}  // namespace

CBrush* CRenderedBrush::Create(CBrushType type, CBrushGlobals* globals) {
  return new (std::nothrow) CRenderedBrush(type, globals);
}

CRenderedBrush::~CRenderedBrush() = default;

void CRenderedBrush::DoSetUp() { color = chargeColor = GetRandomColor(Foreground(globals)); }

CPixel CRenderedBrush::GetColor() { return globals ? globals->color : kPixelBlack; }

void CRenderedBrush::SetUpStroke(picture* p, canvas* c, user_mask* m) {
  const CPixel start = GetRandomColor(Foreground(globals));
  fPicture = p, fCanvas = c, fMask = m;
  color = chargeColor = start;
  mappedStroke.reset(CMappedStroke::Create(p, c, m, start));
  strokeRect.Nullify();
  const BrushDefinition& d = Definition();
  // Depth needs both mask bit 0x02 and a valid depth plane. Colour is forced on when depth is off,
  // so a mask of 0x02 on a picture without depth still paints colour.
  doDepth = (d.z_drawing_mask & 0x02) && p && p->depth_db.valid();
  doColor = !doDepth || (d.z_drawing_mask & 0x01);
  if (pBSR) {
    set_brush_state_opacity(int32_t(long(d.opacity * 65536 + 0.5)));
    set_brush_state_grain(int32_t(long(d.grain * 65536 + 0.5)));
  }
}

float CRenderedBrush::SizeAt(BrushTrackingState* state) const {
  const BrushDefinition& d = Definition();
  const float f = Fraction(d.radius_animator, 0x8, d.direction_size, state, kControllerSize);
  // For a minimum fraction of 0.2, f = 0.5 and radius 30 the size is (0.2 + 0.4) * 30 = 18.
  return (d.min_radius_fraction + f * (1 - d.min_radius_fraction)) * d.radius;
}

void CRenderedBrush::PaintFirstPoint(BrushTrackingState*, BrushTrackingState* current) {
  if (!current || !current->point) return;
  wellColor = WellStrokeInitialize(current->point, chargeColor, Definition().clone_sample, false);
  color = wellColor;
  // The first segment starts at the width of this point, not where the last stroke ended.
  halfWidth = SizeAt(current);
}

CPixel CRenderedBrush::ChargeSource(BrushTrackingState* current) const {
  const BrushDefinition& d = Definition();
  picture* clone = glbTessary.clone_source ? *glbTessary.clone_source : nullptr;
  if (!d.clone_sample || !clone) return chargeColor;
  int32_t at[2] = {current->point->x, current->point->y};
  // When the stroke's picture is not the canvas itself, the host's origin, shifted to 16.16, is
  // added before the clone mapping.
  if (fPicture != fCanvas && glbFunc.GetOrgX && glbFunc.GetOrgY) {
    at[0] += int32_t(glbFunc.GetOrgX(nullptr)) << 16;
    at[1] += int32_t(glbFunc.GetOrgY(nullptr)) << 16;
  }
  int32_t mapped[2];
  map_clone_fixed(at, mapped);
  if (clone->is_document && glbFunc.pb_get_tmap_composited)
    return CPixel{glbFunc.pb_get_tmap_composited(static_cast<canvas*>(clone), mapped[0], mapped[1])};
  return CPixel{glbFunc.pb_get_tmap ? glbFunc.pb_get_tmap(clone, mapped[0], mapped[1]) : 0};
}

void CRenderedBrush::PaintNextPoint(BrushTrackingState* previous, BrushTrackingState* current, bool,
                                    CRect& changed) {
  if (!mappedStroke || !previous || !previous->point || !current || !current->point) return;
  const BrushDefinition& d = Definition();
  const float w1 = SizeAt(current);
  const CPoint2D p0 = PointOf(previous), p1 = PointOf(current);
  const float o0 =
      Fraction(d.opacity_animator, 0x100, d.direction_opacity, previous, kControllerOpacity) * d.opacity;
  const float o1 =
      Fraction(d.opacity_animator, 0x100, d.direction_opacity, current, kControllerOpacity) * d.opacity;
  // The colour the last segment ended on starts this one, so it has to be kept before `color` is
  // overwritten below.
  const CPixel c0 = color;
  // Read before RenderLine runs, so WellPostprocess receives the paper as it was without this
  // segment's paint.
  const CPixel under{glbFunc.pb_get_tmap && fPicture
                         ? glbFunc.pb_get_tmap(fPicture, current->point->x, current->point->y)
                         : 0};
  color = WellPreprocess(ChargeSource(current), wellColor, d.resat, current);

  CRect rect;
  rect.Nullify();
  if (doColor && doDepth) {
    // Colour, then depth, from the same starting state: both passes draw the same held segment.
    TMappedStrokeState saved;
    mappedStroke->SaveState(saved);
    mappedStroke->RenderLine(p0, p1, halfWidth, w1, o0, o1, c0, color, rect);
    mappedStroke->RestoreState(saved);
    CRect depth;
    SetDepthAmount(current);
    DepthPass pass;
    mappedStroke->RenderLine(p0, p1, halfWidth, w1, o0, o1, c0, color, depth);
    Unite(rect, depth);
  } else if (doColor) {
    mappedStroke->RenderLine(p0, p1, halfWidth, w1, o0, o1, c0, color, rect);
  } else if (doDepth) {
    SetDepthAmount(current);
    DepthPass pass;
    mappedStroke->RenderLine(p0, p1, halfWidth, w1, o0, o1, c0, color, rect);
  }
  wellColor = WellPostprocess(color, under, current);
  Unite(changed, rect);
  halfWidth = w1;
  // Takes in all of `changed`, including whatever the caller had already gathered there.
  Unite(strokeRect, changed);
}

void CRenderedBrush::EndStroke(CRect& rect) {
  rect.Nullify();
  if (mappedStroke) {
    CRect r;
    if (doColor) {
      TMappedStrokeState saved;
      // Without the saved state, the depth ending would start from wherever the colour ending left
      // the ribbon.
      if (doDepth) mappedStroke->SaveState(saved);
      mappedStroke->RenderLineEnd(r);
      if (doDepth) mappedStroke->RestoreState(saved);
      Unite(rect, r);
    }
    if (doDepth) {
      DepthPass pass;
      mappedStroke->RenderLineEnd(r);
      Unite(rect, r);
    }
    // Releasing the ribbon makes Stroke() null and PaintNextPoint return early until the next
    // SetUpStroke.
    mappedStroke.reset();
  }
  CBitmapBrush::EndStroke(rect);
}
