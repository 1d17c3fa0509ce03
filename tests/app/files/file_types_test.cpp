// File types by extension, the open dialog's filter and listing, save names cut to the limit, the
// dialogs answered with paths, and remembered folders that may have gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScratchRoot.h"
#include "app/core/FileDialogs.h"
#include "app/core/FileTypes.h"
#include "base/BigEndian.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/backends/HeadlessBackend.h"

namespace {

namespace fs = std::filesystem;
using platform::fourCharCode;

// GetFileTypeFromExt returns the type and also writes it through its second argument, so both are
// checked. Case is ignored, and in a name with several dots the last one counts: "old.tar.RIFF"
// gives RIFF. No dot, nothing after the dot, or an extension not in the table gives 0.
TEST(FileTypes, TypesFromNames) {
  const struct {
    const char* name;
    std::uint32_t expected;
  } cases[] = {
      {"picture.Tif", fourCharCode("TIFF")},
      {"picture.jpeg", fourCharCode("JPEG")},
      {"Tif", 0},
      {"picture.", 0},
      {"a.b", 0},
      {"ab", 0},
      {"keys.tky", fourCharCode("VTKS")},
      {"x.pspimage", fourCharCode("PSP ")},
      {"old.tar.RIFF", fourCharCode("RIFF")},
      {"lib.papers", fourCharCode("QZPP")},
      {"page.htm", fourCharCode("HTML")},
      {"page.HTML", fourCharCode("HTML")},
  };
  for (const auto& c : cases) {
    // Must start at zero for each name, because a known type passed in is kept: carried over from
    // "picture.Tif", TIFF would also come back for "picture.jpeg".
    std::uint32_t type = 0;
    EXPECT_EQ(GetFileTypeFromExt(c.name, type), c.expected) << c.name;
    EXPECT_EQ(type, c.expected) << c.name;
  }
  // A known type is kept whatever the name says; an unknown one is replaced.
  std::uint32_t type = fourCharCode("PNGf");
  EXPECT_EQ(GetFileTypeFromExt("picture.tif", type), fourCharCode("PNGf"));
  type = fourCharCode("zzzz");
  EXPECT_EQ(GetFileTypeFromExt("picture.tif", type), fourCharCode("TIFF"));
}

// The flag picks one of a type's two extensions. Null means the type is unknown, while an empty
// string means a known type without that second extension, so a caller has to tell the two apart.
TEST(FileTypes, ExtensionsFromTypes) {
  EXPECT_STREQ(GetExtFromFileType(fourCharCode("PNGf"), false), "PNG");
  ASSERT_NE(GetExtFromFileType(fourCharCode("PNGf"), true), nullptr);  // empty, not null
  EXPECT_STREQ(GetExtFromFileType(fourCharCode("PNGf"), true), "");
  EXPECT_STREQ(GetExtFromFileType(fourCharCode("JPEG"), true), "JPEG");
  EXPECT_STREQ(GetExtFromFileType(fourCharCode("VTKS"), false), "TKY");
  EXPECT_EQ(GetExtFromFileType(fourCharCode("zzzz"), false), nullptr);
  // The table ends in a row of type 0 at index kFileTypeCount, one past the last real type.
  EXPECT_EQ(wp_mac_map[kFileTypeCount].type, 0u);
  // The order holds: the first match of an extension is the type found.
  EXPECT_EQ(wp_mac_map[15].type, fourCharCode("TEXT"));
  // These two positions are pinned, so a row inserted before either of them fails here even if
  // every lookup still works.
  EXPECT_EQ(wp_mac_map[35].type, fourCharCode("PATL"));
}

// The limit is 31 characters, and what is over it comes off just before the dot so that the
// extension survives. Here 29 + 11 makes 40, which is 9 too many: 29 - 9 leaves 20 letters, and 20
// + 11 is 31 again.
TEST(FileTypes, SaveNamesAreCutToTheLimit) {
  const std::string forty = std::string(29, 'n') + ".extensions";  // the dot at position 30
  ASSERT_EQ(forty.size(), 40u);
  // Where the extension can't be kept, the name is simply cut at 31. With 18 letters, a dot and 40
  // more there are 59, so 28 would have to go from a stem of 18; the end goes instead and 18 + 1 +
  // 12 remain.
  const struct {
    std::string name;
    std::string expected;
  } cases[] = {
      {forty, std::string(20, 'n') + ".extensions"},
      {std::string(31, 'a'), std::string(31, 'a')},
      {std::string(40, 'a'), std::string(31, 'a')},  // no dot: the end goes
      {"short.name" + std::string(25, 'x'),
       ("short.name" + std::string(25, 'x')).substr(0, 31)},  // dot too early
      {std::string(20, 'a') + "." + std::string(25, 'e'), std::string(5, 'a') + "." + std::string(25, 'e')},
      // More to drop than stands before the dot: the end goes.
      {std::string(18, 'a') + "." + std::string(40, 'e'), std::string(18, 'a') + "." + std::string(12, 'e')},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortenSaveName(c.name), c.expected) << c.name;
}

// Gives each test a fresh folder with known contents and a headless dialog host whose answers are
// scripted in advance, so the dialogs run through without a user.
class FileDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (ScratchRoot() / "filedialogs-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so the pattern must be writable and is the
    // folder's real name only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    // The expected listings below depend on exactly these names: an upper-case extension, a dot
    // file that would otherwise pass as a TIFF, and a name with no extension. Another file here
    // changes them.
    for (const char* name : {"b.TIF", "a.png", "notes.txt", ".hidden.tif", "plain"})
      std::ofstream(folder_ / name) << "x";
    fs::create_directories(folder_ / "sub");
    fs::create_directories(folder_ / ".secret");
    // The current host is a process-wide pointer, so the earlier one is kept for TearDown to put
    // back.
    saved_ = platform::DialogHost::current();
    host_.setAnswersAutomatically(true);
    platform::DialogHost::setCurrent(&host_);
  }
  void TearDown() override {
    // host_ is a member and dies with the fixture, so the pointer to it has to be replaced before
    // then.
    platform::DialogHost::setCurrent(saved_);
    fs::remove_all(folder_);
  }
  // Queues one answer: the path for the path field and the button to hit, Choose unless told
  // otherwise. It must be queued before the dialog is called.
  void AnswerWith(const std::string& path, int hit = platform::kFileDialogChoose) {
    host_.script().push(platform::DialogAnswer::hit(hit).type(platform::kFileDialogPath, path));
  }
  std::string At(const std::string& name) const { return (folder_ / name).string(); }

