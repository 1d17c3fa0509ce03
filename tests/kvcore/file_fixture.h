/*
 * Gives each test an empty directory named after the process id and the test, made in SetUp and
 * deleted with its contents in TearDown. Write and Read use standard streams, so what TKVFile does
 * on disk is checked without going through TKVFile. FileHandle pairs TKVFile::Create with a
 * release at scope end.
 */
#pragma once
// A scratch folder per test and small helpers for file tests.

#include "ScratchRoot.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "kvcore/files/KVFile.h"

// Passes through a C string, so text after an embedded NUL is dropped.
inline TKVStringUTF8 U8(const std::string& s) {
  TKVStringUTF8 t;
  t.FromCPtr(s.c_str());
  return t;
}

inline std::string Str(const TKVStringUTF8& s) { return s.ToUTF8(); }

// A counted file released at the end of the scope.
struct FileHandle {
  FileHandle() { TKVFile::Create(&p); }
  explicit FileHandle(const std::string& path, bool folder = false) : FileHandle() {
    p->SetWithPathName(U8(path), folder);
  }
  ~FileHandle() { ReleaseIfNotNull(&p); }
  TKVFile* operator->() const { return p; }
  TKVFile& operator*() const { return *p; }
  TKVFile* p = nullptr;
};

class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = ScratchRoot() / ("kvfile-test-" + std::to_string(::getpid()) + "-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by a killed run could bring stale files in.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::string Path(const std::string& name) const { return (root_ / name).string(); }
  std::string Write(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories((root_ / name).parent_path());
    std::ofstream(root_ / name, std::ios::binary) << text;
    return Path(name);
  }
  // A file that cannot be opened reads as an empty string.
  std::string Read(const std::string& name) const {
    std::ifstream in(root_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::filesystem::path root_;
};
