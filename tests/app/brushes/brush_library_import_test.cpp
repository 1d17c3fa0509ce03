// Importing old one-file brush libraries from resource files built here: the folders and files
// each resource gives, the folder names that clash, a library found only in its AppleDouble
// companion, and the imports that fail (nothing chosen, nothing readable, no folder to be made).

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "OldLibraryFiles.h"
#include "RecordedDialogs.h"
#include "ScratchRoot.h"
#include "app/brushes/BrushLibraryImport.h"
#include "base/ParamText.h"
#include "base/ResourceForkFile.h"
#include "base/ResourceMap.h"
#include "brushlibrary/BrushLibraryHooks.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/files/BrushVariantFile.h"
#include "brushlibrary/files/LegacyVariantRecord.h"
#include "brushlibrary/files/LibraryImport.h"
#include "documents/DocumentsHooks.h"
#include "documents/files/SavedSFState.h"
#include "documents/riff/RiffWrite.h"
#include "framework/IndexString.h"
#include "platform/dialogs/FileDialog.h"

namespace {

namespace fs = std::filesystem;
using platform::MakeResType;
using platform::ResourceEntry;

// Kept at namespace scope because the base_folder hook is a lambda without captures. SetUp gives
// it a new folder for each test.
std::string gUser;
std::vector<std::string> gMessages;  // "key|^1" of each message box shown

using namespace oldlibraryfiles;

// Builds old library files in a scratch folder, imports them and looks at what appears under the
// user's brushes folder. The hooks are saved by hand in SetUp and put back in TearDown, so that
// the tests can change them freely.
class BrushLibraryImport : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (ScratchRoot() / "libimport-XXXXXX").string();
    // mkdtemp replaces the six X's in the string itself, so the pattern must be writable and root_
    // is taken from it only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "old");
    // Named but not created: the tests of failing imports rely on no Brushes folder being there
    // beforehand.
    gUser = (root_ / "user").string();
    // The saves come before the first change below, or TearDown would put the test's own hooks
    // back.
    savedDisk_ = brush_disk_hooks();
    savedLibrary_ = brush_library_hooks();
    savedMessage_ = documents_hooks().message_box;
    brush_library_hooks().file_alert = nullptr;
    BrushDiskHooks& disk = brush_disk_hooks();
    // Only the user's domain has a folder here; another domain gets an empty path.
    disk.base_folder = [](ContentDomain d) { return d == kUserDomain ? gUser : std::string(); };
    disk.brushes_folder_name = [] { return std::string("Brushes"); };
    disk.check_tracker_key = [](std::string const&) { return true; };
    disk.save_tracker_key = [](std::string const&, std::string const&) { return true; };
    disk.current_colors = nullptr;
    gMessages.clear();
    documents_hooks().message_box = [](std::string const& key, MessageBoxType) -> short {
      // The parameter text is read at the moment of the call, since a later message could replace
      // it.
      gMessages.push_back(key + "|" + platform::paramText(1));
      return 1;
    };
  }
  void TearDown() override {
    brush_disk_hooks() = savedDisk_;
    brush_library_hooks() = savedLibrary_;
    documents_hooks().message_box = savedMessage_;
    fs::remove_all(root_);
  }

  // Writes the file into the "old" folder, replacing one of the same name, and returns its full
  // path. The stream is a temporary, so the file is closed before the path is handed out.
  std::string Write(std::string const& name, std::vector<std::uint8_t> const& bytes) {
    const fs::path p = root_ / "old" / name;
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return p.string();
  }
  // The import of `path`; the folder name it gives ("" on failure).
  static std::string Import(std::string const& path) {
    // Room for a length byte and 63 bytes of name, the longest folder name the clash test expects.
    unsigned char name[64] = {};
    TKVStringUTF8 text;
    text.FromCPtr(path.c_str());
    if (!ImportBrushLibrary(name, &text)) return "";
    return std::string(reinterpret_cast<char*>(name + 1), name[0]);
  }
  fs::path Brushes() const { return fs::path(gUser) / "Brushes"; }
  // No value stands for a file that is missing or cannot be read. The callers turn it into -1,
  // which is near none of the radii they expect, so a missing file fails the check instead of
  // ending the test.
  static std::optional<float> Radius(fs::path const& file) {
    std::ifstream in(file);
    BrushDefinition d;
    if (!in || !open_from_XML(d, in, file.string().c_str())) return std::nullopt;
    return d.radius;
  }
  // The current variant the category data file of (library, category) names; "" when none.
  static std::string Current(std::string const& library, std::string const& category) {
    // open_category_data_file is given no library, so the global library name is swapped for the
    // call and put back whatever it answers. The library's name must fit in 63 bytes and the
    // category's in 255.
    unsigned char saved[64], key[256] = {}, variant[256] = {};
    std::memcpy(saved, brush_library_name, sizeof saved);
    brush_library_name[0] = std::uint8_t(library.size());
    std::memcpy(brush_library_name + 1, library.data(), library.size());
    key[0] = std::uint8_t(category.size());
    std::memcpy(key + 1, category.data(), category.size());
    const bool ok = open_category_data_file(key, variant);
    std::memcpy(brush_library_name, saved, sizeof saved);
    return ok ? std::string(reinterpret_cast<char*>(variant + 1), variant[0]) : "";
  }
  // Every file under the user's brushes folder, relative to it.
  std::vector<std::string> Tree() const {
    // Folders end in a slash, so "Empty Brushes/" is a folder and not a file. A missing brushes
    // folder sets the error code and gives an empty list.
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(Brushes(), ec); !ec && it != fs::end(it); ++it)
      out.push_back(fs::relative(it->path(), Brushes()).string() + (it->is_directory() ? "/" : ""));
    // The file system promises no order, and the tests compare whole lists.
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path root_;
  BrushDiskHooks savedDisk_;
  BrushLibraryHooks savedLibrary_;
  short (*savedMessage_)(std::string const&, MessageBoxType) = nullptr;
};