  fs::path folder_;
  platform::HeadlessBackend backend_{100, 100};
  // Declared after backend_ because it is built on it; members are destroyed in reverse, so the
  // backend also outlives the host.
  platform::DialogHost host_{backend_};
  platform::DialogHost* saved_ = nullptr;
};

// Folders come first, then the files by name, and dot names are left out of both groups. A count
// of 0 with no list lets every other file through, even "plain", which has no extension to give it
// a type.
TEST_F(FileDialogsTest, TheOpenDialogListsWhatTheTypeListAllows) {
  using Entries = std::vector<platform::FileDialogEntry>;
  const std::uint32_t images[] = {fourCharCode("TIFF"), fourCharCode("PNGf")};
  const auto listing = [&](int count, const std::uint32_t* types) {
    return platform::FileDialogListing(folder_.string(), [&](const std::string& p, bool folder) {
      return POpenNavFileFilter(p, folder, count, types);
    });
  };
  EXPECT_EQ(listing(2, images), (Entries{{"sub", true}, {"a.png", false}, {"b.TIF", false}}));
  EXPECT_EQ(
      listing(0, nullptr),
      (Entries{{"sub", true}, {"a.png", false}, {"b.TIF", false}, {"notes.txt", false}, {"plain", false}}));
}

// Each refused answer must leave the caller's path and folder as they were, which is why both
// start with values that no success could produce. A chosen folder comes back with a slash at its
// end.
TEST_F(FileDialogsTest, OpenAnswersGiveAPathTypeAndFolder) {
  const std::uint32_t images[] = {fourCharCode("TIFF")};
  // Used only by the last call, whose recorded listing needs a real folder to show; the cases in
  // the loop start from "/nowhere" and rely on the full path in the answer.
  SFDirectory remembered{folder_.string()};
  const struct {
    const char* name;
    std::string answer;
    int hit;
    bool chosen;
  } cases[] = {
      {"a listed file", At("b.TIF"), platform::kFileDialogChoose, true},
      {"cancel", At("b.TIF"), platform::kFileDialogCancel, false},
      {"filtered out", At("a.png"), platform::kFileDialogChoose, false},
      {"hidden", At(".hidden.tif"), platform::kFileDialogChoose, false},
      {"a folder", At("sub"), platform::kFileDialogChoose, false},
      {"gone", At("gone.tif"), platform::kFileDialogChoose, false},
  };
  for (const auto& c : cases) {
    AnswerWith(c.answer, c.hit);
    std::string path = "unchanged";
    std::uint32_t type = 0;
    SFDirectory folder{"/nowhere"};
    EXPECT_EQ(POpenFileDialog(&path, type, "Open Image/", 1, images, &folder), c.chosen) << c.name;
    if (c.chosen) {
      EXPECT_EQ(path, At("b.TIF"));
      EXPECT_EQ(type, fourCharCode("TIFF"));
      EXPECT_EQ(folder.path, folder_.string() + "/");
    } else {
      EXPECT_EQ(path, "unchanged") << c.name;
      EXPECT_EQ(folder.path, "/nowhere") << c.name;
    }
  }
  // Without an answer the dialog cancels; the record holds the title and the listing.
  std::string path;
  std::uint32_t type = 0;
  EXPECT_FALSE(POpenFileDialog(&path, type, "Open Image/", 1, images, &remembered));
  const platform::DialogRecord* record = host_.recorder().last();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->templateId, platform::kOpenFileDialogId);
  // The slash that ends the title passed in isn't shown.
  EXPECT_EQ(record->title, "Open Image");
  // One line per entry, folders marked by a slash. a.png is missing because the type list holds
  // TIFF alone.
  EXPECT_EQ(record->allStaticText(), "sub/\nb.TIF");
}

