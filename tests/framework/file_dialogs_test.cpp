// The framework's open and choose-folder dialogs as the commands use them, answered through the
// platform dialog recorder: what they list, what they return, and what Cancel leaves.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScratchRoot.h"
#include "framework/DataSource.h"
#include "framework/files/FileDialogs.h"
#include "framework/StringTable.h"
#include "framework/mac/TextMetrics.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/dialogs/FileDialog.h"

namespace {

namespace fs = std::filesystem;
using namespace Vonti::Tessary::Framework;

// Each value packs its four letters as bytes, first letter highest. In decimal they are 1246774599
// and 1414088262, which are the keys the string table rows in SaveDialog::SetUp must carry for the
// lookups to match.
constexpr std::uint32_t kJpeg = 0x4A504547;  // 'JPEG'
constexpr std::uint32_t kTiff = 0x54494646;  // 'TIFF'

// Every case gets a real folder on disk, a replaced file type naming and a headless dialog host.
// Answers are queued before doModal runs, and what was shown is read back from the recorder
// afterwards.
class FileDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder,
    // since TearDown deletes the whole tree.
    root_ = ScratchRoot() / ("jot-filedialogs-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "Pictures" / "Trips");
    // Each name stands for one listing rule: a known type, an unknown extension, a leading dot,
    // and no extension at all. The temporary stream closes at the end of the statement, so the
    // file is complete before a dialog lists it.
    for (const char* name : {"b.jpg", "notes.txt", ".hidden.jpg", "tiff-without-extension"})
      std::ofstream(root_ / "Pictures" / name) << "x";
    // The naming is shared by the whole process, so the copy has to be taken before the next
    // assignment replaces part of it. TearDown writes it back.
    saved_ = file_type_naming();
    // Types by extension only, as the documents' naming does for these files.
    file_type_naming().typeOfFile = [](std::string const& path) -> std::uint32_t {
      // For ".hidden.jpg" extension() still gives ".jpg", so that file has the JPEG type and its
      // absence from the list comes from its leading dot. "tiff-without-extension" gives an empty
      // extension and so type 0.
      std::string const ext = fs::path(path).extension().string();
      return ext == ".jpg" ? kJpeg : ext == ".tif" ? kTiff : 0;
    };
    platform::DialogHost::setCurrent(&host_);
  }
  void TearDown() override {
    // The current host is a plain pointer to a member of this fixture, so it is cleared before the
    // fixture is destroyed.
    platform::DialogHost::setCurrent(nullptr);
    file_type_naming() = saved_;
    // With an error code remove_all reports a failed deletion through ec instead of throwing, so
    // clean-up cannot fail the test.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string pictures() const { return (root_ / "Pictures").string(); }
  // The entries the last file dialog listed.
  std::vector<std::string> listed() {
    std::vector<std::string> out;
    // With nothing recorded yet the result is empty. Otherwise the static texts numbered from
    // kFileDialogFirstEntry upwards are the entries, and lower numbers are other texts of the
    // dialog.
    if (const platform::DialogRecord* r = host_.recorder().last())
      for (auto const& [item, text] : r->staticTexts)
        if (item >= platform::kFileDialogFirstEntry) out.push_back(text);
    return out;
  }
  // Queues one answer: the path is typed into the path field and the dialog is left with Choose.
  // It must be called before doModal, once for each dialog that is to be shown.
  void answer(std::string const& path) {
    host_.script().push(
        platform::DialogAnswer::hit(platform::kFileDialogChoose).type(platform::kFileDialogPath, path));
  }
  void cancel() { host_.script().push(platform::DialogAnswer::hit(platform::kFileDialogCancel)); }

  fs::path root_;
  FileTypeNaming saved_;
  // The host is built on the backend, so the backend is declared first. Members are destroyed in
  // reverse order, which lets the backend outlive the host.
  platform::HeadlessBackend backend_{640, 480};
  platform::DialogHost host_{backend_};
};

TEST_F(FileDialogs, TheOpenDialogListsByOfferedTypeAndReturnsNameAndFolder) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> types;
    std::vector<std::string> listed;
  } const cases[] = {
      // Folders always, a file by its extension's type, a name starting with "." never.
      {"JPEG offered", {kJpeg}, {"Trips/", "b.jpg"}},
      {"TIFF offered: the file without an extension is not one", {kTiff}, {"Trips/"}},
      {"no types: folders only", {}, {"Trips/"}},
      {"any file", {kAnyFileType}, {"Trips/", "b.jpg", "notes.txt", "tiff-without-extension"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new dialog for each case, because addType adds to the types already offered.
    FileOpenDialog dialog;
    for (std::uint32_t t : c.types) dialog.addType(t);
    dialog.setInitialFolder(pictures());
    cancel();
    EXPECT_FALSE(dialog.doModal(nullptr));
    // The comparison includes the order: the folder comes first, marked by a trailing slash, then
    // the files by name.
    EXPECT_EQ(listed(), c.listed);
  }
  FileOpenDialog dialog;
  dialog.addType(kJpeg);
  dialog.setInitialFolder(pictures());
  // One full path is typed, and the checks below see it split: "b.jpg" as the name and everything
  // up to and including the last slash as the folder.
  answer(pictures() + "/b.jpg");
  ASSERT_TRUE(dialog.doModal(nullptr));
  EXPECT_EQ(dialog.getFileName(), L"b.jpg");
  EXPECT_EQ(dialog.folder(), pictures() + "/") << "the folder keeps its trailing slash";
  EXPECT_EQ(dialog.chosenType(), kJpeg);
}

TEST_F(FileDialogs, CancelLeavesTheNameAndLocationAsTheyWereSet) {
  FileOpenDialog open;
  FileSaveDialog save;
  ChooseFolderDialog folder;
  // The three dialogs are driven through their common base, so one loop holds them all to the same
  // rule for Cancel.
  for (CommonFileDialog* dialog : std::vector<CommonFileDialog*>{&open, &save, &folder}) {
    dialog->addType(kJpeg);
    dialog->setFileName(std::wstring(L"kept.jpg"));
    dialog->setLocation(L"/kept/");
    dialog->setInitialFolder(pictures());
    // Each doModal uses up one queued answer, so Cancel is queued anew on every pass.
    cancel();
    EXPECT_FALSE(dialog->doModal(nullptr));
    EXPECT_EQ(dialog->getFileName(), L"kept.jpg");
    EXPECT_EQ(dialog->getLocation(), L"/kept/");
  }
  // The base returns false without reaching the host. The record count therefore stays at the
  // three dialogs of the loop, and no answer has to be queued for it.
  CommonFileDialog base;
  EXPECT_FALSE(base.doModal(nullptr)) << "the base shows nothing";
  EXPECT_EQ(host_.recorder().records().size(), 3u);
}

// Without a location source the folder dialog is read after it returns and Cancel answers false;
// with one the folder chosen goes into the source and Cancel leaves it.
TEST_F(FileDialogs, TheFolderDialogDeliversIntoItsSourceOnChooseOnly) {
  ChooseFolderDialog plain;
  cancel();
  EXPECT_FALSE(plain.doModal(nullptr));
  // The same dialog object is run a second time after Cancel. The path is typed without a final
  // slash, and folder() returns it with one.
  answer(pictures() + "/Trips");
  ASSERT_TRUE(plain.doModal(nullptr));
  EXPECT_EQ(plain.folder(), pictures() + "/Trips/");

  DataSource<std::wstring> where(L"/before/");
  // Counts the notifications, which tells a source that was left alone from one that was rewritten
  // with the same value.
  int told = 0;
  struct Counter : IDataListener {
    int* count;
    void onSourceChanged(const IDataSource*) override { ++*count; }
  } counter;
  counter.count = &told;
  where.registerForChangeNotifications(&counter, false);
  ChooseFolderDialog sheet;
  sheet.setLocationDataSource(&where);
  cancel();
  sheet.doModal(nullptr);
  EXPECT_EQ(where.getValue(), L"/before/");
  EXPECT_EQ(told, 0);
  answer(pictures() + "/Trips");
  EXPECT_TRUE(sheet.doModal(nullptr));
  // The source holds wide text while the path is a narrow string, so the expected value is
  // converted from UTF-8 before it is compared.
  TKVStringUTF8 expected;
  expected.FromCPtr((pictures() + "/Trips/").c_str());
  EXPECT_EQ(where.getValue(), std::wstring(expected));
  EXPECT_EQ(told, 1);
  where.unregisterForChangeNotifications(&counter);
}

// The save dialog over a small string table: JPEG and TIFF with their names and extensions, and
// the five entries of a quality pop-up.
class SaveDialog : public FileDialogs {
 protected:
  // The base runs first because it creates root_, where the table is written, and because it saves
  // the naming that is changed further down.
  void SetUp() override {
    FileDialogs::SetUp();
    const fs::path table = root_ / "strings.xml";
    std::ofstream(table) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<strings>\n"
                            "<category key=\"NTS File Type Extension\"/>\n"
                            "<string key=\"1246774599\" value=\"jpg|jpeg\"/>\n"
                            "<string key=\"1414088262\" value=\"tif\"/>\n"
                            "<category key=\"File Type Names\"/>\n"
                            "<string key=\"1246774599\" value=\"JPEG\"/>\n"
                            "<string key=\"1414088262\" value=\"TIFF\"/>\n"
                            "<category key=\"Quality\"/>\n"
                            "<string key=\"Best\" value=\"Best\"/>\n<string key=\"Good\" value=\"Good\"/>\n"
                            "<string key=\"Fair\" value=\"Fair\"/>\n<string key=\"Low\" value=\"Low\"/>\n"
                            "<string key=\"Worst\" value=\"A quality of the very lowest kind\"/>\n"
                            "</strings>\n";
    // The table is shared by the process. Finalizing it before the load and again in TearDown
    // keeps the rows of one test from being carried into another.
    String::Table::finalize();
    // A failed assertion here ends SetUp, and GoogleTest then skips the test body but still runs
    // TearDown.
    ASSERT_TRUE(String::Table::instance().load(table.string()));
    // Only this function is replaced, typeOfFile stays as the base set it. The base's TearDown
    // restores both, since its copy was taken before either change.
    file_type_naming().extensionOf = [](std::uint32_t type) -> std::string {
      return type == kJpeg ? ".jpg" : type == kTiff ? ".tif" : "";
    };
  }
  void TearDown() override {
    String::Table::finalize();
    FileDialogs::TearDown();
  }
  // JPEG (the default) and TIFF, named "Study.jpg", with the quality pop-up bound to `source`.
  void fill(FileSaveDialog& dialog, std::string const& source) {
    dialog.addType(kJpeg);
    dialog.addType(kTiff);
    dialog.setDefault(kJpeg);
    dialog.setFileName(std::string("Study.jpg"));
    dialog.setInitialFolder(pictures());
    // item_5 is left out on purpose. The entries are read up to the first gap, so item_6 is not
    // shown and the pop-up has five entries, not six.
    attributes_ = {{"item_0", "Quality|Best"}, {"item_1", "Quality|Good"},  {"item_2", "Quality|Fair"},
                   {"item_3", "Quality|Low"},  {"item_4", "Quality|Worst"}, {"item_6", "Quality|Best"},
                   {"data-source", source}};
    // The last argument ties the pop-up to JPEG, so it is enabled while that format is chosen and
    // greyed with TIFF.
    EXPECT_TRUE(dialog.addCustomControl(FileSaveDialog::ePopupMenu, attributes_, kJpeg));
  }
  // Looks in the latest record, so it is meaningful after doModal. The result is null when nothing
  // was shown or the dialog had no such item.
  const platform::DialogRecord::Control* control(int item) {
    const platform::DialogRecord* r = host_.recorder().last();
    return r ? r->control(item) : nullptr;
  }
  std::map<std::string, std::string> attributes_;
};

TEST_F(SaveDialog, TheFormatsComeFromTheStringTableAndTheLastDefaultIsChosen) {
  struct Case {
    std::vector<std::uint32_t> types;
    std::uint32_t defaultType;
    std::vector<std::string> names, extensions;
    std::uint32_t selected;
  } const cases[] = {
      {{kJpeg, kTiff}, kJpeg, {"JPEG", "TIFF"}, {".jpg", ".tif"}, 0},
      {{kTiff, kJpeg, kJpeg}, kJpeg, {"TIFF", "JPEG", "JPEG"}, {".tif", ".jpg", ".jpg"}, 2},
      {{kTiff}, kJpeg, {"TIFF"}, {".tif"}, 0},
      // A type without rows shows its key between tildes.
      {{0x50494354}, 0, {"~1346978644~"}, {".~1346978644~"}, 0},
  };
  // In the second row JPEG is offered at 1 and 2, and the later one, 2, is selected. In the third
  // row the default is not among the types, and the selection falls back to 0.
  for (const Case& c : cases) {
    FileSaveDialog dialog;
    for (std::uint32_t t : c.types) dialog.addType(t);
    dialog.setDefault(c.defaultType);
    dialog.buildPopupMenu();
    std::vector<std::string> names, extensions;
    for (auto const& n : dialog.popupMenu().names) names.push_back(n.ToUTF8());
    for (auto const& e : dialog.popupMenu().extensions) extensions.push_back(e.ToUTF8());
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(extensions, c.extensions);
    EXPECT_EQ(dialog.selectedTypeIndex(), c.selected);
  }
}

TEST_F(SaveDialog, ATitleFromTheStringTableShowsAMissingKeyBetweenTildes) {
  FileSaveDialog dialog;
  // The text before the bar is the category and the text after it the key. A key without a row is
  // shown itself, without its category.
  dialog.setTitleFromXml("Quality|Worst");
  EXPECT_EQ(dialog.title(), "A quality of the very lowest kind");
  dialog.setTitleFromXml("Quality|Nowhere");
  EXPECT_EQ(dialog.title(), "~Nowhere~");
}

TEST_F(SaveDialog, ChangingTheFormatChangesTheExtensionOnlyWhereItEndsTheName) {
  FileSaveDialog dialog;
  dialog.addType(kJpeg);
  dialog.addType(kTiff);
  dialog.buildPopupMenu();
  struct Case {
    const char* name;
    const char* renamed;
  } const cases[] = {
      {"Study.jpg", "Study.tif"},
      {"Study", "Study.tif"},  // stripped by the user: the extension is added
      {"a.jpg.txt", "a.jpg.txt.tif"},
      {".jpg", ".tif"},
  };
  // The numbers are positions in the format list, here from 0 (.jpg) to 1 (.tif). "a.jpg.txt" does
  // not end in ".jpg", so nothing is cut and ".tif" is appended.
  for (const Case& c : cases) EXPECT_EQ(dialog.nameForFormat(c.name, 0, 1), c.renamed) << c.name;
  FileSaveDialog::MacCustomControl group;
  group.groupWidth = 150;
  // The offset is half the room left beside the group, rounded down: (428 - 150) / 2 = 139 and
  // (153 - 150) / 2 = 1. At width 100 the group does not fit, and the offset is 0, not negative.
  for (auto [width, offset] : std::vector<std::pair<int, int>>{{428, 139}, {151, 0}, {153, 1}, {100, 0}})
    EXPECT_EQ(group.offsetToCenter(width), offset) << width;
}

TEST_F(SaveDialog, TheQualityPopUpShowsItsSourceIsActiveWithJpegOnlyAndWritesOnSave) {
  // The dialog finds this source by its name, so it has to exist before the dialog is filled. It
  // lives through all three blocks, and each block starts from the value the one before it left.
  DataSource<short> quality("Test/Quality", short(2));
  const std::string study = pictures() + "/Study";
  {
    // Shown: five entries (item_5 is missing), the source's 2 as the third, JPEG chosen.
    FileSaveDialog dialog;
    fill(dialog, "Test/Quality");
    platform::DialogAnswer answer = platform::DialogAnswer::hit(platform::kFileDialogCancel);
    // Choices in the script count from 1, so 2 is the second format. The source counts from 0,
    // which is why its 2 appears as 3 in the pop-up below.
    answer.choose(platform::kFileDialogFormat, 2);  // TIFF, then Cancel
    host_.script().push(answer);
    EXPECT_FALSE(dialog.doModal(nullptr));
    const auto* format = control(platform::kFileDialogFormat);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->items, (std::vector<std::string>{"JPEG", "TIFF"}));
    EXPECT_EQ(format->value, 2);
    const auto* popup = control(platform::kFileDialogFirstControl);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->items.size(), 5u);
    EXPECT_EQ(popup->value, 3) << "the source's 2 is the third entry";
    // The widest entry at 130 % is wider than the pop-up's 150 points: it is widened to it.
    const long widest = Mac::TextMetrics::measureString(L"A quality of the very lowest kind").width;
    // Makes sure the sample text is wide enough to force the widening. Otherwise the width check
    // below would not test it.
    ASSERT_GT(widest * 130 / 100, 150);
    EXPECT_EQ(popup->width, widest * 130 / 100);
    EXPECT_FALSE(popup->enabled) << "greyed with TIFF";
    // The recorded field followed the change of format, while the dialog's own name and default
    // type stay as fill set them because of Cancel.
    EXPECT_EQ(host_.recorder().last()->editText(platform::kFileDialogPath), "Study.tif");
    EXPECT_EQ(quality.getValue(), 2) << "Cancel changes nothing";
    EXPECT_EQ(dialog.getFileName(), L"Study.jpg");
    EXPECT_EQ(dialog.getDefault(), kJpeg);
  }
  {
    // The second entry chosen and saved with JPEG: the source gets 1.
    FileSaveDialog dialog;
    fill(dialog, "Test/Quality");
    platform::DialogAnswer answer = platform::DialogAnswer::hit(platform::kFileDialogChoose);
    answer.choose(platform::kFileDialogFirstControl, 2);
    host_.script().push(answer);
    ASSERT_TRUE(dialog.doModal(nullptr));
    EXPECT_TRUE(control(platform::kFileDialogFirstControl)->enabled);
    EXPECT_EQ(quality.getValue(), 1);
    EXPECT_EQ(dialog.getFileName(), L"Study.jpg");
    EXPECT_EQ(dialog.chosenType(), kJpeg);
  }
  {
    // TIFF chosen and saved: the pop-up was greyed, so its choice is not written.
    FileSaveDialog dialog;
    fill(dialog, "Test/Quality");
    platform::DialogAnswer answer = platform::DialogAnswer::hit(platform::kFileDialogChoose);
    answer.type(platform::kFileDialogPath, "Plain");
    // The order matters: the pop-up is set while JPEG still has it enabled, and only then does the
    // format change to TIFF. Written back, the fifth entry would have been 4, but the source keeps
    // the 1 of the block before.
    answer.choose(platform::kFileDialogFirstControl, 5).choose(platform::kFileDialogFormat, 2);
    host_.script().push(answer);
    ASSERT_TRUE(dialog.doModal(nullptr));
    EXPECT_EQ(dialog.getFileName(), L"Plain.tif");
    EXPECT_EQ(dialog.chosenType(), kTiff);
    EXPECT_EQ(quality.getValue(), 1) << "chosen while JPEG was shown, but TIFF was saved";
  }
}

TEST_F(SaveDialog, AnUnknownSourceLeavesThePopUpAtItsFirstEntryAndSavesNothing) {
  DataSource<long> wrongType("Test/Long", 3L);
  // The first name belongs to no source. The second is registered but holds a long, where the
  // pop-up works with a short.
  for (const char* source : {"Test/Nowhere", "Test/Long"}) {
    SCOPED_TRACE(source);
    FileSaveDialog dialog;
    fill(dialog, source);
    platform::DialogAnswer answer = platform::DialogAnswer::hit(platform::kFileDialogChoose);
    answer.choose(platform::kFileDialogFirstControl, 4);
    host_.script().push(answer);
    ASSERT_TRUE(dialog.doModal(nullptr));
    EXPECT_EQ(control(platform::kFileDialogFirstControl)->value, 4);
    EXPECT_EQ(wrongType.getValue(), 3L);
  }
  // Nothing is chosen this time, so the recorded value is the one the pop-up opened with: 1, its
  // first entry.
  FileSaveDialog dialog;
  fill(dialog, "Test/Nowhere");
  cancel();
  dialog.doModal(nullptr);
  EXPECT_EQ(control(platform::kFileDialogFirstControl)->value, 1);
}

}  // namespace
