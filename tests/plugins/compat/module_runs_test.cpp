// Filter, acquire and export modules built beside these tests, found in their folder and run end
// to end on small documents: the filter from its menu item and from a played-back token, undone,
// recorded with its parameters, on a layer; the acquired image opened as a document; the export
// receiving interleaved red, green and blue. Modules that cannot be loaded are reported and leave
// the document alone, and a write-back that fails is not taken for a success.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "TestPaths.h"
#include "documents/opening/ReadFile.h"
#include "modules/TestModule.h"
#include "picture/model/Canvas.h"
#include "platform/menus/Menu.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture_test_support.h"
#include "plugins/PluginFilterToken.h"
#include "plugins/PluginRegistry.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/compat/ModuleRecords.h"
#include "plugins/compat/ModuleRegistration.h"
#include "plugins/compat/PSCommands.h"
#include "plugins/compat/RunState.h"
#include "raster/MemoryHelpers.h"
#include "raster/RIP.h"
#include "scripting/sessions/SessionChannel.h"

namespace {

using picturetest::get_pixel;
using picturetest::make_document;

// Runs real test modules from the build folder through the host's filter, acquire and export
// commands, and checks pixels, undo frames, recorded bytes and reports. The filter, acquire and
// export modules keep notes that a test writes before a run to steer it and reads afterwards to
// see what the module was given; this works because the loader's close hook is emptied and
// libraries stay loaded. SetUp installs the hooks before register_ps_modules, since the scan
// itself reports. TearDown forgets the modules while those hooks are still in place.
size_t count_undo_frames(canvas* d) {
  size_t n = 0;
  for (queue* q = d->undo_list.next; q && q != &d->undo_list; q = q->next) ++n;
  return n;
}

std::string ModulesFolder() { return BinaryDir() + "/tests/plugins/compat/modules"; }

// RTLD_NOLOAD finds a library that is already loaded and never loads one, so the notes are those
// of the very copy the host runs. Null comes back when the file is not loaded, and the tests check
// for it.
template <class T>
T* Notes(const std::string& file, const char* symbol) {
  void* library = dlopen((ModulesFolder() + "/" + file).c_str(), RTLD_NOW | RTLD_NOLOAD);
  return library ? static_cast<T*>(dlsym(library, symbol)) : nullptr;
}

class ModuleRuns : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(RIP_init()); }
  void SetUp() override {
    reports().clear();
    alerts().clear();
    opened().clear();
    ASSERT_TRUE(init_undo_vector(kUndoPoolCapacity));
    // Modules stay loaded, so that their notes can be read after a run.
    module_loader().close = [](void*) {};
    plugin_shell_hooks().error_report = [](const char* text) { reports().push_back(text); };
    plugin_shell_hooks().stop_alert = [](short id, const char*, const char*) { alerts().push_back(id); };
    // Takes the place of the edit window: returning true accepts the document, and from then on
    // the test must delete it, here through TearDown.
    open_file_hooks().make_edit_window = [](canvas* doc) {
      opened().push_back(doc);
      return true;
    };
    before_install_plugins();
    registered = register_ps_modules(ModulesFolder());
    doc = make_document(6, 8, 0x00102030);
    invert = Notes<InvertNotes>("invert_filter.8bf", "invert_notes");
    // A library that stays loaded also keeps the notes of the test before, so they are set back to
    // their defaults.
    if (invert) *invert = InvertNotes{};
  }
  void TearDown() override {
    ps_run_state().write_back_fault = nullptr;
    for (canvas* c : opened()) delete c;
    delete doc;
    canvas::main_buffer = nullptr;
    forget_ps_modules();
    before_install_plugins();
    release_undo_vector();
  }
  static std::vector<std::string>& reports() {
    static std::vector<std::string> list;
    return list;
  }
  static std::vector<short>& alerts() {
    static std::vector<short> list;
    return list;
  }
  static std::vector<canvas*>& opened() {
    static std::vector<canvas*> list;
    return list;
  }
  // The filter menu titled `title` (60 onward) and its list, or -1.
  static short FilterMenu(const std::string& title) {
    PluginRegistry& r = plugin_registry();
    for (int j = 0; j < kFilterCategories; ++j)
      if (r.filter_menus[size_t(j)] && r.filter_menus[size_t(j)]->title() == title)
        return short(kFirstPSFilterMenu + j);
    return -1;
  }
  // The list owns the record; the pointer is good until forget_ps_modules, and null means no
  // module has that name.
  static sPluginInfo* Module(const std::string& name) {
    for (auto& m : aPluginInfoArrayBase())
      if (m->name == name) return m.get();
    return nullptr;
  }
  // Menu items count from 1. Null parameters run the filter as from its menu, dialog included; a
  // handle plays it back with those parameters, and a pointer of -1 plays it back with none
  // recorded.
  short RunFilter(short item, char** parameters = nullptr) {
    return invoke_plugin(2, item, FilterMenu("Test Filters"), parameters);
  }

  ScopedRestore<PluginShellHooks> shell{plugin_shell_hooks()};
  ScopedRestore<OpenFileHooks> opening{open_file_hooks()};
  ScopedRestore<ModuleLoader> loader{module_loader()};
  int registered = 0;
  canvas* doc = nullptr;
  InvertNotes* invert = nullptr;
};

