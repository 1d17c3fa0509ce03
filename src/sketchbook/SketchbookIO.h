// A sketchbook file: one SQLite database holding a book of pages. Each page is a complete native
// document stored as one blob, beside it a JPEG preview with the page's size and resolution; the
// book keeps the page order, the page that was current and the defaults of new pages.
//
// ISketchbookIO holds what every storage keeps in memory (book parameters, path, page list,
// current page) and keeps the page thumbnails for the interface; SketchbookSQLiteIO does all the
// file work through the database wrapper. Every database failure is caught here: reads and writes
// of pages report it once per storage ("Read-only Sketchbook") and end as the caller is told.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/DataSource.h"
#include "framework/NativePicture.h"
#include "framework/controls/NativePicturePromise.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "sketchbook/CppSQLite3.h"
#include "sketchbook/SketchbookPersistentData.h"

class canvas;

namespace Vonti::Tessary::Quillard {

using PreviewBytes = std::vector<std::uint8_t>;

// The user's folder for temporary items: $TMPDIR when it names a folder, else /tmp.
std::filesystem::path temporaryItemsFolder();

// Why a book file was left as it is rather than opened: another program holds it, its schema
// carries SQL of its own, or it cannot be read or made at all.
enum class BookRefusal { kNone, kInUse, kForeign, kUnreadable };

// The key of the current page: empty and unnamed at first.
class SketchPage : public Framework::DataSource<TKVStringUTF8> {
 public:
  SketchPage() : DataSource(TKVStringUTF8()) {}
  TKVStringUTF8 const& getKey() const { return getValue(); }
  void setPage(TKVStringUTF8 const& key) { setValue(key); }
  // Registers the source under `name`, keeping its value.
  void makeNamed(std::string const& name);
};

// The pages in page order as promises of their thumbnails, each named by its page key: empty and
// unnamed at first. The storage that owns the list keeps the thumbnails.
class SketchPages : public Framework::DataSource<Framework::NativePicturePromiseList> {
 public:
  explicit SketchPages(Framework::NativePicturePromiseKeeper* thumbnails)
      : DataSource(Framework::NativePicturePromiseList()), keeper(thumbnails) {}
  std::size_t size() const { return getValue().size(); }
  TKVStringUTF8 operator[](std::size_t index) const { return TKVStringUTF8(getValue()[index].getKey()); }
  std::vector<TKVStringUTF8> keys() const;
  // The place of the first page of `key`, or size() when the list has none: found without making
  // a text of every key, as a long book would.
  std::size_t indexOf(TKVStringUTF8 const& key) const;
  // Adds the page at the end.
  void append(TKVStringUTF8 const& key);
  // The pages by their keys; the listeners are told when the order or the keys change.
  void setKeys(std::vector<TKVStringUTF8> const& keys);
  // The same from the keys as the book file holds them (UTF-8).
  void setFileKeys(std::vector<std::string> const& keys);
  // The next thumbnail asked for of the page is made afresh.
  void flush(TKVStringUTF8 const& key);
  void makeNamed(std::string const& name);

 private:
  void take(Framework::NativePicturePromiseList&& list);

  Framework::NativePicturePromiseKeeper* keeper;
};

// What every storage keeps: the book parameters, the book file extension and path, the page list
// and the current page; and the thumbnails of the pages, read when first asked for.
template <class Impl>
class ISketchbookIO {
 public:
  explicit ISketchbookIO(std::wstring extension) : bookExtension(std::move(extension)) {}
  virtual ~ISketchbookIO() = default;
  ISketchbookIO(ISketchbookIO const&) = delete;
  ISketchbookIO& operator=(ISketchbookIO const&) = delete;

  // What a page's thumbnail shows as its name.
  virtual std::wstring getReadableString(TKVStringUTF8 const& key) const { return std::wstring(key); }

  SketchbookPersistentData& getParams() { return params; }
  SketchbookPersistentData const& getParams() const { return params; }

