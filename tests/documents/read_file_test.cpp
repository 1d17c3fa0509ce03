// Opening documents into windows: which files the open dialog lists, a file already open coming
// forward instead of being read twice, several files chosen at once, choosing without reading,
// reverting in place, and what failures leave in the recent-documents list.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ScratchRoot.h"
#include "document_test_support.h"
#include "documents/DocumentsHooks.h"
#include "documents/opening/OpenFiles.h"
#include "documents/opening/ReadFile.h"
#include "documents/saving/SafeSave.h"
#include "documents/saving/SaveFileTypes.h"
#include "documents/saving/SaveOptions.h"
#include "documents/files/SavedSFState.h"
#include "framework/files/FileDialogs.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/backends/HeadlessBackend.h"

namespace fs = std::filesystem;
namespace fw = Vonti::Tessary::Framework;

namespace {

using namespace doctest;

// Runs the opening code against real files in a scratch folder, with windows, alerts, menus and
// the recent list replaced by hooks that only record what they were asked. Saved writes a document
// to disk, Answer queues a reply for the file dialog, and Read or open_file then opens the file.
// The hooks write to the fixture's Seen through g_seen, and the tests compare its lists and
// counters. A test that needs a fresh record resets Seen between steps. Documents must be held in
// either docs_ or Seen's opened list, never both, because TearDown disposes of the contents of
// each.
constexpr std::uint32_t Code(char const (&c)[5]) { return platform::fourCharCode(c); }

TKVStringUTF8 U(std::string const& s) {
  TKVStringUTF8 out;
  out.FromCPtr(s.c_str());
  return out;
}

// What opening asked of the windows and the recent list.
struct Seen {
  std::vector<canvas*> windows;  // the documents the program keeps windows for
  std::vector<canvas*> activated;
  std::vector<canvas*> opened;  // new windows, in order
  std::vector<std::string> recent;
  int dropped = 0;
  int reverted = 0;
  // The mask list ("masks"), the layer controls ("layers") and the menus ("menus") brought up to
  // date, in order.
  std::vector<std::string> updates;
};
// The hooks are plain function pointers, so their lambdas can't capture the fixture and reach its
// record through this global. Assigning seen_ = Seen{} clears the record without moving it, so the
// pointer stays valid.
Seen* g_seen = nullptr;

// Gives each test its own folder, scripted dialogs and recording hooks. The global state it
// replaces (main buffer, dialog host, remembered folders) is put back or reset in TearDown, while
// the hooks are held by members that live as long as the fixture.
class ReadFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root is made canonical because tests compare whole path strings; a symbolic link in the
    // scratch path would otherwise make an equal file look different. The process id keeps test
    // processes running side by side out of each other's folder.
    root_ = fs::canonical(ScratchRoot()) / ("jot-readfile-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "more");
    g_seen = &seen_;
    saved_ = platform::DialogHost::current();
    host_.setAnswersAutomatically(true);
    platform::DialogHost::setCurrent(&host_);
    fw::FileLocationMgr::reset();
    SavedSFState::GetInstance().Initialize();
    // The remembered open folder starts out cleared, so a test can tell whether a choice changed
    // it.
    SavedSFState::Open()->path.clear();
    mainBuffer_ = canvas::main_buffer;
    // No document is current at the start; a test that needs one sets main_buffer itself.
    canvas::main_buffer = nullptr;
  }
  void TearDown() override {
    // Restored before the documents go, so that main_buffer isn't left pointing at one disposed of
    // below.
    canvas::main_buffer = mainBuffer_;
    platform::DialogHost::setCurrent(saved_);
    fw::FileLocationMgr::reset();
    SavedSFState::finalize();
    for (canvas* d : docs_) d->Dispose();
    // Windows' documents are disposed of here only if the test has not moved them to docs_; one
    // held in both lists would be disposed of twice.
    for (canvas* d : seen_.opened) d->Dispose();
    std::error_code ec;
    // The error_code overload doesn't throw, so a failed cleanup can't end the test with an
    // exception.
    fs::remove_all(root_, ec);
  }
  std::string At(std::string const& name) { return (root_ / name).string(); }
  // A 6 x 9 document written as `name` (its type from its extension); kept until the end.
  canvas* Saved(std::string const& name, std::uint32_t paper = 0x00112233) {
    canvas* doc =
        MakeDocument(6, 9, [](short v, short h) { return 0xFF000000u | std::uint32_t(v * 30 + h * 7); });
    // Recorded before the write, so the document is disposed of even when writing fails.
    docs_.push_back(doc);
    doc->paper_color = paper;
    fs::path const p(At(name));
    // The folder is given with its trailing slash and the file name separately; the tests later
    // expect the full path to be the two joined.
    doc->setPathPOSIX(U(p.parent_path().string() + "/"));
    doc->setFileName(U(p.filename().string()));
    // The type has to be set before write_out_file: it is what makes "Study.png" a PNG and
    // "Study.rif" a native file.
    set_document_save_type(doc, type2sot(TypeFromExtension(name)));
    EXPECT_EQ(write_out_file(doc, 0, false, false, true, false), 0) << name;
    return doc;
  }
  // Queues one dialog reply: the button hit and the text typed as the path. Several files are
  // given as one text with a newline between paths. The reply must be queued before the call that
  // shows the dialog.
  void Answer(std::string const& typed, int hit = platform::kFileDialogChoose) {
    host_.script().push(platform::DialogAnswer::hit(hit).type(platform::kFileDialogPath, typed));
  }
  canvas* Read(std::string const& path, bool revert = false) {
    TKVStringUTF8 file = U(path);
    canvas* doc = read_file(&file, revert, false, false, false, false, false, true, true, nullptr, nullptr);
    // A revert returns the document passed over as current, which docs_ already holds; adding it
    // again would dispose of it twice.
    if (doc && !revert) docs_.push_back(doc);
    return doc;
  }

