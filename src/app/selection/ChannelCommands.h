// The Channels card's menu commands: New, Duplicate (its dialog chooses a new channel or the row
// the selected one is copied into) and Delete.
#pragma once

#include "app/commands/CommandsTypes.h"

namespace platform {
class DialogHost;
}

// Dialog 171 over the rows from the second on; the choice duplicates or copies the selected row.
void do_copy_mask(platform::DialogHost& host);

void CMDNewMask(const CMDParams& params);
void CMDDuplicateMask(const CMDParams& params);
void CMDDeleteMask(const CMDParams& params);
