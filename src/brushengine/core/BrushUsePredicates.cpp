/*
 * Answers each question from the current variant's settings, the method category and the painted
 * picture, read afresh on every call. With no variant loaded, the flags read as 0 and both well
 * tests are false.
 */
#include "brushengine/core/BrushUsePredicates.h"

#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushDefinition.h"

namespace {

constexpr short kCloningCategory = 5;

// A host that supplies no category callback counts as not cloning.
bool CloningMethods() {
  return glbFunc.get_methods_category && glbFunc.get_methods_category() == kCloningCategory;
}

uint32_t BehaviorFlags() { return glbTessary.bdef ? glbTessary.bdef->behavior_flags : 0; }

}  // namespace

bool use_pixel_well() {
  const BrushDefinition* d = glbTessary.bdef;
  if (!d) return false;
  return (CloningMethods() || (d->behavior_flags & kTwoDimensionalWell)) && d->resat != 1.0f;
}

bool use_pixel_well_depth() {
  const BrushDefinition* d = glbTessary.bdef;
  picture* p = glbTessary.main_drawing_picture ? *glbTessary.main_drawing_picture : nullptr;
  return d && p && p->plane_valid(kDepthPlane) && d->plow != 0;
}

// Cloning methods qualify even when no variant is loaded.
bool use_multi_color_loading() { return CloningMethods() || (BehaviorFlags() & kMultiColorBrush); }

bool use_deformable_brush() { return BehaviorFlags() & kDeformableBrush; }
