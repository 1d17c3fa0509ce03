// The font setup: the program's own folders handed over, at the first setup or a later one, are in
// the configuration once WaitForFontSetup returns; waiting with no setup started returns at once.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ScratchRoot.h"
#include "kvcore/fonts/FontSetup.h"

namespace {

namespace fs = std::filesystem;

const char kFace[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// True when the current configuration lists a font from `file`.
bool Listed(const std::string& file) {
  FcPattern* any = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* set = FcFontList(nullptr, any, objects);
  bool found = false;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &path) == FcResultMatch)
      found = found || file == reinterpret_cast<const char*>(path);
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(any);
  return found;
}

// An empty configuration of the test's own is current while it runs; the one before comes back.
class FontSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kvcore::WaitForFontSetup();
    // Taking the current one makes it when there is none; it is given back before the leak
    // checker looks, at exit.
    static const bool released = (std::atexit([] { FcConfigSetCurrent(nullptr); }), true);
    (void)released;
    saved_ = FcConfigReference(nullptr);
    FcConfig* own = FcConfigCreate();
    ASSERT_TRUE(FcConfigSetCurrent(own));
    FcConfigDestroy(own);
    folder_ = ScratchRoot() / ("jot_font_setup_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    for (const char* name : {"early", "late"}) {
      fs::create_directories(folder_ / name);
      fs::copy_file(kFace, folder_ / name / "Own.ttf");
    }
  }
  void TearDown() override {
    kvcore::WaitForFontSetup();
    FcConfigSetCurrent(saved_);
    FcConfigDestroy(saved_);
    fs::remove_all(folder_);
  }
  std::string face(const char* name) const { return (folder_ / name / "Own.ttf").string(); }
  std::string dir(const char* name) const { return (folder_ / name).string(); }

  FcConfig* saved_ = nullptr;
  fs::path folder_;
};

TEST_F(FontSetupTest, FoldersHandedOverWhileReadingOrAfterAreAdded) {
  kvcore::WaitForFontSetup();  // nothing started: returns at once
  kvcore::StartFontSetup({});
  kvcore::StartFontSetup(dir("early"));
  kvcore::WaitForFontSetup();
  EXPECT_TRUE(Listed(face("early")));
  EXPECT_FALSE(Listed(face("late")));

  kvcore::StartFontSetup(dir("late"));  // a later setup adds its folder too
  kvcore::WaitForFontSetup();
  EXPECT_TRUE(Listed(face("early")));
  EXPECT_TRUE(Listed(face("late")));
}

}  // namespace
