// A document's file being written. The bytes go to a temporary file beside the target
// (".<name>.XXXXXX") that replaces the target only when the whole write has been flushed to disk;
// until then, and after any failure, the old file stays as it was and no temporary file is left.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kvcore/files/KVStream.h"

class SaveFileStream : public TKViostream {
 public:
  // A stream into a new temporary file beside `target`; none when the folder cannot take it.
  static std::unique_ptr<SaveFileStream> Open(std::string const& target);
  // An uncommitted write is thrown away.
  ~SaveFileStream() override;
  SaveFileStream(SaveFileStream const&) = delete;
  SaveFileStream& operator=(SaveFileStream const&) = delete;

  long tell() override { return position_; }
  TKViostream& seek(long offset, seek_dir dir) override;
  // Written bytes are not read back: reading fails.
  TKViostream& read(char* dst, long count) override;
  TKViostream& putback(char c) override;
  TKViostream& write(char const* src, long count) override;
  void FlushBuffer() override;

  // True once any write, seek or flush has failed; stays true (the fail bit alone is cleared by
  // the next call, as in every stream).
  bool Failed() const { return failed_; }
  // Flushes and syncs the temporary file, closes it and renames it over the target; false (the
  // temporary file removed, the target untouched) when any of that or an earlier write failed.
  bool Commit();
  // Closes and removes the temporary file; the target is untouched.
  void Discard();
  std::string const& Target() const { return target_; }

 private:
  SaveFileStream(int fd, std::string temp, std::string target);
  void Fail();
  // Each call starts from a clear state, but a failure once seen shows on every later call.
  void KeepFailure();
  bool WriteOut();

  int fd_;
  std::string temp_;
  std::string target_;
  std::vector<char> buffer_;  // bytes at bufferStart_ not yet written to the file
  long bufferStart_ = 0;
  long position_ = 0;
  long end_ = 0;
  bool failed_ = false;
};
