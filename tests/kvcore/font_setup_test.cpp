// The font setup: the program's own folders handed over, at the first setup or a later one, are in
// the configuration once WaitForFontSetup returns; waiting with no setup started returns at once.
// Until the configuration is read, the faces of those folders and the interface font are found by
// name from their files.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ScratchRoot.h"
#include "kvcore/fonts/FontSetup.h"
#include "kvcore/fonts/KVProgramFaces.h"

namespace {

namespace fs = std::filesystem;

const char kFace[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char kMonoFace[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const char kSerifBoldFace[] = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";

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

// A setup started afresh reads nothing: the own folder's faces (sub-folders too, other files left
// out) and the interface font's are found by name from their files, and fontconfig's configuration
// is read at its first use, the folder in it. Fonts that leave are found no more.
TEST_F(FontSetupTest, OwnFacesAreFoundByNameBeforeTheConfigurationIsRead) {
  kvcore::ReleaseFontSetup();
  kvcore::ForgetOwnFonts();
  FcConfig* own = FcConfigCreate();
  ASSERT_TRUE(FcConfigSetCurrent(own));
  FcConfigDestroy(own);
  const fs::path folder = dir("early");
  fs::create_directories(folder / "sub");
  fs::copy_file(kMonoFace, folder / "Mono.ttf");
  fs::copy_file(kSerifBoldFace, folder / "sub" / "SerifBold.ttf");
  { std::ofstream(folder / "notes.txt") << "not a font"; }

  kvcore::StartFontSetup(folder.string());
  EXPECT_TRUE(kvcore::FontSetupWaiting());
  const struct {
    const char* name;
    std::string file;  // empty: no program face has the name
  } cases[] = {
      {"DejaVu Sans Mono", (folder / "Mono.ttf").string()},
      {"dejavu serif bold", (folder / "sub" / "SerifBold.ttf").string()},  // case does not count
      {"DejaVu Sans", (folder / "Own.ttf").string()},  // the own folder's before the interface's
      {"DejaVu Sans Bold", kvcore::InterfaceFontFiles()[1]},
      {"DejaVu Serif", ""},  // only its bold face is the program's
      {"Nonesuch Grotesque", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    const kvcore::ProgramFace* face = kvcore::ProgramFaceNamed(c.name);
    EXPECT_EQ(face ? face->record.file : "", c.file) << c.name;
  }
  const kvcore::ProgramFace* serif = kvcore::ProgramFaceNamed("DejaVu Serif Bold");
  ASSERT_NE(serif, nullptr);
  EXPECT_TRUE(kvcore::HasFamily(*serif, "dejavu serif"));
  EXPECT_GE(serif->record.weight, FC_WEIGHT_BOLD);
  EXPECT_EQ(serif->record.slant, FC_SLANT_ROMAN);
  EXPECT_EQ(serif->record.format, "TrueType");
  // The interface family's plain face, asked again as every text width asks it: the same answer.
  std::string file;
  int index = -1;
  for (int ask = 0; ask < 2; ++ask) {
    ASSERT_TRUE(kvcore::ProgramPlainFace(kKVSystemFontFamily, file, index));
    EXPECT_EQ(file, (folder / "Own.ttf").string());
    EXPECT_EQ(index, 0);
  }
  EXPECT_TRUE(kvcore::FontSetupWaiting()) << "finding them read fontconfig's configuration";

  kvcore::WaitForFontSetup();  // the first use
  EXPECT_FALSE(kvcore::FontSetupWaiting());
  EXPECT_TRUE(Listed((folder / "Mono.ttf").string()));
  EXPECT_TRUE(Listed((folder / "sub" / "SerifBold.ttf").string()));

  kvcore::ForgetOwnFonts();
  EXPECT_FALSE(Listed((folder / "Mono.ttf").string()));
  EXPECT_EQ(kvcore::ProgramFaceNamed("DejaVu Sans Mono"), nullptr);
  EXPECT_NE(kvcore::ProgramFaceNamed("DejaVu Sans"), nullptr);
  ASSERT_TRUE(kvcore::ProgramPlainFace(kKVSystemFontFamily, file, index));
  EXPECT_EQ(file, kvcore::InterfaceFontFiles()[0]) << "the own folder's face is gone";
}

// The files are read as the questions need them, one after another: whatever was asked first, the
// faces come in the same order, a face handed out stays where it is while later files are read,
// and a name only a later file has is still found.
TEST_F(FontSetupTest, FacesReadAsTheyAreNeededComeInTheOrderOfTheFiles) {
  kvcore::ForgetOwnFonts();
  const fs::path folder = dir("early");
  fs::copy_file(kMonoFace, folder / "Mono.ttf");
  kvcore::StartFontSetup(folder.string());
  const std::vector<std::string> files = {(folder / "Mono.ttf").string(), (folder / "Own.ttf").string(),
                                          kvcore::InterfaceFontFiles()[0], kvcore::InterfaceFontFiles()[1]};
  const struct {
    const char* first;  // asked before the whole list
    const char* file;   // where it is
  } cases[] = {
      {"DejaVu Sans Mono", "Mono.ttf"},
      {"dejavu sans", "Own.ttf"},
      {"DejaVu Sans Bold", "DejaVuSans-Bold.ttf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    kvcore::ForgetOwnFonts();  // read afresh for the folder handed over again
    kvcore::StartFontSetup(folder.string());
    const kvcore::ProgramFace* face = kvcore::ProgramFaceNamed(c.first);
    ASSERT_NE(face, nullptr);
    const std::string file = face->record.file;
    EXPECT_EQ(fs::path(file).filename(), c.file);
    std::vector<std::string> order;
    for (const kvcore::ProgramFace& each : kvcore::ProgramFaces())
      if (order.empty() || order.back() != each.record.file) order.push_back(each.record.file);
    EXPECT_EQ(order, files);
    EXPECT_EQ(face->record.file, file) << "the face handed out is where it was";
    EXPECT_EQ(kvcore::ProgramFaceNamed("DejaVu Sans Bold")->record.file, files[3]);
  }
  kvcore::ForgetOwnFonts();
}

}  // namespace
