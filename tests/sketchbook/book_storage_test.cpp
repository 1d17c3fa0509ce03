// The book file: its four tables, pages and previews written and read back, the page order, files
// that are no book set aside, and the failure paths: a locked book (message once, edits kept), a
// full disk (old page intact, flag kept), a damaged page (alert, nothing overwritten), a copy to a
// place that cannot take it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "SketchbookTestSupport.h"
#include "base/ParamText.h"
#include "documents/document_test_support.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "sketchbook/SketchbookDefaults.h"
#include "sketchbook/SketchbookIO.h"

namespace {

using namespace booktest;
using Vonti::Tessary::Quillard::SketchbookPersistentData;
using Vonti::Tessary::Quillard::SketchbookSQLiteIO;

constexpr char kReadOnly[] = "Message Boxes|Read-only Sketchbook";
constexpr char kInUse[] = "Message Boxes|Sketchbook In Use";
constexpr char kNotOpened[] = "Message Boxes|Sketchbook Not Opened";
constexpr char kReplaced[] = "Message Boxes|Damaged Sketchbook Replaced";

// Both units are fixed at 1, which is what the SQL checks expect in dim_unit and res_unit. Width
// comes first here, while the database checks print height first, so the two numbers appear
// swapped there.
SketchbookPersistentData Params(short width, short height, double resolution) {
  SketchbookPersistentData p;
  p.width = width;
  p.height = height;
  p.dimensionUnit = 1;
  p.resolution = resolution;
  p.resolutionUnit = 1;
  return p;
}

// A page whose every pixel is `colour`, with unsaved changes.
canvas* Page(short width, short height, std::uint32_t colour) {
  // MakeDocument takes the height before the width, the reverse of this helper's own order. The
  // caller owns the canvas and ends it with dispose_picture.
  canvas* page = doctest::MakeDocument(height, width, [&](short, short) { return colour; });
  page->resolution = 150;
  // savePage passes over a page whose flag is off and still returns true, so without this line a
  // test would find no row and no error.
  page->changed = true;
  return page;
}

// The row v comes before the column h. Callers mask the result with 0xFFFFFF, because the top byte
// of a stored pixel is not part of the colour they compare.
std::uint32_t PixelOf(canvas* page, short v, short h) {
  std::uint32_t value = 0;
  RIP_pb_get(page->plane(kColourPlane), v, h, 1, &value);
  return value;
}

// The width and height djpeg reads from a JPEG file image (its PNM header).
std::pair<int, int> DecodedSize(const std::string& jpeg, const fs::path& scratch) {
  const fs::path file = scratch / "preview.jpg";
  std::ofstream(file, std::ios::binary) << jpeg;
  FILE* pipe = popen(("djpeg -pnm '" + file.string() + "' 2>/dev/null").c_str(), "r");
  int width = 0, height = 0;
  if (pipe) {
    char magic[3] = {};
    // Output that is not a PNM header, or no output at all, gives the size 0 by 0. A preview that
    // cannot be decoded therefore fails the size comparison instead of leaving half-read numbers.
    if (std::fscanf(pipe, "%2s %d %d", magic, &width, &height) != 3) width = height = 0;
    char sink[4096];
    // The pixels are read and dropped so that djpeg can write to its end. Closing the pipe early
    // would stop it in the middle of its output.
    while (std::fread(sink, 1, sizeof sink, pipe) > 0) {
    }
    pclose(pipe);
  }
  return {width, height};
}

class BookStorage : public ::testing::Test {
 protected:
  fs::path BookPath() const { return scratch.root() / "My Book.scrivelle"; }
  // createSketchbook both makes a missing book and opens an existing one. The defaults shape a new
  // book; an existing one keeps the parameters stored in it, so a test may call Open() again
  // without repeating them.
  std::unique_ptr<SketchbookSQLiteIO> Open(SketchbookPersistentData const& defaults = Params(300, 200, 72)) {
    auto book = std::make_unique<SketchbookSQLiteIO>(L".scrivelle");
    book->createSketchbook(BookPath().wstring(), defaults);
    return book;
  }
  // A second connection is opened for each query, so the answer is what has been committed to the
  // file and not what the book holds in memory. Another connection's exclusive lock must be gone
  // before this is called.
  std::string Scalar(const std::string& sql) {
    OtherConnection other(BookPath());
    return other.scalar(sql);
  }

  // Members are destroyed in reverse order, so the hooks are put back and the message log ends
  // before the scratch folder goes. A book held in a test's own variable is closed earlier still,
  // while its folder exists.
  ScratchFolder scratch;
  ShippedStrings strings;
  MessageLog messages;
  // Puts the picture hooks back after each test, so a test may replace one, as the damaged page
  // test does with stop_alert, without affecting the next.
  ScopedRestore<PictureHooks> pictureHooks{picture_hooks()};
};

TEST_F(BookStorage, ANewBookHasTheFourTablesAndNoPages) {
  {
    // Width 640, height 480 and resolution 96 come back below as "1 0 480 640 1 96.0 1 0": one
    // row, revision 0, height, width, unit, resolution, unit, and current page 0. In memory the
    // current key is already "1", but the file still names no page.
    auto book = Open(Params(640, 480, 96));
    EXPECT_EQ(book->getBookName(), L"My Book");
    EXPECT_EQ(book->pageList().size(), 0u);
    EXPECT_EQ(book->currentPageKey().getKey(), TKVStringUTF8("1")) << "the next free key";
  }
  OtherConnection other(BookPath());
  EXPECT_EQ(other.scalar("select group_concat(name, ' ') from (select name from sqlite_master where "
                         "type='table' order by name)"),
            "book_params image_data meta_data page_order");
  EXPECT_EQ(
      other.scalar("select count(*) || ' ' || revision || ' ' || height || ' ' || width || ' ' || "
                   "dim_unit || ' ' || resolution || ' ' || res_unit || ' ' || cur_page from book_params"),
      "1 0 480 640 1 96.0 1 0");
  EXPECT_EQ(other.scalar("select count(*) from page_order"), "0");
  EXPECT_TRUE(messages.keys.empty());
}

// The default file system of SQLite, counting the flushes of every file it opens meanwhile.
class CountedFlushes {
 public:
  // Copying the default file system keeps its other entries, such as deleting files, as they are.
  // Registering the copy as the default sends books opened from here on through it. An object of
  // this class must therefore be made before the book it counts for, and outlive it, since open
  // files point to methods_ and to this object.
  CountedFlushes() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "counted-flushes";
    // SQLite allocates this many bytes for each file it opens. The wrapper takes the front and the
    // real file's data follows it: with 8-byte pointers File is 16 bytes, so the real file begins
    // at offset 16, where real() looks for it.
    vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = Open;
    // Version 0 marks the table as not yet filled; Forward fills it when the first file opens.
    methods_ = {};
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~CountedFlushes() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  CountedFlushes(const CountedFlushes&) = delete;
  CountedFlushes& operator=(const CountedFlushes&) = delete;
  int flushes = 0;

