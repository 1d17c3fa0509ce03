#include "app/windows/ThumbnailModeCommands.h"

#include "app/core/CommandsGeneric.h"
#include "app/commands/CommandBinding.h"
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

struct ModeCommand {
  const char* floaters;
  const char* masks;
  CommandHandler floater_handler, mask_handler;
  CommandUpdate floater_update, mask_update;
};

template <short mode>
constexpr ModeCommand row(const char* floaters, const char* masks) {
  return {floaters,
          masks,
          &CMDFloatersThumbnailMode<mode>,
          &CMDMasksThumbnailMode<mode>,
          &CMDFloatersThumbnailModeUpdate<mode>,
          &CMDMasksThumbnailModeUpdate<mode>};
}

}  // namespace

void bind_thumbnail_mode_commands() {
  static constexpr ModeCommand kModes[] = {
      row<0>("CMDFloatersToggleNoThumbnailMode", "CMDMasksMenuToggleNoThumbnailMode"),
      row<1>("CMDFloatersToggleSmallThumbnailMode", "CMDMasksMenuToggleSmallThumbnailMode"),
      row<2>("CMDFloatersToggleMediumThumbnailMode", "CMDMasksMenuToggleMediumThumbnailMode"),
      row<3>("CMDFloatersToggleLargeThumbnailMode", "CMDMasksMenuToggleLargeThumbnailMode"),
  };
  for (const ModeCommand& m : kModes) {
    const std::string floaters = m.floaters, masks = m.masks;
    bind_command_handler(floaters, m.floater_handler);
    bind_command_update(floaters + "Update", m.floater_update);
    bind_command_handler(masks, m.mask_handler);
    bind_command_update(masks + "Update", m.mask_update);
  }
}