  fs::path root_;
  Seen seen_;
  std::vector<canvas*> docs_;
  canvas* mainBuffer_ = nullptr;
  // host_ is constructed from backend_, so backend_ must be declared first.
  platform::HeadlessBackend backend_{100, 100};
  platform::DialogHost host_{backend_};
  platform::DialogHost* saved_ = nullptr;
  ScopedHook<void (*)(short)> alert_{picture_hooks().stop_alert, [](short) {}};
  // Answers each message box with 1 at once, so that no failure path waits for a user.
  ScopedHook<short (*)(std::string const&, MessageBoxType)> box_{
      documents_hooks().message_box, [](std::string const&, MessageBoxType) -> short { return 1; }};
  ScopedHook<std::uint32_t (*)(std::string const&)> ext_{documents_hooks().file_type_from_extension,
                                                         TypeFromExtension};
  // Opening sees as already open only what the test puts in windows. Documents from Read are not
  // added by themselves, so the same file can be read twice unless the test lists it.
  ScopedHook<std::vector<canvas*> (*)()> windows_{open_file_hooks().documents_with_windows,
                                                  [] { return g_seen->windows; }};
  ScopedHook<void (*)(canvas*)> active_{open_file_hooks().make_active,
                                        [](canvas* doc) { g_seen->activated.push_back(doc); }};
  // Stands in for a new window: records the document, makes it current and reports success. After
  // several files, main_buffer is therefore the last one opened.
  ScopedHook<bool (*)(canvas*)> window_{open_file_hooks().make_edit_window, [](canvas* doc) {
                                          g_seen->opened.push_back(doc);
                                          canvas::main_buffer = doc;
                                          return true;
                                        }};
  // Pushes the same "menus" entry as document_opened, so the order of updates can be compared for
  // both; the reverted counter tells the two apart.
  ScopedHook<void (*)(canvas*)> reverted_{open_file_hooks().document_reverted, [](canvas*) {
                                            ++g_seen->reverted;
                                            g_seen->updates.push_back("menus");
                                          }};
  ScopedHook<void (*)(canvas*, bool)> opened_{open_file_hooks().document_opened,
                                              [](canvas*, bool) { g_seen->updates.push_back("menus"); }};
  ScopedHook<void (*)()> masks_{picture_hooks().mask_list_reset, [] { g_seen->updates.push_back("masks"); }};
  ScopedHook<void (*)(bool)> layers_{picture_hooks().flo_reset, [](bool full) {
                                       g_seen->updates.push_back(full ? "layers" : "layers in part");
                                     }};
  ScopedHook<void (*)(TKVStringUTF8 const&, TKVStringUTF8 const&)> recent_{
      open_file_hooks().add_to_recent, [](TKVStringUTF8 const& path, TKVStringUTF8 const& title) {
        g_seen->recent.push_back(path.ToUTF8() + " | " + title.ToUTF8());
      }};
  ScopedHook<void (*)()> drop_{open_file_hooks().remove_current_from_recent, [] { ++g_seen->dropped; }};
};