TEST_F(BrushLibraryImport, EachResourceBecomesItsFile) {
  // The resources belong together by number: BCVG 128 and PPIC 128 go with QZVG 128, giving c_Wet
  // Oil.xml and a picture beside Wet Oil.xml. QZBI 200 goes by its name and becomes Oils.jpg next
  // to the Oils folder.
  const std::string file =
      Write("Oils.brushes", FileBytes({
                                Entry("QZVG", 128, Record(7.5f, "Wet Oil"), "Oils"),
                                Entry("BCVG", 128, Record(3.5f, "Wet Oil"), "Oils"),
                                Entry("PPIC", 128, PenPicture()),
                                Entry("QZVG", 129, Record(4.0f, "Dry Ink"), "Pens/Inks"),
                                Entry("QZVG", 130, Record(5.0f, std::string(60, 'x')), "Pens/Inks"),
                                Entry("QZBI", 200, Icon(), "Oils"),
                            }));
  ASSERT_EQ(Import(file), "Oils Brushes");
  const fs::path lib = Brushes() / "Oils Brushes";
  // The records reach the reader as filed: the radii come back, each from its own record.
  EXPECT_NEAR(Radius(lib / "Oils" / "Wet Oil.xml").value_or(-1), 7.5, 0.01);
  // Has the same variant name as the file above, so the prefix and the different radius tell the
  // two records apart.
  EXPECT_NEAR(Radius(lib / "Oils" / "c_Wet Oil.xml").value_or(-1), 3.5, 0.01);
  // The slash in the category Pens/Inks becomes a dash; kept as it was, it would have made a
  // folder inside a folder.
  EXPECT_NEAR(Radius(lib / "Pens-Inks" / "Dry Ink.xml").value_or(-1), 4.0, 0.01);
  // The name of 60 characters is cut to 55 before the extension is added.
  EXPECT_NEAR(Radius(lib / "Pens-Inks" / (std::string(55, 'x') + ".xml")).value_or(-1), 5.0, 0.01);
  const std::vector<std::string> tree = Tree();
  auto has = [&](std::string const& p) { return std::find(tree.begin(), tree.end(), p) != tree.end(); };
  EXPECT_TRUE(has("Oils Brushes/Oils.jpg"));
  // Only the variant with a cached form and a pen picture gets them.
  int cached = 0, pictures = 0;
  for (std::string const& p : tree) {
    cached += p.find("/c_") != std::string::npos;
    // Two slashes mean library, category and file, as in "Oils Brushes/Oils/Wet Oil.jpg". The
    // category's own "Oils Brushes/Oils.jpg" has one slash and is not counted.
    pictures += p.ends_with(".jpg") && std::count(p.begin(), p.end(), '/') == 2;  // in a category folder
  }
  EXPECT_EQ(cached, 1);
  EXPECT_EQ(pictures, 1) << ::testing::PrintToString(tree);
  // No QZBI resource is named Pens/Inks, so that category gets no picture.
  EXPECT_FALSE(has("Oils Brushes/Pens-Inks.jpg"));
}