 private:
  struct File {
    // This must stay the first member: SQLite passes a pointer to it, and Of turns that same
    // address back into a File.
    sqlite3_file base;
    CountedFlushes* owner;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* out) {
    auto* self = static_cast<CountedFlushes*>(vfs->pAppData);
    File* counted = Of(file);
    // SQLite closes a file whose method table is set, even when opening it failed. The table stays
    // null until the real file is open, so a failed open is not followed by a close on a file that
    // does not exist.
    counted->base.pMethods = nullptr;
    // The real file system is passed, not the copy, because the copy's pAppData now points to this
    // counter and the real xOpen may look there for data of its own.
    const int result = self->real_->xOpen(self->real_, name, counted->real(), flags, out);
    if (result != SQLITE_OK || !counted->real()->pMethods) return result;
    self->Forward(*counted->real()->pMethods);
    counted->owner = self;
    counted->base.pMethods = &self->methods_;
    return result;
  }
  // Every call goes to the real file; xSync is counted first.
  void Forward(const sqlite3_io_methods& real) {
    // One table serves the files of this object, so it is filled once. Each forwarding function
    // looks up the method table of its own real file at the call, and so files whose real tables
    // differ can still share this one.
    if (methods_.iVersion) return;
    methods_ = real;
    methods_.xClose = [](sqlite3_file* f) { return Of(f)->real()->pMethods->xClose(Of(f)->real()); };
    methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
      return Of(f)->real()->pMethods->xRead(Of(f)->real(), b, n, at);
    };
    methods_.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
      return Of(f)->real()->pMethods->xWrite(Of(f)->real(), b, n, at);
    };
    methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
      return Of(f)->real()->pMethods->xTruncate(Of(f)->real(), size);
    };
    methods_.xSync = [](sqlite3_file* f, int flags) {
      // Counted before the call and whatever it returns, so a flush that fails counts as well.
      // Journal and book files both pass here, which is why one committed save adds at least two.
      ++Of(f)->owner->flushes;
      return Of(f)->real()->pMethods->xSync(Of(f)->real(), flags);
    };
    methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
      return Of(f)->real()->pMethods->xFileSize(Of(f)->real(), size);
    };
    methods_.xLock = [](sqlite3_file* f, int l) { return Of(f)->real()->pMethods->xLock(Of(f)->real(), l); };
    methods_.xUnlock = [](sqlite3_file* f, int l) {
      return Of(f)->real()->pMethods->xUnlock(Of(f)->real(), l);
    };
    methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return Of(f)->real()->pMethods->xCheckReservedLock(Of(f)->real(), out);
    };
    methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return Of(f)->real()->pMethods->xFileControl(Of(f)->real(), op, arg);
    };
    methods_.xSectorSize = [](sqlite3_file* f) {
      return Of(f)->real()->pMethods->xSectorSize(Of(f)->real());
    };
    methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
      return Of(f)->real()->pMethods->xDeviceCharacteristics(Of(f)->real());
    };
    // No shared memory (no WAL) and no memory mapping: one version-1 file.
    methods_.iVersion = 1;
  }
  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
};

// A new book's tables wait for no flush; its first page waits as every save does, and the book's
// connection is left as it was.
TEST_F(BookStorage, ANewBookWaitsForTheDiskFirstWhenAPageIsSaved) {
  // Declared before the book, so the book's files are opened through the counter. The book is also
  // closed by reset() before the counter goes away.
  CountedFlushes counted;
  auto book = Open();
  EXPECT_EQ(counted.flushes, 0) << "making the tables";
  canvas* page = Page(40, 30, 0x00FF0000);
  ASSERT_TRUE(book->savePage(page, book->getFreePageName(), false));
  dispose_picture(page);
  EXPECT_GE(counted.flushes, 2) << "the journal and the book";
  const int afterPage = counted.flushes;
  // savePage stores the page's data but not its place in the book. The place is stored by
  // saveSketchbook, a second transaction with at least two flushes of its own.
  book->pageList().setKeys({"1"});
  ASSERT_TRUE(book->saveSketchbook());
  EXPECT_GE(counted.flushes, afterPage + 2);
  book.reset();
  EXPECT_EQ(Scalar("select count(*) from image_data"), "1");
}

