/*
 * Settles two questions around effect commands: whether tracing paper may go, and whether the
 * current layer was rendered.
 */
#include "app/effects/EffectPreconditions.h"

#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/Alerts.h"
#include "docwindow/view/ViewToggles.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "transform_layers/ReferenceLayers.h"

namespace {

constexpr short kAlertTracingPaperOverClone = 81;
constexpr short kMenuCategoryTracingPaper = 86;

}  // namespace

bool tracing_paper_cleared() {
  // The alert needs both a clone source and visible tracing paper; otherwise the caller goes on
  // unasked.
  if (!clone_source || !tracing_paper_shown()) return true;
  if (stop_alrt(kAlertTracingPaperOverClone) != 1) return false;
  clear_tracing_paper();
  update_menu_category(kMenuCategoryTracingPaper, false);
  return true;
}

bool commit_current_transform() {
  canvas* doc = canvas::main_buffer;
  // The null test comes first because current_layer is read through doc.
  return doc && reference_to_floater(doc->current_layer) != nullptr;
}
