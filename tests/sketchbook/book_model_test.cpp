// The sketchbook model over a real book file, with the document windows stood in for: which book
// start-up opens, page names, opening, inserting, duplicating and removing pages, a page that
// cannot be read, and what quitting leaves behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "SketchbookTestSupport.h"
#include "base/ParamText.h"
#include "documents/document_test_support.h"
#include "framework/DataSource.h"
#include "picture/hooks/PictureHooks.h"
#include "framework/NativePicture.h"
#include "picture/model/Canvas.h"
#include "sketchbook/Sketchbook.h"
#include "sketchbook/SketchbookDefaults.h"

namespace {

using namespace booktest;
using Vonti::Tessary::Framework::DataSource;
using Keys = std::vector<TKVStringUTF8>;

// The document windows: pages that got a window, and pages closed (disposed of here).
struct Windows {
  // Static, because the hooks below are lambdas without captures. After close_document_window has
  // disposed of a page its pointer here dangles, so compare these pointers but don't follow them.
  static inline std::vector<canvas*> opened;
  static inline int closed = 0;
  // Replaces the whole hook set, so the caller must already hold a ScopedRestore on it. The lists
  // are emptied too, since statics would otherwise carry over from the test before.
  static void Install(SketchbookHooks& host) {
    opened.clear();
    closed = 0;
    host = SketchbookHooks{};
    host.make_edit_window = [](canvas* doc) {
      opened.push_back(doc);
      return true;
    };
    host.close_document_window = [](canvas* doc) {
      ++closed;
      dispose_picture(doc);
    };
    // Three quarters of this screen gives the 300 x 240 pages the tests expect: 400 * 3 / 4 = 300
    // and 320 * 3 / 4 = 240.
    host.monitor_size = [](int* w, int* h) { *w = 400, *h = 320; };
    host.screen_resolution = [] { return 96.0; };
  }
};

// Fixture for the tests that need a book on disk. googletest builds a new one for every test, so
// each starts with an empty scratch folder and an empty message log.
class BookModel : public ::testing::Test {
 protected:
  // Runs after the members are constructed, so `host` has already taken its copy of the hooks when
  // Install overwrites them. The defaults are reset first because a screen size asked for by an
  // earlier test is kept until then.
  void SetUp() override {
    resetSketchbookDefaults();
    Windows::Install(sketchbook_hooks());
  }
  void TearDown() override { resetSketchbookDefaults(); }
  fs::path BookPath() const { return scratch.root() / "Trip.scrivelle"; }
  // A book whose pages 1..count hold pixels, in that order, with page 1 current and open.
  std::unique_ptr<Sketchbook> BookOf(int count) {
    // Opening a key the book lacks makes that page, so BookOf(3) yields the keys 1, 2, 3. The
    // checks are EXPECT, not ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns one.
    auto book = std::make_unique<Sketchbook>(BookPath().wstring());
    for (int i = 1; i <= count; ++i) EXPECT_TRUE(book->openPage(TKVStringUTF8(std::to_string(i))));
    EXPECT_TRUE(book->openPage("1"));
    return book;
  }

