// The SQLite wrapper: its exception texts, misuse it refuses, table names that are only ever
// names, NULL fields, binds that copy, statements run again after a run, and the memory a
// connection's page cache takes.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include <sqlite3.h>

#include "SketchbookTestSupport.h"
#include "base/QuitSignal.h"
#include "sketchbook/CppSQLite3.h"

namespace {

using namespace booktest;

// Every test starts with its own folder and an open connection to a file holding one empty table.
// Because id is "decimal" and not "integer", it is an ordinary column with a unique index and not
// SQLite's rowid.
class DatabaseWrapper : public ::testing::Test {
 protected:
  void SetUp() override {
    db.open((scratch.root() / "wrapper.db").c_str());
    db.execDML("create table t( id decimal PRIMARY KEY, name text, data blob );");
  }
  // Declared before db, so it is destroyed after it: members go in reverse order, and the
  // connection object is gone before the folder object is.
  ScratchFolder scratch;
  CppSQLite3DB db;
};

// What a thrown exception says.
template <class F>
std::string MessageOf(F f) {
  // Only the wrapper's own exception is caught; any other type passes through and fails the test.
  // The text is copied into the returned string, so it outlives the exception.
  try {
    f();
  } catch (CppSQLite3Exception const& e) {
    return e.errorMessage();
  }
  return "(nothing thrown)";
}

TEST(DatabaseWrapperExceptions, AMessageIsTheCodesNameTheCodeAndTheText) {
  const struct {
    int code;
    const char* text;
    const char* message;
  } cases[] = {
      {0, "fine", "SQLITE_OK[0]: fine"},
      {19, "UNIQUE constraint failed", "SQLITE_CONSTRAINT[19]: UNIQUE constraint failed"},
      {25, "x", "SQLITE_RANGE[25]: x"},
      {26, "x", "UNKNOWN_ERROR[26]: x"},
      {100, "", "SQLITE_ROW[100]: "},
      {101, "", "SQLITE_DONE[101]: "},
      {1000, "Database not open", "CPPSQLITE_ERROR[1000]: Database not open"},
      {-3, nullptr, "UNKNOWN_ERROR[-3]: "},
  };
  // The text before the bracket is chosen by the code alone: 19 gives SQLITE_CONSTRAINT, while 26
  // and -3 give UNKNOWN_ERROR with the number kept. A null text reads the same as an empty one.
  for (const auto& c : cases) {
    CppSQLite3Exception e(c.code, c.text);
    EXPECT_STREQ(e.errorMessage(), c.message) << c.code;
    EXPECT_EQ(e.errorCode(), c.code);
    // Both objects are destroyed at the end of each pass, so a copy that merely shared an owned
    // buffer would release it twice.
    CppSQLite3Exception copy(e);
    EXPECT_STREQ(copy.errorMessage(), c.message) << "a copy keeps its own text";
  }
}

TEST_F(DatabaseWrapper, FailuresThrowTheirCodeAndText) {
  db.execDML("insert into t values( 1, 'a', null );");
  EXPECT_EQ(MessageOf([&] { db.execDML("insert into t values( 1, 'b', null );"); }),
            "SQLITE_CONSTRAINT[19]: UNIQUE constraint failed: t.id");
  EXPECT_EQ(MessageOf([&] { db.compileStatement("selec nothing"); }), "SQLITE_ERROR[1]: ")
      << "a compile failure leaves nothing after the colon and blank";
  CppSQLite3Statement insert = db.compileStatement("insert into t values( ?, ?, null );");
  // Id 1 is already in the table, so running this statement must collide just as the direct insert
  // did.
  insert.bind(1, 1);
  insert.bind(2, "again");
  // rfind with position 0 can only match at the start, so this checks the prefix and leaves the
  // rest of the text open.
  EXPECT_EQ(MessageOf([&] { insert.execDML(); }).rfind("SQLITE_CONSTRAINT[19]: ", 0), 0u);
  // The statement has two parameters, so 9 is out of range. SQLite would answer a bind on a
  // statement not yet reset with its misuse code, 21; getting 25 also shows that the failed run
  // above left the statement reset.
  EXPECT_EQ(MessageOf([&] { insert.bind(9, 1); }), "SQLITE_RANGE[25]: Error binding int param");
}

TEST_F(DatabaseWrapper, MisuseIsRefusedWithTheWrappersOwnCode) {
  CppSQLite3DB closed;
  // Read while t has no rows, so the result is a real table of zero rows, for which even index 0
  // is out of range.
  CppSQLite3Table empty = db.getTable("select * from t");
  CppSQLite3Statement none;
  // Two columns are selected, so the valid indexes are 0 and 1. The column "data" exists in t but
  // not in this result, which is why looking it up must fail.
  CppSQLite3Query query = db.execQuery("select id, name from t");
  const struct {
    const char* what;
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {"exec on a closed connection", [&] { closed.execDML("vacuum;"); },
       "CPPSQLITE_ERROR[1000]: Database not open"},
      {"query on a closed connection", [&] { closed.execQuery("select 1"); },
       "CPPSQLITE_ERROR[1000]: Database not open"},
      {"table of a closed connection", [&] { closed.getTable("select 1"); },
       "CPPSQLITE_ERROR[1000]: Database not open"},
      {"tableExists on a closed connection", [&] { closed.tableExists("t"); },
       "CPPSQLITE_ERROR[1000]: Database not open"},
      {"row 0 of no rows", [&] { empty.setRow(0); }, "CPPSQLITE_ERROR[1000]: Invalid row index requested"},
      {"row -1", [&] { empty.setRow(-1); }, "CPPSQLITE_ERROR[1000]: Invalid row index requested"},
      {"a statement never compiled", [&] { none.bind(1, 1); },
       "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer"},
      {"running it", [&] { none.execDML(); }, "CPPSQLITE_ERROR[1000]: Database not open"},
      {"a field past the columns", [&] { query.fieldValue(2); },
       "CPPSQLITE_ERROR[1000]: Invalid field index requested"},
      {"a field no column has", [&] { query.fieldIndex("data"); },
       "CPPSQLITE_ERROR[1000]: Invalid field name requested"},
      {"a null field name", [&] { query.fieldIndex(nullptr); },
       "CPPSQLITE_ERROR[1000]: Invalid field name requested"},
      {"a scalar of no rows", [&] { db.execScalar("select id from t"); },
       "CPPSQLITE_ERROR[1000]: Invalid scalar query"},
  };
  EXPECT_EQ(empty.numRows(), 0);
  // The calls hold references to the locals above and run only here, so those objects must live
  // until the loop ends.
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.call), c.message) << c.what;
}

