#pragma once
// The Orientation menu's free transform commands.

#include "app/commands/CommandsTypes.h"

// "MenuOrientation|Free_Transform": the current image layer becomes a reference layer.
void CMDFreeTransform(const CMDParams& params);
// "MenuOrientation|Commit_Transform": the current reference layer is rendered into an image layer.
void CMDCommitTransform(const CMDParams& params);