TEST_F(BrushLibraryImport, FolderNamesThatClashCountUp) {
  const std::vector<std::uint8_t> bytes = FileBytes({Entry("QZVG", 128, Record(6, "V"), "C")});
  const std::string file = Write("Oils.brushes", bytes);
  // The same file is imported three times: the first folder takes the plain name, and the later
  // ones get a space and a number counted from 1. Earlier folders are not written into.
  EXPECT_EQ(Import(file), "Oils Brushes");
  EXPECT_EQ(Import(file), "Oils Brushes 1");
  EXPECT_EQ(Import(file), "Oils Brushes 2");
  EXPECT_TRUE(fs::is_regular_file(Brushes() / "Oils Brushes 2" / "C" / "V.xml"));

  const std::string long_name(63, 'L');
  struct Case {
    std::string name;
    int clash;
    std::string folder;
  } const cases[] = {
      {"Oils Brushes", 1, "Oils Brushes 1"},
      {"Oils Brushes", 9, "Oils Brushes 9"},
      {std::string(61, 'a'), 1, std::string(61, 'a') + " 1"},
      {std::string(62, 'a'), 2, std::string(61, 'a') + " 2"},
      {long_name, 3, std::string(61, 'L') + " 3"},
  };
  // The name and its number together stay within 63 characters. With 61 letters, " 1" just fits;
  // with 62, the last letter is dropped to make room for " 2"; with 63, two letters go.
  for (Case const& c : cases) EXPECT_EQ(import_folder_name(c.name, c.clash), c.folder) << c.name.size();
  // A file name long enough to be cut still gives folders that differ.
  const std::string longFile = Write(std::string(70, 'L') + ".brushes", bytes);
  // The file's 70 letters are cut to 63, which leaves no room for the usual " Brushes". The second
  // import then gives up two letters for its number, so the folders still differ.
  EXPECT_EQ(Import(longFile), long_name);
  EXPECT_EQ(Import(longFile), std::string(61, 'L') + " 1");
}

TEST_F(BrushLibraryImport, TheCurrentMarkOfEachCategory) {
  // The last argument of Record marks a variant as its category's current one.
  const std::string file = Write("Marks.brushes", FileBytes({
                                                      Entry("QZVG", 128, Record(6, "First", true), "Alone"),
                                                      Entry("QZVG", 129, Record(6, "Early", true), "Both"),
                                                      Entry("QZVG", 130, Record(6, "Plain"), "Both"),
                                                      Entry("QZVG", 131, Record(6, "Late", true), "Both"),
                                                      Entry("QZVG", 132, Record(6, "Unmarked"), "None"),
                                                  }));
  ASSERT_EQ(Import(file), "Marks Brushes");
  // A category's first variant keeps its mark: the folder is there before the data file.
  EXPECT_EQ(Current("Marks Brushes", "Alone"), "First");
  // Early and Late are both marked, and the later record wins. Plain, which lies between them
  // without a mark, changes nothing.
  EXPECT_EQ(Current("Marks Brushes", "Both"), "Late");
  // A category without a marked variant names none; its first variant is not taken instead.
  EXPECT_EQ(Current("Marks Brushes", "None"), "");
}

