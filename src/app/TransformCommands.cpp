/*
 * Hands the transform commands to the reference-layer code, and pairs each with an update handler
 * that enables it only when the main buffer allows it. All four are reached by the names bound at
 * the end.
 */
#include "app/TransformCommands.h"

#include "app/CommandsGeneric.h"
#include "app/CommandsTable.h"
#include "picture/model/Canvas.h"
#include "transform/layers/ReferenceLayers.h"

void CMDFreeTransform(const CMDParams&) { floater_to_reference(); }

void CMDFreeTransformUpdate(const CMDUpdateParams& params) {
  CMDUpdateEnabledWhen(params, can_free_transform(canvas::main_buffer));
}

void CMDCommitTransform(const CMDParams&) {
  // The layer number comes from the buffer, so a null buffer means nothing to commit.
  if (canvas* doc = canvas::main_buffer) reference_to_floater(doc->current_layer);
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