TEST_F(BookStorage, PagesAndTheirOrderComeBackAsSaved) {
  std::vector<std::uint32_t> colours = {0x00FF0000, 0x0000FF00, 0x000000FF};
  {
    auto book = Open();
    std::vector<TKVStringUTF8> keys;
    for (std::uint32_t colour : colours) {
      // The free key is taken from the pages the book knows, so the list is set again at the end
      // of each turn. That gives 1, then 2, then 3; without it the next turn could be handed a key
      // already in use.
      TKVStringUTF8 const key = book->getFreePageName();
      canvas* page = Page(40, 30, colour);
      ASSERT_TRUE(book->savePage(page, key, false));
      EXPECT_FALSE(page->changed) << "a stored page has no unsaved changes";
      EXPECT_EQ(page->getFileName(), key);
      dispose_picture(page);
      keys.push_back(key);
      book->pageList().setKeys(keys);
      ASSERT_TRUE(book->saveSketchbook());
    }
    EXPECT_EQ(keys, (std::vector<TKVStringUTF8>{"1", "2", "3"}));
    // Stored in another order, with the second page current.
    book->pageList().setKeys({"3", "1", "2"});
    // Key "1" stands second in the new order 3, 1, 2. Current page, order and keys are thus told
    // apart: a book that stored a position instead of a key would read back a different page.
    book->currentPageKey().setPage("1");
    book->getParams() = Params(500, 400, 300);
    ASSERT_TRUE(book->saveSketchbook());
  }
  // Opens with the defaults of 300 by 200 at 72, which must lose against the 500 by 400 at 300
  // stored above.
  auto book = Open();
  EXPECT_EQ(book->pageList().keys(), (std::vector<TKVStringUTF8>{"3", "1", "2"}));
  EXPECT_EQ(book->currentPageKey().getKey(), TKVStringUTF8("1"));
  EXPECT_EQ(book->getParams(), Params(500, 400, 300)) << "a book's parameters are its own";
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // Pages are fetched by key, not by place: key "1" must give the first colour although "3" now
    // leads the order.
    canvas* page = book->readPage(TKVStringUTF8(std::to_string(i + 1)));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->width, 40);
    EXPECT_EQ(PixelOf(page, 10, 10) & 0xFFFFFF, colours[i]);
    EXPECT_EQ(page->getFileName(), TKVStringUTF8(std::to_string(i + 1)));
    dispose_picture(page);
  }
  EXPECT_EQ(book->readPage("9"), nullptr) << "no such page";
  EXPECT_TRUE(messages.keys.empty());
}

TEST_F(BookStorage, SavingInsertsThenUpdatesAndAPageWithoutChangesIsNotRewritten) {
  auto book = Open();
  // The longer side is brought to 512 and the other follows: 600 * 512 / 1000 = 307.2, kept as
  // 307.
  canvas* page = Page(1000, 600, 0x00102030);
  ASSERT_TRUE(book->savePage(page, "1", false));
  EXPECT_EQ(Scalar("select count(*) from image_data"), "1");
  EXPECT_EQ(Scalar("select height || ' ' || width || ' ' || resolution from meta_data where page_id=1"),
            "600 1000 150.0");
  const std::string preview = Scalar("select hex(preview_jpeg_blob) from meta_data where page_id=1");
  std::string jpeg;
  // hex() gives two digits for each byte, so each step takes two and turns them back into one byte
  // of the JPEG.
  for (std::size_t i = 0; i + 1 < preview.size(); i += 2)
    jpeg += char(std::stoi(preview.substr(i, 2), nullptr, 16));
  EXPECT_EQ(DecodedSize(jpeg, scratch.root()), std::make_pair(512, 307)) << "512 pixels on the longer side";

  const std::string stored = Scalar("select hex(riff_blob) from image_data");
  std::uint32_t red = 0x00FF0000;
  // The pixel is changed without setting the flag. The save that follows must then leave the
  // stored bytes alone, which shows that the flag decides and not a comparison of pixels.
  RIP_pb_put(page->plane(kColourPlane), 5, 5, 1, &red);
  ASSERT_TRUE(book->savePage(page, TKVStringUTF8(), false)) << "without changes: nothing to write";
  EXPECT_EQ(Scalar("select hex(riff_blob) from image_data"), stored);
  page->changed = true;
  // An empty key makes savePage use the current page's key, so that key is set first. The row for
  // page 1 exists by now and must be updated; the count of 1 below would be 2 after a second
  // insert.
  book->currentPageKey().setPage("1");
  ASSERT_TRUE(book->savePage(page, TKVStringUTF8(), false)) << "the current page's key";
  EXPECT_NE(Scalar("select hex(riff_blob) from image_data"), stored);
  EXPECT_EQ(Scalar("select count(*) from image_data"), "1") << "updated, not inserted again";
  dispose_picture(page);
  canvas* back = book->readPage("1");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(PixelOf(back, 5, 5) & 0xFFFFFF, 0xFF0000u);
  dispose_picture(back);
}

TEST_F(BookStorage, ThumbnailsAreReadOnceAndFlushedWhenThePageIsSaved) {
  auto book = Open();
  canvas* page = Page(64, 64, 0x00FFFFFF);
  ASSERT_TRUE(book->savePage(page, "1", false));
  ASSERT_NE(book->retrievePicture("1"), nullptr);
  EXPECT_TRUE(book->hasCachedThumbnail("1"));
  // Without the flag the second save would write nothing and would not test whether the cached
  // thumbnail is dropped. Dropping it matters because retrievePicture would otherwise go on giving
  // the old preview.
  page->changed = true;
  ASSERT_TRUE(book->savePage(page, "1", false));
  EXPECT_FALSE(book->hasCachedThumbnail("1")) << "the next request reads the new preview";
  EXPECT_EQ(book->retrievePicture("2"), nullptr);
  dispose_picture(page);
}

TEST_F(BookStorage, RemovingAPageSendsItsDataToTheTrashAndFreesTheHighestKey) {
  auto book = Open();
  for (const char* key : {"1", "2"}) {
    canvas* page = Page(20, 20, 0x00808080);
    ASSERT_TRUE(book->savePage(page, key, false));
    dispose_picture(page);
  }
  book->pageList().setKeys({"1", "2"});
  ASSERT_TRUE(book->saveSketchbook());
  // Read before the page is removed, since its image_data row is gone afterwards and the file in
  // the Trash has to be compared with something.
  const std::string blob = Scalar("select hex(riff_blob) from image_data where page_id=2");
  book->deletePage("2");
  EXPECT_EQ(Scalar("select count(*) from image_data"), "1");
  EXPECT_EQ(Scalar("select count(*) from meta_data where page_id=2"), "1") << "the preview row stays";
  EXPECT_EQ(book->getFreePageName(), TKVStringUTF8("2"));
  const fs::path trashed = scratch.trashFiles() / "Sketchbook page 2.rif";
  ASSERT_TRUE(fs::exists(trashed));
  std::string hex;
  // The byte must be unsigned. A signed 0x80 would be widened and printed as FFFFFF80, which the
  // three-character buffer would cut to FF. Upper-case digits match those of SQLite's hex().
  for (unsigned char c : ReadBytes(trashed)) {
    char two[3];
    std::snprintf(two, sizeof two, "%02X", c);
    hex += two;
  }
  EXPECT_EQ(hex, blob) << "the page's bytes unchanged";
  EXPECT_TRUE(fs::exists(scratch.root() / "data/Trash/info/Sketchbook page 2.rif.trashinfo"));
}

