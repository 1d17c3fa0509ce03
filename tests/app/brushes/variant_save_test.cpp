// Saving a variant against the real settings file, as the program does: a save killed at any
// point, or one whose digest cannot be written, leaves the variant there at the next start, the
// old one or the new one, never neither.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "TempDataHome.h"
#include "app/brushes/BrushDiskHooks.h"
#include "base/ResourceStore.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/BrushLibraryHooks.h"
#include "workspace/ContentsManager.h"

namespace app {
namespace {

namespace fs = std::filesystem;

const unsigned char kLibrary[] = "\x0cOils Brushes";
const unsigned char kCategory[] =
    "\x08"
    "Acrylics";
const unsigned char kVariant[] = "\x03Wet";

// Where the seam below kills the process: at the n-th rename of a save (1 the settings file,
// 2 the variant file), before or after it is made.
int gKillAtRename = 0;
bool gKillAfter = false;
int gRenames = 0;
int KillingRename(const char* from, const char* to) {
  if (++gRenames == gKillAtRename && !gKillAfter) ::raise(SIGKILL);
  const int result = ::rename(from, to);
  if (gRenames == gKillAtRename) ::raise(SIGKILL);
  return result;
}
const platform::AtomicWriteIO kKillingIO = {::write, ::fsync, ::close, KillingRename};

// The settings file cannot be written: its rename finds the disk full.
int FullSettingsRename(const char* from, const char* to) {
  if (std::string(to).ends_with(ContentsManager::kSettingsFileName)) return errno = ENOSPC, -1;
  return ::rename(from, to);
}
const platform::AtomicWriteIO kFullSettingsIO = {::write, ::fsync, ::close, FullSettingsRename};

class VariantSave : public ::testing::Test {
 protected:
  void SetUp() override {
    savedHost_ = brush_disk_hooks();
    savedLibraryHost_ = brush_library_hooks();
    brush_library_hooks().file_alert = nullptr;  // the bare variants here draw remarks, not failures
    std::memcpy(savedLibrary_, brush_library_name, sizeof savedLibrary_);
    std::memcpy(brush_library_name, kLibrary, sizeof kLibrary);
    CurrentBrushSelection::setCategory(kCategory);
    CurrentBrushSelection::setVariant(kVariant);
    install_brush_disk_hooks();
    Start();
    ASSERT_TRUE(compute_base_variant_path(kCategory, kVariant, path_, kUserDomain));
    fs::create_directories(fs::path(path_).parent_path());
  }
  void TearDown() override {
    platform::SetAtomicWriteIO(nullptr);
    ContentsManager::finalize();
    brush_disk_hooks() = savedHost_;
    brush_library_hooks() = savedLibraryHost_;
    std::memcpy(brush_library_name, savedLibrary_, sizeof savedLibrary_);
    CurrentBrushSelection::setCategory(reinterpret_cast<const unsigned char*>(""));
    CurrentBrushSelection::setVariant(reinterpret_cast<const unsigned char*>(""));
  }
  // The settings file opened from disk, as the next start of the program opens it.
  static void Start() {
    ContentsManager::finalize();
    ASSERT_EQ(ContentsManager::GetInstance().Initialize(-1, kResetNothing), 0);
    ASSERT_NE(ContentsManager::GetInstance().GetTessarySettings().GetFRefNum(), -1);
  }
  bool Save(float radius) {
    BrushDefinition d;
    d.radius = radius;
    d.opacity = 1;
    return save_variant_file(d, path_);
  }
  // The variant's radius as the next start reads it; -1 when it is gone.
  float ReadBack() {
    BrushDefinition d;
    d.radius = -1;
    return open_variant_file(kVariant, d) ? std::round(d.radius) : -1;
  }

  TempDataHome home_;
  std::string path_;
  BrushDiskHooks savedHost_;
  BrushLibraryHooks savedLibraryHost_;
  unsigned char savedLibrary_[64];
};

TEST_F(VariantSave, AKillAnywhereInASaveLeavesTheOldOrTheNewVariant) {
  struct Case {
    const char* where;
    int rename;
    bool after;
    float expected;
  } cases[] = {
      {"before the digest is written", 1, false, 4},
      {"between the digest and the variant", 2, false, 4},
      {"once the variant is in place", 2, true, 7},
  };
  for (const Case& k : cases) {
    ASSERT_TRUE(Save(4)) << k.where;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      gKillAtRename = k.rename;
      gKillAfter = k.after;
      platform::SetAtomicWriteIO(&kKillingIO);
      Save(7);
      ::_exit(0);  // the kill never came: the parent sees an exit, not a kill
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << k.where;
    Start();
    EXPECT_EQ(ReadBack(), k.expected) << k.where;
    // The next save and start work as ever.
    ASSERT_TRUE(Save(9)) << k.where;
    Start();
    EXPECT_EQ(ReadBack(), 9) << k.where;
  }
}

TEST_F(VariantSave, ADigestThatCannotBeWrittenFailsTheSaveAndKeepsTheVariant) {
  ASSERT_TRUE(Save(4));
  platform::SetAtomicWriteIO(&kFullSettingsIO);
  EXPECT_FALSE(Save(7));
  platform::SetAtomicWriteIO(nullptr);
  Start();
  EXPECT_EQ(ReadBack(), 4);
}

}  // namespace
}  // namespace app