// A single or double dot would name the folder itself or its parent, and an empty part would drop
// a level from the path, so each becomes one dash. Control characters are replaced one by one: in
// the last case bytes 1 and 0x7F give a-z-.
TEST_F(BrushLibraryImport, NamesThePathsWouldRefuseAreWrittenAsDashes) {
  struct Case {
    std::optional<std::string> category;
    std::string variant, folder, file;
  } const cases[] = {
      {std::nullopt, "Soft", "-", "Soft"}, {"", "Soft", "-", "Soft"},
      {".", "Soft", "-", "Soft"},          {"..", "Soft", "-", "Soft"},
      {"Tab\tbed", "", "Tab-bed", "-"},    {"Pens", ".", "Pens", "-"},
      {"Pens", "..", "Pens", "-"},         {"Pens", "a\x01z\x7f", "Pens", "a-z-"},
  };
  // Serves as the resource's number and as part of the file's name, so each case makes its own
  // library, from Odd128 Brushes upwards, and no clash number gets into the names.
  int id = 128;
  for (Case const& c : cases) {
    SCOPED_TRACE(c.folder + "/" + c.file);
    const std::string file =
        Write("Odd" + std::to_string(id) + ".brushes",
              FileBytes({Entry("QZVG", std::int16_t(id), Record(6, c.variant), c.category)}));
    const std::string library = Import(file);
    // An empty name would make the path below point at the brushes folder itself, so a failed
    // import stops here.
    ASSERT_FALSE(library.empty());
    EXPECT_TRUE(fs::is_regular_file(Brushes() / library / c.folder / (c.file + ".xml")))
        << ::testing::PrintToString(Tree());
    ++id;
  }
}

TEST_F(BrushLibraryImport, ANameLongerThanItsRecordIsReadAsFarAsItGoes) {
  std::vector<std::uint8_t> record = Record(6, "Short");
  record[kLegacyRecordName] = 200;  // the length byte claims more than follows
  // The length byte says 200, but the record ends after the five letters, and reading stops there.
  EXPECT_EQ(legacy_record_name(record), "Short");
  // This record ends just before the length byte, so there is no name to read and the answer is
  // empty.
  EXPECT_EQ(legacy_record_name(std::vector<std::uint8_t>(kLegacyRecordName, 0)), "");
  // The same record through the whole import: the file name on disk gets the shortened name too.
  ASSERT_EQ(Import(Write("Cut.brushes", FileBytes({Entry("QZVG", 128, record, "C")}))), "Cut Brushes");
  EXPECT_TRUE(fs::is_regular_file(Brushes() / "Cut Brushes" / "C" / "Short.xml"));
}

TEST_F(BrushLibraryImport, ALibraryWithoutVariantsIsAnEmptyFolder) {
  // The file has a resource, though not a brush, and that is enough for the import to succeed and
  // make the folder. A file without readable resources makes none.
  ASSERT_EQ(Import(Write("Empty.brushes", FileBytes({Entry("STR ", 128, {0})}))), "Empty Brushes");
  EXPECT_EQ(Tree(), std::vector<std::string>{"Empty Brushes/"});
  // A short record cannot be read: it and its companions are passed over.
  const std::string file = Write(
      "Short.brushes", FileBytes({Entry("QZVG", 128, {1, 2, 3}, "C"), Entry("PPIC", 128, PenPicture())}));
  // The import still succeeds. Its category folder is not made either, so the picture with the
  // same number has nowhere to go and is left out.
  ASSERT_EQ(Import(file), "Short Brushes");
  EXPECT_FALSE(fs::exists(Brushes() / "Short Brushes" / "C"));
}