TEST_F(ModuleRuns, ModulesAreFoundByNameAndDescribedFilterMenusByCategory) {
  // A module counts once its description is read; an absent entry is not noticed until the first
  // run.
  EXPECT_EQ(registered, 4) << "filter, acquire, export and the one whose entry is missing";
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_NE(reports()[0].find("no_description.8bf has no description"), std::string::npos) << reports()[0];
  short const menu = FilterMenu("Test Filters");
  ASSERT_GE(menu, kFirstPSFilterMenu);
  platform::Menu* m = plugin_registry().filter_menus[size_t(menu - kFirstPSFilterMenu)];
  ASSERT_EQ(m->itemCount(), 2);
  EXPECT_EQ(m->item(1)->text, "Invert Test");
  EXPECT_EQ(m->item(2)->text, "Missing Entry");
  EXPECT_EQ(plugin_registry().plugin_acquires.size(), 1u) << "listed, without a menu item";
  EXPECT_EQ(register_ps_modules(""), 0) << "an unknown program folder: nothing, not the current folder";
}

TEST_F(ModuleRuns, AFilterRunsFromItsMenuItemIsUndoneAndRecordsItsParameters) {
  ASSERT_NE(invert, nullptr);
  static std::vector<bool> hidden;
  hidden.clear();
  plugin_shell_hooks().hide_floating_windows = [](bool hide) { hidden.push_back(hide); };
  auto recording = open_memory_writer(true);
  EXPECT_EQ(RunFilter(1), 0);
  EXPECT_EQ(hidden, (std::vector<bool>{true, false})) << "the palettes hide for the run and come back";
  EXPECT_EQ(invert->parameter_calls, 1) << "its dialog ran";
  EXPECT_EQ(invert->filter_case, 1) << "flat image, no selection";
  // Inverting takes each colour byte from 0xFF, so 10 20 30 becomes EF DF CF, and the top byte
  // stays 0.
  EXPECT_EQ(get_pixel(doc, kColourPlane, 2, 3), 0x00EFDFCFu);
  EXPECT_EQ(get_pixel(doc, kColourPlane, 5, 7), 0x00EFDFCFu);
  EXPECT_GT(invert->progress_calls, 0);
  // The token carries the word the module left in its parameters.
  int32_t const word = 1;
  auto const bytes = memory_stream_bytes(*recording);
  std::vector<uint8_t> const body =
      plugin_filter_body("Test Filters", "Invert Test", reinterpret_cast<const char*>(&word), 4);
  // The body starts after an 8-byte head. The size check has to stop the test first, or std::equal
  // would read past the end.
  ASSERT_GE(bytes.size(), body.size() + 8);
  EXPECT_TRUE(std::equal(body.begin(), body.end(), bytes.begin() + 8));
  EXPECT_TRUE(doc->changed);

  undo(false);
  EXPECT_EQ(get_pixel(doc, kColourPlane, 2, 3), 0x00102030u);

  // The next run is handed the parameters the first one left.
  EXPECT_EQ(RunFilter(1), 0);
  // The word was 1 after the first run and reads 2 now, so the second run went on from the kept
  // parameters instead of starting afresh.
  EXPECT_EQ(invert->parameters_seen, 2);
}

