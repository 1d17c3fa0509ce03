/*
 * Gathers a document's bytes in memory and sends them to a temporary file, which Commit renames
 * over the target. seek only moves a position; write appends to the current run or, after a jump,
 * has WriteOut send the old run and starts another, so a writer can go back and patch earlier
 * bytes. The first failure sets failed_, which later calls carry along until Commit refuses the
 * file. fd_ doubles as the state: once it is -1, writes fail and Discard does nothing.
 */
#include "documents/saving/SaveFile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/ResourceStore.h"

namespace {

// Bytes gathered before they go to the file: large enough that rows of a wide document go out in
// few system calls.
constexpr std::size_t kBufferBytes = 1 << 20;

// The permissions of the file being replaced; a new file gets the usual ones.
mode_t ModeFor(std::string const& target) {
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) return old.st_mode & 07777;
  // The mask can only be read by setting it, so it is set to 0 and put straight back. With a mask
  // of 022 a new file gets 0666 & ~022 = 0644.
  mode_t const mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::unique_ptr<SaveFileStream> SaveFileStream::Open(std::string const& target) {
  namespace fs = std::filesystem;
  fs::path const path(target);
  if (path.filename().empty()) return nullptr;
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  // The name RemoveLeftoverTempFiles knows, so that a write cut short by a crash is cleaned up.
  std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  // Replaces the X's inside temp itself, so temp names the real file from here on. Being in the
  // target's folder keeps the later rename within one file system.
  int const fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return nullptr;
  // mkostemp makes the file readable by its owner alone; without this the saved document would
  // take on those permissions.
  if (::fchmod(fd, ModeFor(target)) != 0) {
    ::close(fd);
    ::unlink(temp.c_str());
    return nullptr;
  }
  return std::unique_ptr<SaveFileStream>(new SaveFileStream(fd, std::move(temp), target));
}

SaveFileStream::SaveFileStream(int fd, std::string temp, std::string target)
    : TKViostream(kModeWrite), fd_(fd), temp_(std::move(temp)), target_(std::move(target)) {
  buffer_.reserve(kBufferBytes);
}

SaveFileStream::~SaveFileStream() { Discard(); }

void SaveFileStream::KeepFailure() { clear(failed_ ? int(kFailBit) : 0); }

void SaveFileStream::Fail() {
  failed_ = true;
  changestate(kFailBit);
}

bool SaveFileStream::WriteOut() {
  if (buffer_.empty()) return !failed_;
  if (!failed_ && fd_ >= 0 && ::lseek(fd_, off_t(bufferStart_), SEEK_SET) == off_t(bufferStart_)) {
    auto const& io = platform::GetAtomicWriteIO();
    std::size_t done = 0;
    while (done < buffer_.size()) {
      ssize_t const n = io.write(fd_, buffer_.data() + done, buffer_.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += std::size_t(n);
    }
    if (done < buffer_.size()) Fail();
  } else {
    Fail();
  }
  // Moves past the run even when it failed, so the position arithmetic in write stays consistent;
  // failed_ remembers the loss.
  bufferStart_ += long(buffer_.size());
  buffer_.clear();
  return !failed_;
}

TKViostream& SaveFileStream::seek(long offset, seek_dir dir) {
  KeepFailure();
  long const base = dir == beg ? 0 : dir == cur ? position_ : end_;
  if (base + offset < 0) {
    Fail();
    return *this;
  }
  position_ = base + offset;
  return *this;
}

TKViostream& SaveFileStream::read(char*, long) {
  fLastReadCount = 0;
  changestate(kFailBit);
  return *this;
}

TKViostream& SaveFileStream::putback(char) {
  changestate(kFailBit);
  return *this;
}

TKViostream& SaveFileStream::write(char const* src, long count) {
  KeepFailure();
  if (count < 0 || (count > 0 && !src) || fd_ < 0) {
    Fail();
    return *this;
  }
  // Bytes that do not continue the gathered ones start a new run.
  if (position_ != bufferStart_ + long(buffer_.size())) {
    // With bytes 0 to 99 gathered and a seek back to 4, the 100 bytes go out at 0 and the new run
    // starts at 4.
    WriteOut();
    bufferStart_ = position_;
  }
  buffer_.insert(buffer_.end(), src, src + count);
  position_ += count;
  // Patching earlier bytes must not pull the end back, since seeks from the end count from it.
  end_ = std::max(end_, position_);
  if (buffer_.size() >= kBufferBytes) WriteOut();
  return *this;
}

void SaveFileStream::FlushBuffer() {
  KeepFailure();
  if (!WriteOut()) changestate(kFailBit);
}

bool SaveFileStream::Commit() {
  if (fd_ < 0) return false;
  WriteOut();
  auto const& io = platform::GetAtomicWriteIO();
  bool ok = !failed_ && io.fsync(fd_) == 0;
  if (io.close(fd_) != 0) ok = false;
  // The descriptor is gone whether or not close succeeded; -1 keeps the destructor from closing it
  // again or unlinking the temporary name.
  fd_ = -1;
  if (ok && io.rename(temp_.c_str(), target_.c_str()) != 0) ok = false;
  if (!ok) {
    ::unlink(temp_.c_str());
    Fail();
    return false;
  }
  // Make the rename itself durable.
  std::filesystem::path folder = std::filesystem::path(target_).parent_path();
  if (folder.empty()) folder = ".";
  int const dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  // The target is already replaced here, so a folder that cannot be opened or synced does not turn
  // the save into a failure.
  return true;
}

void SaveFileStream::Discard() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(temp_.c_str());
  buffer_.clear();
}
