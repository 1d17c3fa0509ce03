// The New Page and New Book dialogs over their sources, driven headless: where their values start,
// the unit conversions, the untitled name a folder leaves free, what OK makes and what Cancel
// leaves alone; a new book and a new page end to end; and a click on a page's thumbnail.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SketchbookTestSupport.h"
#include "documents/document_test_support.h"
#include "framework/DataSource.h"
#include "framework/DataSourceSerializer.h"
#include "framework/FrameworkHost.h"
#include "framework/ItemFactory.h"
#include "framework/mac/MacButton.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/PlatformLog.h"
#include "sketchbook/NewPageBookDialogData.h"
#include "sketchbook/Sketchbook.h"
#include "sketchbook/SketchbookDefaults.h"

namespace {

using namespace booktest;
using Vonti::Tessary::Framework::DataSource;
using Vonti::Tessary::Framework::DataSourceRegistry;
using Vonti::Tessary::Framework::framework_host_hooks;
using Vonti::Tessary::Framework::FrameworkHostHooks;
using Vonti::Tessary::Quillard::NewPageBookDialogData;
using Keys = std::vector<TKVStringUTF8>;

// One whole unit in the dialog's 16.16 fixed-point values, so 300 * kFixed stands for 300 and
// 0x8000 for a half.
constexpr long kFixed = 65536;

struct Pages {
  // Every document given a window, in order. Closing a window disposes its picture but leaves the
  // pointer here, so compare an entry only with a page known to be alive. It is static because the
  // hook below captures nothing.
  static inline std::vector<canvas*> opened;
  // Starts from default hooks, so nothing set by an earlier test carries over into this one.
  static void Install(SketchbookHooks& host) {
    opened.clear();
    host = SketchbookHooks{};
    host.make_edit_window = [](canvas* doc) {
      opened.push_back(doc);
      return true;
    };
    host.close_document_window = [](canvas* doc) { dispose_picture(doc); };
    // The new-book test relies on this size: three quarters of 400 x 320 gives its 300 x 240
    // pages.
    host.monitor_size = [](int* w, int* h) { *w = 400, *h = 320; };
    host.screen_resolution = [] { return 96.0; };
  }
};

// The program as start-up leaves it for the dialogs: stored preferences in the scratch folder,
// the shipped descriptions, a headless screen and scripted answers.
class NewDialogs : public ::testing::Test {
 protected:
  // The member initialisers have run before this body, so the ScopedRestore members already hold
  // the hooks that were in force before they are replaced here. The folder, screen and hooks are
  // set first and startRun() comes last, because initialising the registry is what brings the
  // stored preferences in.
  NewDialogs() {
    prefsFolder() = (scratch.root() / "prefs").string();
    fs::create_directories(prefsFolder());
    screen() = &backend;
    // Choices stored by an earlier test's books (New Page keeps its folder too) stay there.
    if (Vonti::Tessary::Framework::DataSourceSerializer::Instantiated())
      delete Vonti::Tessary::Framework::DataSourceSerializer::Instance();
    framework_host_hooks() = {
        .user_folder = [] { return prefsFolder(); },
        .interface_folder = [] { return SourceDir() + "/contents/interface"; },
        .default_file_name =
            [](std::string& out, short) {
              out = "UserPrefs.xml";
              return true;
            },
        .backend = [] { return screen(); },
    };
    platform::DialogHost::setCurrent(&host);
    platform::platform_log_hooks().log = [](const std::string&) {};
    resetSketchbookDefaults();
    Pages::Install(sketchbook_hooks());
    startRun();
  }
  // The body runs before any member is destroyed, so the book and the registry are shut down while
  // the scratch folder, backend and hooks still exist. The previous dialog host goes back before
  // this fixture's host is destroyed.
  ~NewDialogs() override {
    Sketchbook::destroyInstance();
    DataSourceRegistry::instance().finalize();
    Vonti::Tessary::Framework::ItemFactory::finalize();
    platform::DialogHost::setCurrent(previousHost);
  }
  // The default formatter sources are registered again on each start, and before the registry is
  // initialised, since finalize() has ended the run before.
  void startRun() {
    Vonti::Tessary::Framework::registerDefaultFormatterSources();
    DataSourceRegistry::instance().initialize();
  }
  // As at quit and at the next start: the stored preferences are written and read again.
  void restart() {
    DataSourceRegistry::instance().finalize();
    startRun();
  }
  fs::path documents() const { return scratch.root() / "home/Documents"; }
  // What the user chose in an earlier New Book dialog, which the next one starts from.
  void chooseBefore(const std::function<void(NewPageBookDialogData&)>& choose) {
    // The data object lives only for this call. What the next dialog sees of it is what its data
    // sources keep, and the untitled name it took counts as used.
    NewPageBookDialogData earlier(nullptr);
    choose(earlier);
  }
  // Reads a preference by name through a temporary source. A fallback that no dialog would store,
  // such as -1, shows whether anything was stored at all.
  template <class T>
  T stored(const char* name, const T& fallback) {
    DataSource<T> source(name, fallback, true);
    return source.getValue();
  }
  // A static function rather than a member, so that the hook lambdas, which capture nothing, can
  // reach the folder of the test now running.
  static std::string& prefsFolder() {
    static std::string f;
    return f;
  }
  static platform::Backend*& screen() {
    static platform::Backend* b = nullptr;
    return b;
  }

