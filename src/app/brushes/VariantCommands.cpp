#include "app/brushes/VariantCommands.h"

#include "app/dialogs/VariantManagementDialogs.h"

void CMDCopyVariant(const CMDParams&) { do_copy_variant(); }

void CMDDeleteVariant(const CMDParams&) { do_delete_variant(); }

void CMDSaveVariant(const CMDParams&) { do_save_variant(); }