TEST_F(ReadFile, TheOpenDialogListsFilesByTheirBytesThenTheirExtension) {
  Saved("picture.png");
  std::ofstream(At("notes.txt")) << "just text";
  std::ofstream(At("named.jpg")) << "text named as a JPEG";
  // 600 zero bytes give the content check nothing to go by, so the type comes from the extension.
  // The file is refused under kAnyListedType but listed when PICT is the filter.
  std::ofstream(At("old.pct")) << std::string(600, '\0');
  std::ofstream(At(".hidden.png")) << "x";
  // The same bytes as picture.png under a name with no extension, so only the content can get it
  // listed.
  fs::copy_file(At("picture.png"), At("no-extension"));
  std::vector<std::uint32_t> const pictures(std::begin(kOpenPictureTypes), std::end(kOpenPictureTypes));
  struct Case {
    std::string path;
    bool folder;
    std::uint32_t filterType;
    bool listed;
  };
  Case const cases[] = {
      {At("more"), true, kAnyListedType, true},
      {At("picture.png"), false, kAnyListedType, true},
      {At("no-extension"), false, kAnyListedType, true},  // the bytes say PNG
      {At("named.jpg"), false, kAnyListedType, true},     // the extension says JPEG
      {At("notes.txt"), false, kAnyListedType, false},
      {At("old.pct"), false, kAnyListedType, false},  // a type no reader takes
      {At(".hidden.png"), false, kAnyListedType, false},
      {At("missing.txt"), false, kAnyListedType, false},
      // One filter type alone: only files of that type.
      {At("picture.png"), false, Code("PNGf"), true},
      {At("named.jpg"), false, Code("PNGf"), false},
      {At("old.pct"), false, Code("PICT"), true},
  };
  for (Case const& c : cases)
    EXPECT_EQ(NavFileFilter(c.path, c.folder, pictures, c.filterType), c.listed)
        << c.path << " filter " << std::hex << c.filterType;
  std::vector<std::uint32_t> const hoses(std::begin(kOpenImageHoseTypes), std::end(kOpenImageHoseTypes));
  // The same PNG that passes with the picture types is refused with the image hose types: the list
  // handed in decides, not the file alone.
  EXPECT_FALSE(NavFileFilter(At("picture.png"), false, hoses, kAnyListedType));
}

TEST(OpenTypeList, HoldsFifteenTypesAndNoneOnceFrozen) {
  GetFilePrivateData data;
  for (std::uint32_t t = 1; t <= 15; ++t) EXPECT_TRUE(data.AddType(t)) << t;
  // The list takes 15 types; the 16th is refused and leaves the 15 in place.
  EXPECT_FALSE(data.AddType(16));
  EXPECT_EQ(data.types().size(), 15u);
  GetFilePrivateData frozen;
  EXPECT_TRUE(frozen.AddType(Code("RIFF")));
  frozen.Freeze();
  // Freezing refuses new types but keeps those already added, so RIFF is still there below.
  EXPECT_FALSE(frozen.AddType(Code("TIFF")));
  ASSERT_EQ(frozen.types().size(), 1u);
  EXPECT_EQ(frozen.types()[0], Code("RIFF"));
}

TEST_F(ReadFile, AFileReadBecomesASavedDocumentAndJoinsTheRecentList) {
  struct Case {
    char const* name;
    std::uint32_t paper;  // non-native files have no paper colour of their own
  };
  // Both files are saved with paper 0x00112233. The native one brings it back, while the PNG comes
  // back with white.
  Case const cases[] = {{"Study.rif", 0x00112233}, {"Study.png", 0xFFFFFFFF}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    seen_ = Seen{};
    Saved(c.name);
    canvas* doc = Read(At(c.name));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->has_been_saved, 1);
    EXPECT_EQ(doc->paper_color, c.paper);
    EXPECT_EQ(doc->getFullPathPOSIX().ToUTF8(), At(c.name));
    // A single entry, path and title joined by the recent hook, shows that one read adds the file
    // once.
    EXPECT_EQ(seen_.recent, std::vector<std::string>{At(c.name) + " | " + c.name});
    EXPECT_EQ(seen_.dropped, 0);
  }
  // The same file spelled another way is still the same file.
  seen_ = Seen{};
  // "more" exists from SetUp, so the detour can be resolved on disk. The windows list is empty, so
  // the file is read again and not taken as already open.
  canvas* doc = Read(root_.string() + "/more/../Study.png");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->getFullPathPOSIX().ToUTF8(), At("Study.png"));
}