TEST_F(ModuleRuns, APlayedBackFilterSkipsItsDialogAndKeepsACopyOfTheScriptsParameters) {
  ASSERT_NE(invert, nullptr);
  EXPECT_EQ(RunFilter(1, reinterpret_cast<char**>(-1)), 0);
  EXPECT_EQ(invert->parameter_calls, 0);
  EXPECT_EQ(invert->parameters_seen, -1) << "no parameters were recorded";

  char** played = FullNewHandle(4);
  int32_t const seven = 7;
  std::memcpy(*played, &seven, 4);
  EXPECT_EQ(RunFilter(1, played), 0);
  EXPECT_EQ(invert->parameters_seen, 7);
  sPluginInfo* info = Module("Invert Test");
  ASSERT_NE(info, nullptr);
  ASSERT_NE(info->parameters, nullptr);
  EXPECT_NE(info->parameters, played) << "the script's handle is its own";
  // The script's handle is disposed before the stored word is read, so the check below depends on
  // the module record holding its own copy.
  FullDisposeHandle(played);
  EXPECT_EQ(*reinterpret_cast<int32_t*>(*info->parameters), 7);
}

TEST_F(ModuleRuns, OnALayerTheFilterSeesTransparencyAndKeepsIt) {
  ASSERT_NE(invert, nullptr);
  layer* l = picturetest::make_layer(1, 2, 3, 4, 0x80405060);
  picturetest::add(doc, l);
  doc->current_layer = l;
  EXPECT_EQ(RunFilter(1), 0);
  EXPECT_EQ(invert->filter_case, 4) << "editable transparency, no selection";
  // 40 50 60 becomes BF AF 9F, while the transparency 0x80 in the top byte is left alone.
  EXPECT_EQ(get_pixel(l, kColourPlane, 1, 1), 0x80BFAF9Fu);
  EXPECT_EQ(get_pixel(doc, kColourPlane, 0, 0), 0x00102030u) << "the canvas is not the target";
  undo(false);
  EXPECT_EQ(get_pixel(l, kColourPlane, 1, 1), 0x80405060u);
}

TEST_F(ModuleRuns, FailuresLeaveTheDocumentAndTheScriptAlone) {
  ASSERT_NE(invert, nullptr);
  // changes stands for a run that counts as done: changed pixels, an undo frame and a recorded
  // token must then all be there, and otherwise none of them. A report does not decide it, as the
  // unanswered question is reported and the run still succeeds.
  struct Case {
    const char* what;
    void (*arrange)(InvertNotes&);
    bool changes;
    const char* report;  // a text the run reports, or none
  };
  Case const cases[] = {
      {"the user cancels its dialog", [](InvertNotes& n) { n.cancel = true; }, false, nullptr},
      {"a question the host cannot answer", [](InvertNotes& n) { n.ask_unknown = true; }, true,
       "This plug-in requires Photoshop to run."},
      {"the output cannot be written back",
       [](InvertNotes&) { ps_run_state().write_back_fault = [] { return int32_t(-108); }; }, false, nullptr},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    *invert = InvertNotes{};
    reports().clear();
    c.arrange(*invert);
    size_t const frames = count_undo_frames(doc);
    auto recording = open_memory_writer(true);
    short const result = RunFilter(1);
    ps_run_state().write_back_fault = nullptr;
    EXPECT_EQ(result == 0, c.changes);
    EXPECT_EQ(get_pixel(doc, kColourPlane, 2, 3), c.changes ? 0x00EFDFCFu : 0x00102030u);
    EXPECT_EQ(memory_stream_bytes(*recording).empty(), !c.changes);
    // A failed run must not leave a frame, or the next undo would spend a step on nothing.
    EXPECT_EQ(count_undo_frames(doc), frames + (c.changes ? 1 : 0));
    if (c.report) {
      ASSERT_EQ(reports().size(), 1u);
      EXPECT_EQ(reports()[0], c.report);
    }
    if (c.changes) undo(false);
  }
}

TEST_F(ModuleRuns, AModuleWithoutItsEntryStaysUnusableAndSaysWhy) {
  sPluginInfo* info = Module("Missing Entry");
  ASSERT_NE(info, nullptr);
  reports().clear();  // the scan's report of the file without a description
  // Item 2 is the module whose entry cannot be found. The first run tries to load it, reports why
  // and leaves valid false; the second fails without another report.
  EXPECT_NE(RunFilter(2), 0);
  EXPECT_FALSE(info->valid);
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_NE(reports()[0].find("could not be loaded"), std::string::npos) << reports()[0];
  EXPECT_NE(reports()[0].find("absent_entry"), std::string::npos) << reports()[0];
  EXPECT_EQ(get_pixel(doc, kColourPlane, 2, 3), 0x00102030u);
  reports().clear();
  EXPECT_NE(RunFilter(2), 0);
  EXPECT_TRUE(reports().empty()) << "not loaded again until the program restarts";
}