TEST_F(BrushLibraryImport, TheResourceForkOfAnAppleDoubleCompanion) {
  const std::vector<std::uint8_t> fork = FileBytes({Entry("QZVG", 128, Record(9, "Forked"), "Fork")});
  const std::string file = Write("Copied.brushes", {});  // the data fork, empty as copies leave it
  // The companion lies beside the file and has the same name with "._" in front. The import is
  // given the plain name and has to find the companion by itself.
  Write("._Copied.brushes", AppleDouble(fork));
  ASSERT_EQ(Import(file), "Copied Brushes");
  EXPECT_NEAR(Radius(Brushes() / "Copied Brushes" / "Fork" / "Forked.xml").value_or(-1), 9.0, 0.01);

  // A companion with no resource fork, or one pointing past its end, holds nothing.
  std::vector<std::uint8_t> fork_out;
  std::vector<std::uint8_t> bad = AppleDouble(fork);
  bad[41] = 0xFF;  // the fork's offset past the end
  EXPECT_FALSE(platform::AppleDoubleResourceFork(bad, fork_out));
  // Built afresh, so the change made for the check before does not carry over.
  bad = AppleDouble(fork);
  bad[41] = 3;  // no entry 2 any more
  EXPECT_FALSE(platform::AppleDoubleResourceFork(bad, fork_out));
  EXPECT_TRUE(platform::AppleDoubleResourceFork(AppleDouble(fork), fork_out));
  // The fork must come out byte for byte, without the companion's header or padding.
  EXPECT_EQ(fork_out, fork);
}

// Covers a file of meaningless bytes, a file that does not exist, and an empty file whose
// companion is meaningless as well.
TEST_F(BrushLibraryImport, AFileWithoutResourcesMakesNothing) {
  EXPECT_EQ(Import(Write("Garbage.brushes", std::vector<std::uint8_t>(600, 0xAB))), "");
  EXPECT_EQ(Import((root_ / "old" / "Missing.brushes").string()), "");
  Write("Bad.brushes", {});
  Write("._Bad.brushes", std::vector<std::uint8_t>(100, 7));
  EXPECT_EQ(Import((root_ / "old" / "Bad.brushes").string()), "");
  // The resources are looked for before folders are made, so a failed import does not leave even
  // an empty brushes folder behind.
  EXPECT_FALSE(fs::exists(Brushes()));
  // These failures show no message box; the empty name is the only sign of them.
  EXPECT_TRUE(gMessages.empty());
}

TEST_F(BrushLibraryImport, ALibraryFolderThatCannotBeMadeIsNamed) {
  fs::create_directories(Brushes());
  // A link to nowhere: no folder stands there, and none can be made in its place.
  fs::create_symlink(root_ / "nowhere", Brushes() / "Oils Brushes");
  unsigned char name[64] = {};
  const std::string file = Write("Oils.brushes", FileBytes({Entry("QZVG", 128, Record(6, "V"), "C")}));
  TKVStringUTF8 text;
  text.FromCPtr(file.c_str());
  EXPECT_FALSE(ImportBrushLibrary(name, &text));
  // The name is left empty on failure, so a caller cannot take it for a library that was made.
  EXPECT_EQ(name[0], 0);
  ASSERT_EQ(gMessages.size(), 1u);
  // The box is given the whole path of the folder, with a slash at its end, as its first
  // parameter.
  EXPECT_EQ(gMessages[0],
            std::string(kFileNotCreatedKey) + "|" + (Brushes() / "Oils Brushes").string() + "/");
  // The link must not be followed to make a folder at the place it points to.
  EXPECT_FALSE(fs::exists(root_ / "nowhere"));
}

// The open dialog from the program's resource file, answered from the script.
class BrushLibraryImportDialog : public BrushLibraryImport {
 protected:
  void SetUp() override {
    // The base goes first: it makes the scratch folder and installs the hooks that the import
    // needs.
    BrushLibraryImport::SetUp();
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    // Forgets the folder a file dialog of an earlier test was left in, since a test below checks
    // the one that is remembered.
    SavedSFState::finalize();
    saved_ = platform::DialogHost::current();
    dialogs.host.setAnswersAutomatically(true);
    platform::DialogHost::setCurrent(&dialogs.host);
  }
  // Undoes SetUp in reverse. The earlier host has to be current again before the fixture is
  // destroyed, because dialogs goes with it and the current host would then point at a dead
  // object.
  void TearDown() override {
    platform::DialogHost::setCurrent(saved_);
    SavedSFState::finalize();
    BrushLibraryImport::TearDown();
  }
  RecordedDialogs dialogs{800, 600, RecordedDialogs::Texts::WithBundle};
  platform::DialogHost* saved_ = nullptr;
};

