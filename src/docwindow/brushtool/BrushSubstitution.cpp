#include "docwindow/brushtool/BrushSubstitution.h"

#include "brushengine/core/BrushBuffers.h"
#include "brushengine/dabs/DabBuild.h"
#include "brushlibrary/BrushVariables.h"
#include "docwindow/brushghost/BrushGhostPlaces.h"
#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/view/TsryEditArea.h"

namespace {

void BuildCurrentVariant() {
  if (auto build = brush_tool_hooks().build_current_variant) build(false);
}

// A ghost drawn for one brush would be wrong for the other.
void InvalidateBrushGhosts() { erase_and_invalidate_brush_ghost(); }

}  // namespace

BrushSubstitution& BrushSubstitution::instance() {
  // Never destroyed: strokes and ghosts may still ask for it while the program ends.
  static BrushSubstitution* substitution = new BrushSubstitution;
  return *substitution;
}

bool BrushSubstitution::substitutionAllowed(bool entering) {
  TsryEditArea const* area = TsryEditArea::GetCurrent();
  if (!area || !entering) return true;
  return &area->GetPad() != &kEditPads[1];
}

void BrushSubstitution::StoreMainPen() {
  penStored_ = true;
  savedPenVector_ = pen_vector;
  savedNVector_ = nvector;
  savedRadSteps_ = n_rad_steps;
  savedAngSteps_ = n_ang_steps;
  savedSqueezeSteps_ = n_squeeze_steps;
  pen_vector = nullptr;
  nvector = n_rad_steps = n_ang_steps = n_squeeze_steps = 0;
  savedCloneBufHeight_ = clone_buf_height;
  savedCloneBufWidth_ = clone_buf_width;
  savedWellRect_ = wellbuf_rect;
  built_bdef.radius = 0;  // the next build starts from scratch
}

bool BrushSubstitution::SwitchPenToMain() {
  // Put back already (a build that left no pens): the pens in place are the main brush's own,
  // and disposing of them would leave the saved pointer dangling.
  if (!penStored_) return pen_vector != nullptr;
  penStored_ = false;
  if (pen_vector) dispose_brush();
  pen_vector = savedPenVector_;
  nvector = savedNVector_;
  n_rad_steps = savedRadSteps_;
  n_ang_steps = savedAngSteps_;
  n_squeeze_steps = savedSqueezeSteps_;
  clone_buf_height = savedCloneBufHeight_;
  clone_buf_width = savedCloneBufWidth_;
  wellbuf_rect = savedWellRect_;
  savedPenVector_ = nullptr;
  return pen_vector != nullptr;
}

void BrushSubstitution::switchToSubstitution() {
  if (substituted_ || !substitute_ || !substitutionAllowed(true)) return;
  // The main brush's pens are put aside whole: a build of them that waits is done first.
  finish_waiting_build();
  *mainCopy_ = bdef;
  bdef = *substitute_;
  StoreMainPen();
  BuildCurrentVariant();
  // A build that left no pens paints nothing: the main pens stay in place until the switch back.
  if (!pen_vector) SwitchPenToMain();
  substituted_ = true;
}

void BrushSubstitution::switchToMain() {
  if (!substituted_) return;
  // Whatever changed the definition while it was in force (brush controls, size keys) stays with
  // the tool's brush.
  *substitute_ = bdef;
  bdef = *mainCopy_;
  // Off before the build: the build brings the substitute's size and opacity sources up to date
  // from the substitution, which must then be the tool's brush, not the main brush now in bdef.
  substituted_ = false;
  const bool restored = SwitchPenToMain();
  if (restored) built_bdef = bdef;
  BuildCurrentVariant();
  if (restored) allocate_brush_buffers();
}

void BrushSubstitution::setSubstitution(BrushDefinition* def) {
  InvalidateBrushGhosts();
  const bool was = substituted_;
  switchToMain();
  substitute_ = def;
  if (!def) return;
  if (!mainCopy_) mainCopy_ = std::make_unique<BrushDefinition>();
  if (was) switchToSubstitution();
}

void BrushSubstitution::stopSubstitution() {
  switchToMain();
  substitute_ = nullptr;
  InvalidateBrushGhosts();
}

BrushDefinition* BrushSubstitution::getSubstitution() const { return substituted_ ? &bdef : substitute_; }

BrushDefinition& BrushSubstitution::getCurrentBrush() const {
  if (substituted_) return bdef;
  return substitute_ ? *substitute_ : bdef;
}

BrushDefinition& BrushSubstitution::getMainBrush() const { return substituted_ ? *mainCopy_ : bdef; }
