/*
 * Wraps SQLite's C interface in classes that free what they hold and turn error codes into
 * CppSQLite3Exception. A CppSQLite3DB holds the connection, opened at once or at the first call
 * that needs it, and hands out statements, row-by-row queries and whole result tables. A query
 * either owns its SQLite statement or borrows it from a CppSQLite3Statement, which then has to
 * outlive it. Statements and queries keep the bare connection pointer, so they must be gone before
 * the connection is closed.
 */
#include "sketchbook/CppSQLite3.h"

#include <sqlite3.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/QuitSignal.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace {

// SQLite's names of its primary result codes 0 to 25, in code order.
constexpr std::array<char const*, 26> kPrimaryCodeNames = {
    "SQLITE_OK",       "SQLITE_ERROR",   "SQLITE_INTERNAL", "SQLITE_PERM",     "SQLITE_ABORT",
    "SQLITE_BUSY",     "SQLITE_LOCKED",  "SQLITE_NOMEM",    "SQLITE_READONLY", "SQLITE_INTERRUPT",
    "SQLITE_IOERR",    "SQLITE_CORRUPT", "SQLITE_NOTFOUND", "SQLITE_FULL",     "SQLITE_CANTOPEN",
    "SQLITE_PROTOCOL", "SQLITE_EMPTY",   "SQLITE_SCHEMA",   "SQLITE_TOOBIG",   "SQLITE_CONSTRAINT",
    "SQLITE_MISMATCH", "SQLITE_MISUSE",  "SQLITE_NOLFS",    "SQLITE_AUTH",     "SQLITE_FORMAT",
    "SQLITE_RANGE"};

// Being noreturn, it lets functions with a result, such as fieldIndex and columnOf, end in a call
// to it without a return.
[[noreturn]] void misuse(char const* text) { throw CppSQLite3Exception(CPPSQLITE_ERROR, text); }

}  // namespace

// --- CppSQLite3Exception

namespace {
// Before SQLite's first use (an open, or an exception's text, which SQLite formats): a connection's
// page cache takes its pages as it needs them, not twenty at once at its first read (each written
// to, so a fresh page of memory apiece).
void TakeCachePagesAsNeeded() {
  // A local static is initialised once, even with several threads, so later calls cost next to
  // nothing.
  static bool const configured = [] {
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);  // refused once SQLite is running
    return true;
  }();
  (void)configured;
}
}  // namespace

// With freeText the exception takes over a text that SQLite allocated, such as the error of
// sqlite3_exec. The text is copied into the message before it is freed. Code 5 with "database is
// locked" reads "SQLITE_BUSY[5]: database is locked".
CppSQLite3Exception::CppSQLite3Exception(int code, char* text, bool freeText) : fCode(code) {
  TakeCachePagesAsNeeded();
  fMessage = sqlite3_mprintf("%s[%d]: %s", errorCodeAsString(code), code, text ? text : "");
  if (freeText && text) sqlite3_free(text);
}

// This overload leaves the text with its owner, as is needed for literals and for sqlite3_errmsg,
// whose text belongs to the connection.
CppSQLite3Exception::CppSQLite3Exception(int code, char const* text) : fCode(code) {
  TakeCachePagesAsNeeded();
  fMessage = sqlite3_mprintf("%s[%d]: %s", errorCodeAsString(code), code, text ? text : "");
}

// The destructor frees fMessage, so a copy needs a text of its own; sharing the pointer would free
// it twice.
CppSQLite3Exception::CppSQLite3Exception(CppSQLite3Exception const& other) : fCode(other.fCode) {
  fMessage = other.fMessage ? sqlite3_mprintf("%s", other.fMessage) : nullptr;
}

CppSQLite3Exception::~CppSQLite3Exception() {
  if (fMessage) sqlite3_free(fMessage);
}