TEST_F(ReadFile, AFileAlreadyOpenComesForwardInsteadOfBeingReadAgain) {
  Saved("Study.rif");
  Saved("Other.rif");
  canvas* study = Read(At("Study.rif"));
  canvas* other = Read(At("Other.rif"));
  ASSERT_TRUE(study && other);
  seen_ = Seen{};
  // Both documents now count as open, with the other one current, so asking for Study.rif has to
  // switch.
  seen_.windows = {other, study};
  canvas::main_buffer = other;
  // Null here doesn't mean a failure: the file was brought forward, as the activated list shows,
  // and no new document was made.
  EXPECT_EQ(Read(At("Study.rif")), nullptr);
  EXPECT_EQ(seen_.activated, std::vector<canvas*>{study});
  EXPECT_TRUE(seen_.recent.empty());
  // Already the current one: nothing to do.
  seen_.activated.clear();
  canvas::main_buffer = study;
  EXPECT_EQ(Read(At("Study.rif")), nullptr);
  EXPECT_TRUE(seen_.activated.empty());
  // A document of that name in another folder is another file.
  fs::copy_file(At("Study.rif"), At("more/Study.rif"));
  // Study.rif is still in the windows list, so a match by file name alone would return null here.
  canvas* copy = Read(At("more/Study.rif"));
  EXPECT_NE(copy, nullptr);
  EXPECT_TRUE(seen_.activated.empty());
}

TEST_F(ReadFile, FailuresGiveNothingAndDropTheEntryBeingOpened) {
  std::ofstream(At("notes.txt")) << "just text";
  for (std::string const& path : {At("missing.rif"), At("notes.txt"), At("more")}) {
    SCOPED_TRACE(path);
    // Reset for each path, so the count of 1 below belongs to that failure alone.
    seen_ = Seen{};
    EXPECT_EQ(Read(path), nullptr);
    EXPECT_EQ(seen_.dropped, 1);
    EXPECT_TRUE(seen_.recent.empty());
  }
}

TEST_F(ReadFile, SeveralFilesChosenOpenEachInAWindowTheFirstLast) {
  Saved("One.rif");
  Saved("Two.png");
  Saved("Three.rif");
  // Set to another folder first, so that the checks further down show the choice changed it.
  fw::FileLocationMgr::setDefaultFolder(At("more"));
  Answer(At("One.rif") + "\n" + At("Two.png") + "\n" + At("Three.rif"));
  ASSERT_TRUE(open_file(U(""), false, true, true));
  ASSERT_EQ(seen_.opened.size(), 3u);
  // The first file chosen is opened after the others, which leaves it current: One, Two, Three
  // open as Two, Three, One.
  EXPECT_EQ(seen_.opened[0]->getFileName().ToUTF8(), "Two.png");
  EXPECT_EQ(seen_.opened[1]->getFileName().ToUTF8(), "Three.rif");
  EXPECT_EQ(seen_.opened[2]->getFileName().ToUTF8(), "One.rif");
  EXPECT_EQ(seen_.recent.size(), 3u);
  // The folder chosen from is remembered for the next open.
  EXPECT_EQ(get_stdfile_location(), root_.string() + "/");
  EXPECT_EQ(SavedSFState::Open()->path, root_.string() + "/");
  // One file that is not there refuses the whole choice.
  docs_.insert(docs_.end(), seen_.opened.begin(), seen_.opened.end());
  seen_ = Seen{};
  Answer(At("One.rif") + "\n" + At("gone.rif"));
  // One.rif exists, yet it isn't opened either: the choice is checked as a whole before any window
  // is made.
  EXPECT_FALSE(open_file(U(""), false, true, true));
  EXPECT_TRUE(seen_.opened.empty());
  // The queued answer was used up, so the refusal came from the dialog's choice and not from an
  // earlier exit.
  EXPECT_TRUE(host_.script().empty());
}

TEST_F(ReadFile, ACancelledDialogOpensNothing) {
  Saved("One.rif");
  // A valid path is typed, so only the cancel button can be the reason nothing opens.
  Answer(At("One.rif"), platform::kFileDialogCancel);
  EXPECT_FALSE(open_file(U(""), false, true, true));
  EXPECT_TRUE(seen_.opened.empty());
  // Cancelling is not a failed read: the recent entry is kept, unlike in the failure cases, where
  // dropped becomes 1.
  EXPECT_EQ(seen_.dropped, 0);
  EXPECT_EQ(SavedSFState::Open()->path, "");
}

