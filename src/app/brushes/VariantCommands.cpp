#include "app/brushes/VariantCommands.h"

#include "app/commands/CommandBinding.h"
#include "app/dialogs/VariantManagementDialogs.h"

void CMDCopyVariant(const CMDParams&) { do_copy_variant(); }

void CMDDeleteVariant(const CMDParams&) { do_delete_variant(); }

void CMDSaveVariant(const CMDParams&) { do_save_variant(); }

void bind_variant_commands() {
  bind_command_handler("CMDCopyVariant", &CMDCopyVariant);
  bind_command_handler("CMDDeleteVariant", &CMDDeleteVariant);
  bind_command_handler("CMDSaveVariant", &CMDSaveVariant);
}
