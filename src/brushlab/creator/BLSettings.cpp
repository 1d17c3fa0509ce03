/*
 * Copies the creator's settings record byte for byte between a BLSettings and the resource store.
 * A SettingsFileScope gives each call its file, and both functions return false when the scope is
 * not ok.
 */
#include "brushlab/creator/BLSettings.h"

#include <cstring>
#include <vector>

#include "palettes/layouts/PaletteLayoutData.h"
#include "palettes/layouts/SettingsFileScope.h"

namespace {

platform::ResourceStore& store() { return platform::ResourceStore::Instance(); }

}  // namespace

bool read_bl_settings(BLSettings& out) {
  SettingsFileScope in;
  if (!in.ok()) return false;
  platform::ResourceHandle res = store().GetOne(palettes::kBLSE, kBLSettingsId);
  if (!res) return false;
  // A short record counts as missing: no field is read past its end.
  const bool whole = res->data.size() >= sizeof(BLSettings);
  // A longer record is accepted too, and its first 240 bytes are taken.
  if (whole) std::memcpy(&out, res->data.data(), sizeof(BLSettings));
  store().Release(res);
  return whole;
}

bool write_bl_settings(BLSettings const& settings) {
  SettingsFileScope in;
  if (!in.ok()) return false;
  std::vector<std::uint8_t> bytes(sizeof(BLSettings));
  std::memcpy(bytes.data(), &settings, sizeof(BLSettings));
  platform::ResourceHandle res = store().GetOne(palettes::kBLSE, kBLSettingsId);
  // A record of 200 bytes, say, is removed here and a new one added below, while one of the right
  // size is changed in place.
  if (res && store().SizeOnDisk(res) != long(sizeof(BLSettings))) {
    store().Remove(res);
    res = nullptr;
  }
  if (res) {
    res->data = std::move(bytes);
    store().MarkChanged(res);
  } else {
    res = store().Add(std::move(bytes), palettes::kBLSE, kBLSettingsId, std::string());
    if (!res) return false;
  }
  const bool ok = store().Write(res) == platform::kResOK;
  store().Release(res);
  // The file is updated even after a failed Write, but true needs both to succeed.
  return store().UpdateFile(in.file()) == platform::kResOK && ok;
}
