// Save As, Save and page import through file dialogs answered with typed paths: the type follows
// the name's extension, a cancel leaves the document as it was, the JPEG quality pop-up takes
// effect, and files handed to the program become pages only when they are images.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "document_test_support.h"
#include "documents/DocumentsHooks.h"
#include "documents/DocumentsState.h"
#include "documents/saving/NewDocumentSettings.h"
#include "documents/opening/OpenFiles.h"
#include "documents/pict/PictFiles.h"
#include "documents/saving/SafeSave.h"
#include "documents/saving/SaveCommands.h"
#include "documents/saving/SaveFileTypes.h"
#include "documents/saving/SaveOptions.h"
#include "documents/tiff/TiffFiles.h"
#include "framework/DataSource.h"
#include "framework/files/FileDialogs.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "platform/dialogs/DialogHost.h"
#include "selection/masks/MaskList.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/backends/HeadlessBackend.h"

namespace fs = std::filesystem;
namespace fw = Vonti::Tessary::Framework;

namespace {

using namespace doctest;

// The hooks are plain function pointers, so their lambdas can capture nothing and reach the
// running test's recorded_ through this pointer instead. It is valid only while a fixture lives,
// and SetUp points it at the new one each time.
std::vector<std::string>* g_recorded = nullptr;

TKVStringUTF8 U(std::string const& s) {
  TKVStringUTF8 out;
  out.FromCPtr(s.c_str());
  return out;
}

// Runs the save commands on a small document in a folder of its own, with a scripted dialog host
// in place of the real one. A test queues answers, calls the command, then checks the files, the
// document and the recorded calls. Members outlive TearDown, so the hooks are still in place while
// the document is disposed. backend_ must stay declared before host_, which is built on it.
class SaveCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // Paths are compared as text, so the root is made canonical first: a symbolic link in it could
    // give the same file two spellings. The process id keeps test processes that run at once out
    // of each other's folders.
    root_ = fs::canonical(ScratchRoot()) / ("jot-savecmd-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "elsewhere");
    g_recorded = &recorded_;
    saved_ = platform::DialogHost::current();
    host_.setAnswersAutomatically(true);
    platform::DialogHost::setCurrent(&host_);
    naming_ = fw::file_type_naming();
    // Asks get_cfs_type first and falls back to file_type_of when the type is still zero. That is
    // why type must start at zero: it is the sign that nothing was found.
    fw::file_type_naming().typeOfFile = [](std::string const& path) {
      std::uint32_t type = 0;
      get_cfs_type(U(path), &type, false);
      return type ? type : file_type_of(U(path), {});
    };
    // Goes from file type to save type to extension, so 'JPEG' becomes 5 and then ".jpg". A type
    // without a save type becomes -1, which has an empty extension.
    fw::file_type_naming().extensionOf = [](std::uint32_t type) {
      return std::string(sot2ext(type2sot(type)));
    };
    fw::FileLocationMgr::reset();
    fw::FileLocationMgr::setDefaultFolder(root_.string());
    // Both sides are below 20, so v * 20 + h gives each pixel its own value, and it stays below
    // 256, leaving the alpha byte at 0xFF. For example v = 3, h = 5 gives 65, the pixel
    // 0xFF000041.
    doc_ = MakeDocument(8, 10, [](short v, short h) { return 0xFF000000u | std::uint32_t(v * 20 + h); });
    doc_->setFileName(U("Untitled"));
    documents_state.saveAlpha = false;  // the recorded flags below start without it
  }
  void TearDown() override {
    // host_ dies with the fixture, so the former host has to be current again before that.
    platform::DialogHost::setCurrent(saved_);
    fw::file_type_naming() = naming_;
    fw::FileLocationMgr::reset();
    if (doc_) doc_->Dispose();
    // With an error code, a removal that fails does not throw out of TearDown.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Only queues the answer, so it must come before the command that opens the dialog. The path is
  // typed even when hit is a cancel.
  void Answer(std::string const& path, int hit = platform::kFileDialogChoose) {
    host_.script().push(platform::DialogAnswer::hit(hit).type(platform::kFileDialogPath, path));
  }
  std::string At(std::string const& name) { return (root_ / name).string(); }

  fs::path root_;
  canvas* doc_ = nullptr;
  ScopedRestore<JpegExportSettings> jpeg_{documents_state.jpeg};  // a JPEG save sets the quality
  // Members are built before SetUp runs, so this sees the setting as it was before SetUp turns it
  // off.
  ScopedRestore<bool> saveAlpha_{documents_state.saveAlpha};      // a TIFF save may set it
  std::vector<std::string> recorded_;
  fw::FileTypeNaming naming_;
  platform::HeadlessBackend backend_{100, 100};
  platform::DialogHost host_{backend_};
  platform::DialogHost* saved_ = nullptr;
  // Alerts do nothing and message boxes answer 1 at once, so no test waits for a user.
  ScopedHook<void (*)(short)> alert_{picture_hooks().stop_alert, [](short) {}};
  ScopedHook<short (*)(std::string const&, MessageBoxType)> box_{
      documents_hooks().message_box, [](std::string const&, MessageBoxType) -> short { return 1; }};
  ScopedHook<void (*)()> save_{save_command_hooks().record_save, [] { g_recorded->push_back("save"); }};
  ScopedHook<void (*)(TKVStringUTF8 const&, short, short)> saveAs_{
      save_command_hooks().record_save_as, [](TKVStringUTF8 const& path, short type, short flags) {
        // Path, type and flags go into one string, so a single comparison checks all three as well
        // as the number and order of the calls.
        g_recorded->push_back("save_as " + path.ToUTF8() + " " + std::to_string(type) + " " +
                              std::to_string(flags));
      }};
};

TEST_F(SaveCommands, SaveAsTakesTheTypeOfTheTypedExtension) {
  struct Case {
    std::string typed;
    std::string file;
    short saveType;
  };
  // The first name has no extension and gets the native one. The others must win over the native
  // type that each round sets.
  Case const cases[] = {{At("Study"), "Study.rif", kSaveNative},
                        {At("Study.png"), "Study.png", kSavePng},
                        {At("elsewhere/Study.tif"), "elsewhere/Study.tif", kSaveTiff},
                        {At("Study.jpg"), "Study.jpg", kSaveJpeg}};
  for (Case const& c : cases) {
    recorded_.clear();
    // Without this reset a round would start from the type the round before it left, and a type
    // kept by mistake could pass as one taken from the name.
    set_document_save_type(doc_, kSaveNative);
    Answer(c.typed);
    EXPECT_EQ(save_as(doc_), 1) << c.typed;
    EXPECT_TRUE(fs::exists(At(c.file))) << c.typed;
    EXPECT_EQ(document_save_type(doc_), c.saveType) << c.typed;
    EXPECT_EQ(doc_->getFullPathPOSIX().ToUTF8(), At(c.file));
    EXPECT_TRUE(doc_->has_been_saved);
    // The trailing 0 is the save-alpha flag, which SetUp turned off and no check box here turns
    // on.
    EXPECT_EQ(recorded_,
              std::vector<std::string>{"save_as " + At(c.file) + " " + std::to_string(c.saveType) + " 0"});
    EXPECT_EQ(fw::FileLocationMgr::get(fw::FileLocationMgr::kFileSaveAs), doc_->getPathPOSIX().ToUTF8());
  }
  // Save now writes in place, without a dialog.
  recorded_.clear();
  // write_file and save_as return 1 for success, while write_out_file, used further down, returns
  // 0.
  EXPECT_EQ(write_file(doc_, false, false, true), 1);
  EXPECT_EQ(recorded_, std::vector<std::string>{"save"});
  // All four answers were used up by the loop, so a dialog opened by this save would have found
  // none.
  EXPECT_TRUE(host_.script().empty());
}

TEST_F(SaveCommands, ACancelledSaveAsLeavesTheDocumentAsItWas) {
  // The document's folder differs from the typed one, and the typed name asks for another type, so
  // taking over any part of a cancelled answer would show in the checks below.
  doc_->setPathPOSIX(U(root_.string() + "/elsewhere/"));
  doc_->changed = true;
  Answer(At("Study.jpg"), platform::kFileDialogCancel);
  EXPECT_EQ(save_as(doc_), 0);
  EXPECT_EQ(document_save_type(doc_), kSaveNative);
  EXPECT_EQ(doc_->getFileName().ToUTF8(), "Untitled");
  EXPECT_EQ(doc_->getPathPOSIX().ToUTF8(), root_.string() + "/elsewhere/");
  EXPECT_TRUE(bool(doc_->changed));
  EXPECT_TRUE(recorded_.empty());
  // An iterator equal to the default one is at its end, which means the folder is empty.
  EXPECT_EQ(fs::directory_iterator(root_ / "elsewhere"), fs::directory_iterator());
}

TEST_F(SaveCommands, TheJpegChoicesSetTheQualityAndTheImageMaps) {
  JpegExportSettings const saved = documents_state.jpeg;
  // The dialog's choices reach the save through data sources found by name, so these objects must
  // live until save_as returns. Choice 4 comes out as quality 0.3.
  fw::DataSource<short> quality(kJpegQualitySourceName, short(4));
  fw::DataSource<bool> clientMap(kImageMapChoices[2].dataSource, true);
  Answer(At("Low.jpg"));
  ASSERT_EQ(save_as(doc_), 1);
  EXPECT_FLOAT_EQ(documents_state.jpeg.quality, 0.3f);
  EXPECT_TRUE(documents_state.jpeg.clientSideMap);
  EXPECT_FALSE(documents_state.jpeg.ncsaMap);
  EXPECT_TRUE(fs::exists(At("Low.jpg.CS.htm"))) << "the map is named after the image, not its temporary name";
  EXPECT_FALSE(fs::exists(At("Low.jpg.NCSA.map")));
  // The quality source still holds 4, so a PNG save that read it would turn this 0.5 back into
  // 0.3.
  documents_state.jpeg.quality = 0.5f;
  Answer(At("Low.png"));
  ASSERT_EQ(save_as(doc_), 1);
  EXPECT_FLOAT_EQ(documents_state.jpeg.quality, 0.5f) << "only a JPEG choice sets it";
  documents_state.jpeg = saved;
}

// The TIFF check box is the save-alpha setting: it decides whether the mask goes into the file
// as its alpha and is recorded with the save; other types leave it as it is.
TEST_F(SaveCommands, TheTiffCheckBoxSetsTheSaveAlphaSettingThatIsWrittenAndRecorded) {
  AddMaskChannel(doc_, 8, 10, 0, [](short v, short h) { return std::uint8_t(v * 10 + h); });
  struct Case {
    char const* name;
    bool checked;
    bool setting;  // after the save
    bool maskInFile;
  };
  // The order matters because the setting carries over. Flat.tif turns it off, Page.png must leave
  // it off although its box is checked, and Again.tif turns it on again.
  Case const cases[] = {{"Alpha.tif", true, true, true},
                        {"Flat.tif", false, false, false},
                        {"Page.png", true, false, false},
                        {"Again.tif", true, true, true}};
  for (Case const& c : cases) {
    recorded_.clear();
    fw::DataSource<bool> box(kSaveAlphaChoice.dataSource, c.checked);
    Answer(At(c.name));
    ASSERT_EQ(save_as(doc_), 1) << c.name;
    EXPECT_EQ(documents_state.saveAlpha, c.setting) << c.name;
    EXPECT_EQ(recorded_, std::vector<std::string>{"save_as " + At(c.name) + " " +
                                                  std::to_string(document_save_type(doc_)) + " " +
                                                  (c.setting ? "1" : "0")})
        << c.name;
    if (document_save_type(doc_) != kSaveTiff) continue;
    // Only the head is compared, built afresh from the document's size, its resolution (72 when
    // none is set) and whether a mask is expected.
    std::vector<std::uint8_t> const head = tiff_file_head(
        doc_->width, doc_->height, doc_->resolution > 0 ? doc_->resolution : 72.0, c.maskInFile);
    std::ifstream in(At(c.name), std::ios::binary);
    std::vector<std::uint8_t> start(head.size());
    in.read(reinterpret_cast<char*>(start.data()), std::streamsize(start.size()));
    EXPECT_EQ(start, head) << c.name;
  }
  FreeMaskChannels(doc_);
}

TEST_F(SaveCommands, ImportedPagesTakeTheNewPaperUnlessNative) {
  std::uint32_t const paper = new_document_settings.new_picture_paper_color;
  // The two papers differ, so the page's colour tells its source: the native file brings back
  // 0x00ABCDEF, while the PNG page gets 0x00123456 from the settings.
  new_document_settings.new_picture_paper_color = 0x00123456;
  doc_->paper_color = 0x00ABCDEF;
  struct Case {
    short saveType;
    char const* name;
    std::uint32_t paper;
  };
  Case const cases[] = {{kSaveNative, "Page.rif", 0x00ABCDEF}, {kSavePng, "Page.png", 0x00123456}};
  for (Case const& c : cases) {
    set_document_save_type(doc_, c.saveType);
    doc_->setPathPOSIX(U(root_.string() + "/"));
    doc_->setFileName(U(c.name));
    ASSERT_EQ(write_out_file(doc_, 0, false, false, true, false), 0);
    TKVStringUTF8 const path = U(At(c.name));
    // With a path no dialog opens; a null pointer asks through the dialog. The caller disposes the
    // page it gets.
    canvas* page = import_page(&path);
    ASSERT_NE(page, nullptr) << c.name;
    EXPECT_EQ(page->paper_color, c.paper) << c.name;
    EXPECT_EQ(page->width, doc_->width);
    page->Dispose();
  }
  // Through the dialog: a cancel gives nothing, without an alert.
  Answer(At("Page.png"), platform::kFileDialogCancel);
  EXPECT_EQ(import_page(nullptr), nullptr);
  Answer(At("Page.png"));
  canvas* page = import_page(nullptr);
  ASSERT_NE(page, nullptr);
  page->Dispose();
  EXPECT_EQ(fw::FileLocationMgr::get(fw::FileLocationMgr::kFileOpen), root_.string() + "/");
  new_document_settings.new_picture_paper_color = paper;
}

TEST_F(SaveCommands, FilesHandedToTheProgramBecomePagesOnlyWhenTheyAreImages) {
  // A static can be used by the hook's lambda without a capture. It outlives the test, so it is
  // cleared for a repeated run.
  static std::vector<std::string> imported;
  imported.clear();
  ScopedHook<void (*)(TKVStringUTF8 const&)> import{
      save_command_hooks().import_page, [](TKVStringUTF8 const& path) { imported.push_back(path.ToUTF8()); }};
  set_document_save_type(doc_, kSaveJpeg);
  doc_->setPathPOSIX(U(root_.string() + "/"));
  doc_->setFileName(U("photo.jpg"));
  ASSERT_EQ(write_out_file(doc_, 0, false, false, true, false), 0);
  // A picture is known by its extension alone, as the program's file-type table names it.
  ScopedHook<std::uint32_t (*)(std::string const&)> byExtension{
      documents_hooks().file_type_from_extension, [](std::string const& name) -> std::uint32_t {
        // The size check comes first because size() - 4 would wrap round for a shorter name and
        // make substr throw.
        return name.size() > 4 && name.substr(name.size() - 4) == ".pct" ? kPictFileType : 0u;
      }};
  set_document_save_type(doc_, kSavePict);
  doc_->setFileName(U("drawing.pct"));
  ASSERT_EQ(write_out_file(doc_, 0, false, false, true, false), 0);
  std::ofstream(At("notes.txt")) << "text";
  // The file holds just a PNG signature, which is enough for it to count as an image when it can
  // be read. The temporary stream closes at the end of the statement, before the permissions go.
  std::ofstream(At("locked.png")) << "\x89PNG\r\n\x1a\n";
  fs::permissions(At("locked.png"), fs::perms::none);
  // Root reads files whatever their permission bits say, so for root the locked file is expected
  // to be imported.
  bool const rootReadsAll = ::geteuid() == 0;
  struct Case {
    char const* name;
    bool opened;  // false: the caller says "not opened"
  };
  Case const cases[] = {{"photo.jpg", true},    {"drawing.pct", true}, {"notes.txt", false},
                        {"missing.png", false}, {"elsewhere", false},  {"locked.png", rootReadsAll}};
  for (Case const& c : cases) EXPECT_EQ(auto_open_file(U(At(c.name))), c.opened) << c.name;
  std::vector<std::string> want{At("photo.jpg"), At("drawing.pct")};
  if (rootReadsAll) want.push_back(At("locked.png"));
  EXPECT_EQ(imported, want);
  fs::permissions(At("locked.png"), fs::perms::owner_all);

  // The picture opens through the path every open takes, as a page of its own save type.
  TKVStringUTF8 const picture = U(At("drawing.pct"));
  canvas* page = import_page(&picture);
  ASSERT_NE(page, nullptr) << "a picture on the command line opens";
  EXPECT_EQ(document_save_type(page), kSavePict);
  EXPECT_EQ(page->getFileName().ToUTF8(), "drawing.pct");
  dispose_mask_params(page);  // the picture's alpha came as a mask channel
  page->Dispose();
}

}  // namespace