TEST_F(ModuleRuns, AChangedModuleFileIsNotLoadedAndItsCallsAnswerOne) {
  sPluginInfo* info = Module("Invert Test");
  ASSERT_NE(info, nullptr);
  // Moves the recorded time off the file's own by one, as if the file had changed since the scan.
  info->modTime -= 1;
  EXPECT_EQ(PreparePluginForExecution(info, psapi::kFilterKind, 0), 0);
  int16_t result = 0;
  intptr_t data = 0;
  // The preparation answered 0 although the changed file is not used, so the refusal arrives here,
  // as a 1 written over the preset 0.
  DoPlugIn(info, psapi::kFilterSelectorStart, nullptr, &data, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(PreparePluginForExecution(info, psapi::kExportKind, 0), kPSHostCannot) << "another kind";
  EXPECT_EQ(PreparePluginForExecution(info, psapi::kFilterKind, kSubtypeRead), kPSHostCannot);
}

TEST_F(ModuleRuns, AcquiredImagesOpenAsDocuments) {
  auto* notes = Notes<AcquireNotes>("image_acquire.8ba", "acquire_notes");
  ASSERT_NE(notes, nullptr);
  sPluginInfo* info = Module("Test Scanner");
  ASSERT_NE(info, nullptr);
  struct Case {
    int16_t mode;
    uint32_t pixel_1_2;  // row 1, column 2
  };
  // Pixel (1, 2) is sample 6: gray 120; index 6 through the tables; RGB bytes 18, 19, 20.
  Case const cases[] = {
      {psapi::kModeGray, 0x00787878}, {psapi::kModeIndexed, 0x003C78B4}, {psapi::kModeRGB, 0x00121314}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.mode);
    *notes = AcquireNotes{};
    notes->mode = c.mode;
    notes->again = true;
    opened().clear();
    TPSPlugin command(info);
    canvas* unused = nullptr;
    EXPECT_EQ(command.DoAcquire(unused), 0);
    EXPECT_EQ(notes->images, 1) << "only the first image, even when another follows";
    ASSERT_EQ(opened().size(), 1u);
    canvas* got = opened()[0];
    EXPECT_EQ(got->height, 3);
    EXPECT_EQ(got->width, 4);
    EXPECT_EQ(get_pixel(got, kColourPlane, 1, 2) & 0x00FFFFFF, c.pixel_1_2);
    // Deleted here, so the list is emptied at once; otherwise TearDown would delete the document
    // again.
    delete got;
    opened().clear();
  }
}

TEST_F(ModuleRuns, AnExportReceivesInterleavedRedGreenBlue) {
  auto* notes = Notes<ExportNotes>("rgb_export.8be", "export_notes");
  ASSERT_NE(notes, nullptr);
  *notes = ExportNotes{};
  // One pixel differs from the rest, so a wrong channel order or a wrong step between pixels would
  // show in the first six bytes.
  picturetest::set_pixel(doc, kColourPlane, 0, 1, 0x00AABBCC);
  sPluginInfo* info = Module("Test Printer");
  ASSERT_NE(info, nullptr);
  TPSPlugin command(info);
  EXPECT_EQ(command.DoExport(doc), 0);
  EXPECT_EQ(notes->planes, 3) << "no plane limit declared: three of the four";
  EXPECT_EQ(notes->width, 8);
  EXPECT_EQ(notes->row_bytes, 3 * 8);
  std::vector<uint8_t> const first(notes->first_row, notes->first_row + 6);
  EXPECT_EQ(first, (std::vector<uint8_t>{0x10, 0x20, 0x30, 0xAA, 0xBB, 0xCC}));
  // Index 3 is the RGB entry of the mode flags; with it cleared the export is refused.
  info->modeFlags[3] = 0;
  EXPECT_EQ(command.DoExport(doc), kPSHostBadMode) << "a module that does not take RGB";
}

