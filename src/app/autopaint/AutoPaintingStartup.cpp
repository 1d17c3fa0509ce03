/*
 * Carries the style pop-up's last item and the custom style file from one run to the next. At the
 * end of loading the custom style file is read first, and the stored item is used only if no
 * custom style is then in use. At quit the item is written and the file deleted, and the file is
 * written again if a custom style is still in use. Both ends work on the one shared style state.
 */
#include "app/autopaint/AutoPaintingStartup.h"

#include <filesystem>
#include <system_error>

#include "app/autopaint/AutoPaintingFiles.h"
#include "autopaint/AutoPainting.h"
#include "base/ResourceStore.h"
#include "workspace/ContentsManager.h"

namespace app {
namespace {

constexpr platform::ResType kSAPS = platform::MakeResType("SAPS");
constexpr std::int16_t kSAPSId = 1;

std::int16_t SettingsFile() { return ContentsManager::GetInstance().GetTessarySettings().GetFRefNum(); }

}  // namespace

std::optional<short> read_last_style_item(std::int16_t file) {
  platform::CurrentResourceFileScope scope(file);
  if (!scope.ok()) return std::nullopt;
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::ResourceHandle res = store.GetOne(kSAPS, kSAPSId);
  if (!res) return std::nullopt;
  std::optional<short> item;
  // Two bytes, low byte first, as the settings file has always held them.
  if (res->data.size() >= 2) item = short(res->data[0] | (res->data[1] << 8));
  store.Release(res);
  return item;
}

bool write_last_style_item(std::int16_t file, short item) {
  platform::CurrentResourceFileScope scope(file);
  if (!scope.ok()) return false;
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  // An earlier resource is removed first, so that the new one does not stand beside it under the
  // same type and id.
  if (platform::ResourceHandle old = store.GetOne(kSAPS, kSAPSId)) store.Remove(old);
  // Unsigned, so that the shift brings in no sign bits: item 258 is stored as bytes 2 and 1 and
  // read back as 2 | 256.
  const auto u = static_cast<std::uint16_t>(item);
  platform::ResourceHandle added =
      store.Add({std::uint8_t(u & 0xFF), std::uint8_t(u >> 8)}, kSAPS, kSAPSId, std::string());
  if (!added) {
    store.UpdateFile(file);
    return false;
  }
  const short error = store.Write(added);
  store.UpdateFile(file);
  if (error == 0) store.Release(added);
  return error == 0;
}

void ReadLastSelectedAPStyle() {
  AutoPaintingStyleState& state = autopainting_style_state();
  if (!state.stylePopupAttached) return;
  // A missing or too short resource leaves the pop-up's value as it was.
  if (std::optional<short> item = read_last_style_item(SettingsFile())) state.stylePopupValue = *item;
}

void ApplicationFinishedLoading() {
  AutoPaintingStyleState& state = autopainting_style_state();
  state.app_loaded = true;
  read_custom_style_from(custom_style_path());
  if (!state.isCustomStyle) ReadLastSelectedAPStyle();
}

bool SaveLastSelectedAPStyle() {
  AutoPaintingStyleState& state = autopainting_style_state();
  if (!state.stylePopupAttached) return true;
  // Settings the program said at start-up it cannot save are not reported again at quit.
  const ContentsManager& contents = ContentsManager::GetInstance();
  if (!contents.SettingsWritable() && !contents.SettingsProblem().empty()) return true;
  std::error_code ec;
  // With the error code given, a file that is not there raises no exception.
  if (const std::string path = custom_style_path(); !path.empty()) std::filesystem::remove(path, ec);
  return write_last_style_item(SettingsFile(), state.stylePopupValue);
}

bool keep_custom_style_file(const std::string& path) {
  if (!AutoPainting::instance().IsCustomAPStyle()) {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove(path, ec);
    return true;
  }
  return write_custom_style_to(path, autopainting_style_state().custom_style);
}

bool save_auto_painting_at_quit() {
  const bool saved = SaveLastSelectedAPStyle();
  // The file step stands left of the && so that it runs even when the item could not be saved.
  return keep_custom_style_file(custom_style_path()) && saved;
}

bool autoPaintingFinishedLoading(AppContext&, std::string&) {
  ApplicationFinishedLoading();
  return true;
}

}  // namespace app
