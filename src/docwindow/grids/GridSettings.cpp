/*
 * Carries global_grid_definition to and from one resource of the settings file by way of
 * grid_def_unpacker and grid_def_packer. Both directions must name the same resource type and
 * name.
 */
#include "docwindow/grids/GridSettings.h"

#include <cstring>

#include "effects/NamedPresets.h"
#include "picture/records/GridDefinition.h"
#include "workspace/ContentsManager.h"

namespace {

constexpr char kCurrentGrid[] = "CurrentGrid";

std::int16_t SettingsFile() { return ContentsManager::GetInstance().GetTessarySettings().GetFRefNum(); }

}  // namespace

void restore_grid_settings() {
  restore_resource(
      platform::MakeResType("GRST"), kCurrentGrid, SettingsFile(),
      [](std::span<const std::uint8_t> body) {
        // The unpacker is given only a pointer, so the length is tested first. It fills a local
        // record, so a refused one leaves the shown grid untouched.
        if (body.size() < kGridDefBytes) return;
        grid_def kept;
        grid_def_unpacker(body.data(), kept);
        // A record whose grid could not be drawn keeps the one there is.
        if (!grid_spacing_usable(kept)) return;
        global_grid_definition = kept;
      },
      false);
}

void save_grid_settings() {
  save_resource(
      platform::MakeResType("GRST"), kCurrentGrid, SettingsFile(), kGridDefBytes,
      [](std::span<std::uint8_t> body) { grid_def_packer(global_grid_definition, body.data()); }, nullptr, 0);
}
