#include "sketchbook/SketchbookIO.h"

#include <algorithm>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>

#include "base/ParamText.h"
#include "documents/riff/DataStream.h"
#include "documents/thumbnails/DocumentPreviews.h"
#include "documents/DocumentsHooks.h"
#include "documents/riff/RiffOpen.h"
#include "documents/riff/RiffWrite.h"
#include "framework/StringTable.h"
#include "kvcore/files/KVByteStreams.h"
#include "kvcore/files/KVFilePosix.h"
#include "kvcore/files/KVUserFile.h"
#include "picture/model/Canvas.h"
#include "sketchbook/NewBookImage.h"
#include "sketchbook/SketchbookText.h"

namespace Vonti::Tessary::Quillard {

namespace {

namespace fs = std::filesystem;
using Framework::String::Table;

constexpr char const* kReadOnlyMessage = "Message Boxes|Read-only Sketchbook";
constexpr char const* kInUseMessage = "Message Boxes|Sketchbook In Use";
constexpr char const* kForeignMessage = "Message Boxes|Sketchbook Not Opened";
constexpr char const* kReplacedMessage = "Message Boxes|Damaged Sketchbook Replaced";
constexpr short kNativeFileType = 1;  // TsryFileType of a native document

// The four tables of a book.
constexpr char const* kBookTables[] = {"book_params", "image_data", "meta_data", "page_order"};
// Each as SQLite keeps the statement that made it, in a book this program made: a book whose four
// tables read so has every column below.
constexpr std::string_view kOwnTableStatements[] = {
    "CREATE TABLE book_params( revision decimal PRIMARY KEY, height decimal, width decimal, dim_unit "
    "decimal, "
    "resolution float, res_unit decimal, cur_page decimal )",
    "CREATE TABLE image_data( page_id decimal PRIMARY KEY, riff_blob blob )",
    "CREATE TABLE meta_data( page_id decimal PRIMARY KEY, preview_jpeg_blob blob, height decimal, width "
    "decimal, resolution float )",
    "CREATE TABLE page_order( page_id decimal )"};
static_assert(std::size(kOwnTableStatements) == std::size(kBookTables));
// Every column of them that the program reads and writes: the statement compiles only when each is
// there.
constexpr char kBookColumnsQuery[] =
    "select book_params.revision, book_params.height, book_params.width, book_params.dim_unit, "
    "book_params.resolution, book_params.res_unit, book_params.cur_page, image_data.page_id, "
    "image_data.riff_blob, meta_data.page_id, meta_data.preview_jpeg_blob, meta_data.height, "
    "meta_data.width, meta_data.resolution, page_order.page_id from book_params, image_data, meta_data, "
    "page_order limit 0";

std::string utf8(std::wstring const& text) { return TKVStringUTF8(text).ToUTF8(); }
fs::path pathOf(std::wstring const& text) { return fs::path(utf8(text)); }

// The file's name without its extension (the text after the last "." and the "." removed).
std::wstring nameWithoutExtension(std::wstring const& path) {
  std::wstring name = path.substr(path.find_last_of(L'/') + 1);
  std::size_t const dot = name.find_last_of(L'.');
  return dot == std::wstring::npos ? name : name.substr(0, dot);
}

// A book file that is no database (or a damaged one) rather than one that cannot be read now.
bool meansNoDatabase(int code) { return code == 26 /* SQLITE_NOTADB */ || code == 11 /* SQLITE_CORRUPT */; }
// Another connection holds the file.
bool meansInUse(int code) { return code == 5 /* SQLITE_BUSY */ || code == 6 /* SQLITE_LOCKED */; }

// A page key in memory against one as the file holds it: a page key is written in ASCII digits,
// so a wide character stands for the byte of the same value, and any other differs.
bool sameKey(std::wstring const& key, std::string const& saved) {
  if (key.size() != saved.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i)
    if (key[i] != wchar_t(static_cast<unsigned char>(saved[i])) || key[i] > 0x7F) return false;
  return true;
}

// The place of a book table in kBookTables, or its size for any other name.
std::size_t bookTableIndex(std::string const& name) {
  std::size_t at = 0;
  while (at < std::size(kBookTables) && name != kBookTables[at]) ++at;
  return at;
}

// Ends a transaction that a failure left open; a rollback that fails has nothing left to undo.
void rollBack(CppSQLite3DB& db) {
  try {
    db.execDML("rollback transaction;");
  } catch (CppSQLite3Exception const&) {
  }
}

}  // namespace

fs::path temporaryItemsFolder() {
  std::error_code error;
  if (char const* tmp = std::getenv("TMPDIR"); tmp && *tmp && fs::is_directory(tmp, error)) return tmp;
  return "/tmp";
}

void SketchPage::makeNamed(std::string const& name) {
  TKVStringUTF8 const keep = getValue();
  construct(name, TKVStringUTF8());
  setValue(keep);
}

void SketchPages::makeNamed(std::string const& name) {
  Framework::NativePicturePromiseList const keep = getValue();
  construct(name, {});
  setValue(keep);
}

std::vector<TKVStringUTF8> SketchPages::keys() const {
  std::vector<TKVStringUTF8> out;
  out.reserve(size());
  for (Framework::NativePicturePromise const& page : getValue()) out.emplace_back(page.getKey());
  return out;
}

std::size_t SketchPages::indexOf(TKVStringUTF8 const& key) const {
  std::wstring const wide(key);
  Framework::NativePicturePromiseList const& list = getValue();
  std::size_t at = 0;
  while (at < list.size() && list[at].getKey() != wide) ++at;
  return at;
}

void SketchPages::append(TKVStringUTF8 const& key) {
  operator->()->emplace_back(std::wstring(key), keeper);
  notify();
}

void SketchPages::setKeys(std::vector<TKVStringUTF8> const& keys) {
  Framework::NativePicturePromiseList list;
  list.reserve(keys.size());
  for (TKVStringUTF8 const& key : keys) list.emplace_back(std::wstring(key), keeper);
  take(std::move(list));
}

void SketchPages::setFileKeys(std::vector<std::string> const& keys) {
  Framework::NativePicturePromiseList list;
  list.reserve(keys.size());
  for (std::string const& key : keys) {
    // The file's keys are digits: ASCII needs no converter, which a million keys would feel.
    bool const ascii = std::all_of(key.begin(), key.end(), [](char c) { return (unsigned char)c < 0x80; });
    list.emplace_back(ascii ? std::wstring(key.begin(), key.end()) : std::wstring(TKVStringUTF8(key.c_str())),
                      keeper);
  }
  take(std::move(list));
}

void SketchPages::take(Framework::NativePicturePromiseList&& list) {
  // As setValue, without a copy of a list that may hold a million pages.
  if (getValue() == list) return;
  *operator->() = std::move(list);
  notify();
}

void SketchPages::flush(TKVStringUTF8 const& key) {
  std::wstring const wide(key);
  for (Framework::NativePicturePromise& page : *operator->())
    if (page.getKey() == wide) page.Flush();
}

SketchbookSQLiteIO::SketchbookSQLiteIO(std::wstring extension) : ISketchbookIO(std::move(extension)) {}

SketchbookSQLiteIO::~SketchbookSQLiteIO() { finalizeIO(); }

void SketchbookSQLiteIO::readOnlySketchbook() {
  // After a failure what the file holds is not known for sure: the next save writes it all.
  savedParamsKnown = false;
  if (readOnlyShown) return;
  readOnlyShown = true;
  show_message_box(kReadOnlyMessage, kMessageInformation);
}

void SketchbookSQLiteIO::refuse(BookRefusal why, std::string const& detail) {
  refusal = why;
  refusalDetail = detail;
  if (holdRefusals) return;
  switch (why) {
    case BookRefusal::kInUse:
      platform::setParamText(1, utf8(bookPath));
      show_message_box(kInUseMessage, kMessageInformation);
      break;
    case BookRefusal::kForeign:
      platform::setParamText(1, utf8(bookPath));
      platform::setParamText(2, detail);
      show_message_box(kForeignMessage, kMessageInformation);
      break;
    case BookRefusal::kUnreadable:
      readOnlySketchbook();
      break;
    case BookRefusal::kNone:
      break;
  }
}

SketchbookSQLiteIO::BookCheck SketchbookSQLiteIO::checkBook(std::string& foreign) {
  struct CloseAfterwards {
    CppSQLite3DB& db;
    bool keep = false;
    ~CloseAfterwards() {
      if (!keep) db.close();
    }
  } closing{db};
  db.open(bookPath);
  // A book another program holds is said at once, not after the long wait of a save.
  db.setBusyTimeout(0);
  beginReading();  // the schema, then the book's settings and order
  // One pass over the schema. A file without one of the book's tables is no book; else it holds
  // nothing but them and the indexes SQLite makes for their keys: a trigger, a view or a table of
  // its own would be SQL the file brings with it.
  bool present[std::size(kBookTables)] = {};
  bool ownStatements = true;
  std::string firstForeign;
  CppSQLite3Query schema = db.execQuery("select type, name, tbl_name, sql from sqlite_master");
  for (; !schema.eof(); schema.nextRow()) {
    std::string const type = schema.fieldValue(0) ? schema.fieldValue(0) : "";
    std::string const name = schema.fieldValue(1) ? schema.fieldValue(1) : "";
    std::string const table = schema.fieldValue(2) ? schema.fieldValue(2) : "";
    std::size_t const at = type == "table" ? bookTableIndex(name) : std::size(kBookTables);
    if (at < std::size(kBookTables)) {
      present[at] = true;
      char const* sql = schema.fieldValue(3);
      ownStatements = ownStatements && sql && kOwnTableStatements[at] == sql;
    }
    bool const own =
        at < std::size(kBookTables) || (type == "index" && name.rfind("sqlite_autoindex_", 0) == 0 &&
                                        bookTableIndex(table) < std::size(kBookTables));
    if (!own && firstForeign.empty()) firstForeign = "the " + type + " \u201C" + name + "\u201D";
  }
  if (!std::all_of(std::begin(present), std::end(present), [](bool p) { return p; }))
    return BookCheck::kNoBook;
  if (!firstForeign.empty()) {
    foreign = firstForeign;
    return BookCheck::kForeign;
  }
  // A table without a column the program uses is no book's either: each read or save of it
  // would fail. One statement names them all; tables made as this program makes them need not
  // be asked.
  try {
    if (!ownStatements) db.compileStatement(kBookColumnsQuery);
  } catch (CppSQLite3Exception const& e) {
    if (e.errorCode() == 1 /* SQLITE_ERROR: no such column */) return BookCheck::kNoBook;
    throw;
  }
  // The connection goes on as the book's own, with the usual wait for a lock.
  db.restoreBusyTimeout();
  closing.keep = true;
  return BookCheck::kBook;
}

std::string SketchbookSQLiteIO::setAsideInvalidFile() {
  std::error_code error;
  fs::path const file = pathOf(bookPath);
  fs::path aside = file;
  aside += ".invalid";
  // An earlier file set aside under that name is kept: this one goes to the Trash instead.
  if (!fs::exists(aside, error) && ::rename(file.c_str(), aside.c_str()) == 0) return aside.string();
  KVMoveToTrash(TKVStringUTF8(bookPath));
  return "the Trash";
}

void SketchbookSQLiteIO::setAsideOddCompanions() {
  // SQLite opens these beside the book and would wait for ever on a FIFO or read a device without
  // end: anything but a regular file there is no journal of this book.
  for (char const* suffix : {"-journal", "-wal", "-shm"}) {
    std::string const companion = utf8(bookPath) + suffix;
    if (!IsOddUserFile(companion)) continue;
    std::string const aside = companion + ".damaged";
    std::error_code error;
    fs::remove(aside, error);
    if (::rename(companion.c_str(), aside.c_str()) != 0)
      throw CppSQLite3Exception(14 /* SQLITE_CANTOPEN */, (companion + " is not a regular file").c_str());
    std::fprintf(stderr, "jotterine: %s was not a regular file; kept as %s\n", companion.c_str(),
                 aside.c_str());
  }
}

void SketchbookSQLiteIO::readSavedOrder() {
  savedOrder.clear();
  savedRowids.clear();
  CppSQLite3Query order = db.execQuery("select rowid, page_id from page_order order by rowid");
  for (; !order.eof(); order.nextRow()) {
    char const* id = order.fieldValue(1);
    savedRowids.push_back(std::atoll(order.fieldValue(0)));
    savedOrder.push_back(std::to_string(std::atoi(id ? id : "")));
  }
}

void SketchbookSQLiteIO::createTables(SketchbookPersistentData const& defaults) {
  // A new book holds nothing yet: its tables need not wait for the disk (four flushes at the first
  // start). The book's first save, with the usual waits, puts the whole file on disk; a book that
  // a crash damaged before then is set aside and made again at the next opening.
  const int synchronous = db.execScalar("pragma synchronous;");
  const std::string restore = "pragma synchronous = " + std::to_string(synchronous) + ";";
  db.execDML("pragma synchronous = off;");
  struct Restore {
    CppSQLite3DBUnicode& db;
    const std::string& sql;
    ~Restore() {
      try {
        db.execDML(sql.c_str());
      } catch (CppSQLite3Exception const&) {
      }
    }
  } restored{db, restore};
  db.execDML("begin transaction;");
  try {
    db.execDML(
        "create table book_params( revision decimal PRIMARY KEY, height decimal, width decimal, dim_unit "
        "decimal, resolution float, res_unit decimal, cur_page decimal );");
    CppSQLite3Statement insert =
        db.compileStatement("insert into book_params values( 0, ?, ?, ?, ?, ?, 0 );");
    insert.bind(1, int(defaults.height));
    insert.bind(2, int(defaults.width));
    insert.bind(3, int(defaults.dimensionUnit));
    insert.bind(4, defaults.resolution);
    insert.bind(5, int(defaults.resolutionUnit));
    insert.execDML();
    db.execDML("create table page_order( page_id decimal );");
    db.execDML("create table image_data( page_id decimal PRIMARY KEY, riff_blob blob );");
    db.execDML(
        "create table meta_data( page_id decimal PRIMARY KEY, preview_jpeg_blob blob, height decimal, width "
        "decimal, resolution float );");
    db.execDML("commit transaction;");
  } catch (CppSQLite3Exception const&) {
    rollBack(db);
    throw;
  }
}

void SketchbookSQLiteIO::createSketchbook(std::wstring const& path,
                                          SketchbookPersistentData const& defaults) {
  bookPath = path;
  bookName = nameWithoutExtension(path);
  writeCheckPending = false;
  holdsNoPages = false;
  refusal = BookRefusal::kNone;
  refusalDetail.clear();
  setAsideOddCompanions();
  std::error_code error;
  bool exists = fs::exists(pathOf(path), error);
  std::string replaced;  // where a damaged file went
  BookCheck check = BookCheck::kNoBook;
  if (exists) {
    std::string foreign;
    try {
      check = checkBook(foreign);
    } catch (CppSQLite3Exception const& e) {
      // A file that may well be a book but cannot be read now (busy, locked, unreadable) is
      // left alone: only a file that is plainly no book is set aside.
      if (meansInUse(e.errorCode())) {
        refuse(BookRefusal::kInUse, "");
        throw;
      }
      if (!meansNoDatabase(e.errorCode())) {
        refuse(BookRefusal::kUnreadable, "");
        throw;
      }
    }
    if (check == BookCheck::kForeign) {
      refuse(BookRefusal::kForeign, foreign);
      throw CppSQLite3Exception(23 /* SQLITE_AUTH */, ("the book holds " + foreign).c_str());
    }
    if (check == BookCheck::kNoBook) {
      replaced = setAsideInvalidFile();
      exists = false;
    }
  }
  // A new book is written whole, as SQLite would write it, rather than made by SQL; where the file
  // system cannot do that, SQL makes it.
  bool const placed = !exists && placeNewBookFile(utf8(path), defaults);
  // A failure here is the caller's (a folder that does not exist). A book just placed holds what
  // the image does: its connection waits for its first statement.
  if (placed) db.openWhenUsed(path);
  else if (check != BookCheck::kBook) db.open(path);
  if (!exists) {
    if (placed) {
      takeNewBook(defaults);
    } else {
      try {
        createTables(defaults);
      } catch (CppSQLite3Exception const&) {
        db.close();
        return;
      }
    }
    if (!replaced.empty()) {
      // The window shows a new, empty book under the old name: the user must know why.
      platform::setParamText(1, utf8(path));
      platform::setParamText(2, replaced);
      show_message_box(kReplacedMessage, kMessageInformation);
    }
  } else if (deferWriteCheck) {
    writeCheckPending = true;
  } else {
    writeCheckPending = true;
    endReading();
    checkWrites();
  }
  if (placed) return;
  beginReading();
  loadSketchbook();
  endReading();
}

bool SketchbookSQLiteIO::holdsNoPagesStill() {
  // Another program may have written a page into the new book meanwhile: then it is read.
  if (holdsNoPages && !stillAsPlaced(utf8(bookPath))) holdsNoPages = false;
  return holdsNoPages;
}

void SketchbookSQLiteIO::takeNewBook(SketchbookPersistentData const& defaults) {
  // What loadSketchbook would read from it: the settings as given, no pages, and for the current
  // page the first free key.
  params = defaults;
  params.resolution = resolutionAsRead(defaults.resolution);
  savedParams = params;
  savedCurrent = "0";
  savedParamsKnown = true;
  savedOrder.clear();
  savedRowids.clear();
  pages.setFileKeys(savedOrder);
  currentPage.setPage(TKVStringUTF8("1"));
  holdsNoPages = true;
}

void SketchbookSQLiteIO::beginReading() {
  if (!db.isOpen() || db.inTransaction()) return;
  try {
    db.execDML("begin;");
  } catch (CppSQLite3Exception const&) {
    // Each read then takes the lock on its own, as without.
  }
}

void SketchbookSQLiteIO::endReading() {
  if (!db.isOpen() || !db.inTransaction()) return;
  try {
    db.execDML("commit;");
  } catch (CppSQLite3Exception const&) {
    rollBack(db);
  }
}

void SketchbookSQLiteIO::checkWrites() {
  if (!std::exchange(writeCheckPending, false) || !db.isOpen()) return;
  // The book shrinks as pages go, from the compacting at its close on; a book that already does
  // has its header written, which finds a file that takes no writes.
  try {
    db.execDML("pragma auto_vacuum = full;");
  } catch (CppSQLite3Exception const&) {
    readOnlySketchbook();
  }
}

void SketchbookSQLiteIO::loadSketchbook() {
  try {
    int current = 0;
    {
      // Stepped, not copied into a table first; each value read as its text, NULL as 0.
      CppSQLite3Query book = db.execQuery(
          "select height, width, dim_unit, resolution, res_unit, cur_page from book_params where revision=0");
      if (book.eof()) throw CppSQLite3Exception(CPPSQLITE_ERROR, "the book has no settings");
      auto const text = [&book](int column) { return book.fieldValue(column); };
      auto const integer = [&text](int column) { return text(column) ? std::atoi(text(column)) : 0; };
      params.height = std::int16_t(integer(0));
      params.width = std::int16_t(integer(1));
      params.dimensionUnit = std::int16_t(integer(2));
      params.resolution = text(3) ? std::atof(text(3)) : 0.0;
      params.resolutionUnit = std::int16_t(integer(4));
      current = integer(5);
    }
    savedParams = params;
    savedCurrent = std::to_string(current);
    savedParamsKnown = true;

    // Stepped row by row: a long order is never held twice as a table of texts.
    readSavedOrder();
    std::string const currentKey = std::to_string(current);
    bool const currentFound = std::find(savedOrder.begin(), savedOrder.end(), currentKey) != savedOrder.end();
    pages.setFileKeys(savedOrder);
    currentPage.setPage(currentFound ? TKVStringUTF8(currentKey.c_str()) : getFreePageName());
  } catch (CppSQLite3Exception const&) {
    readOnlySketchbook();
  }
}

bool SketchbookSQLiteIO::saveSketchbook() {
  std::string const current = currentPage.getKey().ToUTF8();
  if (savedParamsKnown && params == savedParams && current == savedCurrent) {
    Framework::NativePicturePromiseList const& list = pages.getValue();
    bool const sameOrder =
        std::equal(list.begin(), list.end(), savedOrder.begin(), savedOrder.end(),
                   [](auto const& page, std::string const& saved) { return sameKey(page.getKey(), saved); });
    if (sameOrder) {
      orderRowsWritten = 0;
      return true;
    }
  }
  checkWrites();
  try {
    db.execDML("begin transaction;");
  } catch (CppSQLite3Exception const&) {
    return false;
  }
  try {
    CppSQLite3Statement update = db.compileStatement(
        "update book_params set height=?, width=?, dim_unit=?, resolution=?, res_unit=?, cur_page=? where "
        "revision=0;");
    update.bind(1, int(params.height));
    update.bind(2, int(params.width));
    update.bind(3, int(params.dimensionUnit));
    update.bind(4, params.resolution);
    update.bind(5, int(params.resolutionUnit));
    update.bind(6, current.c_str());
    bool allChanged = update.execDML() == 1;
    // Of the order, only the rows from the first that differs from the file's are written; the
    // rows before it are compared where they stand, never copied.
    Framework::NativePicturePromiseList const& list = pages.getValue();
    std::size_t same = 0;
    while (same < list.size() && same < savedOrder.size() && sameKey(list[same].getKey(), savedOrder[same]))
      ++same;
    long long written = 0;
    std::vector<std::string> tail;
    std::vector<long long> tailRowids;
    if (allChanged && same < savedOrder.size()) {
      CppSQLite3Statement remove = db.compileStatement("delete from page_order where rowid >= ?;");
      remove.bind(1, savedRowids[same]);
      written += remove.execDML();
    }
    if (allChanged && same < list.size()) {
      CppSQLite3Statement insert = db.compileStatement("insert into page_order values( ? );");
      for (std::size_t k = same; k < list.size() && allChanged; ++k) {
        tail.push_back(TKVStringUTF8(list[k].getKey()).ToUTF8());
        insert.bind(1, tail.back().c_str());
        allChanged = insert.execDML() == 1;
        tailRowids.push_back(db.lastRowId());
        ++written;
      }
    }
    db.execDML(allChanged ? "commit transaction;" : "rollback transaction;");
    if (allChanged) {
      savedParams = params;
      savedCurrent = current;
      savedParamsKnown = true;
      savedOrder.resize(same);
      savedOrder.insert(savedOrder.end(), std::make_move_iterator(tail.begin()),
                        std::make_move_iterator(tail.end()));
      savedRowids.resize(same);
      savedRowids.insert(savedRowids.end(), tailRowids.begin(), tailRowids.end());
      orderRowsWritten = written;
    }
    return allChanged;
  } catch (CppSQLite3Exception const&) {
    rollBack(db);
    return false;
  }
}

void SketchbookSQLiteIO::namePage(canvas* page, TKVStringUTF8 const& key) {
  page->setFileName(key);
  if (page->file_type) page->file_type->SetFileType(kNativeFileType);
  page->changed = true;
}

bool SketchbookSQLiteIO::savePage(canvas* page, TKVStringUTF8 const& givenKey, bool notify) {
  if (!page) return true;
  TKVStringUTF8 const key = givenKey.Length() ? givenKey : currentPage.getKey();
  if (givenKey.Length()) namePage(page, givenKey);
  if (!page->changed) return true;

  TKVMemoryStream stream;
  if (write_RIFF(&stream, page, true, false, false)) {
    // The writer has told the user why; the page keeps its changes for the next save.
    return false;
  }
  std::vector<std::uint8_t> const& bytes = stream.bytes();
  std::string const id = key.ToUTF8();
  checkWrites();
  holdsNoPages = false;
  // The page and its preview go in one transaction: one flush to disk instead of two.
  try {
    db.execDML("begin transaction;");
  } catch (CppSQLite3Exception const&) {
    readOnlySketchbook();
    return false;
  }
  try {
    CppSQLite3Statement select = db.compileStatement("select * from image_data where page_id=?");
    select.bind(1, id.c_str());
    bool const hasRow = !select.execQuery().eof();
    CppSQLite3Statement store =
        db.compileStatement(hasRow ? "update image_data set riff_blob=? where page_id=?;"
                                   : "insert into image_data values ( ?,? );");
    store.bind(hasRow ? 2 : 1, id.c_str());
    store.bind(hasRow ? 1 : 2, bytes.data(), int(bytes.size()));
    store.execDML();
    storePreview(page, key);
    db.execDML("commit transaction;");
  } catch (CppSQLite3Exception const&) {
    rollBack(db);
    readOnlySketchbook();
    return false;
  }
  // Only a page that is in the book has no unsaved changes.
  page->changed = false;
  updateCurrentThumbnail(key, notify);
  return true;
}

bool SketchbookSQLiteIO::writePreview(canvas* page, TKVStringUTF8 const& key, bool notify) {
  checkWrites();
  bool written = false;
  try {
    written = storePreview(page, key);
  } catch (CppSQLite3Exception const&) {
    readOnlySketchbook();
  }
  updateCurrentThumbnail(key, notify);
  return written;
}

bool SketchbookSQLiteIO::storePreview(canvas* page, TKVStringUTF8 const& key) {
  mystringbuf jpeg;
  if (!page || !createJPEGPreview(page, jpeg)) return false;
  std::string const id = key.ToUTF8();
  CppSQLite3Statement select = db.compileStatement("select * from meta_data where page_id=?");
  select.bind(1, id.c_str());
  bool const hasRow = !select.execQuery().eof();
  CppSQLite3Statement store = db.compileStatement(
      hasRow ? "update meta_data set preview_jpeg_blob=?, height=?, width=?, resolution=? where page_id=?;"
             : "insert into meta_data values ( ?,?,?,?,? );");
  int const first = hasRow ? 1 : 2;
  store.bind(hasRow ? 5 : 1, id.c_str());
  store.bind(first, reinterpret_cast<unsigned char const*>(jpeg.buffer()), int(jpeg.size()));
  store.bind(first + 1, int(page->height));
  store.bind(first + 2, int(page->width));
  store.bind(first + 3, double(page->resolution));
  return store.execDML() == 1;
}

void SketchbookSQLiteIO::updateCurrentThumbnail(TKVStringUTF8 const& key, bool notify) {
  flushThumbnail(std::wstring(key));
  if (notify) pages.notify();
}

void SketchbookSQLiteIO::updateThumbnails() {
  cleanUp();
  pages.notify();
}

canvas* SketchbookSQLiteIO::readPage(TKVStringUTF8 const& key) {
  if (holdsNoPagesStill()) return nullptr;
  canvas* page = nullptr;
  try {
    CppSQLite3Statement select = db.compileStatement("select * from image_data where page_id=?");
    select.bind(1, key.ToUTF8().c_str());
    CppSQLite3Query query = select.execQuery();
    if (query.eof()) return nullptr;
    int length = 0;
    unsigned char const* blob = query.getBlobField("riff_blob", length);
    if (!blob || length <= 0) return nullptr;
    // The page is read straight from the row, which stays put while the query lives.
    TKVByteViewStream stream(blob, length);
    page = open_RIFF(&stream, TKVStringUTF8(), false, true, false, false, false);
  } catch (CppSQLite3Exception const&) {
    readOnlySketchbook();
    return nullptr;
  }
  if (page) page->setFileName(key);
  return page;
}

bool SketchbookSQLiteIO::hasStoredPage(TKVStringUTF8 const& key) {
  if (holdsNoPagesStill()) return false;
  try {
    CppSQLite3Statement select =
        db.compileStatement("select page_id from image_data where page_id=? and length(riff_blob) > 0");
    select.bind(1, key.ToUTF8().c_str());
    return !select.execQuery().eof();
  } catch (CppSQLite3Exception const&) {
    return false;
  }
}

std::optional<PreviewBytes> SketchbookSQLiteIO::readPreview(TKVStringUTF8 const& key) {
  try {
    CppSQLite3Statement select =
        db.compileStatement("select preview_jpeg_blob from meta_data where page_id=?");
    select.bind(1, key.ToUTF8().c_str());
    CppSQLite3Query query = select.execQuery();
    if (query.eof()) return std::nullopt;
    int length = 0;
    unsigned char const* blob = query.getBlobField("preview_jpeg_blob", length);
    if (!blob || length <= 0) return std::nullopt;
    return PreviewBytes(blob, blob + length);
  } catch (CppSQLite3Exception const&) {
    return std::nullopt;
  }
}

void SketchbookSQLiteIO::deletePage(TKVStringUTF8 const& key) {
  checkWrites();
  std::string const id = key.ToUTF8();
  try {
    CppSQLite3Statement select = db.compileStatement("select * from image_data where page_id=?");
    select.bind(1, id.c_str());
    CppSQLite3Query query = select.execQuery();
    int length = 0;
    unsigned char const* blob = query.eof() ? nullptr : query.getBlobField("riff_blob", length);
    if (blob && length > 0) {
      std::wstring name = Table::instance().getString(kSketchbookStrings, L"Default_Filename_Format");
      replaceAll(name, L"{0}", std::wstring(key));
      fs::path const file = temporaryItemsFolder() / utf8(name);
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<char const*>(blob), length);
      out.close();
      // A copy that cannot be made or put in the Trash is not left lying in the temporary folder.
      if (!out || KVMoveToTrash(TKVStringUTF8(file.string())) != kKVNoErr) {
        std::error_code error;
        fs::remove(file, error);
      }
    }
  } catch (CppSQLite3Exception const&) {
    readOnlySketchbook();
  }
  for (char const* sql :
       {"delete from image_data where page_id=?", "delete from page_order where page_id=?"}) {
    try {
      CppSQLite3Statement remove = db.compileStatement(sql);
      remove.bind(1, id.c_str());
      remove.execDML();
    } catch (CppSQLite3Exception const&) {
    }
  }
  try {
    db.execDML("vacuum;");
    readSavedOrder();  // the page's order row went outside a save, and compacting renumbers rows
  } catch (CppSQLite3Exception const&) {
    readOnlySketchbook();
  }
}