  // The page's preview, read from the book on the first request and kept until flushed.
  PreviewBytes const* retrievePicture(TKVStringUTF8 const& key) {
    std::wstring const wide(key);
    auto found = thumbnails.find(wide);
    if (found == thumbnails.end()) {
      std::optional<PreviewBytes> made = createPicture(key);
      if (!made) return nullptr;
      found = thumbnails.emplace(wide, std::move(*made)).first;
    }
    return &found->second;
  }
  std::optional<PreviewBytes> createPicture(TKVStringUTF8 const& key) {
    return static_cast<Impl*>(this)->readPreview(key);
  }
  bool hasCachedThumbnail(TKVStringUTF8 const& key) const { return thumbnails.count(std::wstring(key)) != 0; }
  // Gives every cached thumbnail back.
  void cleanUp() {
    thumbnails.clear();
    pictures.cleanUp();
  }

 protected:
  void flushThumbnail(std::wstring const& key) {
    thumbnails.erase(key);
    pages.flush(TKVStringUTF8(key));
  }

 private:
  // The thumbnails' pictures, decoded from the previews the storage keeps.
  class PageThumbnails : public Framework::NativePicturePromiseKeeper {
   public:
    explicit PageThumbnails(ISketchbookIO& owner) : io(owner) {}
    std::wstring getReadableString(std::wstring const& key) override {
      return io.getReadableString(TKVStringUTF8(key));
    }

   protected:
    Framework::NativePicture* createPicture(std::wstring const& key) override {
      PreviewBytes const* jpeg = io.retrievePicture(TKVStringUTF8(key));
      return jpeg ? Framework::NativePicture::Load(jpeg->data(), int(jpeg->size()), 0, 0, 0) : nullptr;
    }

   private:
    ISketchbookIO& io;
  };

  std::map<std::wstring, PreviewBytes> thumbnails;
  PageThumbnails pictures{*this};

 protected:
  SketchbookPersistentData params;
  std::wstring bookExtension;
  std::wstring bookPath;
  SketchPages pages{&pictures};
  SketchPage currentPage;
};

class SketchbookSQLiteIO : protected ISketchbookIO<SketchbookSQLiteIO> {
  friend class ISketchbookIO<SketchbookSQLiteIO>;

 public:
  explicit SketchbookSQLiteIO(std::wstring extension);
  ~SketchbookSQLiteIO() override;

  using ISketchbookIO::cleanUp;
  using ISketchbookIO::getParams;
  using ISketchbookIO::hasCachedThumbnail;
  using ISketchbookIO::retrievePicture;

  // Binds the storage to the book at `path`, making the file when needed, and loads it. A file
  // that is no database or lacks a table is set aside (".invalid" appended, else the Trash), a
  // new book made in its place and the user told where the old file went. Throws
  // CppSQLite3Exception when the file cannot be opened, when a valid-looking file cannot be
  // checked (busy, locked: the user is told it is in use), or when its schema holds anything
  // but the book's own tables and their indexes (triggers, views, other tables: refused with an
  // alert); in each case the file is left as it is and lastRefusal() says why. A FIFO, folder or
  // device in the place of the book's journal is set aside first.
  void createSketchbook(std::wstring const& path, SketchbookPersistentData const& defaults);
  void loadSketchbook();
  // The parameters, the current page and the page order, in one transaction; of the order only
  // the rows from the first that changed are written.
  bool saveSketchbook();
  // The page-order rows the last save deleted and inserted.
  long long lastOrderRowsWritten() const { return orderRowsWritten; }
  // Why the last createSketchbook left the file alone, and what a refused schema holds.
  BookRefusal lastRefusal() const { return refusal; }
  std::string const& lastRefusalDetail() const { return refusalDetail; }
  // Whether the user was told why the book could not be opened (in use, refused).
  bool refusalShown() const { return refusal == BookRefusal::kInUse || refusal == BookRefusal::kForeign; }
  // With `hold`, a refusal is only recorded: the caller says it in words of its own.
  void setHoldRefusals(bool hold) { holdRefusals = hold; }
  // With `defer`, a book that already exists opens without its check that the file takes writes
  // (a write of the header, four flushes to disk): the check waits for checkWrites, or for the
  // book's first write, which runs it first. A file that takes none is reported as ever.
  void setDeferWriteCheck(bool defer) { deferWriteCheck = defer; }
  bool writeCheckWaiting() const { return writeCheckPending; }
  // Runs the check that waits, if one does.
  void checkWrites();
  // Stores a page with unsaved changes and its preview under `key` (the current page's when
  // empty); true when nothing needed writing or the page row was written. On failure the page
  // keeps its unsaved-changes flag.
  bool savePage(canvas* page, TKVStringUTF8 const& key, bool notify);
  // Makes `page` the book's page `key`, with changes to save.
  void namePage(canvas* page, TKVStringUTF8 const& key);
  bool writePreview(canvas* page, TKVStringUTF8 const& key, bool notify);
  void updateCurrentThumbnail(TKVStringUTF8 const& key, bool notify);
  void updateThumbnails();
  // The page as a new document, or none.
  canvas* readPage(TKVStringUTF8 const& key);
  // Whether the book holds the page's data (which may still be unreadable).
  bool hasStoredPage(TKVStringUTF8 const& key);
  // The page's JPEG preview, or none.
  std::optional<PreviewBytes> readPreview(TKVStringUTF8 const& key);
  // Removes a page (its data goes to the user's Trash as a file); its preview row stays.
  void deletePage(TKVStringUTF8 const& key);
  TKVStringUTF8 getFreePageName();
  // The key at `index` of the page list; empty past its end.
  TKVStringUTF8 allocatePageByIndex(unsigned long index) const;
  // Copies the book file to `path` (through a temporary file renamed into place); false, with the
  // book as it was, when the copy fails.
  bool saveBookToLocation(std::wstring const& path);
  // Works on the other storage's file from now on.
  void copyFrom(SketchbookSQLiteIO const& other);
  // Compacts and closes the file.
  void finalizeIO();
  bool validatePath(std::wstring const&) const { return true; }
  std::wstring const& getBookURL() const { return bookPath; }
  std::wstring const& getBookName() const { return bookName; }
  // Reports a failed read or write: the first time for this storage a message, then nothing.
  void readOnlySketchbook();
  bool isBookOpen() const { return db.isOpen(); }

