// The paging file of the tile manager: one private, already unlinked file, read and written at
// 64-bit byte offsets and grown in whole slots.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The system calls the temp file uses; tests replace them to inject failures.
struct TempFileIO {
  ssize_t (*pread)(int fd, void* buf, size_t n, off_t off);
  ssize_t (*pwrite)(int fd, void const* buf, size_t n, off_t off);
  int (*fallocate)(int fd, off_t off, off_t len);  // 0 or an errno value, like posix_fallocate
};

class TempFile {
 public:
  TempFile() = default;
  ~TempFile() { Close(); }
  TempFile(TempFile const&) = delete;
  TempFile& operator=(TempFile const&) = delete;

  // Creates a new file from the name prefix in folder (mkstemp, mode 0600) and unlinks it at
  // once, so no other process can open it and nothing is left behind after a crash.
  // Returns 0 or the errno value.
  int Open(std::string const& folder, std::string const& name_prefix);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();
  std::string const& Path() const { return path_; }

  // Whole transfers only; false on any error or short transfer.
  bool Read(void* buf, size_t n, uint64_t offset) const;
  bool Write(void const* buf, size_t n, uint64_t offset) const;
  // Makes the file at least size bytes long; returns the size it actually has afterwards.
  uint64_t Grow(uint64_t size);
  uint64_t Size() const;
  // Waits until what was written has reached the disk (fdatasync); false when it cannot.
  bool Sync() const;

  static void SetIO(TempFileIO const* io);  // none restores the system calls
  static TempFileIO const& IO();

  // The folder for temp files: the given one when it names a directory, else $TMPDIR, else /tmp.
  static std::string ChooseFolder(std::string const& preferred);
  // A name prefix safe to use in a path: no slashes or control characters, never empty.
  static std::string SafePrefix(std::string const& name);

 private:
  int fd_ = -1;
  std::string path_;
};
