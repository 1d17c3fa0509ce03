#include "picture/commands/GeneralCommit.h"

#include <algorithm>
#include <iterator>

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
  if (auto convert = layer_convert_hooks().convert_text_to_layers) convert(item);
}

struct CommitAction {
  unsigned short kind;
  void (*commit)(cruiser* item);
};
// Groups are not listed: they stay as they are.
constexpr CommitAction kCommitActions[] = {
    {kCruiserLiquidInk, commit_liquid_ink}, {kCruiserWatercolour, commit_watercolour},
    {kCruiserShape, commit_shape},          {kCruiserPlugin, commit_plugin},
    {kCruiserImageLayer, commit_reference}, {kCruiserText, commit_text},
};

}  // namespace

void general_commit() {
  canvas* doc = canvas::main_buffer;
  if (!selection_is_floating(doc)) return;
  cruiser* item = doc->current_layer;
  auto const* action = std::find_if(std::begin(kCommitActions), std::end(kCommitActions),
                                    [item](CommitAction const& a) { return a.kind == item->kind; });
  if (action != std::end(kCommitActions)) action->commit(item);
}