TEST_F(BookStorage, ACurrentPageThatIsNotInTheOrderBecomesTheNextFreeKey) {
  { auto book = Open(); }
  {
    OtherConnection other(BookPath());
    // The order holds 4 and 7 while the current page is 5, which is in neither row. The next free
    // key is one above the highest, so 8 is expected and not the gap at 5 or the count plus one.
    ASSERT_TRUE(
        other.exec("insert into page_order values( 4 ); insert into page_order values( 7 ); "
                   "update book_params set cur_page=5;"));
  }
  auto book = Open();
  EXPECT_EQ(book->currentPageKey().getKey(), TKVStringUTF8("8"));
}

TEST_F(BookStorage, AFileThatIsNoBookIsSetAsideAndANewBookMade) {
  // The book's four tables, with `order` for the page order's columns.
  auto fourTables = [](const std::string& params, const std::string& order) {
    // Builds a book that is complete apart from what the caller changes in the parameters or the
    // order, so each case fails for the one column it names. The parameters below stop before
    // cur_page so that a case can leave it out.
    return "create table book_params( " + params + " ); create table page_order( " + order +
           " ); create table image_data( page_id decimal PRIMARY KEY, riff_blob blob ); create table "
           "meta_data( page_id decimal PRIMARY KEY, preview_jpeg_blob blob, height decimal, width decimal, "
           "resolution float );";
  };
  const std::string params = "revision decimal PRIMARY KEY, height, width, dim_unit, resolution, res_unit";
  const struct {
    const char* what;
    std::string bytes;
    bool asideTaken;  // an earlier file already holds the ".invalid" name: the Trash takes it
    std::string sql;  // made as a database by these statements instead of the bytes
  } cases[] = {
      {"an empty file", "", false, ""},
      {"a text file", "not a database at all, only words\n", false, ""},
      {"another program's database", "", false, "create table book_params( x ); create table notes( y );"},
      {"a text file when .invalid is taken", "more words\n", true, ""},
      // Once a new page's key was asked of this one and the exception ended the program.
      {"the page order without page ids", "", false, fourTables(params + ", cur_page", "x")},
      {"the parameters without the current page", "", false, fourTables(params, "page_id decimal")},
      {"the pages without their data", "", false,
       "create table book_params( " + params +
           ", cur_page ); create table page_order( page_id ); create table image_data( page_id decimal "
           "PRIMARY "
           "KEY ); create table meta_data( page_id decimal PRIMARY KEY, preview_jpeg_blob blob, height "
           "decimal, "
           "width decimal, resolution float );"},
      {"the previews without their resolution", "", false,
       "create table book_params( " + params +
           ", cur_page ); create table page_order( page_id ); create table image_data( page_id decimal "
           "PRIMARY "
           "KEY, riff_blob blob ); create table meta_data( page_id decimal PRIMARY KEY, preview_jpeg_blob "
           "blob, "
           "height decimal, width decimal );"},
      // A table of its own does not make it a book's that would be refused: the previews are missing.
      {"a table of its own and three of the four", "", false,
       "create table notes( y ); create table book_params( " + params +
           ", cur_page ); create table page_order( page_id ); create table image_data( page_id decimal "
           "PRIMARY "
           "KEY, riff_blob blob );"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Leftovers of the case before are cleared. A remaining ".invalid" file would make the next
    // book go to the Trash instead, and an older file there could hold the name that is checked.
    fs::remove(BookPath());
    fs::remove(fs::path(BookPath()) += ".invalid");
    fs::remove_all(scratch.root() / "data/Trash");
    std::string original = c.bytes;
    if (!c.sql.empty()) {
      // The connection ends with this block, so the database is complete on disk before its bytes
      // are read as the original.
      OtherConnection other(BookPath());
      ASSERT_TRUE(other.exec(c.sql));
    } else {
      std::ofstream(BookPath(), std::ios::binary) << c.bytes;
    }
    // Read back from the disk because a case made by SQL has no bytes of its own in the table.
    // This is what the file set aside must equal.
    original = ReadBytes(BookPath());
    if (c.asideTaken) std::ofstream(fs::path(BookPath()) += ".invalid") << "kept";
    messages.keys.clear();
    auto book = Open();
    EXPECT_EQ(book->pageList().size(), 0u);
    EXPECT_EQ(Scalar("select count(*) from book_params"), "1") << "a new book in its place";
    // += joins the text to the file name without a separator, giving "My Book.scrivelle.invalid"
    // beside the book. When that name is taken the earlier file must survive, so the Trash
    // receives this one under its own name.
    const fs::path aside =
        c.asideTaken ? scratch.trashFiles() / "My Book.scrivelle" : fs::path(BookPath()) += ".invalid";
    EXPECT_EQ(ReadBytes(aside), original) << "the old file kept whole";
    if (c.asideTaken) {
      EXPECT_EQ(ReadBytes(fs::path(BookPath()) += ".invalid"), "kept");
    }
    // The user is told: the book could not be read, where it went, and that a new one was made.
    EXPECT_EQ(messages.keys, std::vector<std::string>{kReplaced});
    EXPECT_EQ(platform::paramText(1), BookPath().string());
    EXPECT_EQ(platform::paramText(2), c.asideTaken ? std::string("the Trash") : aside.string());
  }
}

TEST_F(BookStorage, ABusyBookIsLeftAsItIsAndTheFailurePassedOn) {
  ShortBusyTimeout wait;
  { auto book = Open(); }
  // The bytes are read before the lock is taken and again after the rollback. On POSIX systems,
  // closing a plain descriptor of the file drops the locks this process holds on it, which would
  // quietly end the other connection's exclusive lock.
  const std::string before = ReadBytes(BookPath());
  OtherConnection other(BookPath());
  ASSERT_TRUE(other.exec("begin exclusive;"));
  // Made here and not through Open(), because the exception would destroy a book still local to
  // Open(). This one lives on and can be asked whether it has already shown its refusal.
  auto book = std::make_unique<SketchbookSQLiteIO>(L".scrivelle");
  EXPECT_THROW(book->createSketchbook(BookPath().wstring(), Params(10, 10, 72)), CppSQLite3Exception);
  other.exec("rollback;");
  EXPECT_FALSE(fs::exists(fs::path(BookPath()) += ".invalid")) << "a valid book is never set aside";
  EXPECT_EQ(ReadBytes(BookPath()), before);
  EXPECT_EQ(messages.keys, std::vector<std::string>{kInUse}) << "said at once, in its own words";
  EXPECT_TRUE(book->refusalShown());
}

// Wait as long as the program does: the book in use is said without waiting for the lock.
TEST_F(BookStorage, ABookInUseIsSaidAtOnceWhateverTheWait) {
  { auto book = Open(); }
  OtherConnection other(BookPath());
  ASSERT_TRUE(other.exec("begin exclusive;"));
  auto book = std::make_unique<SketchbookSQLiteIO>(L".scrivelle");
  EXPECT_THROW(book->createSketchbook(BookPath().wstring(), Params(10, 10, 72)), CppSQLite3Exception);
  other.exec("rollback;");
  EXPECT_EQ(messages.count(kInUse), 1u);
}

TEST_F(BookStorage, ABookCarryingSqlOfItsOwnIsRefusedAndLeftUntouched) {
  const struct {
    const char* what;
    const char* sql;
    const char* named;  // what the message says the book holds
  } cases[] = {
      {"a trigger that empties the order on every save",
       "create trigger wipe after update on book_params begin delete from page_order; end;",
       "the trigger \u201Cwipe\u201D"},
      {"a view", "create view pages as select * from page_order;", "the view \u201Cpages\u201D"},
      {"a table of its own", "create table notes( y );", "the table \u201Cnotes\u201D"},
      {"an index of its own", "create index by_page on page_order( page_id );",
       "the index \u201Cby_page\u201D"},
      {"two of its own: the first is named", "create table notes( y ); create view pages as select 1;",
       "the table \u201Cnotes\u201D"},
  };
  // In these cases the four tables are complete and something is added, so the file counts as a
  // book and is refused where it lies. In the test of files that are no book, a table is missing
  // or lacks a column, and the file is moved aside.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(BookPath());
    { auto book = Open(); }
    {
      OtherConnection other(BookPath());
      ASSERT_TRUE(other.exec(c.sql));
    }
    const std::string before = ReadBytes(BookPath());
    messages.keys.clear();
    auto book = std::make_unique<SketchbookSQLiteIO>(L".scrivelle");
    EXPECT_THROW(book->createSketchbook(BookPath().wstring(), Params(10, 10, 72)), CppSQLite3Exception);
    EXPECT_EQ(messages.keys, std::vector<std::string>{kNotOpened});
    EXPECT_EQ(platform::paramText(1), BookPath().string()) << "the message names the book";
    EXPECT_EQ(platform::paramText(2), c.named);
    EXPECT_TRUE(book->refusalShown());
    // The book is closed before the comparison, so a write made while closing would show up as
    // well as one made while opening.
    book.reset();
    EXPECT_EQ(ReadBytes(BookPath()), before) << "the file untouched";
    EXPECT_FALSE(fs::exists(fs::path(BookPath()) += ".invalid"));
    EXPECT_FALSE(fs::exists(fs::path(BookPath()) += "-journal"));
  }
}

