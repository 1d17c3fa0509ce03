/*
 * Hands the variant commands to the brush library's functions and saves a selected rectangle of
 * the picture as a brush. Saving first needs a suitable selection and then a name, and stops at
 * whichever is lacking. The restore commands fold their flag into the number given to
 * remove_user_variant.
 */
#include "app/brushes/VariantCommands.h"

#include <string>

#include "app/dialogs/Alerts.h"
#include "app/dialogs/BrushNameDialog.h"
#include "app/dialogs/VariantManagementDialogs.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/variants/VariantManagement.h"
#include "picture/model/Canvas.h"
#include "resources/ResourceIds.h"
#include "selection/SelectionEffect.h"

namespace {

constexpr short kNothingToCaptureAlert = resources::kAlrtNothingToCapture;
constexpr short kRestoreAllAlert = resources::kAlrtRestoreAllVariants;
constexpr short kRestore = 1;

// The brush is cut from a rectangle of the picture: a selection that is not the whole of it.
bool rectangle_to_capture() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return false;
  bool rectangle_only = false, whole = false;
  // The floater and mask answers are not wanted, so null stands in their places.
  is_selection_effect(doc, &rectangle_only, nullptr, nullptr, &whole, false);
  return rectangle_only && !whole;
}

}  // namespace

void CMDCopyVariant(const CMDParams&) { do_copy_variant(); }

void CMDDeleteVariant(const CMDParams&) { do_delete_variant(); }

void CMDSaveVariant(const CMDParams&) { do_save_variant(); }

bool do_save_brush() {
  if (!rectangle_to_capture()) {
    stop_alrt(kNothingToCaptureAlert);
    return false;
  }
  unsigned char const* shown = CurrentBrushSelection::getCategoryDisplayName();
  // The dialog starts from the current category's display name, which is stored with its length in
  // the first byte. A false result from the dialog saves nothing.
  std::string name(reinterpret_cast<char const*>(shown + 1), shown[0]);
  if (!get_brush_name(name)) return false;
  return save_brush_category(name);
}

void CMDSaveBrush(const CMDParams&) { do_save_brush(); }

void CMDRestoreDefaultVariant(const CMDParams& params) { remove_user_variant(params.flag ? 1 : 0); }

void CMDRestoreAllDefaultVariants(const CMDParams& params) {
  // The inner parentheses matter: without them the sum would belong to the second branch alone.
  // The result is kRestoreAllVariants, or one more when the flag is set.
  remove_user_variant(short((params.flag ? 1 : 0) + kRestoreAllVariants));
}

// Only button 1 confirms; every other result of the alert counts as a refusal.
bool ask_restore_all_variants() { return caution_alrt(kRestoreAllAlert) == kRestore; }