TEST_F(DatabaseWrapper, TableExistsAnswersForNamesOnly) {
  const struct {
    std::string name;
    bool exists;
  } cases[] = {
      {"t", true},
      {"missing", false},
      {"T", false},
      // A name is compared as a name, never read as a statement.
      {"x' or '1'='1", false},
      {"t' --", false},
      // Longer than the statement buffer once allowed.
      {std::string(200, 'n'), false},
  };
  // Pasted between quotes in a statement, x' or '1'='1 would match any table and t' -- would match
  // t, so both would wrongly answer true. "T" is false although SQLite itself ignores case when it
  // resolves a table name.
  for (const auto& c : cases) EXPECT_EQ(db.tableExists(c.name.c_str()), c.exists) << c.name;
  // The same 200-letter name answered false above and must now answer true, so a long name is
  // compared in full.
  db.execDML(("create table \"" + std::string(200, 'n') + "\"( x );").c_str());
  EXPECT_TRUE(db.tableExists(std::string(200, 'n').c_str()));
}

TEST_F(DatabaseWrapper, NullFieldsGiveTheDefault) {
  // An aggregate over an empty table still yields one row, here with both fields NULL, which gives
  // the getters something to apply their defaults to.
  CppSQLite3Table table = db.getTable("select max(id), name from t");
  ASSERT_EQ(table.numRows(), 1);
  table.setRow(0);
  EXPECT_TRUE(table.fieldIsNull(0));
  EXPECT_EQ(table.fieldValue("name"), nullptr);
  EXPECT_EQ(table.getIntField(0, 7), 7);
  EXPECT_EQ(table.getIntField("name", -1), -1);
  EXPECT_DOUBLE_EQ(table.getFloatField("name", 2.5), 2.5);
  // The name is stored as text, so reading it as a float has to convert "12.5". The default 0
  // passed below must not be used.
  db.execDML("insert into t values( 4, '12.5', null );");
  CppSQLite3Table filled = db.getTable("select max(id), name from t");
  filled.setRow(0);
  EXPECT_EQ(filled.getIntField(0, 7), 4);
  EXPECT_DOUBLE_EQ(filled.getFloatField("name", 0), 12.5);
  // No row has id 99, so the second select supplies the only row, a NULL. That differs from a
  // query without rows, which throws "Invalid scalar query".
  EXPECT_EQ(db.execScalar("select name from t where id=99 union all select null"), 0) << "NULL reads as 0";
}

