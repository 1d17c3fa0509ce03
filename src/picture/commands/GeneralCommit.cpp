/*
 * Commits the current layer by its kind: general_commit looks the kind up once, commit_action
 * picks a matching committer, and a null choice leaves the item alone. The plug-in, reference and
 * text committers do nothing while their hook is not installed, whereas the wet-media ones raise a
 * stop alert.
 */
#include "picture/commands/GeneralCommit.h"

#include "picture/tree/LayerConvert.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/UndoSave.h"

namespace {

// A wet-media layer is committed in an operations frame of its own.
void commit_media(cruiser* item, bool (*commit)(cruiser*)) {
  init_operations_undo(kMenuTextGeneralCommit);
  // A missing hook counts as a failed commit and raises the same alert.
  if (!commit || !commit(item)) host_stop_alert(kAlertConvertFailed);
}

void commit_liquid_ink(cruiser* item) { commit_media(item, layer_convert_hooks().commit_liquid_ink); }
void commit_watercolour(cruiser* item) { commit_media(item, layer_convert_hooks().commit_watercolour); }
void commit_shape(cruiser*) { convert_to_floater(); }
void commit_plugin(cruiser*) {
  if (auto commit = layer_command_hooks().commit_to_floater) commit(nullptr);
}
void commit_reference(cruiser* item) {
  auto* l = dynamic_cast<layer*>(item);
  if (!l || l->reference_kind == 0) return;
  if (auto make_ordinary = layer_command_hooks().reference_to_floater) make_ordinary(item);
}
void commit_text(cruiser* item) {
  if (auto convert = layer_convert_hooks().convert_text_to_layers) convert(item, true);
}

using CommitAction = void (*)(cruiser* item);

// How an item of the kind is committed; none for a group, which stays as it is.
CommitAction commit_action(LayerKind const& kind) {
  // The first match wins: the medium is tested before the item flags, so a wet-media layer takes
  // its own route even where its kind also has real_picture set.
  if (kind.medium == LayerMedium::kLiquidInk) return commit_liquid_ink;
  if (kind.medium == LayerMedium::kWatercolour) return commit_watercolour;
  if (kind.shape_item) return commit_shape;
  if (kind.plugin_item) return commit_plugin;
  if (kind.real_picture) return commit_reference;
  if (kind.text_item) return commit_text;
  return nullptr;
}

}  // namespace

void general_commit() {
  canvas* doc = canvas::main_buffer;
  if (!selection_is_floating(doc)) return;
  cruiser* item = doc->current_layer;
  if (auto commit = commit_action(kind_of(item))) commit(item);
}
