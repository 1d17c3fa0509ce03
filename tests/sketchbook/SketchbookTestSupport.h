// What the sketchbook's tests share: a scratch folder under $TMPDIR that is removed afterwards,
// the shipped string tables, the message boxes the storage shows (recorded, answered by a given
// button), and the raster engine for pages.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "TestPaths.h"
#include "documents/DocumentsHooks.h"
#include "framework/BundleResources.h"
#include "framework/StringTable.h"
#include "sketchbook/CppSQLite3.h"

namespace booktest {

namespace fs = std::filesystem;

// A folder of its own under the scratch root, with the user's data home (the Trash) and HOME in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (ScratchRoot() / "jot-book-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    Keep("XDG_DATA_HOME", dataOld_, root_ / "data");
    Keep("HOME", homeOld_, root_ / "home");
    Keep("XDG_CONFIG_HOME", configOld_, root_ / "config");
  }
  ~ScratchFolder() {
    Restore("XDG_DATA_HOME", dataOld_);
    Restore("HOME", homeOld_);
    Restore("XDG_CONFIG_HOME", configOld_);
    std::error_code ec;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const fs::path& root() const { return root_; }
  fs::path trashFiles() const { return root_ / "data/Trash/files"; }

 private:
  static void Keep(const char* name, std::optional<std::string>& old, const fs::path& value) {
    if (const char* v = std::getenv(name)) old = v;
    setenv(name, value.c_str(), 1);
  }
  static void Restore(const char* name, const std::optional<std::string>& old) {
    if (old) setenv(name, old->c_str(), 1);
    else unsetenv(name);
  }
  fs::path root_;
  std::optional<std::string> dataOld_, homeOld_, configOld_;
};

// The shipped texts for the life of the scope.
class ShippedStrings {
 public:
  ShippedStrings() {
    Vonti::Tessary::Framework::SetBundleResourceFolder(BinaryDir() + "/resources");
    Vonti::Tessary::Framework::String::Table::finalize();
  }
  ~ShippedStrings() {
    Vonti::Tessary::Framework::SetBundleResourceFolder("");
    Vonti::Tessary::Framework::String::Table::finalize();
  }
};

// Every message box shown, by key; each answered with `answer`.
class MessageLog {
 public:
  explicit MessageLog(short answer = 1) : restore_(documents_hooks()) {
    current() = this;
    answer_ = answer;
    documents_hooks().message_box = [](std::string const& key, MessageBoxType) {
      current()->keys.push_back(key);
      return current()->answer_;
    };
  }
  ~MessageLog() { current() = nullptr; }
  std::size_t count(std::string const& key) const {
    std::size_t n = 0;
    for (const std::string& k : keys) n += k == key;
    return n;
  }
  std::vector<std::string> keys;

 private:
  static MessageLog*& current() {
    static MessageLog* log = nullptr;
    return log;
  }
  ScopedRestore<DocumentsHooks> restore_;
  short answer_ = 1;
};

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A second connection to a book, as another process would hold it.
class OtherConnection {
 public:
  explicit OtherConnection(const fs::path& path) { sqlite3_open(path.c_str(), &db_); }
  ~OtherConnection() { sqlite3_close(db_); }
  OtherConnection(const OtherConnection&) = delete;
  OtherConnection& operator=(const OtherConnection&) = delete;
  bool exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  // The first column of the first row as text, "" when there is none.
  std::string scalar(const std::string& sql) {
    std::string out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW &&
        sqlite3_column_text(s, 0))
      out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Statements wait this long for a lock in these tests (the program waits a minute).
struct ShortBusyTimeout {
  ShortBusyTimeout() { CppSQLite3DB::defaultBusyTimeoutMs = 50; }
  ScopedRestore<int> restore{CppSQLite3DB::defaultBusyTimeoutMs};
};

}  // namespace booktest
