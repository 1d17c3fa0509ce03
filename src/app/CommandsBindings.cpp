/*
 * Connects handler and update names, given as strings, to the functions that do the work, and
 * leaves the dispatcher's function set as it receives it.
 */
#include "app/CommandsBindings.h"

#include "app/dialogs/AlignDialog.h"
#include "app/CommandsGeneric.h"
#include "app/CommandsTable.h"
#include "app/EditCommands.h"
#include "app/FunctionDispatcherFunctions.h"
#include "app/WetMediaCommands.h"

// The compiler checks the function but not the string, so a renamed command must be changed here
// and wherever else its name is spelled. Handlers and updates are bound by separate calls: CMDUndo
// gets both, CMDQuit only a handler.
void bind_landed_commands() {
  bind_command_update("CMDGenericUpdate", &CMDGenericUpdate);
  bind_command_handler("CMDQuit", &CMDQuit);
  bind_command_handler("CMDAlign", &CMDAlign);
  bind_command_update("CMDAlignUpdate", &CMDAlignUpdate);
  bind_command_handler("CMDUndo", &CMDUndo);
  bind_command_update("CMDUndoUpdate", &CMDUndoUpdate);
  bind_command_handler("CMDRedo", &CMDRedo);
  bind_command_update("CMDRedoUpdate", &CMDRedoUpdate);
  bind_command_handler("CMDWetPaint", &CMDWetPaint);
  bind_command_handler("CMDDryWaterColorLayer", &CMDDryWaterColorLayer);
  bind_command_handler("CMDWetEntireWaterColorLayer", &CMDWetEntireWaterColorLayer);
  bind_command_handler("CMDLiftCanvasToWaterColorLayer", &CMDLiftCanvasToWaterColorLayer);
  bind_command_handler("CMDDryCanvas", &CMDDryCanvas);
  bind_command_handler("CMDDiffuseDigitalWaterColor", &CMDDiffuseDigitalWaterColor);
}

void bind_landed_dispatcher_functions(DispatcherFunctions& functions) {
  // None of the parameters the legacy operations set exist yet.
  (void)functions;
}