TEST_F(ReadFile, ChoosingOnlyGivesThePathAndNameWithoutReading) {
  Saved("Hose.rif");
  Saved("Picture.png");
  TKVStringUTF8 file, name;
  Answer(At("Hose.rif"));
  // Called directly and not through Read, which adds results to docs_ for disposal; the value
  // returned here is a marker, not a document that was read.
  EXPECT_EQ(read_file(&file, false, true, true, false, false, false, true, true, &name, nullptr),
            kFileChosenOnly);
  EXPECT_EQ(file.ToUTF8(), At("Hose.rif"));
  EXPECT_EQ(name.ToUTF8(), "Hose.rif");
  EXPECT_TRUE(seen_.recent.empty());
  // Choosing a hose remembers its folder in a state of its own, separate from the one for opening
  // documents.
  EXPECT_EQ(SavedSFState::ImageHose()->path, root_.string() + "/");
  // Image hoses are native files: a PNG is not offered.
  TKVStringUTF8 none;
  Answer(At("Picture.png"));
  EXPECT_EQ(read_file(&none, false, true, true, false, false, false, true, true, nullptr, nullptr), nullptr);
}

TEST_F(ReadFile, OpenFileGivesTheWindowAndTheSelectionItWasSavedWith) {
  struct Case {
    char const* name;
    std::uint8_t maskSelection;  // native pixels carrying a top byte hold a selection
  };
  Case const cases[] = {{"Study.rif", 1}, {"Study.png", 0}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    seen_.opened.clear();
    Saved(c.name);
    // Cleared after Saved, so that only updates made by opening are compared.
    seen_.updates.clear();
    ASSERT_TRUE(open_file(U(At(c.name)), false, true, true));
    ASSERT_EQ(seen_.opened.size(), 1u);
    EXPECT_EQ(seen_.updates, (std::vector<std::string>{"masks", "layers", "menus"}));
    // MakeDocument was given pixels with a top byte of 0xFF. The native file keeps it and opens
    // with a selection; the PNG opens without one.
    EXPECT_EQ(seen_.opened[0]->mask_selection, c.maskSelection);
    EXPECT_EQ(seen_.opened[0]->selection_rendered, c.maskSelection);
    // Handed to docs_ before the next round, or the clear after the loop, empties opened.
    docs_.push_back(seen_.opened[0]);
  }
  seen_.opened.clear();
  // Without a window to open the document is not kept.
  ScopedHook<bool (*)(canvas*)> none{open_file_hooks().make_edit_window, nullptr};
  Saved("Other.rif");
  EXPECT_FALSE(open_file(U(At("Other.rif")), false, true, true));
}

TEST_F(ReadFile, RevertReadsTheCurrentDocumentAgainInPlace) {
  Saved("Study.rif");
  canvas* doc = Read(At("Study.rif"));
  ASSERT_NE(doc, nullptr);
  // Revert works on the current document, so it has to be set here; Read alone doesn't do it.
  canvas::main_buffer = doc;
  std::uint32_t const before = [&] {
    std::uint32_t p = 0;
    doc->plane(kColourPlane)->pb_get(2, 3, 1, &p);
    return p;
  }();
  // Opaque green differs from the saved pattern, so a pixel left over from before the revert can't
  // pass as the file's.
  std::uint32_t painted = 0xFF00FF00;
  doc->plane(kColourPlane)->pb_put(2, 3, 1, &painted);
  // Set by hand because pb_put is a raw pixel write; the check below then shows that reverting
  // clears the flag.
  doc->changed = true;
  seen_ = Seen{};
  seen_.windows = {doc};  // a revert is no second open
  // The same pointer comes back: the contents are replaced inside the existing canvas, so
  // references to the document stay valid.
  EXPECT_EQ(Read(At("Study.rif"), true), doc);
  std::uint32_t after = 0;
  // The plane is asked for again and not kept from before the revert, so the check doesn't rely on
  // the plane object surviving it.
  doc->plane(kColourPlane)->pb_get(2, 3, 1, &after);
  EXPECT_EQ(after, before);
  EXPECT_FALSE(doc->changed);
  EXPECT_EQ(seen_.reverted, 1);
  EXPECT_EQ(seen_.updates, (std::vector<std::string>{"masks", "layers", "menus"}));
  EXPECT_TRUE(seen_.activated.empty());
  // Reverting adds the file to the recent list once, as a normal read does.
  EXPECT_TRUE(seen_.recent.size() == 1);
}

}  // namespace
