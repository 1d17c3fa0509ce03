/*
 * Keeps the two thumbnail modes in memory and copies them to and from resources in the settings
 * file. Each static read or write opens its own settings file scope, and the instance methods run
 * them once per list. Mode changes stay in memory and redraw the list; WriteSettings() is what
 * stores them.
 */
#include "palettes/layers/ThumbListSettings.h"

#include <cstring>
#include <vector>

#include "base/ResourceStore.h"
#include "palettes/layouts/SettingsFileScope.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/UpdateTable.h"

namespace palettes {

CThumbListSettings CThumbListSettings::m_ThumbList;

namespace {

platform::ResourceStore& store() { return platform::ResourceStore::Instance(); }

using SettingsFile = SettingsFileScope;

}  // namespace

short thumbnail_size_of_mode(int mode) {
  // Mode 2 gives 64, while -1 or 4 falls back to 14.
  constexpr short kSizes[] = {14, 32, 64, 96};
  return mode >= 0 && mode < 4 ? kSizes[mode] : kSizes[0];
}

long CThumbListSettings::ReadSettings(short id) {
  SettingsFile in;
  if (!in.ok()) return 1;
  platform::ResourceHandle res = store().GetOne(kThumbSizeType, id);
  if (!res) return 1;
  std::int32_t value = 1;
  // A resource of another length keeps the default of 1, so the copy cannot overrun value.
  if (res->data.size() == sizeof value) std::memcpy(&value, res->data.data(), sizeof value);
  store().Release(res);
  return value;
}

void CThumbListSettings::ReadSettings() {
  const long floaters = ReadSettings(kFloaterModeId), masks = ReadSettings(kMaskModeId);
  // The range is tested on the long, before narrowing: 256 cast to a byte would pass as mode 0.
  floater_mode_ = std::uint8_t(floaters < 0 || floaters > 3 ? 1 : floaters);
  mask_mode_ = std::uint8_t(masks < 0 || masks > 3 ? 1 : masks);
}

void CThumbListSettings::WriteSettings(short id, long value) {
  SettingsFile in;
  if (!in.ok()) return;
  // The old resource goes first, so the type and id are free for the new one.
  if (platform::ResourceHandle old = store().GetOne(kThumbSizeType, id)) store().Remove(old);
  const std::int32_t stored = std::int32_t(value);
  std::vector<std::uint8_t> bytes(sizeof stored);
  std::memcpy(bytes.data(), &stored, sizeof stored);
  platform::ResourceHandle res = store().Add(std::move(bytes), kThumbSizeType, id, "TRTS");
  if (!res) return;
  store().Write(res);
  store().Release(res);
  store().UpdateFile(in.file());
}

void CThumbListSettings::WriteSettings() {
  WriteSettings(kFloaterModeId, floater_mode_);
  WriteSettings(kMaskModeId, mask_mode_);
}

void CThumbListSettings::FloatersThumbnailModeChange(short mode) {
  // Choosing the mode already in force causes no redraw.
  if (mode < 0 || mode >= 4 || mode == floater_mode_) return;
  floater_mode_ = std::uint8_t(mode);
  update_void_dispatcher(kFloaterListCategory, true);
}

void CThumbListSettings::MasksThumbnailModeChange(short mode) {
  if (mode < 0 || mode >= 4 || mode == mask_mode_) return;
  mask_mode_ = std::uint8_t(mode);
  update_void_dispatcher(kMaskListCategory, true);
}

}  // namespace palettes
