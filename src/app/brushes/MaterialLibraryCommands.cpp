/*
 * Carries out the menu commands that open, reset or rearrange the paper, gradient, weave and
 * nozzle libraries. Most hand over to the library's own procedure. The gradient commands also keep
 * the chosen path in a fixed-size preferences slot, which open_kept_gradient_library() reads back
 * to reopen that library.
 */
#include "app/brushes/MaterialLibraryCommands.h"

#include <cstring>
#include <string>

#include "app/core/Prefs.h"
#include "app/dialogs/Alerts.h"
#include "materials/gradients/GradientLibrary.h"
#include "materials/libraries/LibraryKinds.h"
#include "materials/libraries/LibraryMover.h"
#include "materials/papers/PaperLibrary.h"
#include "materials/patterns/NozzleLoad.h"
#include "materials/weaves/WeaveLibrary.h"
#include "materials/weaves/WeaveStore.h"
#include "materials_selectors/LibraryButtons.h"

namespace {

// The gradients' slot of the library paths.
constexpr std::size_t kGradientLibrarySlot = 3;
constexpr short kReplaceAnswer = 1;

char* gradient_slot() { return prefs_libraries.entries[kGradientLibrarySlot]; }

void keep_gradient_path(const std::string& path) {
  char* slot = gradient_slot();
  // Clears the whole slot, so no tail of a longer old path remains and a shorter one ends in a
  // zero.
  std::memset(slot, 0, kPrefsLibsEntrySize);
  // A path that does not fit is not kept: a cut one would name another file.
  if (path.size() < kPrefsLibsEntrySize) std::memcpy(slot, path.data(), path.size());
}

}  // namespace

void CMDOpenPaperLibrary(const CMDParams&) { do_paper_library(); }

void CMDOpenDefaultPaperLibrary(const CMDParams&) {
  if (stop_cancel_alert(kAlertOpenDefaultLibrary) != kReplaceAnswer) return;
  paper_library_default_proc();
}

void CMDOpenGradLibrary(const CMDParams&) {
  std::string chosen;
  // A cancelled or failed choice leaves the kept path as it was.
  if (ramp_library_btn_proc(chosen)) keep_gradient_path(chosen);
}

void CMDOpenDefaultGradLibrary(const CMDParams&) {
  if (stop_cancel_alert(kAlertOpenDefaultLibrary) != kReplaceAnswer) return;
  // An empty path clears the slot, so open_kept_gradient_library() then opens nothing.
  if (ramp_library_default_proc()) keep_gradient_path({});
}

void CMDLoadNozzle(const CMDParams&) { structured_clone_open(); }

void open_kept_gradient_library() {
  const char* slot = gradient_slot();
  // The read is bounded by the slot's size and does not rely on a closing zero.
  const std::string path(slot, strnlen(slot, kPrefsLibsEntrySize));
  if (!path.empty() && open_ramp_file(path)) choose_first_gradient();
}

void CMDPaperMover(const CMDParams&) {
  if (mv_dialog(kLibraryKindPapers, {paper_library.file, paper_library.path})) change_paper_lib();
}

void CMDGradMover(const CMDParams&) {
  // Icons and selector are rebuilt just when the mover reports a change.
  if (!mv_dialog(kLibraryKindGradients, {gradient_library.file, gradient_library.path})) return;
  build_ramp_icons();
  update_grad_selector();
}

// The mover starts on the open weave library; a change there redraws its icons and the selector.
void CMDWeaveMover(const CMDParams&) {
  const WeaveLibraryState& weaves = weave_library();
  if (!mv_dialog(kLibraryKindWeaves, {weaves.file, weaves.path})) return;
  // With no library file open (-1) there are no icons to build, but the selector is still updated.
  if (weaves.file != -1) build_weaving_icons(weaves.file);
  update_weave_selector();
}