  // Members are destroyed in reverse order: the hooks go back first and the scratch folder, with
  // HOME and the data folders in it, is removed last. Keep `scratch` at the top.
  ScratchFolder scratch;
  ShippedStrings strings;
  MessageLog messages;
  ScopedRestore<SketchbookHooks> host{sketchbook_hooks()};
  // A test below points stop_alert at its own local list; this puts the earlier hook back when the
  // test ends.
  ScopedRestore<PictureHooks> pictureHooks{picture_hooks()};
};

TEST_F(BookModel, PageNamesTellTheBookAndThePlace) {
  auto book = BookOf(3);
  // The number in a name is the place in the order, not the key: with 3, 1, 2 the key 3 is Page 1
  // and the key 2 is Page 3. A key that isn't listed leaves the {1} placeholder unfilled.
  book->pageList().setKeys({"3", "1", "2"});
  const struct {
    const char* key;
    const wchar_t* name;
  } cases[] = {
      {"3", L"Trip – Page 1"}, {"2", L"Trip – Page 3"}, {"9", L"Trip – Page {1}"},  // not in the book
  };
  for (const auto& c : cases) EXPECT_EQ(book->getPageName(c.key), c.name) << c.key;
  EXPECT_EQ(book->getSketchbookFileName(), L"Trip.scrivelle");
}

TEST_F(BookModel, ANewPageTakesTheBooksSizeAndIsStoredAtOnce) {
  // Built directly instead of through BookOf, so that no page exists until openCurrentPage makes
  // the first one.
  auto book = std::make_unique<Sketchbook>(BookPath().wstring());
  EXPECT_EQ(book->getParams().width, 300) << "three quarters of the 400 x 320 screen";
  EXPECT_EQ(book->getParams().height, 240);
  ASSERT_TRUE(book->openCurrentPage());
  canvas* page = book->getCurrentPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->width, 300);
  EXPECT_EQ(page->height, 240);
  EXPECT_FLOAT_EQ(page->resolution, 96.0f);
  EXPECT_EQ(Windows::opened, std::vector<canvas*>{page});
  EXPECT_EQ(book->pageList().keys(), Keys{"1"});
  // A second connection sees committed data only, so these counts prove that the page, the order
  // and the current page are in the file while the book is still open.
  OtherConnection other(BookPath());
  EXPECT_EQ(other.scalar("select count(*) from image_data where page_id=1"), "1");
  EXPECT_EQ(other.scalar("select group_concat(page_id) from page_order"), "1");
  EXPECT_EQ(other.scalar("select cur_page from book_params"), "1");
}