// The table is indexed by the code itself. SQLITE_ROW and SQLITE_DONE are 100 and 101, far beyond
// it, and are handled by the switch. An unlisted code still shows its number in the message.
char const* CppSQLite3Exception::errorCodeAsString(int code) {
  if (code >= 0 && code < int(kPrimaryCodeNames.size())) return kPrimaryCodeNames[std::size_t(code)];
  switch (code) {
    case SQLITE_ROW:
      return "SQLITE_ROW";
    case SQLITE_DONE:
      return "SQLITE_DONE";
    case CPPSQLITE_ERROR:
      return "CPPSQLITE_ERROR";
    default:
      return "UNKNOWN_ERROR";
  }
}

// --- CppSQLite3Query

CppSQLite3Query::CppSQLite3Query(sqlite3* db, sqlite3_stmt* statement, bool eof, bool ownsStatement)
    : fDB(db),
      fStatement(statement),
      fEof(eof),
      fColumns(sqlite3_column_count(statement)),
      fOwnsStatement(ownsStatement) {}

// The source is left without a statement: its destructor then frees nothing, and its accessors
// throw.
CppSQLite3Query::CppSQLite3Query(CppSQLite3Query&& other) noexcept
    : fDB(other.fDB),
      fStatement(std::exchange(other.fStatement, nullptr)),
      fEof(other.fEof),
      fColumns(other.fColumns),
      fOwnsStatement(other.fOwnsStatement) {}

CppSQLite3Query& CppSQLite3Query::operator=(CppSQLite3Query&& other) noexcept {
  if (this != &other) {
    // The statement held so far has to go first or its pointer would be lost. The test for
    // self-assignment keeps this from destroying the very statement being moved.
    finalize();
    fDB = other.fDB;
    fStatement = std::exchange(other.fStatement, nullptr);
    fEof = other.fEof;
    fColumns = other.fColumns;
    fOwnsStatement = other.fOwnsStatement;
  }
  return *this;
}

CppSQLite3Query::~CppSQLite3Query() { finalize(); }

// A borrowed statement is merely let go, neither finalized nor reset; its CppSQLite3Statement
// still finalizes it. Clearing the pointer makes a second call harmless.
void CppSQLite3Query::finalize() {
  if (fStatement && fOwnsStatement) {
    // A failing finalize has nothing left to report to: the statement is gone either way.
    sqlite3_finalize(fStatement);
  }
  fStatement = nullptr;
}

void CppSQLite3Query::checkStatement() const {
  if (!fStatement) misuse("Null Virtual Machine pointer");
}

bool CppSQLite3Query::eof() {
  checkStatement();
  return fEof;
}

// execQuery has already stepped to the first row, so callers read a row first and then call this,
// until eof() is true. Stepping invalidates the text and blob pointers taken from the row before.
void CppSQLite3Query::nextRow() {
  checkStatement();
  int const step = sqlite3_step(fStatement);
  if (step == SQLITE_DONE) fEof = true;
  else if (step != SQLITE_ROW) throw CppSQLite3Exception(step, sqlite3_errmsg(fDB));
}

int CppSQLite3Query::numFields() {
  checkStatement();
  return fColumns;
}

// Compares exactly, case included, and returns the first match. A null or unknown name throws.
int CppSQLite3Query::fieldIndex(char const* name) {
  checkStatement();
  if (name)
    for (int column = 0; column < fColumns; ++column) {
      char const* columnName = sqlite3_column_name(fStatement, column);
      if (columnName && std::strcmp(name, columnName) == 0) return column;
    }
  misuse("Invalid field name requested");
}

// SQL NULL comes back as a null pointer. The text belongs to SQLite and lasts until the next step,
// the end of the statement or a conversion of the same column, so copy it to keep it.
char const* CppSQLite3Query::fieldValue(int column) {
  checkStatement();
  if (column < 0 || column >= fColumns) misuse("Invalid field index requested");
  return reinterpret_cast<char const*>(sqlite3_column_text(fStatement, column));
}