// The library browser's filter: a file of an accepted type by either of its extensions in any
// case; a name without extension is hidden.
TEST_F(FileDialogsTest, TheLibraryFilterTakesEitherExtensionInAnyCase) {
  const std::uint32_t papers[] = {fourCharCode("QZPP")};
  const std::uint32_t gradients[] = {fourCharCode("QZGZ"), fourCharCode("TPRE")};
  // None of these files is created, so the filter has to decide from the name and the folder flag.
  // Unlike the open dialog's filter, an empty type list accepts no file here, as the last case
  // shows.
  const struct {
    const char* name;
    const std::uint32_t* types;
    int count;
    bool shown;
  } cases[] = {
      {"Mine.pap", papers, 1, true},
      {"Mine.PaP", papers, 1, true},
      {"Mine.papers", papers, 1, true},
      {"Mine.PAPERS", papers, 1, true},
      {"Mine", papers, 1, false},
      {"Mine.", papers, 1, false},
      {"Mine.grd", papers, 1, false},
      {".Mine.pap", papers, 1, false},
      {"Shades.gradients", gradients, 2, true},
      {"Presets.pre", gradients, 2, true},
      {"Presets.presets", gradients, 2, true},
      {"Weaves.wev", gradients, 2, false},
      {"Mine.pap", nullptr, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LibraryFileFilter(At(c.name), false, c.count, c.types), c.shown) << c.name;
  EXPECT_TRUE(LibraryFileFilter(At("sub"), true, 1, papers)) << "folders are shown";
}

// The dialog's own buttons: a press ends it without a file and says which; a dimmed one does not
// answer. The preview pane and the buttons come with the request.
TEST_F(FileDialogsTest, ItsOwnButtonsEndTheOpenDialog) {
  std::ofstream(folder_ / "Mine.pap") << "x";
  const std::uint32_t papers[] = {fourCharCode("QZPP")};
  for (bool enabled : {true, false}) {
    // -1 stands for no press, since 0 is already the number of the first button.
    int pressed = -1;
    OpenDialogExtras extras;
    extras.buttons = {{"New Library", enabled}, {"More", true}};
    extras.buttonPressed = [&pressed](int button) { pressed = button; };
    extras.libraryFilter = true;
    // No path is typed. The enabled button reports 0 and the dimmed one leaves -1, yet the call
    // returns false both times and the path stays untouched.
    host_.script().push(platform::DialogAnswer::hit(platform::kFileDialogFirstButton));
    std::string path = "unchanged";
    std::uint32_t type = 0;
    SFDirectory folder{folder_.string()};
    EXPECT_FALSE(POpenFileDialog(&path, type, "Open Paper Library", 1, papers, &folder, &extras));
    EXPECT_EQ(pressed, enabled ? 0 : -1);
    EXPECT_EQ(path, "unchanged");
    const platform::DialogRecord* record = host_.recorder().last();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->allStaticText(), "sub/\nMine.pap") << "the library files alone";
    const platform::DialogRecord::Control* button = record->control(platform::kFileDialogFirstButton);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->title, "New Library");
    EXPECT_EQ(button->enabled, enabled);
  }
}