TEST_F(BookStorage, OnlyThePageOrderRowsThatChangedAreWritten) {
  constexpr int kRows = 20000;
  { auto book = Open(); }
  {
    OtherConnection other(BookPath());
    ASSERT_TRUE(
        other.exec("insert into page_order with recursive c(x) as (select 1 union all select x + 1 from "
                   "c where x < " +
                   std::to_string(kRows) + ") select x from c;"));
  }
  auto book = Open();
  ASSERT_EQ(book->pageList().size(), std::size_t(kRows));
  // The list equals the rows in the file, so no order row may be written. With a rewrite of the
  // whole order, this save would cost 20000 deletes and 20000 inserts.
  ASSERT_TRUE(book->saveSketchbook());
  EXPECT_EQ(book->lastOrderRowsWritten(), 0) << "an order as the file holds it is not written";
  std::vector<TKVStringUTF8> keys = book->pageList().keys();
  keys.push_back(TKVStringUTF8(std::to_string(kRows + 1)));
  book->pageList().setKeys(keys);
  ASSERT_TRUE(book->saveSketchbook());
  EXPECT_EQ(book->lastOrderRowsWritten(), 1) << "a page added at the end";
  // The list now has 20001 keys, so this takes out 19999. Rows up to 19998 still match; 19999,
  // 20000 and 20001 are deleted and 20000 and 20001 inserted again, which makes 5. Rows must be
  // replaced up to the end because the order is read by rowid.
  keys.erase(keys.end() - 3);
  book->pageList().setKeys(keys);
  ASSERT_TRUE(book->saveSketchbook());
  EXPECT_EQ(book->lastOrderRowsWritten(), 3 + 2) << "the rows from the first change: 3 deleted, 2 inserted";
  EXPECT_EQ(Scalar("select count(*) from page_order"), std::to_string(kRows));
  // Skipping 19997 of the 20000 rows leaves the last three: 19998, 20000 and 20001, in that order.
  EXPECT_EQ(Scalar("select group_concat(page_id) from (select page_id from page_order order by rowid "
                   "limit -1 offset " +
                   std::to_string(kRows - 3) + ")"),
            std::to_string(kRows - 2) + "," + std::to_string(kRows) + "," + std::to_string(kRows + 1));
  book.reset();
  auto again = Open();
  EXPECT_EQ(again->pageList().keys(), keys) << "the order read back as saved";
}

