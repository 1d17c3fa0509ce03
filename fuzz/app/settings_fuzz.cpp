// The settings file from outside bytes, as a start reads it and a quit writes
// it: the file is opened (or kept aside when damaged), every preference record
// is read, and the records are written back. Whatever the bytes, a start ends
// with a readable settings file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "FuzzScratchHome.h"
#include "app/core/Prefs.h"
#include "app/prefs/PrefsRecords.h"
#include "base/ResourceMap.h"
#include "workspace/ContentsManager.h"

namespace {

namespace fs = std::filesystem;

const std::string& ScratchHome() { return FuzzScratchHome("settings_fuzz"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string folder = ScratchHome() + "/Jotterine";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  setenv("XDG_DATA_HOME", ScratchHome().c_str(), 1);
  const std::string path = folder + "/" + ContentsManager::kSettingsFileName;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }

  ContentsManager& contents = ContentsManager::GetInstance();
  contents.Initialize(-1, kResetNothing);
  load_prefs();
  load_prefs_libs();
  load_shape_prefs();
  load_undo_levels();
  palette_settings_record palettes;
  read_palettes_settings(&palettes);
  // The quit's writes: the settings file took the defaults where its records
  // were missing or damaged, and must be written.
  if (contents.GetTessarySettings().GetFRefNum() != -1 && (!write_prefs_records() || !write_undo_levels()))
    std::abort();
  ContentsManager::finalize();
  return 0;
}