unsigned char const* CppSQLite3Query::getBlobField(int column, int& length) {
  checkStatement();
  if (column < 0 || column >= fColumns) misuse("Invalid field index requested");
  auto const* bytes = static_cast<unsigned char const*>(sqlite3_column_blob(fStatement, column));
  // Asked after the blob, so that the length fits the form in which the value was just fetched. An
  // empty blob gives a null pointer and length 0.
  length = sqlite3_column_bytes(fStatement, column);
  return bytes;
}

unsigned char const* CppSQLite3Query::getBlobField(char const* name, int& length) {
  return getBlobField(fieldIndex(name), length);
}

// --- CppSQLite3Table

CppSQLite3Table::CppSQLite3Table(char** results, int rows, int columns)
    : fColumns(columns), fRows(rows), fResults(results) {}

// Taking the pointer out of the source leaves a single owner for the array, so it is freed once.
CppSQLite3Table::CppSQLite3Table(CppSQLite3Table&& other) noexcept
    : fColumns(other.fColumns),
      fRows(other.fRows),
      fCurrentRow(other.fCurrentRow),
      fResults(std::exchange(other.fResults, nullptr)) {}

CppSQLite3Table& CppSQLite3Table::operator=(CppSQLite3Table&& other) noexcept {
  if (this != &other) {
    release();
    fColumns = other.fColumns;
    fRows = other.fRows;
    fCurrentRow = other.fCurrentRow;
    fResults = std::exchange(other.fResults, nullptr);
  }
  return *this;
}

CppSQLite3Table::~CppSQLite3Table() { release(); }

// The array and its strings come from sqlite3_get_table and can be freed only by its counterpart.
// Clearing the pointer makes later access throw instead of reading freed memory.
void CppSQLite3Table::release() {
  if (fResults) sqlite3_free_table(fResults);
  fResults = nullptr;
}

void CppSQLite3Table::checkResults() const {
  if (!fResults) misuse("Null Results pointer");
}

int CppSQLite3Table::numFields() {
  checkResults();
  return fColumns;
}

// Counts data rows, without the row of column names that opens the array.
int CppSQLite3Table::numRows() {
  checkResults();
  return fRows;
}

// Rows count from 0, so a table without data rows accepts no index at all.
void CppSQLite3Table::setRow(int row) {
  checkResults();
  if (row < 0 || row >= fRows) misuse("Invalid row index requested");
  fCurrentRow = row;
}

// The first fColumns entries of the array are the column names, so the index found here is the
// column number.
int CppSQLite3Table::columnOf(char const* name) {
  checkResults();
  if (name)
    for (int column = 0; column < fColumns; ++column)
      if (fResults[column] && std::strcmp(name, fResults[column]) == 0) return column;
  misuse("Invalid field name requested");
}

// The array is flat, one row after another: with 3 columns, current row 1 and column 2, the entry
// is (1 + 1) * 3 + 2 = 8.
char const* CppSQLite3Table::fieldValue(int column) {
  checkResults();
  if (column < 0 || column >= fColumns) misuse("Invalid field index requested");
  // Row 0 of the array holds the column names.
  return fResults[(fCurrentRow + 1) * fColumns + column];
}

char const* CppSQLite3Table::fieldValue(char const* name) { return fieldValue(columnOf(name)); }

// SQL NULL is a null pointer in the array, while an empty string is a valid pointer and does not
// count as null.
bool CppSQLite3Table::fieldIsNull(int column) { return fieldValue(column) == nullptr; }

bool CppSQLite3Table::fieldIsNull(char const* name) { return fieldValue(name) == nullptr; }

// nullValue stands in for SQL NULL only. Text that does not start with a number gives 0, and
// "12abc" gives 12.
int CppSQLite3Table::getIntField(int column, int nullValue) {
  char const* text = fieldValue(column);
  return text ? std::atoi(text) : nullValue;
}

int CppSQLite3Table::getIntField(char const* name, int nullValue) {
  return getIntField(columnOf(name), nullValue);
}

// Follows the rule of getIntField: the default is for SQL NULL, and text that is no number gives
// 0.
double CppSQLite3Table::getFloatField(char const* name, double nullValue) {
  char const* text = fieldValue(name);
  return text ? std::atof(text) : nullValue;
}

