// The Layers menu's thumbnail sizes of the layer list and of the mask list: each command picks a
// mode (none, small, medium, large) and its menu item is checked while that mode is in force.
#pragma once

#include "app/commands/CommandsTypes.h"

// THUMBNAIL_MODE(size in the commands' names, mode)
#define JOT_THUMBNAIL_MODES(THUMBNAIL_MODE) \
  THUMBNAIL_MODE(No, 0)                     \
  THUMBNAIL_MODE(Small, 1)                  \
  THUMBNAIL_MODE(Medium, 2)                 \
  THUMBNAIL_MODE(Large, 3)

#define JOT_THUMBNAIL_MODE_COMMANDS(size, mode)                                     \
  void CMDFloatersToggle##size##ThumbnailMode(const CMDParams& params);             \
  void CMDFloatersToggle##size##ThumbnailModeUpdate(const CMDUpdateParams& params); \
  void CMDMasksMenuToggle##size##ThumbnailMode(const CMDParams& params);            \
  void CMDMasksMenuToggle##size##ThumbnailModeUpdate(const CMDUpdateParams& params);
JOT_THUMBNAIL_MODES(JOT_THUMBNAIL_MODE_COMMANDS)
#undef JOT_THUMBNAIL_MODE_COMMANDS
