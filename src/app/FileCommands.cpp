/*
 * Runs Save through do_file_save with all three of its options false.
 */
#include "app/FileCommands.h"

#include "documents/DocumentCommands.h"

void CMDSave(const CMDParams&) { do_file_save(false, false, false); }
