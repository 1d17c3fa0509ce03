/*
 * Two menu commands that turn a floater into a reference layer and back, ignoring their
 * parameters.
 */
#include "app/edit/TransformCommands.h"

#include "app/core/CommandsGeneric.h"
#include "picture/model/Canvas.h"
#include "transform_layers/ReferenceLayers.h"

void CMDFreeTransform(const CMDParams&) { floater_to_reference(); }

void CMDCommitTransform(const CMDParams&) {
  // With main_buffer null nothing happens.
  if (canvas* doc = canvas::main_buffer) reference_to_floater(doc->current_layer);
}