TEST_F(BookStorage, AnOddFileInThePlaceOfTheJournalIsSetAsideBeforeTheBookIsOpened) {
  { auto book = Open(); }
  const fs::path journal = fs::path(BookPath()) += "-journal";
  // A named pipe stands where SQLite would look for a journal to roll back. It exists before the
  // second opening, which therefore has to move it away before SQLite meets it.
  ASSERT_EQ(::mkfifo(journal.c_str(), 0600), 0);
  auto book = Open();
  canvas* page = Page(20, 20, 0x00FF0000);
  EXPECT_TRUE(book->savePage(page, "1", false)) << "the save writes a journal of its own";
  dispose_picture(page);
  std::error_code ec;
  // The pipe is renamed, not deleted, and is still a pipe. With the error code, a missing file
  // gives another type and a failed check, not an exception.
  EXPECT_EQ(fs::status(fs::path(journal) += ".damaged", ec).type(), fs::file_type::fifo);
}

// SQLite counts every committed write in the file's header (bytes 24 to 27).
std::uint32_t ChangeCounter(const fs::path& book) {
  // The counter is stored with its highest byte first, so 00 00 01 02 means 258. A missing or
  // short file leaves the zeros of the buffer. Call this while no lock of this process must last,
  // since closing the stream drops such locks.
  std::ifstream in(book, std::ios::binary);
  unsigned char header[28] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  return std::uint32_t(header[24]) << 24 | std::uint32_t(header[25]) << 16 | std::uint32_t(header[26]) << 8 |
         header[27];
}

// A save that changes nothing writes nothing (each write is flushed to disk); a changed setting,
// current page or order is written and read back.
TEST_F(BookStorage, ASaveThatChangesNothingWritesNothing) {
  struct Case {
    const char* what;
    void (*change)(SketchbookSQLiteIO& book);
    bool written;
  } cases[] = {
      {"nothing", [](SketchbookSQLiteIO&) {}, false},
      {"the size", [](SketchbookSQLiteIO& book) { book.getParams().width = 640; }, true},
      {"the current page",
       [](SketchbookSQLiteIO& book) { book.currentPageKey().setPage(TKVStringUTF8("2")); }, true},
      {"the order",
       [](SketchbookSQLiteIO& book) {
         book.pageList().setKeys({"2", "1"});
       },
       true},
  };
  {
    // The cases run one after another on this one book, each starting from what the last one
    // saved. A new case must change something from that state, or its save would rightly write
    // nothing.
    auto book = Open();
    book->pageList().setKeys({"1", "2"});
    book->currentPageKey().setPage(TKVStringUTF8("1"));
    ASSERT_TRUE(book->saveSketchbook());
  }
  for (const Case& c : cases) {
    auto book = Open();
    c.change(*book);
    const SketchbookPersistentData params = book->getParams();
    const std::vector<TKVStringUTF8> order = book->pageList().keys();
    const TKVStringUTF8 current = book->currentPageKey().getKey();
    // Taken after the book is open, because opening may itself write the header. What is counted
    // from here belongs to the saves.
    const std::uint32_t before = ChangeCounter(BookPath());
    ASSERT_TRUE(book->saveSketchbook()) << c.what;
    EXPECT_EQ(ChangeCounter(BookPath()) != before, c.written) << c.what;
    // The second save must find the file equal to memory. A changed case therefore ends exactly
    // one above the start, for example 12 to 13, which also shows that its one save was one
    // transaction.
    ASSERT_TRUE(book->saveSketchbook()) << c.what;
    EXPECT_EQ(ChangeCounter(BookPath()), before + (c.written ? 1 : 0)) << c.what << ": saved twice";
    book.reset();
    auto again = Open();
    EXPECT_EQ(again->getParams(), params) << c.what;
    EXPECT_EQ(again->pageList().keys(), order) << c.what;
    EXPECT_EQ(again->currentPageKey().getKey(), current) << c.what;
  }
}

// A book with a page, in the form it has after two runs: one that shrinks as pages go, whose check
// that it takes writes writes its header.
void MakeUsedBook(const fs::path& path) {
  for (int run = 0; run < 2; ++run) {
    SketchbookSQLiteIO book(L".scrivelle");
    book.createSketchbook(path.wstring(), Params(300, 200, 72));
    // The second run opens and closes the book and adds nothing to it. That is enough to bring the
    // file to its later form.
    if (run) continue;
    canvas* page = Page(20, 20, 0x00808080);
    book.savePage(page, "1", false);
    dispose_picture(page);
    book.pageList().setKeys({"1"});
    book.saveSketchbook();
  }
}