TEST_F(BrushLibraryImportDialog, TheChosenLibraryIsImported) {
  const std::string file = Write("Pastels.brs", FileBytes({Entry("QZVG", 128, Record(6, "Soft"), "Chalk")}));
  // The answer types the path into the dialog and then presses its choose button.
  dialogs.host.script().push(
      platform::DialogAnswer::hit(platform::kFileDialogChoose).type(platform::kFileDialogPath, file));
  unsigned char name[64] = {};
  // The null path is what brings up the file dialog; with a path given, as in the tests above,
  // none is asked for.
  ASSERT_TRUE(ImportBrushLibrary(name, nullptr));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Pastels Brushes");
  EXPECT_TRUE(fs::is_regular_file(Brushes() / "Pastels Brushes" / "Chalk" / "Soft.xml"));
  TKVStringUTF8 prompt;
  GetIndexString(prompt, 400, 137);
  // Without this check, a missing string would match a dialog with an empty title.
  EXPECT_FALSE(prompt.ToUTF8().empty());
  EXPECT_EQ(dialogs.host.recorder().last()->title, prompt.ToUTF8());
  // The next dialog starts where this library was.
  EXPECT_EQ(SavedSFState::BrushLibrary()->path, (root_ / "old").string() + "/");
}

TEST_F(BrushLibraryImportDialog, CancelMakesNothing) {
  // Cancel ends the import before a file is read, and the import answers false like a failed one.
  dialogs.host.script().push(platform::DialogAnswer::hit(platform::kFileDialogCancel));
  unsigned char name[64] = {};
  EXPECT_FALSE(ImportBrushLibrary(name, nullptr));
  EXPECT_FALSE(fs::exists(Brushes()));
}

// Filled by a hook without captures, so it is kept at namespace scope and emptied by the test
// before use.
std::vector<std::string> gListed;  // the libraries whose categories were asked for

// The command imports, then opens what it imported.
TEST_F(BrushLibraryImportDialog, TheCommandOpensTheImportedLibrary) {
  // Opening a library changes the brush, the selectors and the library name, which the fixture
  // does not save. They are kept here and put back below.
  const VariantSwitchHooks savedHooks = variant_switch_hooks();
  const BrushDefinition savedBrush = bdef;
  unsigned char savedName[64];
  std::memcpy(savedName, brush_library_name, sizeof savedName);
  // With all but the category listing empty, the selector is filled from the hook's fixed answer
  // and not from the disk.
  variant_switch_hooks() = {};
  variant_switch_hooks().list_categories = [](std::string const& library, std::vector<SelectorCell>& out) {
    gListed.push_back(library);
    out = {{"Chalk", "Chalk"}};
    return true;
  };
  gListed.clear();
  const std::string file = Write("Pastels.brs", FileBytes({Entry("QZVG", 128, Record(6, "Soft"), "Chalk")}));
  dialogs.host.script().push(
      platform::DialogAnswer::hit(platform::kFileDialogChoose).type(platform::kFileDialogPath, file));
  CMDImportBrushLibrary(CMDParams(0, 0, true));
  // Copied out before the old name is put back over it.
  const std::string opened(reinterpret_cast<char*>(brush_library_name + 1), brush_library_name[0]);
  // The globals are restored ahead of the checks, so a failed check cannot leave this library in
  // use for later tests.
  variant_switch_hooks() = savedHooks;
  bdef = savedBrush;
  brush_selector = {};
  variant_selector = {};
  variant_index = 0;
  std::memcpy(brush_library_name, savedName, sizeof savedName);
  // One entry exactly: the categories were listed once, for the imported library and no other.
  EXPECT_EQ(gListed, std::vector<std::string>{"Pastels Brushes"});
  EXPECT_EQ(opened, "Pastels Brushes");
  EXPECT_TRUE(fs::is_regular_file(Brushes() / "Pastels Brushes" / "Chalk" / "Soft.xml"));
}

}  // namespace