// The limit applies to the file name and not to the whole path: the typed 40-character name comes
// back as 31 characters in the same folder.
TEST_F(FileDialogsTest, SaveAnswersShortenTheName) {
  SFDirectory folder;
  const std::string forty = std::string(29, 'n') + ".extensions";
  AnswerWith(At(forty));
  std::string path;
  ASSERT_TRUE(PSaveFileDialog(&path, "Save", "Untitled.tky", fourCharCode("VTKS"), &folder));
  EXPECT_EQ(path, At(std::string(20, 'n') + ".extensions"));
  EXPECT_EQ(folder.path, folder_.string() + "/");
  // The name field shows the default name; a save into a missing folder is refused.
  EXPECT_EQ(host_.recorder().last()->templateId, platform::kSaveFileDialogId);
  AnswerWith(At("missing/keys.tky"));
  EXPECT_FALSE(PSaveFileDialog(&path, "Save", "Untitled.tky", fourCharCode("VTKS"), &folder));
  // The refused path can still be read from the field in the record, which shows that the answer
  // reached the dialog before it was turned down.
  EXPECT_EQ(host_.recorder().last()->editText(platform::kFileDialogPath), At("missing/keys.tky"));
}

// Nothing saved and a saved folder that has gone are different results, 0 and -120, but both clear
// the caller's path, so a stale one can't be used by mistake.
TEST_F(FileDialogsTest, RememberedFoldersThatHaveGone) {
  SavedDirectory saved;
  SavedPaths paths;
  SFDirectory out{"stale"};
  EXPECT_EQ(get_saved_directory(&out, &saved, paths), 0);
  EXPECT_EQ(out.path, "");
  SFDirectory in{At("sub") + "/"};
  // Slot 3 is named only when saving. get_saved_directory is given no slot, so it has to find the
  // path through the saved record.
  put_saved_directory(&in, &saved, 3, paths);
  EXPECT_EQ(get_saved_directory(&out, &saved, paths), 0);
  EXPECT_EQ(out.path, At("sub") + "/");
  fs::remove(At("sub"));
  EXPECT_EQ(get_saved_directory(&out, &saved, paths), -120);
  EXPECT_EQ(out.path, "");
  // Saving null forgets the folder: it empties the record's name and the path in the slot.
  put_saved_directory(nullptr, &saved, 3, paths);
  EXPECT_EQ(saved.name[0], 0);
  EXPECT_EQ(paths[3], "");
}

}  // namespace
