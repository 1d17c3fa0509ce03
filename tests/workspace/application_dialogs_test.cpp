// The New and Preferences dialogs over their persistent sources: defaults, the unit logic of the
// New dialog's formatters, what OK and Cancel hand back and keep, stored values a user edited by
// hand, the cursor table of the preferences, and both dialogs' looks (JOT_WRITE_REFERENCES=1
// writes the references anew).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "TestPaths.h"
#include "framework/BundleResources.h"
#include "framework/DataSourceSerializer.h"
#include "framework/FrameworkHost.h"
#include "framework/ItemFactory.h"
#include "framework/StringTable.h"
#include "framework/controls/CheckBox.h"
#include "framework/windows/Dialog.h"
#include "framework/macwindows/MacDialog.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/windows/Frame.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/windows/ModalWindow.h"
#include "platform/PlatformLog.h"
#include "workspace/ContentTypes.h"
#include "workspace/DialogHooks.h"
#include "workspace/NewDocumentDialogData.h"
#include "workspace/PrefsDialogData.h"
#include "workspace/email/SendEmail.h"

namespace {

namespace fs = std::filesystem;
using Vonti::Tessary::Framework::DataSource;
using Vonti::Tessary::Framework::DataSourceRegistry;
using Vonti::Tessary::Framework::framework_host_hooks;
using Vonti::Tessary::Framework::FrameworkHostHooks;

// One whole unit in 16.16 fixed point, the form in which sizes, resolutions and JPEG quality are
// set and compared here. 800 pixels is 800 * 65536 = 52428800, and half a pixel is 32768.
constexpr long kFixed = 65536;

// One call of the set_brush_cursor hook as the fixture recorded it. The defaulted equality lets
// whole vectors be compared, so a call too many fails a test just as a wrong flag does.
struct CursorCall {
  short kind;
  bool ghost, enhanced;
  bool operator==(const CursorCall&) const = default;
};

// The program as start-up leaves it for the dialogs: a scratch user folder for "UserPrefs.xml",
// the shipped interface descriptions and string tables, a headless screen and scripted answers.
class ApplicationDialogs : public ::testing::Test {
 protected:
  // The members are initialised before this body runs, so the ScopedRestore members take hold of
  // the hooks and preference statics before the assignments below replace them, and backend and
  // host already exist.
  ApplicationDialogs() {
    // The process id keeps test processes running side by side apart, and the serial number keeps
    // successive tests of one process apart, so stored preferences never leak from one test into
    // the next.
    folder() =
        (ScratchRoot() / ("jot-appdialogs-" + std::to_string(::getpid()) + "-" + std::to_string(++serial())))
            .string();
    fs::create_directories(folder());
    shown() = &backend;
    framework_host_hooks() = {
        .user_folder = [] { return folder(); },
        .interface_folder = [] { return interfaceFolder(); },
        .default_file_name =
            [](std::string& out, short type) {
              out = type == kContentUserPrefs ? "UserPrefs.xml" : "";
              return !out.empty();
            },
        .backend = [] { return shown(); },
    };
    interfaceFolder() = SourceDir() + "/contents/interface";
    Vonti::Tessary::Framework::SetBundleResourceFolder(SourceDir() + "/resources");
    Vonti::Tessary::Framework::String::Table::finalize();
    platform::DialogHost::setCurrent(&host);
    platform::platform_log_hooks().log = [](const std::string&) {};
    // The whole struct is replaced, so a hook not named here, such as shape_preferences, has its
    // default until a test sets it.
    workspace_dialog_hooks() = {
        .untitled_name = [] { return L"Untitled-" + std::to_wstring(++untitled()); },
        .show_scroll_bars = [](bool show) { scrollBarCalls().push_back(show); },
        .set_brush_cursor =
            [](short kind, bool ghost, bool enhanced) {
              cursorCalls().push_back({kind, ghost, enhanced});
            },
    };
    // The recordings are function statics that outlive a fixture, so they are emptied for each
    // test. Starting from 0 makes the first name handed out "Untitled-1".
    untitled() = 0;
    scrollBarCalls().clear();
    cursorCalls().clear();
    // Comes after the hooks are in place, because the stored preferences are found through the
    // folder and file name they give.
    startRun();
  }
  // The registry is finalized first because that writes the preferences, which needs the hooks and
  // the scratch folder still standing. The previous dialog host is put back here, before the
  // member host is destroyed, so that no dangling current host remains.
  ~ApplicationDialogs() override {
    DataSourceRegistry::instance().finalize();
    Vonti::Tessary::Framework::ItemFactory::finalize();
    platform::DialogHost::setCurrent(previousHost);
    Vonti::Tessary::Framework::SetBundleResourceFolder("");
    Vonti::Tessary::Framework::String::Table::finalize();
    // With an error code remove_all reports failure instead of throwing, and an exception leaving
    // a destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(folder(), ec);
  }
  // As at quit and at the next start: the registry writes "UserPrefs.xml" and reads it again.
  void restart() {
    DataSourceRegistry::instance().finalize();
    startRun();
  }
  // Shared by the constructor and restart(), so a second run within one test registers the default
  // formatter sources again before the registry reads its file.
  void startRun() {
    Vonti::Tessary::Framework::registerDefaultFormatterSources();  // as start-up does
    DataSourceRegistry::instance().initialize();
  }
  // Gives the file as the registry last wrote it, so a test calls restart() first to see its own
  // changes. A missing file yields an empty string.
  std::string prefsFile() const {
    std::ifstream in(folder() + "/UserPrefs.xml");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Writes a value into the stored preferences as a hand-edited file would hold it.
  template <class T>
  void store(const char* name, const T& value) {
    // The constructor's value is only the default, used when nothing is stored under the name.
    // setValue is what replaces a value already stored, and that value outlasts this local source.
    // T follows the argument, so callers pass a long for sizes and a short for units.
    DataSource<T> source(name, value, true);
    source.setValue(value);
  }
  // The fallback comes back when nothing is stored, so callers choose one that differs from what
  // they expect, such as -1 for a unit. They also name T themselves, since a plain 0 would make it
  // int.
  template <class T>
  T stored(const char* name, const T& fallback) {
    DataSource<T> source(name, fallback, true);
    return source.getValue();
  }
  platform::Window* windowOf(Vonti::Tessary::Framework::Dialog& dialog) {
    // The cast is to a reference, so a dialog of another kind throws std::bad_cast here instead of
    // giving a null window to the caller.
    return dynamic_cast<Vonti::Tessary::Framework::Mac::Dialog&>(dialog).getWindowRef();
  }

  // Where the preferences dialog shows its check box, from a copy loaded and dropped again (the
  // dialog that runs is made the same way, centred the same).
  platform::Point checkBoxOnScreen() {
    using namespace Vonti::Tessary::Framework;
    std::unique_ptr<Dialog> dialog(Dialog::load(TKVStringUTF8("Preferences Dialog")));
    if (!dialog) return {};
    // A depth-first search with its own stack: the last child pushed is looked at first, and the
    // first check box met ends it. The clicking test relies on that box being the one for the
    // scroll bars.
    std::vector<IFrameworkObject*> pending(dialog->getChildren().begin(), dialog->getChildren().end());
    while (!pending.empty()) {
      IFrameworkObject* o = pending.back();
      pending.pop_back();
      if (auto* box = dynamic_cast<CheckBox*>(o)) {
        // Adds the content area's origin to the box's place, then goes 8 pixels in from the left
        // and half the height down. With content at (100, 50), the box at (20, 30) and a height of
        // 18, the click goes to (128, 89).
        const platform::Rect content = platform::contentRect(*windowOf(*dialog));
        const Point at = box->getLocationRelativeToObject(box->getParentPtr());
        return {int(content.x + at.x + 8), int(content.y + at.y + box->getObjectRect().height / 2)};
      }
      pending.insert(pending.end(), o->getChildren().begin(), o->getChildren().end());
    }
    return {};
  }
  // Only queues the press and the release, which wait until a dialog runs its event loop. Tests
  // therefore click first and open the dialog afterwards.
  void clickAt(platform::Point where) {
    platform::Event e;
    e.type = platform::EventType::MouseDown;
    e.where = where;
    e.button = 1;
    backend.events().post(e);
    e.type = platform::EventType::MouseUp;
    backend.events().post(e);
  }

  // Kept in a function static, like the recordings below, because the hook lambdas capture nothing
  // and cannot reach the fixture's members.
  static std::string& folder() {
    static std::string f;
    return f;
  }
  static std::string& interfaceFolder() {
    static std::string f;
    return f;
  }
  // Not reset between tests, unlike untitled(), since its purpose is to differ for each fixture in
  // the process.
  static int& serial() {
    static int n = 0;
    return n;
  }
  static int& untitled() {
    static int n = 0;
    return n;
  }
  static std::vector<bool>& scrollBarCalls() {
    static std::vector<bool> calls;
    return calls;
  }
  static std::vector<CursorCall>& cursorCalls() {
    static std::vector<CursorCall> calls;
    return calls;
  }
  static platform::Backend*& shown() {
    static platform::Backend* b = nullptr;
    return b;
  }

  // Members are destroyed in reverse order after the destructor's body, so the hooks and statics
  // are put back last, when the dialog host and the backend are already gone.
  ScopedRestore<FrameworkHostHooks> frameworkHooks{framework_host_hooks()};
  ScopedRestore<WorkspaceDialogHooks> dialogHooks{workspace_dialog_hooks()};
  ScopedRestore<platform::PlatformLogHooks> logHooks{platform::platform_log_hooks()};
  ScopedRestore<std::int16_t> atLaunch{PreferencesData::mgAtLaunch};
  ScopedRestore<bool> scrollBars{PreferencesData::mgShowScrollbars};
  ScopedRestore<std::int16_t> brushCursor{PreferencesData::mgBrushCursor};
  ScopedRestore<std::int16_t> mailClient{PreferencesData::mgMacMailClient};
  ScopedRestore<bool> updates{PreferencesData::mgUpdates};
  platform::HeadlessBackend backend{800, 600};
  // Must be read before the constructor's body installs the new host. The host below refers to
  // backend, which is why backend is declared above both.
  platform::DialogHost* previousHost = platform::DialogHost::current();
  platform::DialogHost host{backend};
};

// The scratch folder starts without preferences, so these are the built-in defaults. Unit 0 means
// pixels for the sizes and pixels per inch for the resolution, and the format sources point at the
// data object's own formatters.
TEST_F(ApplicationDialogs, NewDocumentFirstOffersEightHundredBySixHundredAtNinetySix) {
  NewDocumentDialogData data;
  EXPECT_EQ(data.width.getValue(), 800 * kFixed);
  EXPECT_EQ(data.height.getValue(), 600 * kFixed);
  EXPECT_EQ(data.resolution.getValue(), 96 * kFixed);
  EXPECT_EQ(data.dimensionUnit.getValue(), 0);
  EXPECT_EQ(data.resolutionUnit.getValue(), 0);
  EXPECT_EQ(data.name.getValue(), L"Untitled-1");
  EXPECT_EQ(data.dimensionFormat.getValue(), &data.pixelFormatter);
  EXPECT_EQ(data.resolutionFormat.getValue(), &data.ppiFormatter);
  EXPECT_EQ(data.pixelFormatter.represent(&data.width, nullptr), L"800");
  NewDocumentDialogData second;
  EXPECT_EQ(second.name.getValue(), L"Untitled-2");  // each dialog names the next document
}

// Runs one data object through a series of units, so that changes away from pixels and back again
// are both covered. The stored width must stay 800 * 65536 throughout, as conversion happens only
// when a formatter represents it.
TEST_F(ApplicationDialogs, UnitsChangeTheFormattersAndNeverTheStoredPixels) {
  NewDocumentDialogData data;
  // Looks the formatter up at each call, so it is the one the latest unit change selected.
  const auto shown = [&](Vonti::Tessary::Framework::IDataSource& source, bool dimension) {
    auto* formatter = (dimension ? data.dimensionFormat : data.resolutionFormat).getValue();
    return formatter->represent(&source, nullptr);
  };
  struct Step {
    const char* what;
    short dimUnit, resUnit;
    long resolution;  // pixels per inch
    const wchar_t *width, *resolutionShown;
    float widthMin, widthMax;
  };
  // The width shown is 800 pixels converted: 800 / 96 = 8.33 inches, 800 / 300 = 2.67 inches, 800
  // * 2.54 / 300 = 6.77 cm. A resolution of 96 per inch is 96 / 2.54 = 37.8 per centimetre. The
  // limits are 1 and 5100 pixels converted in the same way.
  const Step steps[] = {
      {"inches at 96", 1, 0, 96, L"8.3", L"96.0", 1.0f / 96, 5100.0f / 96},
      {"inches at 300", 1, 0, 300, L"2.7", L"300.0", 1.0f / 300, 5100.0f / 300},
      {"centimetres at 300", 2, 0, 300, L"6.8", L"300.0", 2.54f / 300, 5100.0f * 2.54f / 300},
      {"per centimetre at 96", 2, 1, 96, L"21.2", L"37.8", 2.54f / 96, 5100.0f * 2.54f / 96},
      {"pixels again", 0, 1, 96, L"800", L"37.8", 1, 5100},
  };
  for (const Step& s : steps) {
    // From the first step to the second only the resolution differs, so the inch formatter's scale
    // and limits have to follow a resolution change on its own, without a unit change to prompt
    // them.
    data.resolution.setValue(s.resolution * kFixed);
    data.dimensionUnit.setValue(s.dimUnit);
    data.resolutionUnit.setValue(s.resUnit);
    EXPECT_EQ(shown(data.width, true), s.width) << s.what;
    EXPECT_EQ(shown(data.resolution, false), s.resolutionShown) << s.what;
    EXPECT_EQ(data.width.getValue(), 800 * kFixed) << s.what;
    auto* formatter =
        dynamic_cast<Vonti::Tessary::Framework::FloatDataFormatter*>(data.dimensionFormat.getValue());
    // The limits belong to the float formatter, so a formatter of another kind must stop the test
    // before the pointer is used.
    ASSERT_NE(formatter, nullptr);
    EXPECT_NEAR(formatter->getMin(), s.widthMin, 1e-4) << s.what;
    EXPECT_NEAR(formatter->getMax(), s.widthMax, 1e-2) << s.what;
  }
  // Pixels per centimetre accept 19.7 to 236.2.
  EXPECT_NEAR(data.ppcmFormatter.getMin(), 19.685039f, 1e-4);
  // The same range as pixels per inch, converted: 50 / 2.54 = 19.685 and 600 / 2.54 = 236.22.
  EXPECT_NEAR(data.ppcmFormatter.getMax(), 236.22047f, 1e-3);
  EXPECT_EQ(data.ppiFormatter.getMin(), 50);
  EXPECT_EQ(data.ppiFormatter.getMax(), 600);
  // A unit outside the tables changes nothing.
  data.dimensionUnit.setValue(1);
  // Inches were chosen just before so that ignoring 5 can be told apart from falling back to
  // pixels, which would select pixelFormatter.
  data.dimensionUnit.setValue(5);
  EXPECT_EQ(data.dimensionFormat.getValue(), &data.inchFormatter);
}

// The stored values are what the dialog opens with, and the scripted button ends it. OK copies
// them to the outputs, while Cancel must leave the outputs as the caller had them.
TEST_F(ApplicationDialogs, NewPictureSizeHandsBackTheConfirmedValuesRoundedToPixels) {
  // Sizes round to the nearest pixel: a fraction of 32768 / 65536 is exactly one half and takes
  // 799 up to 800, while 32112 / 65536 is about 0.49 and leaves 799.
  const struct {
    const char* what;
    long width, height;  // 16.16
    short dimUnit, resUnit;
    long resolution;
    bool ok;
    std::int16_t expectedWidth, expectedHeight;
  } cases[] = {
      {"799.5 rounds up", 799 * kFixed + kFixed / 2, 600 * kFixed, 1, 1, 300 * kFixed, true, 800, 600},
      {"799.49 rounds down", 799 * kFixed + 32112, 1024 * kFixed, 0, 0, 72 * kFixed, true, 799, 1024},
      {"cancel", 1024 * kFixed, 768 * kFixed, 2, 0, 150 * kFixed, false, -5, -5},
  };
  for (const auto& c : cases) {
    store("Dialog-FileNew-Width", c.width);
    store("Dialog-FileNew-Height", c.height);
    store("Dialog-FileNew-DimUnit", c.dimUnit);
    store("Dialog-FileNew-ResUnit", c.resUnit);
    store("Dialog-FileNew-Resolution", c.resolution);
    // Starting values that no confirmed case would return, so an output left alone can be told
    // from one that was written.
    std::int16_t width = -5, height = -5, widthUnit = -5, heightUnit = -5, resUnit = -5, frames = -5;
    double resolution = -5;
    std::uint32_t paper = 7;
    bool movie = true;
    std::string name = "before";
    // The answer is queued before the call because new_picture_size returns only once the dialog
    // has ended.
    host.script().push(platform::DialogAnswer::press(c.ok ? "OK" : "Cancel"));
    EXPECT_EQ(new_picture_size(&width, &height, &resolution, &widthUnit, &heightUnit, &resUnit, &paper,
                               &movie, &frames, name, true),
              c.ok)
        << c.what;
    EXPECT_EQ(width, c.expectedWidth) << c.what;
    EXPECT_EQ(height, c.expectedHeight) << c.what;
    // Comes back in whole units as a double, 300 * 65536 / 65536 = 300. The division by a power of
    // two is exact, so plain equality holds.
    EXPECT_EQ(resolution, c.ok ? double(c.resolution) / kFixed : -5.0) << c.what;
    EXPECT_EQ(widthUnit, c.ok ? c.dimUnit : -5) << c.what;
    EXPECT_EQ(heightUnit, c.ok ? c.dimUnit : -5) << c.what;
    EXPECT_EQ(resUnit, c.ok ? c.resUnit : -5) << c.what;
    // Starts as true and OK writes false, so the expected value is the opposite of ok.
    EXPECT_EQ(movie, !c.ok) << c.what;
    // The hook counts on through the cases, so the number is read after the call, when it is the
    // one this dialog took.
    EXPECT_EQ(name, c.ok ? "Untitled-" + std::to_string(untitled()) : "before") << c.what;
    // Paper and frames keep their starting values after OK as well as after Cancel.
    EXPECT_EQ(paper, 7u) << c.what;
    EXPECT_EQ(frames, -5) << c.what;
    // Whatever the ending, the stored values are those the dialog opened with.
    EXPECT_EQ(stored<long>("Dialog-FileNew-Width", 0), c.width) << c.what;
    EXPECT_EQ(stored<short>("Dialog-FileNew-DimUnit", -1), c.dimUnit) << c.what;
  }
}

TEST_F(ApplicationDialogs, WithoutItsDescriptionTheNewDialogAnswersLikeCancel) {
  // The scratch folder holds no interface descriptions, so loading the dialog finds nothing. No
  // answer is scripted, since no dialog should run.
  interfaceFolder() = folder();
  std::int16_t width = -5;
  std::string name;
  EXPECT_FALSE(new_picture_size(&width, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, name, false));
  EXPECT_EQ(width, -5);
  // Nothing touched the preferences either.
  activate_prefs_dialog(1);
  EXPECT_TRUE(cursorCalls().empty());
  EXPECT_TRUE(scrollBarCalls().empty());
}

// Each value is judged by itself when the data object is constructed: in the first case the width
// falls back to 800 while the height of 5100 is kept. The second case has values just past the
// limits, such as 601 and unit 3, and the third shows that the limits themselves are accepted.
TEST_F(ApplicationDialogs, HandEditedValuesOutsideTheLimitsTakeTheDefaults) {
  const struct {
    const char* what;
    long width, height, resolution;
    short dimUnit, resUnit;
    long expectedWidth, expectedHeight, expectedResolution;
    short expectedDimUnit, expectedResUnit;
  } cases[] = {
      {"too wide, no resolution", 100000 * kFixed, 5100 * kFixed, 0, 7, -1, 800 * kFixed, 5100 * kFixed,
       96 * kFixed, 0, 0},
      {"negative sizes", -3 * kFixed, 0, 601 * kFixed, 3, 2, 800 * kFixed, 600 * kFixed, 96 * kFixed, 0, 0},
      {"at the limits", 1 * kFixed, 5100 * kFixed, 50 * kFixed, 2, 1, 1 * kFixed, 5100 * kFixed, 50 * kFixed,
       2, 1},
  };
  for (const auto& c : cases) {
    store("Dialog-FileNew-Width", c.width);
    store("Dialog-FileNew-Height", c.height);
    store("Dialog-FileNew-Resolution", c.resolution);
    store("Dialog-FileNew-DimUnit", c.dimUnit);
    store("Dialog-FileNew-ResUnit", c.resUnit);
    NewDocumentDialogData data;
    EXPECT_EQ(data.width.getValue(), c.expectedWidth) << c.what;
    EXPECT_EQ(data.height.getValue(), c.expectedHeight) << c.what;
    EXPECT_EQ(data.resolution.getValue(), c.expectedResolution) << c.what;
    EXPECT_EQ(data.dimensionUnit.getValue(), c.expectedDimUnit) << c.what;
    EXPECT_EQ(data.resolutionUnit.getValue(), c.expectedResUnit) << c.what;
    // The inch and centimetre formatters have a resolution to divide by.
    EXPECT_GT(data.inchFormatter.getDataScaleFactor(), 0) << c.what;
    EXPECT_GT(data.centimetreFormatter.getDataScaleFactor(), 0) << c.what;
  }
  // At launch accepts 0 to 3 and otherwise becomes 1, and the cursor accepts 0 to 2 and otherwise
  // becomes 0. The pairs lie just outside and on those ends.
  const struct {
    short atLaunch, cursor, expectedAtLaunch, expectedCursor;
  } prefs[] = {{4, 3, 1, 0}, {-1, -2, 1, 0}, {3, 2, 3, 2}, {0, 1, 0, 1}};
  for (const auto& p : prefs) {
    store("Dialog-Prefs-AtLaunch", p.atLaunch);
    store("Dialog-Prefs-Cursor", p.cursor);
    // Constructing the data is enough to bring the checked values into the PreferencesData
    // statics, with no dialog run.
    PrefsDialogData data;
    EXPECT_EQ(PreferencesData::mgAtLaunch, p.expectedAtLaunch) << p.atLaunch;
    EXPECT_EQ(PreferencesData::mgBrushCursor, p.expectedCursor) << p.cursor;
  }
}

TEST_F(ApplicationDialogs, PreferencesStartWithTheirDefaultsAndAreAllStored) {
  // Scroll bars and updates start at the opposite of their defaults, so the checks pass only if
  // the construction below wrote them.
  PreferencesData::mgAtLaunch = 1;
  PreferencesData::mgShowScrollbars = true;
  PreferencesData::mgUpdates = false;
  { PrefsDialogData once; }  // as the start-up initialiser does
  EXPECT_EQ(PreferencesData::mgAtLaunch, 1);
  EXPECT_FALSE(PreferencesData::mgShowScrollbars);
  EXPECT_EQ(PreferencesData::mgBrushCursor, 0);
  EXPECT_EQ(PreferencesData::mgMacMailClient, 0);
  EXPECT_TRUE(PreferencesData::mgUpdates);
  // Makes the registry write its file, which is then searched. The names are looked for with their
  // quotes, so a longer name containing one of them does not count.
  restart();
  const std::string file = prefsFile();
  for (const char* name : {"Dialog-Prefs-AtLaunch", "Dialog-Prefs-ShowScrolls", "Dialog-Prefs-Cursor",
                           "Dialog-Prefs-Mac-Client", "Dialog-Prefs-Update"})
    EXPECT_NE(file.find(std::string("\"") + name + "\""), std::string::npos) << name << " in\n" << file;
}

// The stored choice selects a row of the cursor table: 0 gives kind 1 with ghost and enhanced on,
// 1 gives kind 2 and 2 gives kind 7, both with the flags off. 257 would pass for choice 1 if it
// were cut to its low byte, and must give the default row instead.
TEST_F(ApplicationDialogs, OKAppliesTheCursorTableAndCancelAppliesNothing) {
  const struct {
    short cursor;
    bool ok;
    std::vector<CursorCall> calls;
  } cases[] = {
      {1, true, {{2, false, false}}}, {0, true, {{1, true, true}}},
      {2, true, {{7, false, false}}}, {2, false, {}},
      {257, true, {{1, true, true}}},  // outside the choices: the default cursor
  };
  for (const auto& c : cases) {
    // Cleared before the set-up rather than after it, so a hook called by merely setting a value
    // would fail the test as well.
    cursorCalls().clear();
    scrollBarCalls().clear();
    {
      // This object is gone before the dialog opens, so the values reach the dialog through the
      // stored sources of the same names.
      PrefsDialogData setUp;
      setUp.cursor.setValue(c.cursor);
      setUp.showScrolls.setValue(true);
    }
    host.script().push(platform::DialogAnswer::press(c.ok ? "OK" : "Cancel"));
    activate_prefs_dialog(6);  // every page is the one dialog
    EXPECT_EQ(cursorCalls(), c.calls) << c.cursor;
    EXPECT_EQ(scrollBarCalls(), c.ok ? std::vector<bool>{true} : std::vector<bool>{}) << c.cursor;
  }
}

TEST_F(ApplicationDialogs, TheShapesButtonRunsTheShapePanelAndTheDialogStaysOpen) {
  // Static because the hook lambda captures nothing. It is set to 0 separately, as the initial
  // value would not return when the test is repeated in one process.
  static int runs;
  runs = 0;
  workspace_dialog_hooks().shape_preferences = [] { ++runs; };
  platform::DialogAnswer answer = platform::DialogAnswer::press("Shapes…");
  // Both presses belong to one answer for one dialog, so the second needs the dialog to be still
  // open after the first.
  answer.presses.push_back("Cancel");
  host.script().push(answer);
  activate_prefs_dialog(6);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(host.script().empty());
}

TEST_F(ApplicationDialogs, CancelPutsTheSwitchedControlAndItsStaticBack) {
  {
    // Leaves a choice other than the default 0, so the checks after Cancel can tell values put
    // back from values reset.
    PrefsDialogData setUp;
    setUp.mailClient.setValue(2);
  }
  EXPECT_EQ(PreferencesData::mgMacMailClient, 2);
  EXPECT_FALSE(PreferencesData::mgShowScrollbars);
  const platform::Point box = checkBoxOnScreen();
  // The click is waiting when the dialog opens and has to be handled before the scripted button,
  // otherwise there would be no change for Cancel to undo.
  clickAt(box);
  host.script().push(platform::DialogAnswer::press("Cancel"));
  activate_prefs_dialog(1);
  EXPECT_FALSE(PreferencesData::mgShowScrollbars);
  EXPECT_EQ(PreferencesData::mgMacMailClient, 2);
  EXPECT_TRUE(scrollBarCalls().empty());
  // The same press confirmed keeps the change and applies it.
  clickAt(box);
  host.script().push(platform::DialogAnswer::press("OK"));
  activate_prefs_dialog(1);
  EXPECT_TRUE(PreferencesData::mgShowScrollbars);
  // The list was empty after Cancel, so the single entry comes from the confirmed run.
  EXPECT_EQ(scrollBarCalls(), std::vector<bool>{true});
}

TEST_F(ApplicationDialogs, TheDialogsLookAsTheirReferences) {
  const struct {
    const char* dialog;
    short dimUnit;
    long resolution;
    const char* reference;
  } cases[] = {
      {"File New Dialog", 0, 96, "file-new-dialog.png"},
      {"File New Dialog", 1, 300, "file-new-dialog-inches.png"},
      {"Preferences Dialog", 0, 96, "preferences-dialog.png"},
  };
  for (const auto& c : cases) {
    // The name is part of the picture, so each case has to start the count again and show
    // "Untitled-1".
    untitled() = 0;
    // Declared before the dialog and so destroyed after it, which keeps the values it displays
    // alive as long as it is.
    NewDocumentDialogData data;
    PrefsDialogData prefs;
    data.resolution.setValue(c.resolution * kFixed);
    data.dimensionUnit.setValue(c.dimUnit);
    std::unique_ptr<Vonti::Tessary::Framework::Dialog> dialog(
        Vonti::Tessary::Framework::Dialog::load(TKVStringUTF8(c.dialog)));
    ASSERT_NE(dialog, nullptr) << c.dialog;
    platform::Window* w = windowOf(*dialog);
    dialog->show();
    // Drawn directly instead of being run as a modal dialog, so no scripted answer is needed to
    // end it.
    platform::drawModalWindow(backend, *w, {});
    referencescreens::ExpectLikeReference(w->surface(), c.reference, 2, "jot-workspace-diffs");
  }
}

// Send by Email: what each choice exports, the quality control usable only for JPEG, and the
// dialog's look with JPEG chosen.
TEST(SendEmailChoices, NamesTypesAndQualityAsChosen) {
  // Quality moves in quarters, from 0 to kFixed, and the level runs the other way: 0 gives 4, one
  // quarter (16384) gives 3 and full quality gives 0. 0.6 * 65536 is about 39321, between the
  // steps at 32768 and 49152, so no level is set.
  constexpr long kQuarter = kFixed / 4;
  const struct {
    const char* name;
    const wchar_t* type;
    long quality;
    const char* file;
    short saveType;
    std::optional<short> level;  // the save dialog's JPEG level set, none: the quality is kept
  } cases[] = {
      {"Sunset", L"TIFF", 0, "Sunset.tif", 2, std::nullopt},
      {"Sunset.png", L"PNG", 0, "Sunset.png.png", 3, std::nullopt},  // appended all the same
      {"Sunset", L"GIF", 0, "Sunset", 3, std::nullopt},
      {"Sunset", L"JPEG", 0, "Sunset.jpg", 5, 4},
      {"Sunset", L"JPEG", kQuarter, "Sunset.jpg", 5, 3},
      {"Sunset", L"JPEG", 2 * kQuarter, "Sunset.jpg", 5, 2},
      {"Sunset", L"JPEG", 3 * kQuarter, "Sunset.jpg", 5, 1},
      {"Sunset", L"JPEG", kFixed, "Sunset.jpg", 5, 0},
      {"Sunset", L"JPEG", long(0.6 * kFixed), "Sunset.jpg", 5, std::nullopt},    // between two steps
      {"Sunset", L"TIFF", kFixed, "Sunset.tif", 2, std::nullopt},                // JPEG only
      {"../../etc/Sunset", L"PNG", 0, "..-..-etc-Sunset.png", 3, std::nullopt},  // stays in its folder
      {"", L"PNG", 0, "Image.png", 3, std::nullopt},
  };
  for (const auto& c : cases) {
    // Slashes in the name turn into hyphens, which makes "../../etc/Sunset" a single file name,
    // and an empty name becomes "Image".
    const EmailExport e = email_export_for(c.name, c.type, c.quality);
    EXPECT_EQ(e.fileName, c.file) << c.name;
    EXPECT_EQ(e.saveType, c.saveType) << c.file;
    EXPECT_EQ(e.jpegLevel, c.level) << c.file << " " << c.quality;
  }
}

TEST_F(ApplicationDialogs, TheEmailQualityIsUsableOnlyForJPEGAndTheDialogLooksAsItsReference) {
  SendEmailDialogData data;
  EXPECT_EQ(data.fileType.getValue(), L"PNG");
  EXPECT_FALSE(data.jpegSelected.getValue());
  // JPEG comes first and last, so the switch is seen going on, off and on again. The last value
  // also leaves JPEG chosen for the picture compared below.
  for (const wchar_t* type : {L"JPEG", L"TIFF", L"PNG", L"JPEG"}) {
    data.fileType.setValue(type);
    EXPECT_EQ(data.jpegSelected.getValue(), std::wstring(type) == L"JPEG");
  }
  data.imageName.setValue(TKVStringUTF8("Sunset"));
  data.jpegQuality.setValue(3 * kFixed / 4);
  std::unique_ptr<Vonti::Tessary::Framework::Dialog> dialog(
      Vonti::Tessary::Framework::Dialog::load(TKVStringUTF8("Send Email Dialog")));
  ASSERT_NE(dialog, nullptr);
  platform::Window* w = windowOf(*dialog);
  dialog->show();
  platform::drawModalWindow(backend, *w, {});
  referencescreens::ExpectLikeReference(w->surface(), "send-email-dialog.png", 2, "jot-workspace-diffs");
}

}  // namespace