TEST_F(ModuleRuns, AShapedSelectionIsHandedOverAsTheMaskAndLimitsTheResult) {
  ASSERT_NE(invert, nullptr);
  // The left half selected (changeable, 0 on top), the right half protected.
  for (int v = 0; v < 6; ++v)
    for (int h = 4; h < 8; ++h) picturetest::set_pixel(doc, kColourPlane, v, h, 0xFF102030);
  doc->selection_active = 1;
  doc->mask_selection = 1;
  // The bounds cover the whole document, so the protection of columns 4 to 7 can come from the
  // mask in the top byte alone.
  doc->selection_bounds = Rect{0, 0, 6, 8};
  EXPECT_EQ(RunFilter(1), 0);
  EXPECT_EQ(invert->filter_case, 2) << "flat image with a selection";
  EXPECT_EQ(get_pixel(doc, kColourPlane, 3, 1), 0x00EFDFCFu);
  EXPECT_EQ(get_pixel(doc, kColourPlane, 3, 6), 0xFF102030u)
      << "outside the selection, and its protection kept";
}

TEST_F(ModuleRuns, InputAtHalfRateAndARunThatAsksForNothing) {
  ASSERT_NE(invert, nullptr);
  // Columns of the document count up by 2 in red: a pair's mean is the odd value between them.
  for (int v = 0; v < 6; ++v)
    for (int h = 0; h < 8; ++h)
      picturetest::set_pixel(doc, kColourPlane, v, h, uint32_t(h * 2) << 16 | uint32_t(v * 10) << 8);
  // Red is twice the column, so columns 0 and 1 hold 0 and 2 with mean 1, and columns 2 and 3 hold
  // 4 and 6 with mean 5. Green in rows 0 and 1 is 0 and 10, so averaging rows would have given 5
  // where 0 is expected.
  invert->input_rate = 2;
  EXPECT_EQ(RunFilter(1), 0);
  EXPECT_EQ(invert->continue_calls, 1);
  // The first output pixel of half-rate row 0 is the mean of columns 0 and 1; the second of 2 and 3.
  EXPECT_EQ(invert->first_in[0], 1);
  EXPECT_EQ(invert->first_in[3], 5);
  EXPECT_EQ(invert->first_in[1], 0) << "row 0, picked, not averaged with row 1";
  undo(false);

  *invert = InvertNotes{};
  // The module asks for no area, so the host must reach finish without a continue call.
  invert->nothing = true;
  EXPECT_EQ(RunFilter(1), 0);
  EXPECT_EQ(invert->continue_calls, 0) << "one advance, then finish";
  EXPECT_EQ(invert->finish_calls, 1);
}

TEST(ModuleRelease, TheHostsMessageFollowsOnlyWhatNeedsAnotherHost) {
  ScopedRestore<PluginShellHooks> shell{plugin_shell_hooks()};
  static std::vector<std::string> reports;
  reports.clear();
  plugin_shell_hooks().error_report = [](const char* text) { reports.push_back(text); };
  // The host's message goes out for a bad-host error from a filter, but not when a format module
  // gives the same error, nor for error 5. The code itself is passed through unchanged in each
  // row.
  struct Case {
    uint32_t kind;
    int32_t error;
    bool told;
  } const cases[] = {{psapi::kFilterKind, psapi::kBadHostErr, true},
                     {psapi::kFormatKind, psapi::kBadHostErr, false},
                     {psapi::kFilterKind, 5, false}};
  for (const Case& c : cases) {
    reports.clear();
    sPluginInfo info;
    info.kind = c.kind;
    info.file = "/nonexistent/module.8bf";
    EXPECT_EQ(ReleasePlugin(&info, 0, c.error), c.error);
    EXPECT_EQ(reports.size(), c.told ? 1u : 0u) << c.kind << " " << c.error;
  }
  // A module held as a code resource is loaded but never run: every call answers 1.
  sPluginInfo resource;
  resource.isFragment = false;
  // A non-zero reference marks the record as holding a code resource. No such resource was opened,
  // so the number is taken out again before the record is destroyed.
  resource.resFileRef = 7;
  int16_t result = 0;
  intptr_t data = 0;
  DoPlugIn(&resource, psapi::kFilterSelectorStart, nullptr, &data, &result);
  EXPECT_EQ(result, 1);
  resource.resFileRef = 0;
}

}  // namespace