// Opened with its write check held, a book is only read; whatever is done with it then leaves the
// file as it leaves a book checked at once, byte for byte.
TEST_F(BookStorage, AHeldWriteCheckWaitsForTheFirstWriteAndLeavesTheSameFile) {
  const struct {
    const char* what;
    void (*use)(SketchbookSQLiteIO& book);
  } cases[] = {
      {"closed unused", [](SketchbookSQLiteIO&) {}},
      {"checked, then closed", [](SketchbookSQLiteIO& book) { book.checkWrites(); }},
      {"a page saved",
       [](SketchbookSQLiteIO& book) {
         canvas* page = Page(20, 20, 0x000000FF);
         EXPECT_TRUE(book.savePage(page, "2", false));
         dispose_picture(page);
       }},
      {"the order saved",
       [](SketchbookSQLiteIO& book) {
         book.pageList().setKeys({"1", "2"});
         EXPECT_TRUE(book.saveSketchbook());
       }},
      {"a preview written",
       [](SketchbookSQLiteIO& book) {
         canvas* page = Page(20, 20, 0x0000FF00);
         EXPECT_TRUE(book.writePreview(page, "1", false));
         dispose_picture(page);
       }},
      {"a page removed", [](SketchbookSQLiteIO& book) { book.deletePage("1"); }},
  };
  MakeUsedBook(BookPath());
  const std::string used = ReadBytes(BookPath());
  const fs::path checked = scratch.root() / "Checked.scrivelle";
  const fs::path held = scratch.root() / "Held.scrivelle";
  for (const auto& c : cases) {
    // Both files start from the same bytes in each case, so a difference at the end can come from
    // the time of the check alone.
    for (const fs::path& copy : {checked, held})
      std::ofstream(copy, std::ios::binary | std::ios::trunc) << used;
    {
      CountedFlushes counted;
      SketchbookSQLiteIO book(L".scrivelle");
      book.createSketchbook(checked.wstring(), Params(10, 10, 72));
      EXPECT_GE(counted.flushes, 2) << c.what << ": checked at once, the header is written";
      c.use(book);
    }
    {
      const std::uint32_t before = ChangeCounter(held);
      CountedFlushes counted;
      SketchbookSQLiteIO book(L".scrivelle");
      // Must be set before createSketchbook, which otherwise makes the check while opening.
      book.setDeferWriteCheck(true);
      book.createSketchbook(held.wstring(), Params(10, 10, 72));
      EXPECT_EQ(counted.flushes, 0) << c.what << ": held, the book is only read";
      EXPECT_EQ(ChangeCounter(held), before) << c.what;
      EXPECT_TRUE(book.writeCheckWaiting()) << c.what;
      EXPECT_EQ(book.pageList().keys(), std::vector<TKVStringUTF8>{"1"}) << c.what << ": the book is open";
      c.use(book);
    }
    // Both books are closed by now, so the work done at closing is compared too. Even the unused
    // book must match, which means a check still waiting is made at the close. Comparing inside
    // EXPECT_TRUE prints the case's name on failure and not two binary files.
    EXPECT_TRUE(ReadBytes(held) == ReadBytes(checked)) << c.what;
  }
  EXPECT_TRUE(messages.keys.empty());
}

// A book that takes no writes (another program holds its lock) is reported by the held check
// when it runs, as by the check at opening, once.
TEST_F(BookStorage, AHeldWriteCheckStillFindsABookThatTakesNoWrites) {
  ShortBusyTimeout wait;
  MakeUsedBook(BookPath());
  for (const bool hold : {false, true}) {
    messages.keys.clear();
    OtherConnection other(BookPath());
    // An immediate transaction keeps other writers out but lets readers in, so the book can be
    // opened and read and fails just at its write check. An exclusive one would have stopped the
    // opening itself.
    ASSERT_TRUE(other.exec("begin immediate;"));
    SketchbookSQLiteIO book(L".scrivelle");
    book.setDeferWriteCheck(hold);
    book.createSketchbook(BookPath().wstring(), Params(10, 10, 72));
    EXPECT_TRUE(book.isBookOpen());
    EXPECT_EQ(messages.count(kReadOnly), hold ? 0u : 1u) << "at opening, held " << hold;
    // Run twice so that a repeated check shows whether the message is given again. When the check
    // was made at opening, the count is already 1 here and must stay there.
    book.checkWrites();
    book.checkWrites();
    EXPECT_EQ(messages.count(kReadOnly), 1u) << "held " << hold;
    EXPECT_FALSE(book.writeCheckWaiting());
    // Ends before the book is destroyed at the end of this turn, so the close does not run into
    // the lock.
    other.exec("rollback;");
  }
}

// The opening reads the book under one lock, and lets it go once open: another program may
// write the book at once, whichever way the book was opened.
TEST_F(BookStorage, AnOpenedBookHoldsNoLock) {
  const struct {
    const char* what;
    bool existing, hold;
  } cases[] = {
      {"a new book", false, false}, {"a used book", true, false}, {"a used book, check held", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(BookPath());
    if (c.existing) MakeUsedBook(BookPath());
    SketchbookSQLiteIO book(L".scrivelle");
    book.setDeferWriteCheck(c.hold);
    book.createSketchbook(BookPath().wstring(), Params(10, 10, 72));
    ASSERT_TRUE(book.isBookOpen());
    OtherConnection other(BookPath());  // waits for no lock
    // An exclusive lock is refused while another connection holds even a shared one. A read left
    // unfinished by the opening would make this fail at once.
    EXPECT_TRUE(other.exec("begin exclusive; commit;"));
    EXPECT_EQ(book.getFreePageName(), TKVStringUTF8(c.existing ? "2" : "1"));
  }
  EXPECT_TRUE(messages.keys.empty());
}

// The connection that checked an existing book goes on as the book's own: it waits for a lock
// another program holds for a moment, as a book does, not refusing at once as the check does.
TEST_F(BookStorage, AnOpenedBookWaitsForALockHeldAMoment) {
  MakeUsedBook(BookPath());
  auto book = Open();
  ASSERT_TRUE(book->isBookOpen());
  OtherConnection other(BookPath());
  ASSERT_TRUE(other.exec("begin exclusive;"));
  // Lets go of the lock after about 100 milliseconds, while the save below is waiting for it.
  // Between here and the join, the other connection is used by this thread alone.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    other.exec("rollback;");
  });
  book->pageList().setKeys({"1", "2"});
  const bool saved = book->saveSketchbook();
  // Joined before the results are checked: a thread destroyed while still running ends the
  // program, and the query below needs the lock released.
  release.join();
  EXPECT_TRUE(saved);
  EXPECT_TRUE(messages.keys.empty());
  EXPECT_EQ(Scalar("select group_concat(page_id) from page_order"), "1,2");
}