  // Members are destroyed in reverse order, so the scratch folder, declared first, outlasts
  // everything declared after it. Keep it at the top.
  ScratchFolder scratch;
  ShippedStrings strings;
  MessageLog messages;
  ScopedRestore<SketchbookHooks> sketchHost{sketchbook_hooks()};
  ScopedRestore<FrameworkHostHooks> frameworkHooks{framework_host_hooks()};
  ScopedRestore<platform::PlatformLogHooks> logHooks{platform::platform_log_hooks()};
  platform::HeadlessBackend backend{800, 600};
  // Read before the next member is built and before the constructor makes that one current; the
  // destructor needs this value to put the old host back.
  platform::DialogHost* previousHost = platform::DialogHost::current();
  platform::DialogHost host{backend};
};

TEST_F(NewDialogs, ANewBookStartsFromTheScreenAndAFreeUntitledName) {
  // The folder must exist and hold its books before the dialog data is built, because the free
  // name is worked out at construction.
  fs::create_directories(documents());
  for (int i = 1; i <= 3; ++i)
    std::ofstream(documents() / ("Sketchbook " + std::to_string(i) + ".scrivelle"));
  NewPageBookDialogData data(nullptr);
  EXPECT_EQ(data.name.getValue(), L"Sketchbook 4") << "books 1 to 3 are in the folder";
  // Joining an empty path appends the separator: the save location is kept with a trailing slash.
  EXPECT_EQ(data.saveLocation.getValue(), (documents() / "").wstring());
  EXPECT_EQ(data.width.getValue(), 300 * kFixed) << "three quarters of the 400 x 320 screen";
  EXPECT_EQ(data.height.getValue(), 240 * kFixed);
  EXPECT_EQ(data.resolution.getValue(), 96 * kFixed);
  EXPECT_EQ(data.dimensionUnit.getValue(), 0);
  EXPECT_EQ(data.resolutionUnit.getValue(), 0);
}

TEST_F(NewDialogs, InchesKeepThePhysicalSizeWhenTheResolutionChanges) {
  // Going from 300 to 150 pixels per inch halves the pixels when a physical unit is chosen: 3000 /
  // 300 = 10 inches, and 10 * 150 = 1500. With pixels as the unit, 3000 stays.
  const struct {
    const char* what;
    short dimUnit;
    long widthAfter;
  } cases[] = {
      {"inches: 10 inches stay 10 inches", 1, 1500 * kFixed},
      {"centimetres: the size stays too", 2, 1500 * kFixed},
      {"pixels: the pixels stay", 0, 3000 * kFixed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NewPageBookDialogData data(nullptr);
    data.resolution.setValue(300 * kFixed);
    data.width.setValue(3000 * kFixed);
    data.dimensionUnit.setValue(c.dimUnit);
    EXPECT_FLOAT_EQ(data.inchFormatter.getDataScaleFactor(), 300.0f);
    if (c.dimUnit == 1) {
      EXPECT_EQ(data.dimensionFormat.getValue(), &data.inchFormatter);
      EXPECT_FLOAT_EQ(3000.0f / data.inchFormatter.getDataScaleFactor(), 10.0f)
          << "3000 pixels show as 10 inches";
      // The smallest size is one pixel, which at 300 pixels per inch is 1/300 inch.
      EXPECT_FLOAT_EQ(data.inchFormatter.getMin(), 1.0f / 300);
      EXPECT_FLOAT_EQ(data.inchFormatter.getMax(), 17.0f);
    }
    data.resolution.setValue(150 * kFixed);
    EXPECT_EQ(data.width.getValue(), c.widthAfter);
    EXPECT_FLOAT_EQ(data.inchFormatter.getDataScaleFactor(), 150.0f);
    // The centimetre scale follows the resolution as well: 150 pixels per inch are 150 / 2.54,
    // about 59 pixels per centimetre.
    EXPECT_FLOAT_EQ(data.centimetreFormatter.getDataScaleFactor(), 150.0f / 2.54f);
    data.resolutionUnit.setValue(1);
    // The resolution unit swaps the formatter that shows the resolution, as the dimension unit
    // does for the sizes.
    EXPECT_EQ(data.resolutionFormat.getValue(), &data.ppcmFormatter);
    data.dimensionUnit.setValue(0);  // back to the stored defaults for the next case
    data.resolutionUnit.setValue(0);
  }
}

TEST_F(NewDialogs, OKMakesTheBookAndKeepsTheChoicesCancelMakesNothing) {
  fs::create_directories(scratch.root() / "Studies");
  const std::wstring folder = (scratch.root() / "Studies/").wstring();
  chooseBefore([&](NewPageBookDialogData& d) {
    d.saveLocation.setValue(folder);
    // This is 640.5 in fixed point, which becomes the 641 expected of the page and of the book's
    // stored parameters.
    d.width.setValue(640 * kFixed + 0x8000);  // rounds up
    d.height.setValue(480 * kFixed);
    d.resolution.setValue(150 * kFixed);
    // The unit is set last on purpose. With inches already in force, the change of resolution
    // above would rescale the width and height just chosen.
    d.dimensionUnit.setValue(1);
  });
  // Answers are queued before the call, because newBook() returns only once its dialog has been
  // answered.
  host.script().push(platform::DialogAnswer::press("Cancel"));
  EXPECT_FALSE(Sketchbook::newBook());
  EXPECT_FALSE(fs::exists(scratch.root() / "Studies/Sketchbook 2.scrivelle"));
  EXPECT_TRUE(fs::is_empty(scratch.root() / "Studies"));
  EXPECT_FALSE(Sketchbook::getInstance()->isBookOpen());

  host.script().push(platform::DialogAnswer::press("OK"));
  ASSERT_TRUE(Sketchbook::newBook());
  Sketchbook* book = Sketchbook::getInstance();
  // The earlier dialog took "Sketchbook 1", the cancelled one "Sketchbook 2".
  const fs::path made = scratch.root() / "Studies/Sketchbook 3.scrivelle";
  EXPECT_EQ(book->getBookPath(), made.wstring());
  ASSERT_NE(book->getCurrentPage(), nullptr);
  EXPECT_EQ(book->getCurrentPage()->width, 641);
  EXPECT_EQ(book->getCurrentPage()->height, 480);
  EXPECT_FLOAT_EQ(book->getCurrentPage()->resolution, 150.0f);
  EXPECT_EQ(book->getCurrentPage()->width_unit, 1);
  EXPECT_EQ(book->pageList().keys(), Keys{"1"});
  {
    // A second connection sees what has really reached the file while the book is still open. The
    // block closes it before the restart.
    OtherConnection other(made);
    EXPECT_EQ(other.scalar("select count(*) from image_data where page_id=1"), "1");
    EXPECT_EQ(other.scalar("select width || 'x' || height || ' ' || dim_unit from book_params"), "641x480 1");
  }
  // Without the restart the checks below could be met from memory; this way the choices must
  // survive being written and read back.
  restart();
  EXPECT_EQ(stored<short>("Dialog-New-DimUnit", -1), 1) << "the next New Book starts from these";
  EXPECT_EQ(stored<std::wstring>("Dialog-New-SaveLocation", L""), folder);
}

TEST_F(NewDialogs, AFolderThatCannotHoldTheBookIsReportedAndTheDialogShownAgain) {
  chooseBefore(
      [&](NewPageBookDialogData& d) { d.saveLocation.setValue((scratch.root() / "gone/").wstring()); });
  host.script().push(platform::DialogAnswer::press("OK"));
  // OK on the missing folder brings the message and then the dialog once more, so a second answer
  // is needed to end the call.
  host.script().push(platform::DialogAnswer::press("Cancel"));
  EXPECT_FALSE(Sketchbook::newBook());
  EXPECT_EQ(messages.count("Message Boxes|Scrivelle Location Is Not Valid"), 1u);
  EXPECT_TRUE(host.script().empty()) << "the dialog came back after the message";
  EXPECT_FALSE(Sketchbook::getInstance()->isBookOpen());
  // The missing folder is refused, not created on the user's behalf.
  EXPECT_FALSE(fs::exists(scratch.root() / "gone"));
}

TEST_F(NewDialogs, TheFolderButtonChoosesTheSaveLocation) {
  fs::create_directories(scratch.root() / "Sketches");
  NewPageBookDialogData data(nullptr);
  // The path is typed without a trailing slash, and the save location gains one.
  host.script().push(platform::DialogAnswer::hit(platform::kFileDialogChoose)
                         .type(platform::kFileDialogPath, (scratch.root() / "Sketches").string()));
  auto* responder = Vonti::Tessary::Framework::EventResponderRegistry::instance()->find(
      NewPageBookDialogData::kResponderName);
  // The dialog data registers itself as the responder for its own name, so the click below goes
  // the way a real button's would.
  ASSERT_EQ(responder, &data);
  responder->onClick(nullptr);
  EXPECT_EQ(data.saveLocation.getValue(), (scratch.root() / "Sketches/").wstring());
  host.script().push(platform::DialogAnswer::hit(platform::kFileDialogCancel));
  responder->onClick(nullptr);
  EXPECT_EQ(data.saveLocation.getValue(), (scratch.root() / "Sketches/").wstring()) << "Cancel keeps it";
}

// A book of pages 1 and 2 with page 1 current, its pages 300 x 240 at 96 pixels per inch.
std::unique_ptr<Sketchbook> TwoPages(const fs::path& path) {
  // Page 1 is opened a second time to make it current again after page 2. The checks are EXPECT
  // because ASSERT cannot be used in a function that returns a value.
  auto book = std::make_unique<Sketchbook>(path.wstring());
  EXPECT_TRUE(book->openPage("1"));
  EXPECT_TRUE(book->openPage("2"));
  EXPECT_TRUE(book->openPage("1"));
  return book;
}

TEST_F(NewDialogs, ANewPageTakesTheDialogsValuesAndGoesBesideTheCurrentOne) {
  // A width of 0 marks the case that makes no page; it also decides the expected result of
  // newPage() and which checks run. A null button means that no answer is queued.
  const struct {
    const char* what;
    bool after, noDialog;
    const char* button;
    int width;
    Keys pages;
    const char* current;
  } cases[] = {
      {"OK after", true, false, "OK", 500, {"1", "3", "2"}, "3"},
      {"OK before", false, false, "OK", 500, {"3", "1", "2"}, "3"},
      {"Shift alone: no dialog", true, true, nullptr, 500, {"1", "3", "2"}, "3"},
      {"Cancel", true, false, "Cancel", 0, {"1", "2"}, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = scratch.root() / "Trip.scrivelle";
    // Each case needs a fresh book, or it would find the page 3 made by the case before. That
    // case's book was destroyed at the end of its iteration.
    fs::remove(path);
    restart();
    auto book = TwoPages(path);
    // 500 differs from the 300 of the existing pages, so the width shows that the value came from
    // the parameters and not from the current page.
    book->getParams().width = 500;  // the dialog starts from the book's parameters
    if (c.button) host.script().push(platform::DialogAnswer::press(c.button));
    EXPECT_EQ(book->newPage(c.after, c.noDialog), c.width != 0);
    EXPECT_TRUE(host.script().empty());
    EXPECT_EQ(book->pageList().keys(), c.pages);
    EXPECT_EQ(book->currentPageKey().getKey(), TKVStringUTF8(c.current));
    if (c.width) {
      ASSERT_NE(book->getCurrentPage(), nullptr);
      EXPECT_EQ(book->getCurrentPage()->width, c.width);
      EXPECT_EQ(book->getCurrentPage()->height, 240);
      EXPECT_EQ(book->getParams().width, c.width) << "the next page starts from it";
      EXPECT_EQ(Pages::opened.back(), book->getCurrentPage()) << "the new page has its window";
    }
    OtherConnection other(path);
    // The order is also checked in the file: "1,3,2" when the page goes after page 1, "3,1,2" when
    // it goes before.
    EXPECT_EQ(other.scalar("select group_concat(page_id) from page_order"),
              c.width ? std::string(c.after ? "1,3,2" : "3,1,2") : std::string("1,2"));
    restart();
    // Unlike a new book, which keeps its choices for the next dialog, a new page leaves this
    // preference unset, so the fallback comes back.
    EXPECT_EQ(stored<long>("Dialog-New-Width", -1), -1) << "a new page stores no choice";
  }
}

TEST_F(NewDialogs, NextPageOnTheLastPageAsksForANewPage) {
  auto book = TwoPages(scratch.root() / "Trip.scrivelle");
  book->navigatePage(true);
  EXPECT_EQ(book->currentPageKey().getKey(), TKVStringUTF8("2"));
  // Queued only now, since the first step, from page 1 to page 2, shows no dialog and would leave
  // the answer unused.
  host.script().push(platform::DialogAnswer::press("OK"));
  book->navigatePage(true);
  EXPECT_EQ(book->pageList().keys(), (Keys{"1", "2", "3"}));
  EXPECT_EQ(book->currentPageKey().getKey(), TKVStringUTF8("3"));
}

TEST_F(NewDialogs, AClickOnAThumbnailOpensItsPage) {
  const fs::path path = scratch.root() / "Trip.scrivelle";
  // The book is built and closed at once, leaving a file on disk that the other connection can add
  // to before it is opened again.
  TwoPages(path).reset();
  {
    OtherConnection other(path);
    ASSERT_TRUE(other.exec("insert into page_order values(3);"));
    // Page 3 is listed and has an image row, but its data cannot be read as a picture. Opening it
    // therefore fails on the content and not for want of a row.
    ASSERT_TRUE(other.exec("insert into image_data(page_id, riff_blob) values(3, x'52494646000000FF0102');"));
  }
  ASSERT_TRUE(Sketchbook::initInstance(3));
  Sketchbook::openBook(path.wstring());
  Sketchbook* book = Sketchbook::getInstance();
  ASSERT_EQ(book->currentPageKey().getKey(), TKVStringUTF8("1"));
  auto* responder =
      Vonti::Tessary::Framework::EventResponderRegistry::instance()->find("onSketchbookNavigatePage");
  ASSERT_NE(responder, nullptr);
  // The cases run in order on one open book, each starting from the page the last one left. The
  // final case also shows that the failed page 3 has not blocked later clicks.
  const struct {
    const char* what;
    const wchar_t* key;  // the thumbnail's user data; none: not a page's thumbnail
    const char* current;
  } cases[] = {
      {"a page", L"2", "2"},
      {"a button of something else", nullptr, "2"},
      {"a page that cannot be read leaves the page shown current", L"3", "2"},
      {"back to the first", L"1", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared before the button, which is given its address, so the string outlives the button.
    std::wstring key = c.key ? c.key : L"";
    Vonti::Tessary::Framework::Mac::Button button(nullptr);
    if (c.key) button.setUserData(&key);
    responder->onClick(&button);
    EXPECT_EQ(book->currentPageKey().getKey(), TKVStringUTF8(c.current));
    ASSERT_NE(book->getCurrentPage(), nullptr);
    // Checks the picture itself as well as the current key, so that the two cannot drift apart
    // when a page fails to open.
    EXPECT_EQ(book->getCurrentPage()->getFileName(), TKVStringUTF8(c.current));
  }
  book->finalize();
  // Looks the name up afresh instead of using the earlier responder pointer, which may no longer
  // be valid after finalize().
  EXPECT_EQ(Vonti::Tessary::Framework::EventResponderRegistry::instance()->find("onSketchbookNavigatePage"),
            nullptr)
      << "quitting lets the responder go";
}

}  // namespace
