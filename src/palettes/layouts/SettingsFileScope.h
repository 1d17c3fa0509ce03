#pragma once

#include <cstdint>

#include "base/ResourceStore.h"
#include "palettes/layouts/PaletteLayoutHooks.h"

// Makes the settings file the current resource file for the scope; the file current before comes
// back after. Without a settings file (the hook unset or no file) nothing changes and ok() is false.
class SettingsFileScope {
 public:
  SettingsFileScope() : previous_(platform::ResourceStore::Instance().CurrentFile()) {
    auto f = palette_layout_hooks().settings_file;
    file_ = f ? f() : std::int16_t(-1);
    if (file_ >= 0) platform::ResourceStore::Instance().UseFile(file_);
  }
  ~SettingsFileScope() {
    if (previous_ >= 0) platform::ResourceStore::Instance().UseFile(previous_);
  }
  SettingsFileScope(const SettingsFileScope&) = delete;
  SettingsFileScope& operator=(const SettingsFileScope&) = delete;
  bool ok() const { return file_ >= 0; }
  std::int16_t file() const { return file_; }

 private:
  std::int16_t previous_, file_ = -1;
};
