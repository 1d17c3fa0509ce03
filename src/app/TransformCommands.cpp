#include "app/TransformCommands.h"

#include "app/CommandsGeneric.h"
#include "app/CommandsTable.h"
#include "docwindow/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "transform/layers/ReferenceLayers.h"

namespace {

// The window redraws: the handles come with the new reference layer and go with the committed one.
void redraw_window() {
  if (canvas* doc = canvas::main_buffer; doc && doc->edit_area) doc->edit_area->Invalidate();
}

}  // namespace

void CMDFreeTransform(const CMDParams&) {
  floater_to_reference();
  redraw_window();
}

void CMDFreeTransformUpdate(const CMDUpdateParams& params) {
  CMDUpdateEnabledWhen(params, can_free_transform(canvas::main_buffer));
}

void CMDCommitTransform(const CMDParams&) {
  if (canvas* doc = canvas::main_buffer) reference_to_floater(doc->current_layer);
  redraw_window();
}

void CMDCommitTransformUpdate(const CMDUpdateParams& params) {
  CMDUpdateEnabledWhen(params, can_commit_transform(canvas::main_buffer));
}

void bind_transform_commands() {
  bind_command_handler("CMDFreeTransform", &CMDFreeTransform);
  bind_command_update("CMDFreeTransformUpdate", &CMDFreeTransformUpdate);
  bind_command_handler("CMDCommitTransform", &CMDCommitTransform);
  bind_command_update("CMDCommitTransformUpdate", &CMDCommitTransformUpdate);
}
