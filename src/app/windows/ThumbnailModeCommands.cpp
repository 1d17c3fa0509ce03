/*
 * Implements the thumbnail size commands for layers and masks as thin wrappers round
 * CThumbListSettings. One template per action carries the mode as a constant, and the macro at the
 * end stamps out the named functions that the header declares. An update command compares the mode
 * in force with its own, so choosing one size unticks the others at their next update.
 */
#include "app/windows/ThumbnailModeCommands.h"

#include "app/core/CommandsGeneric.h"
#include "palettes/layers/ThumbListSettings.h"
#include "platform/menus/Menu.h"

namespace {

using palettes::CThumbListSettings;

template <short mode>
void CMDFloatersThumbnailMode(const CMDParams&) {
  CThumbListSettings::GetThumbListSettings().FloatersThumbnailModeChange(mode);
}
template <short mode>
void CMDMasksThumbnailMode(const CMDParams&) {
  CThumbListSettings::GetThumbListSettings().MasksThumbnailModeChange(mode);
}

// The generic update runs first; the tick is touched only when params.flag is set and the menu is
// found.
void check_when(const CMDUpdateParams& params, bool checked) {
  CMDGenericUpdate(params);
  if (!params.flag) return;
  if (platform::Menu* menu = platform::MenuList::instance().find(params.menuID))
    menu->checkItem(params.item, checked);
}
template <short mode>
void CMDFloatersThumbnailModeUpdate(const CMDUpdateParams& params) {
  check_when(params, CThumbListSettings::GetThumbListSettings().GetFloaterMenuMode() == mode);
}
template <short mode>
void CMDMasksThumbnailModeUpdate(const CMDUpdateParams& params) {
  check_when(params, CThumbListSettings::GetThumbListSettings().GetMaskMenuMode() == mode);
}

}  // namespace

// Defines four functions for one size: THUMBNAIL_MODE(Small, 1) makes
// CMDFloatersToggleSmallThumbnailMode, which calls CMDFloatersThumbnailMode<1>, its update, and
// the same pair for masks.
#define THUMBNAIL_MODE(size, mode)                                                    \
  void CMDFloatersToggle##size##ThumbnailMode(const CMDParams& params) {              \
    CMDFloatersThumbnailMode<mode>(params);                                           \
  }                                                                                   \
  void CMDFloatersToggle##size##ThumbnailModeUpdate(const CMDUpdateParams& params) {  \
    CMDFloatersThumbnailModeUpdate<mode>(params);                                     \
  }                                                                                   \
  void CMDMasksMenuToggle##size##ThumbnailMode(const CMDParams& params) {             \
    CMDMasksThumbnailMode<mode>(params);                                              \
  }                                                                                   \
  void CMDMasksMenuToggle##size##ThumbnailModeUpdate(const CMDUpdateParams& params) { \
    CMDMasksThumbnailModeUpdate<mode>(params);                                        \
  }
// The header's list drives both declarations and definitions, so a new size is added there once.
JOT_THUMBNAIL_MODES(THUMBNAIL_MODE)
#undef THUMBNAIL_MODE