TEST_F(DatabaseWrapper, BindsCopyAndAStatementRunsAgain) {
  CppSQLite3Statement insert = db.compileStatement("insert into t values( ?, ?, ? );");
  for (int id = 1; id <= 3; ++id) {
    std::string text = "name " + std::to_string(id);
    // Five bytes of the value id, so for id 2 the blob is 2 2 0 2 2 once the middle byte is
    // cleared.
    std::string bytes(5, char(id));
    bytes[2] = '\0';  // a blob is bytes, zeros included
    // From the second pass on, these binds follow a finished run with no reset call between, so
    // execDML must leave the statement ready to bind again.
    insert.bind(1, id);
    insert.bind(2, text.c_str());
    insert.bind(3, reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    // Assigning the same length reuses the string's storage, so the very bytes that were bound are
    // overwritten. Had a bind kept only the pointer, '#' would be stored.
    text.assign(text.size(), '#');  // the buffers change before the statement runs
    bytes.assign(bytes.size(), '#');
    EXPECT_EQ(insert.execDML(), 1);
  }
  for (int id = 1; id <= 3; ++id) {
    CppSQLite3Statement select = db.compileStatement("select name, data from t where id=?");
    select.bind(1, id);
    CppSQLite3Query row = select.execQuery();
    ASSERT_FALSE(row.eof());
    EXPECT_STREQ(row.fieldValue(0), ("name " + std::to_string(id)).c_str());
    int length = 0;
    const unsigned char* data = row.getBlobField("data", length);
    // A length of 5 shows that the zero at index 2 did not cut the blob short.
    ASSERT_EQ(length, 5);
    EXPECT_EQ(data[0], id);
    EXPECT_EQ(data[2], 0);
  }
  EXPECT_EQ(db.execScalar("select count(*) from t"), 3);
}

// A connection opened when used counts as open, touches no file until its first statement, opens
// at whichever statement comes first, and closed before any leaves nothing behind.
TEST_F(DatabaseWrapper, AConnectionOpenedWhenUsedOpensAtItsFirstStatement) {
  const struct {
    const char* what;
    std::function<void(CppSQLite3DB&)> first;
  } cases[] = {
      {"a statement run", [](CppSQLite3DB& d) { d.execDML("create table u( x );"); }},
      {"a statement compiled", [](CppSQLite3DB& d) { d.compileStatement("select 1"); }},
      {"a query", [](CppSQLite3DB& d) { d.execQuery("select 1"); }},
      {"a table read", [](CppSQLite3DB& d) { d.getTable("select 1"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = scratch.root() / "later.db";
    // Every case uses the same path, so a file left by the previous pass would spoil the check
    // that nothing has been opened yet.
    fs::remove(file);
    CppSQLite3DB later;
    later.openWhenUsed(file.c_str());
    EXPECT_TRUE(later.isOpen());
    // Asking about a transaction must not itself open the file, which the next check confirms.
    EXPECT_FALSE(later.inTransaction());
    EXPECT_FALSE(fs::exists(file)) << "nothing opened yet";
    c.first(later);
    // SQLite creates the file on opening it, so even "select 1", which reads no table, leaves one
    // behind.
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(later.isOpen());
    later.close();
    EXPECT_FALSE(later.isOpen());
  }
  const fs::path unused = scratch.root() / "unused.db";
  CppSQLite3DB closed;
  closed.openWhenUsed(unused.c_str());
  closed.close();
  EXPECT_FALSE(closed.isOpen());
  // Closing also drops the pending open: a later statement throws and does not create the file.
  EXPECT_THROW(closed.execDML("select 1"), CppSQLite3Exception) << "closed stays closed";
  EXPECT_FALSE(fs::exists(unused));
}

}  // namespace

namespace {

// A file's own SQL never runs through the wrapper: a trigger stays inert, a view is no table.
TEST_F(DatabaseWrapper, TriggersAndViewsAFileCarriesNeverRun) {
  {
    // The inner scope ends this second connection before the wrapper reopens the file.
    booktest::OtherConnection other(scratch.root() / "wrapper.db");
    ASSERT_TRUE(
        other.exec("create table log( n ); create trigger count_rows after insert on t begin "
                   "insert into log values( new.id ); end; create view names as select name from t;"));
  }
  db.close();
  db.open((scratch.root() / "wrapper.db").c_str());
  db.execDML("insert into t values( 1, 'a', null );");
  // The insert itself succeeds and the trigger is skipped silently, while the view below is
  // refused with an exception. The log table stays readable as an ordinary table.
  EXPECT_EQ(db.execScalar("select count(*) from log"), 0) << "the trigger did not fire";
  EXPECT_THROW(db.execQuery("select * from names"), CppSQLite3Exception);
}

// A connection's first reads of a small file take the few cache pages they need, not a bulk of
// twenty pages made at once (each written to, which costs a fresh page of memory apiece). SQLite
// takes that setting only before its first use: the case runs in a program of its own.
TEST_F(DatabaseWrapper, APageCacheTakesOnlyThePagesItNeeds) {
  // In this style the child starts the test program afresh and runs only this test, SetUp
  // included. A plain fork would inherit a SQLite already in use.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto grown = [this] {
    db.execDML("insert into t values( 1, 'one', null );");
    db.execDML("create table u( id decimal );");
    db.close();
    // Taken once db is closed, so the difference counts what the second connection holds. It is
    // still open when the return expression is evaluated.
    const sqlite3_int64 before = sqlite3_memory_used();
    CppSQLite3DB again;
    again.open((scratch.root() / "wrapper.db").c_str());
    const bool read =
        again.execScalar("select count(*) from t;") == 1 && again.execScalar("select count(*) from u;") == 0;
    return read ? sqlite3_memory_used() - before : sqlite3_int64(-1);
  };
  EXPECT_EXIT(
      {
        const sqlite3_int64 bytes = grown();
        std::fprintf(stderr, "SQLite holds %lld bytes more\n", static_cast<long long>(bytes));
        std::exit(bytes >= 0 && bytes < 20 * 4096 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "SQLite holds");
}

// A quit signal interrupts a statement that would run for ever; the connection works on.
TEST_F(DatabaseWrapper, AQuitSignalInterruptsLongWork) {
  std::string error;
  ASSERT_TRUE(platform::QuitSignal::install(error)) << error;
  // Raised before the query starts, so the request is already waiting when it runs. Without the
  // installed handler, SIGTERM would by default end the program.
  ASSERT_EQ(::raise(SIGTERM), 0);
  int code = 0;
  try {
    // The recursion has no limit, so the count can never finish and only an interrupt ends the
    // call.
    db.execQuery("with recursive c(x) as (select 1 union all select x + 1 from c) select count(*) from c");
  } catch (CppSQLite3Exception const& e) {
    code = e.errorCode();
  }
  EXPECT_EQ(code, 9) << "SQLITE_INTERRUPT";
  // The request must be taken before the last query, since a pending one interrupts statements;
  // uninstalling then keeps the handler out of later tests.
  EXPECT_TRUE(platform::QuitSignal::takePending()) << "the request still waits for the event loop";
  platform::QuitSignal::uninstall();
  EXPECT_EQ(db.execScalar("select count(*) from t"), 0);
}

}  // namespace