// --- CppSQLite3Statement

CppSQLite3Statement::CppSQLite3Statement(sqlite3* db, sqlite3_stmt* statement)
    : fDB(db), fStatement(statement) {}

// A moved-from statement keeps fDB but loses its statement, so checkStatement, not checkDB, is
// what stops its further use.
CppSQLite3Statement::CppSQLite3Statement(CppSQLite3Statement&& other) noexcept
    : fDB(other.fDB), fStatement(std::exchange(other.fStatement, nullptr)) {}

CppSQLite3Statement& CppSQLite3Statement::operator=(CppSQLite3Statement&& other) noexcept {
  if (this != &other) {
    finalize();
    fDB = other.fDB;
    fStatement = std::exchange(other.fStatement, nullptr);
  }
  return *this;
}

CppSQLite3Statement::~CppSQLite3Statement() { finalize(); }

// Unlike a query, this class always owns its statement. Queries made by execQuery point at the
// same one and must not be used after this.
void CppSQLite3Statement::finalize() {
  if (fStatement) sqlite3_finalize(fStatement);
  fStatement = nullptr;
}

void CppSQLite3Statement::checkDB() const {
  if (!fDB) misuse("Database not open");
}

void CppSQLite3Statement::checkStatement() const {
  if (!fStatement) misuse("Null Virtual Machine pointer");
}

// Parameters count from 1. The length -1 means up to the terminating zero, and a null text binds
// SQL NULL. SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's buffer may go away at
// once. SQLite refuses to bind while a statement is partway through its rows.
void CppSQLite3Statement::bind(int index, char const* text) {
  checkStatement();
  int const result = sqlite3_bind_text(fStatement, index, text, -1, SQLITE_TRANSIENT);
  if (result != SQLITE_OK) throw CppSQLite3Exception(result, "Error binding string param");
}

void CppSQLite3Statement::bind(int index, int value) {
  checkStatement();
  int const result = sqlite3_bind_int(fStatement, index, value);
  if (result != SQLITE_OK) throw CppSQLite3Exception(result, "Error binding int param");
}

void CppSQLite3Statement::bind(int index, long long value) {
  checkStatement();
  int const result = sqlite3_bind_int64(fStatement, index, value);
  if (result != SQLITE_OK) throw CppSQLite3Exception(result, "Error binding int64 param");
}

void CppSQLite3Statement::bind(int index, double value) {
  checkStatement();
  int const result = sqlite3_bind_double(fStatement, index, value);
  if (result != SQLITE_OK) throw CppSQLite3Exception(result, "Error binding double param");
}

// The bytes are copied here as well. A null pointer binds SQL NULL whatever the length.
void CppSQLite3Statement::bind(int index, unsigned char const* bytes, int length) {
  checkStatement();
  int const result = sqlite3_bind_blob(fStatement, index, bytes, length, SQLITE_TRANSIENT);
  if (result != SQLITE_OK) throw CppSQLite3Exception(result, "Error binding blob param");
}

// For statements that return no rows: any step result but SQLITE_DONE, a row included, ends in the
// throw. Both ways reset the statement, so it can be bound and run again; a reset keeps the
// earlier bindings.
int CppSQLite3Statement::execDML() {
  checkDB();
  checkStatement();
  if (sqlite3_step(fStatement) == SQLITE_DONE) {
    int const changes = sqlite3_changes(fDB);
    int const reset = sqlite3_reset(fStatement);
    if (reset != SQLITE_OK) throw CppSQLite3Exception(reset, sqlite3_errmsg(fDB));
    return changes;
  }
  // Statements compiled with sqlite3_prepare may report just a general error from the step; the
  // reset returns the specific code.
  int const reset = sqlite3_reset(fStatement);
  throw CppSQLite3Exception(reset, sqlite3_errmsg(fDB));
}

