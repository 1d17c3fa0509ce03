// Saving through a temporary name: the names it chooses, the backup of the old file, the writers
// of every save type, the warnings before a save loses layers, and every failing step keeping the
// old file byte for byte.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "ScratchRoot.h"
#include "base/ParamText.h"
#include "base/ResourceStore.h"
#include "document_test_support.h"
#include "documents/DocumentsHooks.h"
#include "documents/DocumentsState.h"
#include "documents/saving/SafeSave.h"
#include "documents/saving/SaveOptions.h"
#include "documents/saving/StaleTemporaries.h"
#include "documents/opening/ReadFile.h"
#include "documents/files/ShortenFileName.h"
#include "framework/IndexString.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/PictureComposites.h"
#include "picture/model/Shape.h"

namespace fs = std::filesystem;

namespace {

using namespace doctest;

// The hooks below are plain function pointers, so their lambdas cannot capture the fixture. They
// reach the running test's vectors through these pointers, which SetUp sets.
std::vector<short>* g_alerts = nullptr;
std::vector<std::string>* g_messages = nullptr;
std::vector<short> const* g_answers = nullptr;

// The temporary-name prefix and the backup suffix as the program ships them.
unsigned char const* SaveNames(short list, short index) {
  // Both are Pascal strings: the first byte is the length, 8 for "_saving_" and 7 for "_backup". A
  // changed text needs its count changed with it.
  static unsigned char const prefix[] = "\x08_saving_";
  static unsigned char const suffix[] = "\x07_backup";
  // Any other list, and any other entry of this one, answers null.
  if (list != kSaveNamesList) return nullptr;
  return index == kTemporaryPrefixEntry ? prefix : index == kBackupSuffixEntry ? suffix : nullptr;
}

TKVStringUTF8 U(std::string const& s) {
  TKVStringUTF8 out;
  out.FromCPtr(s.c_str());
  return out;
}

// Gives each test its own folder holding a document named Picture.rif, which exists in memory but
// not yet on disk. Alerts and message boxes are recorded instead of shown, so a test can check
// what the user would be told and answer the questions in advance.
class SafeSave : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test programs running at the same time apart. Tests within one
    // process reuse the name, which works because TearDown removes the folder.
    root_ = fs::canonical(ScratchRoot()) / ("jot-safesave-" + std::to_string(::getpid()));
    fs::create_directories(root_);
    g_alerts = &alerts_;
    g_messages = &messages_;
    g_answers = &answers_;
    SetIndexStringSource(SaveNames);
    // 12 rows of 16 pixels, each of a different value: row 1, column 2 is 18 * 0x010203 =
    // 0x122436. The pixel at 0, 0 is black, which the shape test relies on.
    doc_ = MakeDocument(12, 16,
                        [](short v, short h) { return std::uint32_t(v * 16 + h) * 0x00010203u & 0xFFFFFF; });
    doc_->setPathPOSIX(U(root_.string() + "/"));
    doc_->setFileName(U("Picture.rif"));
  }
  // Takes back the global settings first, so that a test which returned early from a failed ASSERT
  // leaves nothing behind for the next one.
  void TearDown() override {
    SetIndexStringSource(nullptr);
    SetSafeSaveIO(nullptr);
    platform::SetAtomicWriteIO(nullptr);
    if (doc_) doc_->Dispose();
    std::error_code ec;
    // One test makes the folder read-only, and its entries could not be removed in that state. The
    // error code keeps a failed clean-up from throwing.
    fs::permissions(root_, fs::perms::owner_all, ec);
    fs::remove_all(root_, ec);
  }
  // Replaces the whole file if it exists. Binary mode keeps the bytes as given.
  void Write(std::string const& name, std::string const& text) {
    std::ofstream(root_ / name, std::ios::binary) << text;
  }
  // A missing file reads as an empty string, the same as an empty file, so tests that care about
  // the difference also check Entries.
  std::string Read(std::string const& name) {
    std::ifstream in(root_ / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Lists the folder itself without descending, including dot files, subfolders and links. The set
  // sorts the names, so comparisons do not depend on the order the file system returns.
  std::set<std::string> Entries() {
    std::set<std::string> names;
    for (auto const& e : fs::directory_iterator(root_)) names.insert(e.path().filename().string());
    return names;
  }

  fs::path root_;
  canvas* doc_ = nullptr;
  std::vector<short> alerts_;
  std::vector<std::string> messages_;
  std::vector<short> answers_;  // the buttons pressed, in turn; 1 (OK) once they run out
  // The hooks are declared after the vectors they fill, so they are destroyed before them.
  ScopedHook<void (*)(short)> alert_{picture_hooks().stop_alert, [](short id) { g_alerts->push_back(id); }};
  ScopedHook<short (*)(std::string const&, MessageBoxType)> box_{
      documents_hooks().message_box, [](std::string const& key, MessageBoxType) -> short {
        // The question is recorded before its answer is looked up, so the count includes it: the
        // first question takes answer 0. With answers {2}, the first returns 2 and the second,
        // past the end, returns 1.
        g_messages->push_back(key);
        return g_messages->size() <= g_answers->size() ? (*g_answers)[g_messages->size() - 1] : short(1);
      }};
};

TEST_F(SafeSave, TemporaryNamesTakeTheFirstFreeNumberWithoutTheExtension) {
  Write("Picture_saving_001", "taken");
  ASSERT_EQ(set_tmp_filename(doc_), 0);
  EXPECT_EQ(doc_->getFileName().ToUTF8(), "Picture_saving_002");
  // The real name is kept aside while the document carries the temporary one; the final step needs
  // it gone again, as the backup test checks.
  EXPECT_EQ(doc_->getOriginalFileName().ToUTF8(), "Picture.rif");

  // A base of 100 units with prefix and number is cut to 101 units plus the extension's length.
  doc_->setFileName(U(std::string(100, 'a') + ".rif"));
  // The base with "_saving_001" would be 100 + 11 = 111 units, over the limit of 101 + 4 = 105 for
  // ".rif". The middle is cut, so the number at the end survives and names stay distinct.
  ASSERT_EQ(set_tmp_filename(doc_), 0);
  std::string const name = doc_->getFileName().ToUTF8();
  EXPECT_EQ(name.size(), 105u);
  EXPECT_EQ(name.substr(name.size() - 4), "_001");
  EXPECT_NE(name.find("..."), std::string::npos);
}

// Three digits give 999 names. With all of them on disk the search must give up with an error and
// not leave the document under a temporary name.
TEST_F(SafeSave, EveryTemporaryNameTakenLeavesTheNameAsItWas) {
  for (int n = 1; n <= 999; ++n) {
    char number[8];
    std::snprintf(number, sizeof number, "%03d", n);
    Write(std::string("Picture_saving_") + number, "");
  }
  EXPECT_EQ(set_tmp_filename(doc_), kNoTemporaryName);
  EXPECT_EQ(doc_->getFileName().ToUTF8(), "Picture.rif");
  {
    // While another save holds the folder the names may be its own, and stay taken.
    FolderSaveLock const other(root_.string(), [](std::string_view) { return false; });
    // The block keeps the lock alive for this save alone. It ends with the closing brace, so the
    // next save can get the folder to itself.
    EXPECT_EQ(write_out_file(doc_, 0, true, false, true, true), kSaveFailed);
    EXPECT_FALSE(fs::exists(root_ / "Picture.rif"));
  }
  // Then they are left over from killed saves: the next save clears them and takes the first.
  EXPECT_EQ(write_out_file(doc_, 0, true, false, true, true), 0);
  EXPECT_EQ(Entries(), std::set<std::string>{"Picture.rif"});
}

// Runs the final step alone: the temporary file is written by hand, so the case checks just the
// renaming and the backup, with no writer involved.
TEST_F(SafeSave, TheNewFileTakesTheNameWithOrWithoutABackup) {
  struct Case {
    char const* what;
    bool oldFile;
    bool oldBackup;
    bool keepBackup;
    std::set<std::string> after;
    char const* backup;  // what the backup holds; none when there is none
  };
  Case const cases[] = {
      {"first save", false, false, true, {"Picture.rif"}, nullptr},
      {"replacing without a backup", true, false, false, {"Picture.rif"}, nullptr},
      {"replacing with a backup", true, false, true, {"Picture.rif", "Picture_backup.rif"}, "old"},
      {"an old backup is replaced", true, true, true, {"Picture.rif", "Picture_backup.rif"}, "old"},
      {"an old backup stays when no backup is kept",
       true,
       true,
       false,
       {"Picture.rif", "Picture_backup.rif"},
       "older"},
  };
  for (Case const& c : cases) {
    // An empty folder for each case makes 001 the free number again, which the names below depend
    // on.
    for (auto const& name : Entries()) fs::remove(root_ / name);
    doc_->setFileName(U("Picture.rif"));
    if (c.oldFile) Write("Picture.rif", "old");
    if (c.oldBackup) Write("Picture_backup.rif", "older");
    ASSERT_EQ(set_tmp_filename(doc_), 0) << c.what;
    EXPECT_EQ(doc_->getFileName().ToUTF8(), "Picture_saving_001") << c.what;
    Write("Picture_saving_001", "new");
    EXPECT_EQ(backup_oldfile_rename_tmpfile(doc_, U("Picture.rif"), c.keepBackup), 0) << c.what;
    EXPECT_EQ(Entries(), c.after) << c.what;
    EXPECT_EQ(Read("Picture.rif"), "new") << c.what;
    // Cases without a backup are covered by Entries, since reading a missing file would give an
    // empty string and prove nothing.
    if (c.backup) {
      EXPECT_EQ(Read("Picture_backup.rif"), c.backup) << c.what;
    }
    EXPECT_EQ(doc_->getFileName().ToUTF8(), "Picture.rif") << c.what;
    EXPECT_TRUE(doc_->getOriginalFileName().ToUTF8().empty()) << c.what;
  }
}

// These replace the POSIX calls of the same shape and fail as those do, with -1 and errno set.
// EPERM is what link reports on a file system without hard links.
int NoLink(char const*, char const*) {
  errno = EPERM;
  return -1;
}
int NoRename(char const*, char const*) {
  errno = EACCES;
  return -1;
}
int NoUnlink(char const*) {
  errno = EACCES;
  return -1;
}
// Renames only to and from the backup: the new file cannot take the name.
int RenameToBackupOnly(char const* from, char const* to) {
  // Both names are checked, so Picture.rif can move to Picture_backup.rif and back again, while
  // Picture_saving_001 to Picture.rif fails.
  if (std::string(to).find("_backup") == std::string::npos &&
      std::string(from).find("_backup") == std::string::npos) {
    errno = EIO;
    return -1;
  }
  return ::rename(from, to);
}

// Whatever step fails, the old contents must still be under the real name and the new ones under
// the temporary name, so neither version is lost.
TEST_F(SafeSave, AFailingFinalStepKeepsTheOldFileAndTheNewData) {
  struct Case {
    char const* what;
    SafeSaveIO io;
    bool keepBackup;
    std::set<std::string> after;
  };
  // The functions stand in the order rename, link, unlink. In the last case the link fails, the
  // old file is renamed to the backup, the new file cannot take its place, and the backup is
  // renamed back. That is why no backup appears in the expected list.
  Case const cases[] = {
      {"the backup can be neither linked nor moved",
       {NoRename, NoLink, ::unlink},
       true,
       {"Picture.rif", "Picture_saving_001"}},
      {"the new file cannot replace the old one",
       {NoRename, ::link, ::unlink},
       false,
       {"Picture.rif", "Picture_saving_001"}},
      {"the old file was moved to the backup and is put back",
       {RenameToBackupOnly, NoLink, ::unlink},
       true,
       {"Picture.rif", "Picture_saving_001"}},
  };
  for (Case const& c : cases) {
    for (auto const& name : Entries()) fs::remove(root_ / name);
    doc_->setFileName(U("Picture.rif"));
    Write("Picture.rif", "old");
    ASSERT_EQ(set_tmp_filename(doc_), 0);
    Write("Picture_saving_001", "new");
    // Set after the temporary name is chosen and its file written, so the failing calls meet just
    // the final step.
    SetSafeSaveIO(&c.io);
    EXPECT_NE(backup_oldfile_rename_tmpfile(doc_, U("Picture.rif"), c.keepBackup), 0) << c.what;
    SetSafeSaveIO(nullptr);
    EXPECT_EQ(Read("Picture.rif"), "old") << c.what;
    // The final step leaves the temporary file in place when it fails. Removing it is up to
    // write_out_file, which the test of the failing final rename checks.
    EXPECT_EQ(Read("Picture_saving_001"), "new") << c.what;
    EXPECT_EQ(Entries(), c.after) << c.what;
  }
  // An old backup that cannot be removed is passed over for a numbered one.
  for (auto const& name : Entries()) fs::remove(root_ / name);
  doc_->setFileName(U("Picture.rif"));
  Write("Picture.rif", "old");
  Write("Picture_backup.rif", "older");
  ASSERT_EQ(set_tmp_filename(doc_), 0);
  Write("Picture_saving_001", "new");
  // link never replaces an existing name, so the old backup has to be unlinked first. As that
  // fails here, the old file goes to Picture_backup_001.rif and the earlier backup keeps its
  // contents.
  SafeSaveIO const stuck{::rename, ::link, NoUnlink};
  SetSafeSaveIO(&stuck);
  EXPECT_EQ(backup_oldfile_rename_tmpfile(doc_, U("Picture.rif"), true), 0);
  SetSafeSaveIO(nullptr);
  EXPECT_EQ(Read("Picture_backup_001.rif"), "old");
  EXPECT_EQ(Read("Picture_backup.rif"), "older");
  EXPECT_EQ(Read("Picture.rif"), "new");
}

// The rename errors are told apart by errno alone, EIO here and EXDEV, a move between file
// systems, below. The test expects the matching text in the message.
int RenameFailsWithIO(char const*, char const*) {
  errno = EIO;
  return -1;
}
int RenameFailsAcrossFileSystems(char const*, char const*) {
  errno = EXDEV;
  return -1;
}

// Goes through the whole save, for formats with different writers. Unlike the final step on its
// own, a failed save must also clear its temporary file and give the document its name back.
TEST_F(SafeSave, AFinalRenameThatFailsIsSaidAndLeavesNoTemporary) {
  struct Case {
    short saveType;
    char const* name;
    int (*rename)(char const*, char const*);
    bool keepBackup;
    int error;
  };
  Case const cases[] = {
      {kSaveNative, "Page.rif", RenameFailsWithIO, false, EIO},
      {kSaveNative, "Page.rif", RenameFailsAcrossFileSystems, true, EXDEV},
      {kSavePhotoshop, "Page.psd", RenameFailsWithIO, false, EIO},
      {kSavePhotoshop, "Page.psd", RenameFailsAcrossFileSystems, true, EXDEV},
      {kSaveTiff, "Page.tif", RenameFailsWithIO, false, EIO},
      {kSaveTiff, "Page.tif", RenameFailsAcrossFileSystems, true, EXDEV},
  };
  for (Case const& c : cases) {
    std::string const what = std::string(c.name) + ": " + std::strerror(c.error);
    for (auto const& name : Entries()) fs::remove(root_ / name);
    messages_.clear();
    alerts_.clear();
    Write(c.name, "old");
    doc_->setFileName(U(c.name));
    set_document_save_type(doc_, c.saveType);
    // The backup's link fails too, so the old file is moved aside and must come back.
    SafeSaveIO const io{c.rename, NoLink, ::unlink};
    SetSafeSaveIO(&io);
    EXPECT_EQ(write_out_file(doc_, 0, true, c.keepBackup, true, true), kSaveFailed) << what;
    SetSafeSaveIO(nullptr);
    EXPECT_EQ(messages_, std::vector<std::string>{kNotSavedKey}) << what;
    EXPECT_EQ(platform::paramText(1), c.name) << what;
    // The reason told must be that of the failed rename, so errno from any later clean-up must not
    // replace it.
    EXPECT_EQ(platform::paramText(2), std::strerror(c.error)) << what;
    EXPECT_EQ(Entries(), std::set<std::string>{c.name}) << what << ": no temporary stays";
    EXPECT_EQ(Read(c.name), "old") << what;
    EXPECT_EQ(doc_->getFileName().ToUTF8(), c.name) << what;
  }
}

TEST_F(SafeSave, TheNextSaveRemovesStaleTemporariesUnlessAnotherSaveHoldsTheFolder) {
  // Leaves two files that look like temporaries of killed saves, and beside them entries that come
  // close: two digits, letters for digits, and a folder and a symbolic link whose names fit but
  // which are not regular files.
  auto const leave = [this] {
    Write("Other_saving_001", "killed psd save");
    Write(".Other_saving_002.Ab3dE9", "killed native save");
    Write("Notes_saving_01", "the user's");
    Write("Notes_saving_abc", "the user's");
    Write("Notes.txt", "the user's");
    fs::create_directory(root_ / "Folder_saving_003");
    fs::create_symlink(root_ / "Notes.txt", root_ / "Link_saving_004");
  };
  std::set<std::string> const kept{"Picture.rif", "Notes_saving_01",   "Notes_saving_abc",
                                   "Notes.txt",   "Folder_saving_003", "Link_saving_004"};
  std::set<std::string> all = kept;
  all.insert({"Other_saving_001", ".Other_saving_002.Ab3dE9"});

  // The save under a held lock must itself succeed and leave no temporary of its own. It just may
  // not touch those it finds.
  leave();
  {
    // Another Jotterine saving here: its temporaries may be these.
    FolderSaveLock const other(root_.string(), [](std::string_view) { return false; });
    ASSERT_EQ(write_out_file(doc_, 0, false, false, true, false), 0);
    EXPECT_EQ(Entries(), all);
  }
  // The same call with the lock released removes the two stale files and nothing else.
  ASSERT_EQ(write_out_file(doc_, 0, false, false, true, false), 0);
  EXPECT_EQ(Entries(), kept);
  EXPECT_TRUE(messages_.empty());

  EXPECT_TRUE(IsSaveTemporaryName("Page_saving_001", "_saving_"));
  EXPECT_FALSE(IsSaveTemporaryName("_saving_001", "_saving_")) << "no name before the prefix";
  // The number must be three digits and end the name; four digits do not match.
  EXPECT_FALSE(IsSaveTemporaryName("Page_saving_0011", "_saving_"));
  EXPECT_FALSE(IsSaveTemporaryName("Page_saving_001", ""));
}

TEST_F(SafeSave, EverySaveTypeWritesItsFormatUnderTheDocumentsName) {
  struct Case {
    short saveType;
    char const* name;
    std::string magic;
  };
  // Signatures containing zero bytes are built with an explicit length, as a plain literal would
  // stop at the first zero. The first one would then be empty and match every file.
  Case const cases[] = {
      {kSaveNative, "Study.rif", std::string("\0\x02\x20\0", 4)},
      {kSaveTiff, "Study.tif", std::string("II*\0", 4)},
      {kSavePng, "Study.png", "\x89PNG"},
      {kSaveJpeg, "Study.jpg", "\xFF\xD8\xFF"},
      {kSavePict, "Study.pct", std::string(4, '\0')},
      {kSavePhotoshop, "Study.psd", std::string("8BPS\0\x01", 6)},
  };
  for (Case const& c : cases) {
    for (auto const& name : Entries()) fs::remove(root_ / name);
    doc_->setFileName(U(c.name));
    set_document_save_type(doc_, c.saveType);
    EXPECT_EQ(write_out_file(doc_, 0, true, false, true, true), 0) << c.name;
    EXPECT_EQ(Entries(), std::set<std::string>{c.name});
    EXPECT_EQ(Read(c.name).substr(0, c.magic.size()), c.magic) << c.name;
    EXPECT_EQ(doc_->getFileName().ToUTF8(), c.name);
  }
  // These saves were interactive, so a warning would have been recorded here.
  EXPECT_TRUE(alerts_.empty());
  EXPECT_TRUE(messages_.empty()) << "a document without layers or tiles is saved without a warning";
}

TEST_F(SafeSave, SaveTypesWithoutAWriterWriteNothingAndKeepTheName) {
  struct Case {
    short saveType;
    short result;
  };
  // Two types return 1 and two return kSaveFailed, but the effect on disk is the same for all
  // four: the old file, the name and the folder stay as they were.
  Case const cases[] = {{-3, 1}, {-1, 1}, {0, kSaveFailed}, {42, kSaveFailed}};
  for (Case const& c : cases) {
    Write("Picture.rif", "old");
    set_document_save_type(doc_, c.saveType);
    EXPECT_EQ(write_out_file(doc_, 0, true, false, true, true), c.result) << c.saveType;
    EXPECT_EQ(doc_->getFileName().ToUTF8(), "Picture.rif") << c.saveType;
    EXPECT_EQ(Read("Picture.rif"), "old") << c.saveType;
    EXPECT_EQ(Entries(), std::set<std::string>{"Picture.rif"}) << c.saveType;
  }
}

TEST_F(SafeSave, LayersAndMosaicTilesAskFirstAndADeclineTouchesNothing) {
  AddLayer(doc_, 0, 0, 4, 4, 0xFF0000);
  // This tile lives on the stack while linked into the document's list. It must be unlinked before
  // the test returns, since TearDown disposes the document afterwards.
  queue tile;
  insqueue(doc_->mosaic_tiles.prev, &tile);
  set_document_save_type(doc_, kSavePng);
  Write("Picture.rif", "old");
  struct Case {
    std::vector<short> answers;
    short result;
    std::size_t asked;
  };
  // Answer 2 declines. In the first case the layer question is refused and the tile question is
  // never asked; in the second the tile question is refused; in the third both are accepted and
  // the file is written.
  Case const cases[] = {{{2}, kSaveDeclined, 1}, {{1, 2}, kSaveDeclined, 2}, {{1, 1}, 0, 2}};
  for (Case const& c : cases) {
    // Clearing the messages also restarts the answers, which are indexed by the number of
    // messages.
    messages_.clear();
    answers_ = c.answers;
    EXPECT_EQ(write_out_file(doc_, 0, true, false, true, true), c.result);
    EXPECT_EQ(messages_.size(), c.asked);
    if (c.result != 0) {
      EXPECT_EQ(Read("Picture.rif"), "old");
    }
  }
  // Holds the questions of the last case, and so fixes their order: layers first, then tiles.
  EXPECT_EQ((std::vector<std::string>{messages_.begin(), messages_.end()}),
            (std::vector<std::string>{kLayersFlattenedKey, kMosaicLostKey}));
  // Not interactive: no question.
  messages_.clear();
  EXPECT_EQ(write_out_file(doc_, 0, false, false, true, true), 0);
  EXPECT_TRUE(messages_.empty());
  remqueue(&tile);
}

int g_rasterised = 0;

// Draws a shape as a flat raster over its bounds; without it the test shape draws nothing.
bool FlatRaster(shape* s, layer** fill, layer** stroke) {
  ++g_rasterised;
  // Bounds exclude their bottom and right edges: {2, 3, 6, 9} gives 4 rows and 6 columns.
  short const h = short(s->bounds.bottom - s->bounds.top), w = short(s->bounds.right - s->bounds.left);
  *fill = make_picture_scrap(h, w, 0x00112233);
  (*fill)->origin_v = s->bounds.top;
  (*fill)->origin_h = s->bounds.left;
  (*fill)->bounds = s->bounds;
  (*fill)->opacity = 65535;
  *stroke = nullptr;
  return true;
}

// The native format stores the shape itself and needs no raster. The flat ones draw it once for
// the write and drop the raster afterwards, so the document being edited is unchanged.
TEST_F(SafeSave, FormatsOtherThanNativeGetTheShapesAsPixelsForTheWriteOnly) {
  ScopedHook<bool (*)(shape*, layer**, layer**)> raster{shape_renderer_hooks().rasterize, FlatRaster};
  auto* s = new shape;
  s->bounds = {2, 3, 6, 9};
  s->origin_v = 2;
  s->origin_h = 3;
  s->flags |= kCruiserFilled;
  s->fill_on = false;  // drawn only through its raster
  s->point_count = 4;
  insqueue(doc_->members.prev, s);
  struct Case {
    short saveType;
    char const* name;
    int rasterised;
  };
  Case const cases[] = {
      {kSaveNative, "Shapes.rif", 0}, {kSavePng, "Shapes.png", 1}, {kSaveTiff, "Shapes.tif", 1}};
  for (Case const& c : cases) {
    g_rasterised = 0;
    doc_->setFileName(U(c.name));
    set_document_save_type(doc_, c.saveType);
    ASSERT_EQ(write_out_file(doc_, 0, false, false, true, false), 0) << c.name;
    EXPECT_EQ(g_rasterised, c.rasterised) << c.name;
    EXPECT_EQ(s->fill_floater, nullptr) << c.name << ": the raster went with the write";
    // The pixel checks below apply to the rasterised formats. PNG and TIFF keep colours exactly,
    // so they can compare for equality.
    if (c.saveType == kSaveNative) continue;
    TKVStringUTF8 path = U((root_ / c.name).string());
    canvas* back = read_file(&path, false, false, false, false, false, false, false, false, nullptr, nullptr);
    ASSERT_NE(back, nullptr) << c.name;
    // The point lies inside the shape, where the page's own pixel has another value, so this
    // colour can come just from FlatRaster. The mask drops the top byte.
    EXPECT_EQ(load_pixel_composited(back, 4, 3) & 0xFFFFFF, 0x112233u) << c.name << ": inside the shape";
    EXPECT_EQ(load_pixel_composited(back, 0, 0) & 0xFFFFFF, 0u) << c.name << ": outside it";
    back->Dispose();
  }
}

ssize_t DiskFull(int, void const*, size_t) {
  errno = ENOSPC;
  return -1;
}

TEST_F(SafeSave, AFolderThatCannotTakeTheFileOrAFullDiskKeepsTheOldFile) {
  Write("Picture.rif", "old");
  // Starts from the current functions and replaces write alone, so opening, renaming and clean-up
  // still work on the real folder.
  platform::AtomicWriteIO io = platform::GetAtomicWriteIO();
  io.write = DiskFull;
  platform::SetAtomicWriteIO(&io);
  // A backup is asked for, yet the folder must end with Picture.rif alone: a failed write leaves
  // neither a temporary nor a backup.
  EXPECT_NE(write_out_file(doc_, 0, true, true, true, true), 0);
  platform::SetAtomicWriteIO(nullptr);
  EXPECT_EQ(Read("Picture.rif"), "old");
  EXPECT_EQ(Entries(), std::set<std::string>{"Picture.rif"});
  EXPECT_FALSE(alerts_.empty()) << "the full disk is said";

  if (::geteuid() != 0) {  // root writes anywhere
    alerts_.clear();
    messages_.clear();
    // Read and execute still allow listing and reading, but no entry can be created or renamed.
    // The rights return before the checks.
    fs::permissions(root_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_NE(write_out_file(doc_, 0, true, true, true, true), 0);
    fs::permissions(root_, fs::perms::owner_all);
    EXPECT_EQ(Read("Picture.rif"), "old");
    EXPECT_EQ(Entries(), std::set<std::string>{"Picture.rif"});
    EXPECT_FALSE(alerts_.empty() && messages_.empty()) << "the folder is said";
  }
}

TEST(ShortenFileName, KeepsTheStartAndTheEndAroundThreeDots) {
  struct Case {
    char const* name;
    std::size_t most;
    char const* want;
  };
  // The three dots count towards the limit, and an odd remainder favours the start: 10 leaves 7,
  // split 4 and 3. A limit of 4 leaves one character and no end; 3 leaves none, so the name stays
  // whole. The accented name shows the limit is not in bytes: 5 + 3 + 4 = 12 characters take 15
  // bytes.
  Case const cases[] = {
      {"abcdefghijklmnopqrst", 10, "abcd...rst"},
      {"abcdefghijklmnopqrst", 11, "abcd...qrst"},
      {"abcdefghijklmnopqrst", 3, "abcdefghijklmnopqrst"},
      {"abcdefghijklmnopqrst", 20, "abcdefghijklmnopqrst"},
      {"abcdefghijklmnopqrst", 4, "a..."},
      {"\xC3\xA9t\xC3\xA9 \xC3\xA0 la plage.rif", 12, "\xC3\xA9t\xC3\xA9 \xC3\xA0....rif"},
  };
  for (Case const& c : cases) {
    TKVStringUTF8 name = U(c.name);
    shortenFileName(name, c.most);
    EXPECT_EQ(name.ToUTF8(), c.want) << c.name << " " << c.most;
  }
}

TEST(JpegQuality, LevelsSetQualityAndSmoothingAndOtherValuesNothing) {
  // The settings are shared by the whole program, so they are put back at the end.
  JpegExportSettings const saved = documents_state.jpeg;
  struct Case {
    short value;
    float quality;
  };
  documents_state.jpeg.quality = 0.42f;
  documents_state.jpeg.smoothing = 0.42f;
  // The order matters, as each case sees what the one before left. 5 and -1 come first and must
  // leave the 0.42 set above; 7 follows 4 and must leave its 0.3.
  Case const cases[] = {{5, 0.42f}, {-1, 0.42f}, {0, 1.0f}, {2, 0.65f}, {4, 0.3f}, {7, 0.3f}};
  for (Case const& c : cases) {
    apply_jpeg_quality(c.value);
    EXPECT_FLOAT_EQ(documents_state.jpeg.quality, c.quality) << c.value;
    EXPECT_FLOAT_EQ(documents_state.jpeg.smoothing, c.quality) << c.value;
  }
  documents_state.jpeg = saved;
}

}  // namespace