// At start-up the instance's new page is blank, and written after ready: saves during the hold
// leave it out, and the order that names it (the write that waits for the disk), and both are in
// the book, the page with its preview, once its turn comes or the book closes. A page larger than
// the hold allows is written at once.
TEST_F(BookModel, ANewPageMadeAtStartUpIsWrittenWhenItsTurnComes) {
  // A new page has 300 * 240 = 72000 pixels. A hold of exactly 72000 still makes it wait, and one
  // of 71999 doesn't, so the limit is inclusive.
  const struct {
    const char* what;
    std::size_t hold;
    bool closeFirst;
    bool waits;
  } cases[] = {
      {"its turn comes", 300 * 240, false, true},
      {"the book closes first", 300 * 240, true, true},
      {"larger than the hold", 300 * 240 - 1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without the old file CreateFromMRU makes a new book at this path, which gives every case a
    // blank first page.
    fs::remove(BookPath());
    DataSource<std::wstring> mru(BookPath().wstring());
    // The shared instance is used here because holding and writing the waiting page go through
    // static functions. It keeps a pointer to `mru`, so it has to be destroyed before the loop
    // body ends.
    Sketchbook* book = Sketchbook::getInstance();
    book->setMRUSource(&mru);
    Sketchbook::holdNewPageSaves(c.hold);
    ASSERT_TRUE(book->CreateFromMRU());
    ASSERT_TRUE(book->openSomePage());
    book->saveAll(true);
    // Ending the hold doesn't write the page: it goes on waiting until saveWaitingPage or the
    // closing of the book.
    Sketchbook::holdNewPageSaves(0);
    EXPECT_EQ(Sketchbook::pageWaiting(), c.waits);
    {
      // The inner block closes this connection before the book writes again.
      OtherConnection other(BookPath());
      EXPECT_EQ(other.scalar("select count(*) from image_data"), c.waits ? "0" : "1");
      // group_concat over no rows is NULL, which scalar() turns into "", so an empty text means
      // that the order has not been written.
      EXPECT_EQ(other.scalar("select group_concat(page_id) from page_order"), c.waits ? "" : "1");
      EXPECT_EQ(other.scalar("select cur_page from book_params"), c.waits ? "0" : "1");
    }
    // With the flag clear there is no unsaved change to prompt a save, so the write checked below
    // has to come from the page's waiting state.
    book->getCurrentPage()->changed = false;  // as the window opened on it leaves it
    // saveWaitingPage reports whether there was a page to write: true for the first case, false
    // for the third, whose page went to the file during saveAll.
    if (c.closeFirst) Sketchbook::destroyInstance();
    else EXPECT_EQ(Sketchbook::saveWaitingPage(), c.waits);
    EXPECT_FALSE(Sketchbook::pageWaiting());
    OtherConnection other(BookPath());
    EXPECT_EQ(other.scalar("select count(*) from image_data where page_id=1"), "1");
    EXPECT_EQ(other.scalar("select count(*) from meta_data where page_id=1"), "1") << "with its preview";
    EXPECT_EQ(other.scalar("select group_concat(page_id) from page_order"), "1");
    EXPECT_EQ(other.scalar("select cur_page from book_params"), "1");
    if (!c.closeFirst) Sketchbook::destroyInstance();
  }
}

TEST_F(BookModel, InsertingAndDuplicatingPutTheNewPageAfterTheCurrentOne) {
  auto book = BookOf(2);
  // The new page takes the next free number and follows the current one, so 1, 2 becomes 1, 3, 2
  // with 3 current. The insertion below then goes after 3, giving 1, 3, 4, 2.
  book->duplicatePage(book->getCurrentPage());
  EXPECT_EQ(book->pageList().keys(), (Keys{"1", "3", "2"}));
  EXPECT_EQ(book->currentPageKey().getKey(), TKVStringUTF8("3"));
  canvas* inserted = doctest::MakeDocument(10, 10, [](short, short) { return 0x00123456u; });
  // The book takes over this very canvas and makes it the current page, so the test doesn't
  // dispose of it.
  book->insertPage(inserted);
  EXPECT_EQ(book->pageList().keys(), (Keys{"1", "3", "4", "2"}));
  EXPECT_EQ(book->getCurrentPage(), inserted);
  OtherConnection other(BookPath());
  EXPECT_EQ(other.scalar("select group_concat(page_id) from page_order"), "1,3,4,2");
}

TEST_F(BookModel, RemovingAPageOpensItsNeighbour) {
  // Answer 2 removes the page and answer 1 keeps it. Removing 3 from 1, 2, 3 opens 2, as nothing
  // follows it; removing 1 also opens 2, the page that moves into its place.
  const struct {
    const char* what;
    int pages;
    const char* current;
    short answer;
    Keys after;
    const char* nowCurrent;
  } cases[] = {
      {"the last page opens the one before", 3, "3", 2, {"1", "2"}, "2"},
      {"any other opens the one after", 3, "1", 2, {"2", "3"}, "2"},
      {"No keeps it", 3, "2", 1, {"1", "2", "3"}, "2"},
      {"a single page is never removed", 1, "1", 2, {"1"}, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(BookPath());
    // Takes over from the fixture's log with this case's answer. Being declared before the book,
    // it outlives it and still records whatever the book shows while closing.
    MessageLog answers(c.answer);
    auto book = BookOf(c.pages);
    ASSERT_TRUE(book->openPage(c.current));
    EXPECT_EQ(book->isAllowedToRemoveCurrentPage(), c.pages > 1);
    book->removeCurrentPage(true);
    EXPECT_EQ(book->pageList().keys(), c.after);
    EXPECT_EQ(book->currentPageKey().getKey(), TKVStringUTF8(c.nowCurrent));
    EXPECT_EQ(book->getCurrentPage()->getFileName(), TKVStringUTF8(c.nowCurrent));
    // The question must not even be asked for a single page, hence a count of 0 there.
    EXPECT_EQ(answers.count("Message Boxes|Remove Page"), c.pages > 1 ? 1u : 0u);
  }
}

TEST_F(BookModel, ThePageListPromisesEachPagesThumbnailUnderItsName) {
  auto book = BookOf(2);
  const Vonti::Tessary::Framework::NativePicturePromiseList& list = book->pageList().getValue();
  ASSERT_EQ(list.size(), 2u);
  const struct {
    std::size_t index;
    const wchar_t* key;
    const wchar_t* name;
  } cases[] = {{0, L"1", L"Trip – Page 1"}, {1, L"2", L"Trip – Page 2"}};
  for (const auto& c : cases) {
    const Vonti::Tessary::Framework::NativePicturePromise& page = list[c.index];
    EXPECT_EQ(page.getKey(), c.key);
    EXPECT_EQ(page.getDisplay(), c.name);
    // Asking for the picture is what makes the promise decode and hold it, so after this loop both
    // entries hold one. The holdsPicture checks below depend on that.
    Vonti::Tessary::Framework::NativePicture* picture = page.getPicture();
    ASSERT_NE(picture, nullptr) << "decoded from the page's preview";
    EXPECT_GT(picture->getWidth(), picture->getHeight()) << "the 300 x 240 page lies wide";
  }
  // A page saved anew gives its thumbnail back; the next request makes it from the new preview.
  book->getCurrentPage()->changed = true;
  // Page 1 is current and marked as changed, so it alone is saved: entry 0 loses its picture and
  // entry 1 keeps the one it had.
  book->saveAll(true);
  EXPECT_FALSE(book->pageList().getValue()[0].holdsPicture());
  EXPECT_TRUE(book->pageList().getValue()[1].holdsPicture());
  EXPECT_NE(book->pageList().getValue()[0].getPicture(), nullptr);
}

TEST_F(BookModel, NavigatingStopsAtTheEndsWithoutTheNewPageDialog) {
  auto book = BookOf(2);
  book->navigatePage(true);
  EXPECT_EQ(book->currentPageKey().getKey(), TKVStringUTF8("2"));
  // The book is already at its last page, where going forward would offer a new one. The cancelled
  // dialog must leave both the list and the current page as they were.
  book->navigatePage(true);  // without its description the New Page dialog counts as cancelled
  EXPECT_EQ(book->pageList().keys(), (Keys{"1", "2"}));
  EXPECT_EQ(book->currentPageKey().getKey(), TKVStringUTF8("2"));
  book->navigatePage(false);
  EXPECT_EQ(book->currentPageKey().getKey(), TKVStringUTF8("1"));
}

TEST_F(BookModel, APageThatCannotBeReadIsSkippedAndKept) {
  { auto book = BookOf(3); }
  // Written in capitals because SQLite's hex() returns capitals, which lets the same text serve
  // for the update and for the comparison at the end.
  const std::string garbage = "52494646000000FF0102030405";
  {
    // The book made above is closed by now, and this connection closes before the next book opens,
    // so that book reads the damaged row from the file.
    OtherConnection other(BookPath());
    ASSERT_TRUE(other.exec("update image_data set riff_blob=x'" + garbage + "' where page_id=1;"));
  }
  std::vector<short> alerts;
  // The hook's lambda has no captures and reaches the local list through this static pointer. It
  // is cleared again before `alerts` goes out of scope, so nothing after that point may raise an
  // alert.
  static std::vector<short>* sAlerts = nullptr;
  sAlerts = &alerts;
  picture_hooks().stop_alert = [](short id) { sAlerts->push_back(id); };
  auto book = std::make_unique<Sketchbook>(BookPath().wstring());
  EXPECT_FALSE(book->openPage("1"));
  EXPECT_EQ(book->getCurrentPage(), nullptr);
  // Page 1 stays first in the order, yet it is passed over and page 2 opens. Its key must remain
  // in the list, or the damaged page would be lost with the next saved order.
  EXPECT_TRUE(book->openSomePage()) << "the book opens another page";
  sAlerts = nullptr;
  EXPECT_FALSE(alerts.empty()) << "the damaged page's alert";
  EXPECT_EQ(book->currentPageKey().getKey(), TKVStringUTF8("2"));
  EXPECT_EQ(book->pageList().keys(), (Keys{"1", "2", "3"}));
  OtherConnection other(BookPath());
  EXPECT_EQ(other.scalar("select hex(riff_blob) from image_data where page_id=1"), garbage)
      << "the damaged page is never written over";
}

TEST_F(BookModel, StartUpOpensTheLastBookOrMakesOne) {
  const fs::path documents = scratch.root() / "home/Documents";
  // In the second case only the file is missing and its folder exists, so the book is made again
  // under its old name without a message. A missing folder is handled by the next test.
  const struct {
    const char* what;
    std::wstring mru;
    fs::path made;
  } cases[] = {
      {"first run: a new book in Documents", L"", documents / "Sketchbook 1.scrivelle"},
      {"a deleted last book is made again", (scratch.root() / "Gone.scrivelle").wstring(),
       scratch.root() / "Gone.scrivelle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts the count of untitled names again, so that the first run's book is called Sketchbook
    // 1.
    resetSketchbookDefaults();
    Windows::closed = 0;
    MessageLog shown;
    // Declared before the book, which is handed its address and writes the path back into it on
    // finalize.
    DataSource<std::wstring> mru(c.mru);
    Sketchbook book(true);
    book.setMRUSource(&mru);
    EXPECT_TRUE(book.CreateFromMRU());
    EXPECT_EQ(shown.keys, std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(c.made));
    ASSERT_TRUE(book.openSomePage());
    EXPECT_EQ(Windows::closed, 0);
    // finalize closes the page and records the path. The checks after it run while the book object
    // still exists, so they test finalize and not the destructor.
    book.finalize();
    EXPECT_EQ(book.getCurrentPage(), nullptr);
    EXPECT_EQ(Windows::closed, 1) << "the page's window closes";
    EXPECT_EQ(mru.getValue(), c.made.wstring()) << "the book is remembered";
  }
}

// The book used last is left byte for byte as it is; start-up goes on in a new, empty book that
// takes no file's place, says both in one alert, and remembers the new book at quit.
TEST_F(BookModel, ALastBookThatCannotBeOpenedLeavesStartUpInANewBook) {
  const fs::path documents = scratch.root() / "home/Documents";
  const fs::path last = documents / "Sketchbook 1.scrivelle";
  const fs::path second = documents / "Sketchbook 2.scrivelle";
  // A stand-in that cannot go to Documents goes among the temporary items: the scratch folder here.
  struct TemporaryItemsHere {
    std::optional<std::string> old;
    explicit TemporaryItemsHere(const fs::path& folder) {
      // The value is copied into a string before setenv, which may invalidate the pointer getenv
      // returned.
      if (const char* v = std::getenv("TMPDIR")) old = v;
      setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryItemsHere() { old ? (void)setenv("TMPDIR", old->c_str(), 1) : (void)unsetenv("TMPDIR"); }
  } temporaryItems(scratch.root());
  enum class Make { kNothing, kTrigger, kHeld, kFolder, kDocumentsAFile };
  // The expected name follows from what is in Documents: Sketchbook 1 when the folder is empty,
  // Sketchbook 2 when the last book, or a folder of that name, already takes the first.
  const struct {
    const char* what;
    Make make;
    fs::path mru;
    const char* message;
    fs::path made;  // empty: a book in a new folder under $TMPDIR
    const char* says;
  } cases[] = {
      {"its folder is gone", Make::kNothing, scratch.root() / "gone/Gone.scrivelle",
       "Message Boxes|Last Sketchbook Not Opened", documents / "Sketchbook 1.scrivelle", ""},
      {"it carries a trigger", Make::kTrigger, last, "Message Boxes|Last Sketchbook Refused", second,
       "the trigger \u201Cwipe\u201D"},
      {"another program holds it", Make::kHeld, last, "Message Boxes|Last Sketchbook In Use", second, ""},
      {"a folder stands in its place", Make::kFolder, last, "Message Boxes|Last Sketchbook Not Opened",
       second, ""},
      {"nor can the Documents folder be used",
       Make::kDocumentsAFile,
       scratch.root() / "gone/Gone.scrivelle",
       "Message Boxes|Last Sketchbook Not Opened",
       {},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    resetSketchbookDefaults();
    fs::remove_all(documents);
    // For the last case the path stays free, because a plain file is put there to make the folder
    // unusable.
    if (c.make != Make::kDocumentsAFile) fs::create_directories(documents);
    std::unique_ptr<OtherConnection> holder;
    switch (c.make) {
      case Make::kNothing:
        break;
      case Make::kTrigger: {
        Sketchbook made(last.wstring());
      }
        // The temporary connection closes at the end of the statement, so the trigger is in the
        // file and nothing holds the book when start-up tries it.
        OtherConnection(last).exec(
            "create trigger wipe after update on book_params begin delete from page_order; end;");
        break;
      case Make::kHeld: {
        Sketchbook made(last.wstring());
      } break;  // held once its bytes are read
      case Make::kFolder:
        // The folder inside lets the end of the loop see that the one standing in the book's place
        // was neither replaced nor emptied.
        fs::create_directories(last / "inside");
        break;
      case Make::kDocumentsAFile:
        fs::create_directories(documents.parent_path());
        std::ofstream(documents) << "not a folder";
        break;
    }
    // Must come before the exclusive lock is taken. On POSIX systems closing any descriptor of a
    // file drops the process's fcntl locks on it, so reading the bytes later could release the
    // lock `holder` has.
    const std::string before = fs::is_regular_file(c.mru) ? ReadBytes(c.mru) : "";
    if (c.make == Make::kHeld) {
      holder = std::make_unique<OtherConnection>(last);
      ASSERT_TRUE(holder->exec("begin exclusive;"));
    }
    // Making the last book above can already have filled in defaults that are kept for the run;
    // start-up has to begin without them.
    resetSketchbookDefaults();
    MessageLog shown;
    DataSource<std::wstring> mru(c.mru.wstring());
    {
      Sketchbook book(true);
      book.setMRUSource(&mru);
      ASSERT_TRUE(book.CreateFromMRU()) << "start-up goes on";
      EXPECT_EQ(shown.keys, std::vector<std::string>{c.message}) << "one alert";
      // The alert's parameters are the path that failed, the detail of the refusal (empty unless a
      // trigger was found) and the path of the new book.
      EXPECT_EQ(platform::paramText(1), c.mru.string());
      EXPECT_EQ(platform::paramText(2), c.says);
      const fs::path standIn = TKVStringUTF8(book.getBookPath()).ToUTF8();
      EXPECT_EQ(platform::paramText(3), standIn.string()) << "the alert names the new book";
      // The name of the new temporary folder isn't known beforehand, so the check is that the book
      // lies exactly one folder below $TMPDIR.
      if (c.made.empty()) EXPECT_EQ(standIn.parent_path().parent_path(), scratch.root()) << standIn;
      else EXPECT_EQ(standIn, c.made);
      ASSERT_TRUE(book.openSomePage()) << "a page to paint on";
      EXPECT_EQ(book.pageList().keys(), Keys{"1"});
      book.finalize();
      EXPECT_EQ(mru.getValue(), standIn.wstring()) << "the next start opens the new book";
    }
    // The lock is given up and the connection closed before the bytes are compared, so the
    // comparison sees the file at rest. The book was closed at the end of the block above.
    if (holder) holder->exec("rollback;");
    holder.reset();
    if (fs::is_regular_file(c.mru)) {
      EXPECT_EQ(ReadBytes(c.mru), before) << "byte for byte as it was";
    }
    if (c.make == Make::kFolder) {
      EXPECT_TRUE(fs::is_directory(last / "inside"));
    }
  }
}

TEST(BookDefaults, PagesAreThreeQuartersOfTheScreenAtItsResolution) {
  ScopedRestore<SketchbookHooks> host{sketchbook_hooks()};
  // Static so that the hooks can read them without captures; each case then changes the screen by
  // assigning to them.
  static int width = 0, height = 0;
  sketchbook_hooks().monitor_size = [](int* w, int* h) { *w = width, *h = height; };
  sketchbook_hooks().screen_resolution = [] { return 110.0; };
  // Three quarters in whole numbers, rounded down: 1279 * 3 / 4 = 959.25 gives 959, 801 * 3 / 4 =
  // 600.75 gives 600, and a screen of 1 x 1 gives 0.
  const struct {
    int screenWidth, screenHeight, pageWidth, pageHeight;
  } cases[] = {{1280, 800, 960, 600}, {1279, 801, 959, 600}, {1, 1, 0, 0}};
  for (const auto& c : cases) {
    resetSketchbookDefaults();
    // Set after the reset and before the first request, since that request fixes the size until
    // the next reset.
    width = c.screenWidth, height = c.screenHeight;
    EXPECT_EQ(getMonitorDefaultWidth(), c.pageWidth) << c.screenWidth;
    EXPECT_EQ(getMonitorDefaultHeight(), c.pageHeight) << c.screenHeight;
    EXPECT_EQ(getDefaultParams().width, c.pageWidth);
    EXPECT_DOUBLE_EQ(getDefaultParams().resolution, 110.0);
    // A screen of 5000 would give 3750, so an unchanged width shows that the screen wasn't
    // measured again.
    width = height = 5000;
    EXPECT_EQ(getMonitorDefaultWidth(), c.pageWidth) << "kept for the run";
  }
  resetSketchbookDefaults();
}

TEST(BookDefaults, UntitledNamesCountAndTheExtensionComesFromTheStrings) {
  ShippedStrings strings;
  resetSketchbookDefaults();
  EXPECT_EQ(getScrivelleExtension(), L".scrivelle");
  // Passing false reads the next name without using it up, and passing true moves the count on.
  // Three such calls therefore take it from 1 to 4.
  EXPECT_EQ(getUntitledSketchbookName(false), L"Sketchbook 1");
  for (int i = 0; i < 3; ++i) getUntitledSketchbookName(true);
  EXPECT_EQ(getUntitledSketchbookName(false), L"Sketchbook 4");
  resetSketchbookDefaults();
}

TEST(BookDefaults, TheDocumentsFolderIsTheUsersAndIsMadeWhenMissing) {
  ScratchFolder scratch;
  // ScratchFolder points HOME here without making the folder, so the first case also needs the
  // missing parent to be created.
  const fs::path home = scratch.root() / "home";
  const struct {
    const char* what;
    std::string userDirs;  // the user's user-dirs.dirs, none when empty
    fs::path folder;
  } cases[] = {
      {"no user-dirs.dirs: ~/Documents", "", home / "Documents"},
      {"named under $HOME", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", home / "Papers"},
      {"an absolute path",
       "# made by hand\nXDG_DOCUMENTS_DIR=\"" + (scratch.root() / "elsewhere").string() + "\"\n",
       scratch.root() / "elsewhere"},
      {"the home folder itself names none", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", home / "Documents"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    resetSketchbookDefaults();
    // Removes the file written for the previous case; a case with empty userDirs must find no
    // user-dirs.dirs at all.
    fs::remove_all(scratch.root() / "config");
    if (!c.userDirs.empty()) {
      fs::create_directories(scratch.root() / "config");
      // The temporary stream is closed at the end of the statement, so the text is on disk before
      // getDocumentsFolder reads it.
      std::ofstream(scratch.root() / "config/user-dirs.dirs") << c.userDirs;
    }
    // Appending an empty name adds a closing separator, which the returned folder is expected to
    // have.
    EXPECT_EQ(getDocumentsFolder(), (c.folder / "").wstring());
    EXPECT_TRUE(fs::is_directory(c.folder));
  }
  resetSketchbookDefaults();
}

}  // namespace