// Takes the first step itself, so the query starts on its first row or already at its end. The
// last argument, false, marks the statement as borrowed: it stays with this object, which must
// outlive the query.
CppSQLite3Query CppSQLite3Statement::execQuery() {
  checkDB();
  checkStatement();
  int const step = sqlite3_step(fStatement);
  if (step == SQLITE_DONE) return CppSQLite3Query(fDB, fStatement, true, false);
  if (step == SQLITE_ROW) return CppSQLite3Query(fDB, fStatement, false, false);
  int const reset = sqlite3_reset(fStatement);
  throw CppSQLite3Exception(reset, sqlite3_errmsg(fDB));
}

// --- CppSQLite3DB

CppSQLite3DB::CppSQLite3DB() : fBusyTimeoutMs(defaultBusyTimeoutMs) {}

CppSQLite3DB::~CppSQLite3DB() { close(); }

void CppSQLite3DB::open(char const* path) {
  fWaitingPath.clear();
  TakeCachePagesAsNeeded();
  // Opens for reading and writing and creates the file if there is none. SQLite expects the path
  // in UTF-8.
  int const result = sqlite3_open(path, &fDB);
  if (result != SQLITE_OK) {
    // SQLite hands back a connection even when the open fails; only its message is wanted.
    CppSQLite3Exception error(result, fDB ? sqlite3_errmsg(fDB) : "");
    // Comes after the exception is built, because the message belongs to the connection and is
    // gone once it is closed.
    sqlite3_close(fDB);
    fDB = nullptr;
    throw error;
  }
  // A statement that meets another connection's lock now retries for up to this time before it
  // fails with SQLITE_BUSY.
  sqlite3_busy_timeout(fDB, fBusyTimeoutMs);
  // A book is data: whatever SQL a file carries (triggers, views, functions in its schema) never
  // runs, and the file cannot be turned into another through this connection.
  sqlite3_db_config(fDB, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(fDB, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(fDB, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(fDB, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  sqlite3_db_config(fDB, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  // A quit signal ends long work: the statement fails, its transaction is rolled back.
  sqlite3_progress_handler(
      fDB, 1000, [](void*) -> int { return platform::QuitSignal::pending() ? 1 : 0; }, nullptr);
}

// Stores the path without touching the file, so a file that cannot be opened shows up as an
// exception from the first call that needs the connection. close() comes first because it also
// clears the waiting path.
void CppSQLite3DB::openWhenUsed(char const* path) {
  close();
  fWaitingPath = path;
}

void CppSQLite3DB::setBusyTimeout(int ms) {
  if (fDB) sqlite3_busy_timeout(fDB, ms);
}

// Like the two queries after it, this does not go through checkDB: asking never opens a waiting
// database and gives 0 or false instead.
long long CppSQLite3DB::lastRowId() const { return fDB ? sqlite3_last_insert_rowid(fDB) : 0; }

long long CppSQLite3DB::totalChanges() const { return fDB ? sqlite3_total_changes64(fDB) : 0; }

// SQLite turns autocommit off at BEGIN and on again at COMMIT or ROLLBACK.
bool CppSQLite3DB::inTransaction() const { return fDB && !sqlite3_get_autocommit(fDB); }

// Statements and queries have to be finalized before this: sqlite3_close refuses with SQLITE_BUSY
// while one remains, and the pointer is dropped whatever it returns. Calling it twice does no
// harm.
void CppSQLite3DB::close() {
  if (fDB) sqlite3_close(fDB);
  fDB = nullptr;
  fWaitingPath.clear();
}

void CppSQLite3DB::checkDB() {
  if (!fDB && !fWaitingPath.empty()) {
    // The path is moved to a local first, since open() clears fWaitingPath and would otherwise
    // wipe the text it was given. If the open throws, the path is forgotten, and the next call
    // reports that the database is not open.
    std::string const path = std::exchange(fWaitingPath, {});
    open(path.c_str());
  }
  if (!fDB) misuse("Database not open");
}

// Runs every statement in sql, stopping at the first error. The count is that of the last insert,
// update or delete on the connection, so after a statement such as CREATE TABLE it is left over
// from earlier work.
int CppSQLite3DB::execDML(char const* sql) {
  checkDB();
  char* error = nullptr;
  int const result = sqlite3_exec(fDB, sql, nullptr, nullptr, &error);
  // The error text was allocated by SQLite; true hands it to the exception to free.
  if (result != SQLITE_OK) throw CppSQLite3Exception(result, error, true);
  return sqlite3_changes(fDB);
}

// Compiles the first statement in sql; what follows it is ignored. The caller has to finalize the
// result.
sqlite3_stmt* CppSQLite3DB::compile(char const* sql) {
  checkDB();
  sqlite3_stmt* statement = nullptr;
  char const* tail = nullptr;
  int const result = sqlite3_prepare(fDB, sql, -1, &statement, &tail);
  if (result != SQLITE_OK) throw CppSQLite3Exception(result, static_cast<char*>(nullptr), false);
  return statement;
}

CppSQLite3Statement CppSQLite3DB::compileStatement(char const* sql) {
  sqlite3_stmt* statement = compile(sql);  // first: it may open the connection
  return CppSQLite3Statement(fDB, statement);
}

// The query owns this statement and finalizes it when it is destroyed or assigned over.
CppSQLite3Query CppSQLite3DB::execQuery(char const* sql) {
  sqlite3_stmt* statement = compile(sql);
  int const step = sqlite3_step(statement);
  if (step == SQLITE_DONE) return CppSQLite3Query(fDB, statement, true, true);
  if (step == SQLITE_ROW) return CppSQLite3Query(fDB, statement, false, true);
  // Frees the statement, which no query has taken over, and returns the specific error code of the
  // failed step.
  int const result = sqlite3_finalize(statement);
  throw CppSQLite3Exception(result, sqlite3_errmsg(fDB));
}

// Reads the first column of the first row. No row at all throws, while SQL NULL or text that is no
// number gives 0.
int CppSQLite3DB::execScalar(char const* sql) {
  CppSQLite3Query query = execQuery(sql);
  if (query.eof() || query.numFields() < 1) misuse("Invalid scalar query");
  char const* text = query.fieldValue(0);
  return std::atoi(text ? text : "");
}

bool CppSQLite3DB::tableExists(char const* name) {
  // The name is bound, never formatted into the statement: any name is only ever a name.
  CppSQLite3Statement statement =
      compileStatement("select count(*) from sqlite_master where type='table' and name=?");
  // Compared exactly, so a name in different case is not found; views do not count either.
  statement.bind(1, name);
  // Borrows the statement declared above it. Locals are destroyed in reverse order, so the query
  // goes first.
  CppSQLite3Query query = statement.execQuery();
  if (query.eof() || query.numFields() < 1) misuse("Invalid scalar query");
  char const* text = query.fieldValue(0);
  return std::atoi(text ? text : "") > 0;
}

// Reads the whole result into memory with its values as text, so the table stays usable without a
// statement left open. The returned object takes over the array and frees it.
CppSQLite3Table CppSQLite3DB::getTable(char const* sql) {
  checkDB();
  char** results = nullptr;
  int rows = 0, columns = 0;
  char* error = nullptr;
  int const result = sqlite3_get_table(fDB, sql, &results, &rows, &columns, &error);
  if (result != SQLITE_OK) throw CppSQLite3Exception(result, error, true);
  return CppSQLite3Table(results, rows, columns);
}

namespace Vonti::Tessary::Quillard {

// The converted text must last until the base call returns, which a temporary in the same
// expression does.
void CppSQLite3DBUnicode::open(std::wstring const& path) {
  TKVStringUTF8 const utf8(path);
  CppSQLite3DB::open(utf8.ToUTF8().c_str());
}

// The base class stores its own copy of the path, so the converted text need not outlive this
// call.
void CppSQLite3DBUnicode::openWhenUsed(std::wstring const& path) {
  TKVStringUTF8 const utf8(path);
  CppSQLite3DB::openWhenUsed(utf8.ToUTF8().c_str());
}

}  // namespace Vonti::Tessary::Quillard