TKVStringUTF8 SketchbookSQLiteIO::getFreePageName() {
  try {
    CppSQLite3Table table = db.getTable("select max(page_id) from page_order");
    if (table.numRows() != 1) return TKVStringUTF8("0");
    table.setRow(0);
    return TKVStringUTF8(std::to_string(table.getIntField(0, 0) + 1));
  } catch (CppSQLite3Exception const&) {
    // A file that cannot be read now: the key after the highest the book holds in memory.
    readOnlySketchbook();
    long highest = 0;
    for (TKVStringUTF8 const& key : pages.keys())
      highest = std::max(highest, std::atol(key.ToUTF8().c_str()));
    return TKVStringUTF8(std::to_string(highest + 1));
  }
}

TKVStringUTF8 SketchbookSQLiteIO::allocatePageByIndex(unsigned long index) const {
  return index < pages.size() ? pages[index] : TKVStringUTF8();
}

bool SketchbookSQLiteIO::saveBookToLocation(std::wstring const& path) {
  finalizeIO();
  std::error_code error;
  fs::path const target = pathOf(path);
  fs::path temporary = target;
  temporary += ".part";
  bool copied = fs::copy_file(pathOf(bookPath), temporary, fs::copy_options::overwrite_existing, error);
  if (copied) copied = ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!copied) fs::remove(temporary, error);
  try {
    db.open(bookPath);
    readSavedOrder();  // compacting at the close renumbered the rows
  } catch (CppSQLite3Exception const&) {
    return false;
  }
  return copied;
}

void SketchbookSQLiteIO::copyFrom(SketchbookSQLiteIO const& other) {
  finalizeIO();
  holdsNoPages = false;
  params = other.params;
  bookPath = other.bookPath;
  bookName = other.bookName;
  db.open(bookPath);
  readSavedOrder();
  savedParamsKnown = other.savedParamsKnown;
  savedParams = other.savedParams;
  savedCurrent = other.savedCurrent;
  pages.setKeys(other.pages.keys());
  currentPage.setPage(other.currentPage.getKey());
}

void SketchbookSQLiteIO::finalizeIO() {
  holdsNoPages = false;
  if (!db.isOpen()) return;
  checkWrites();
  try {
    db.execDML("vacuum;");
  } catch (CppSQLite3Exception const&) {
  }
  db.close();
}

}  // namespace Vonti::Tessary::Quillard