TEST_F(BookStorage, ALockedBookReportsOnceAndKeepsTheEdits) {
  ShortBusyTimeout wait;
  auto book = Open();
  canvas* page = Page(30, 30, 0x00FFFFFF);
  ASSERT_TRUE(book->savePage(page, "1", false));
  const std::string stored = Scalar("select hex(riff_blob) from image_data");
  book->pageList().setKeys({"1"});
  ASSERT_TRUE(book->saveSketchbook());

  OtherConnection other(BookPath());
  ASSERT_TRUE(other.exec("begin exclusive;"));
  std::uint32_t black = 0;
  RIP_pb_put(page->plane(kColourPlane), 1, 1, 1, &black);
  // Three turns with two failing calls each make six failures, which together may give one
  // message. The flag is set again in each turn so that savePage has something to write whatever
  // the turn before did to it.
  for (int attempt = 0; attempt < 3; ++attempt) {
    page->changed = true;
    EXPECT_FALSE(book->savePage(page, TKVStringUTF8(), false));
    EXPECT_TRUE(page->changed) << "the edits stay unsaved, to be saved again";
    EXPECT_FALSE(book->saveSketchbook());
  }
  // A new page's key comes from the pages in memory, where it once ended the program.
  EXPECT_EQ(book->getFreePageName(), TKVStringUTF8("2"));
  EXPECT_EQ(messages.count(kReadOnly), 1u) << "one message however many operations fail";
  other.exec("rollback;");

  EXPECT_TRUE(book->saveSketchbook()) << "the failed transaction was ended: the book saves again";
  // saveSketchbook stores the order and the parameters but no page. The black pixel is still
  // missing from the file until the next savePage, which the flag kept through the failures makes
  // possible.
  EXPECT_EQ(Scalar("select hex(riff_blob) from image_data"), stored);
  ASSERT_TRUE(book->savePage(page, TKVStringUTF8(), false));
  EXPECT_FALSE(page->changed);
  EXPECT_NE(Scalar("select hex(riff_blob) from image_data"), stored);
  dispose_picture(page);
}

// A file-size limit stands for a full disk: the book file cannot grow.
TEST_F(BookStorage, AFullDiskKeepsTheOldPageAndTheFlag) {
  auto book = Open();
  canvas* small = Page(10, 10, 0x00FFFFFF);
  ASSERT_TRUE(book->savePage(small, "1", false));
  dispose_picture(small);
  const std::string stored = Scalar("select hex(riff_blob) from image_data");

  // Pixels that vary with row and column keep the page large even if its data is packed: 600 * 600
  // pixels of 4 bytes are 1,440,000 bytes, against the 8192 the limit leaves free.
  canvas* big =
      doctest::MakeDocument(600, 600, [](short v, short h) { return std::uint32_t(v * 7919 + h * 104729); });
  big->changed = true;
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // By default this signal ends the process when a write passes the size limit. Ignored, it lets
  // the write fail with an error that SQLite can pass on.
  auto* const previous = signal(SIGXFSZ, SIG_IGN);
  rlimit limited = old;
  // Lowers the soft limit alone, so the process may raise it again afterwards. The limit holds for
  // each file the process writes, the journal included.
  limited.rlim_cur = fs::file_size(BookPath()) + 8192;
  setrlimit(RLIMIT_FSIZE, &limited);
  const bool saved = book->savePage(big, "1", false);
  // Put back before the checks, which may themselves write to files; the result of the save is
  // kept in a variable for that reason.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, previous);

  EXPECT_FALSE(saved);
  EXPECT_TRUE(big->changed) << "the page still has its unsaved changes";
  EXPECT_EQ(Scalar("select hex(riff_blob) from image_data"), stored) << "the old page intact";
  EXPECT_EQ(messages.count(kReadOnly), 1u);
  dispose_picture(big);
}

TEST_F(BookStorage, ADamagedPageIsNotReadAndNothingIsWrittenOverIt) {
  auto book = Open();
  {
    OtherConnection other(BookPath());
    // Thirteen bytes are put straight into the table, past savePage, so that page 1 exists but
    // cannot be read as a picture.
    ASSERT_TRUE(other.exec("insert into image_data values( 1, x'52494646000000FF0102030405' );"));
  }
  std::vector<short> alerts;
  // The hook is a lambda without captures, so it cannot reach the local vector. It can use a
  // static pointer, which is set for the time of the read.
  static std::vector<short>* sAlerts = nullptr;
  sAlerts = &alerts;
  picture_hooks().stop_alert = [](short id) { sAlerts->push_back(id); };
  EXPECT_EQ(book->readPage("1"), nullptr);
  sAlerts = nullptr;
  EXPECT_FALSE(alerts.empty()) << "the reader says why";
  // readPage gives null both for a damaged page and for one that does not exist. hasStoredPage
  // tells them apart, so a caller can avoid saving a blank page over data that is still there.
  EXPECT_TRUE(book->hasStoredPage("1")) << "the book still holds the page's data";
  EXPECT_FALSE(book->hasStoredPage("2"));
  EXPECT_EQ(Scalar("select hex(riff_blob) from image_data"), "52494646000000FF0102030405");
}

TEST_F(BookStorage, ACopyThatFailsLeavesTheBookAsItWas) {
  auto book = Open();
  // The folder does not exist, so the copy cannot be started. The calls after it show that the
  // failure neither closed the book nor left it unable to write.
  EXPECT_FALSE(book->saveBookToLocation((scratch.root() / "no folder/Copy.scrivelle").wstring()));
  EXPECT_TRUE(book->isBookOpen());
  canvas* page = Page(10, 10, 0x00FFFFFF);
  EXPECT_TRUE(book->savePage(page, "1", false)) << "the book still takes pages";
  EXPECT_TRUE(book->saveBookToLocation((scratch.root() / "Copy.scrivelle").wstring()));
  EXPECT_FALSE(fs::exists(scratch.root() / "Copy.scrivelle.part")) << "no temporary file left";
  // The copy is opened by itself, which shows that it is a complete database holding the page
  // saved just before.
  OtherConnection copy(scratch.root() / "Copy.scrivelle");
  EXPECT_EQ(copy.scalar("select count(*) from image_data"), "1");
  EXPECT_EQ(book->getBookURL(), BookPath().wstring()) << "the book itself stays where it was";
  dispose_picture(page);
}

}  // namespace