  SketchPages& pageList() { return pages; }
  SketchPages const& pageList() const { return pages; }
  SketchPage& currentPageKey() { return currentPage; }
  SketchPage const& currentPageKey() const { return currentPage; }

 private:
  enum class BookCheck { kBook, kNoBook, kForeign };
  // What the existing file at the book path is; `foreign` names what a foreign schema holds.
  // A book stays open on `db`, its schema read once; anything else leaves `db` closed. Throws
  // when that cannot be told.
  BookCheck checkBook(std::string& foreign);
  // Where the file went (its new path, or the Trash's name).
  std::string setAsideInvalidFile();
  void setAsideOddCompanions();
  // Records why the file is left alone and, unless held, tells the user.
  void refuse(BookRefusal why, std::string const& detail);
  void readSavedOrder();
  // Reads that follow one another at the opening share one read transaction: SQLite takes the
  // file's lock, and looks for a journal, once for all of them instead of once a statement.
  void beginReading();
  void endReading();
  // Stores the page's preview, inside the caller's transaction or on its own; throws on a
  // database error.
  bool storePreview(canvas* page, TKVStringUTF8 const& key);
  void createTables(SketchbookPersistentData const& defaults);
  // The state of a book just placed from its image, as loading it would leave it.
  void takeNewBook(SketchbookPersistentData const& defaults);
  bool holdsNoPagesStill();

  std::wstring bookName;
  CppSQLite3DBUnicode db;
  bool readOnlyShown = false;
  BookRefusal refusal = BookRefusal::kNone;
  std::string refusalDetail;
  bool holdRefusals = false;
  bool deferWriteCheck = false;
  bool writeCheckPending = false;
  // The page order as the file holds it, with each row's rowid.
  std::vector<std::string> savedOrder;
  std::vector<long long> savedRowids;
  long long orderRowsWritten = 0;
  // The book's settings and current page as the file holds them, once read or written: a save
  // that would change nothing writes nothing (every transaction is flushed to disk).
  bool savedParamsKnown = false;
  SketchbookPersistentData savedParams;
  std::string savedCurrent;
  // A book just placed from its image, into which no page has been written yet: while its file is
  // as placed it holds none, which needs no reading of its schema to know.
  bool holdsNoPages = false;
};

}  // namespace Vonti::Tessary::Quillard
