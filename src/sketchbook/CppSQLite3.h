// A thin object layer over the SQLite C interface, through which the sketchbook reads and writes
// its book file. Every failure becomes one exception type carrying SQLite's result code and a text;
// the objects own their connection, statements and result tables and release them in their
// destructors, which never let an exception out.
#pragma once

#include <string>

struct sqlite3;
struct sqlite3_stmt;

// The wrapper's own code for misuse it detects itself.
constexpr int CPPSQLITE_ERROR = 1000;

class CppSQLite3Exception {
 public:
  // The message is "<name of the code>[<code>]: <text>"; with `freeText` the given text (made by
  // SQLite) is released here.
  CppSQLite3Exception(int code, char* text, bool freeText = true);
  CppSQLite3Exception(int code, char const* text);
  CppSQLite3Exception(CppSQLite3Exception const& other);
  CppSQLite3Exception& operator=(CppSQLite3Exception const&) = delete;
  virtual ~CppSQLite3Exception();

  int errorCode() const { return fCode; }
  char const* errorMessage() const { return fMessage ? fMessage : ""; }
  // SQLite's name of a primary result code; "UNKNOWN_ERROR" for codes it does not name.
  static char const* errorCodeAsString(int code);

 private:
  int fCode;
  char* fMessage;
};

class CppSQLite3Query {
 public:
  CppSQLite3Query() = default;
  CppSQLite3Query(sqlite3* db, sqlite3_stmt* statement, bool eof, bool ownsStatement);
  // The cursor moves to the new query, which takes over the statement.
  CppSQLite3Query(CppSQLite3Query&& other) noexcept;
  CppSQLite3Query& operator=(CppSQLite3Query&& other) noexcept;
  virtual ~CppSQLite3Query();

  bool eof();
  // Steps to the next row (eof() after the last); throws when the step fails.
  void nextRow();
  int numFields();
  int fieldIndex(char const* name);
  char const* fieldValue(int column);
  // The bytes stay valid until the query moves on or is destroyed.
  unsigned char const* getBlobField(int column, int& length);
  unsigned char const* getBlobField(char const* name, int& length);

 private:
  void checkStatement() const;
  void finalize();

  sqlite3* fDB = nullptr;
  sqlite3_stmt* fStatement = nullptr;
  bool fEof = true;
  int fColumns = 0;
  bool fOwnsStatement = false;
};

class CppSQLite3Table {
 public:
  CppSQLite3Table() = default;
  CppSQLite3Table(char** results, int rows, int columns);
  CppSQLite3Table(CppSQLite3Table&& other) noexcept;
  CppSQLite3Table& operator=(CppSQLite3Table&& other) noexcept;
  virtual ~CppSQLite3Table();

  int numFields();
  int numRows();
  void setRow(int row);
  // Null for a SQL NULL.
  char const* fieldValue(int column);
  char const* fieldValue(char const* name);
  bool fieldIsNull(int column);
  bool fieldIsNull(char const* name);
  int getIntField(int column, int nullValue = 0);
  int getIntField(char const* name, int nullValue = 0);
  double getFloatField(char const* name, double nullValue = 0.0);

 private:
  void checkResults() const;
  int columnOf(char const* name);
  void release();

  int fColumns = 0;
  int fRows = 0;
  int fCurrentRow = 0;
  char** fResults = nullptr;
};

class CppSQLite3Statement {
 public:
  CppSQLite3Statement() = default;
  CppSQLite3Statement(sqlite3* db, sqlite3_stmt* statement);
  CppSQLite3Statement(CppSQLite3Statement const&) = delete;
  CppSQLite3Statement(CppSQLite3Statement&& other) noexcept;
  // Finalizes the statement held, then takes the other's over: one owner at any time.
  CppSQLite3Statement& operator=(CppSQLite3Statement&& other) noexcept;
  virtual ~CppSQLite3Statement();

  // Every bind copies: the caller's buffer may go right after the call.
  void bind(int index, char const* text);
  void bind(int index, int value);
  void bind(int index, long long value);
  void bind(int index, double value);
  void bind(int index, unsigned char const* bytes, int length);
  // Runs the statement to its end; the number of rows changed. Afterwards it can be bound and run again.
  int execDML();
  // A cursor that borrows the statement.
  CppSQLite3Query execQuery();

 private:
  void checkDB() const;
  void checkStatement() const;
  void finalize();

  sqlite3* fDB = nullptr;
  sqlite3_stmt* fStatement = nullptr;
};

class CppSQLite3DB {
 public:
  // How long a statement waits for a file another process holds locked, for connections made
  // from now on.
  static inline int defaultBusyTimeoutMs = 60000;

  CppSQLite3DB();
  CppSQLite3DB(CppSQLite3DB const&) = delete;
  CppSQLite3DB& operator=(CppSQLite3DB const&) = delete;
  virtual ~CppSQLite3DB();

  // Opens with SQLite's defensive settings: the schema is not trusted, triggers and views never
  // run, and a quit signal interrupts a long statement (SQLITE_INTERRUPT).
  void open(char const* path);
  // Opens at the first statement instead: for a file known to be sound, whose opening (the
  // library's own start with it) can wait until the connection is first used.
  void openWhenUsed(char const* path);
  void close();
  bool isOpen() const { return fDB != nullptr || !fWaitingPath.empty(); }
  // How long statements of this connection wait for a lock another process holds.
  void setBusyTimeout(int ms);
  // Back to the wait the connection was opened with.
  void restoreBusyTimeout() { setBusyTimeout(fBusyTimeoutMs); }
  // The rows a statement of this connection changed since it was opened.
  long long totalChanges() const;
  // The rowid of the row the last insert made.
  long long lastRowId() const;
  // Whether a transaction is open (BEGIN run, no COMMIT or ROLLBACK yet).
  bool inTransaction() const;

  int execDML(char const* sql);
  CppSQLite3Query execQuery(char const* sql);
  int execScalar(char const* sql);
  bool tableExists(char const* name);
  CppSQLite3Table getTable(char const* sql);
  CppSQLite3Statement compileStatement(char const* sql);

 protected:
  sqlite3_stmt* compile(char const* sql);
  // Opens a connection that waits to be opened.
  void checkDB();

  sqlite3* fDB = nullptr;
  int fBusyTimeoutMs;
  std::string fWaitingPath;
};

namespace Vonti::Tessary::Quillard {

// A connection opened from a wide-character path.
class CppSQLite3DBUnicode : public CppSQLite3DB {
 public:
  using CppSQLite3DB::open;
  using CppSQLite3DB::openWhenUsed;
  void open(std::wstring const& path);
  void openWhenUsed(std::wstring const& path);
};

}  // namespace Vonti::Tessary::Quillard
