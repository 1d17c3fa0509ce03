// Reading a small file the user's folders hold (settings, preferences, lists, names): only a
// regular file is read, opened without blocking and checked on the opened descriptor, so that a
// FIFO, a device, a folder or a link to one in its place is refused at once instead of stalling
// or filling memory; a file larger than its cap is refused too.
#pragma once

#include <cstddef>
#include <string>

enum class UserFileRead {
  kRead,     // the bytes are the whole file
  kMissing,  // no file of that name
  kRefused,  // there, but not read: the problem says why
};

struct UserFileOutcome {
  UserFileRead state = UserFileRead::kMissing;
  std::string problem;  // in words, for a message; empty when read or missing
  explicit operator bool() const { return state == UserFileRead::kRead; }
};

// The largest user file of settings or lists read at start-up.
constexpr std::size_t kUserFileCap = 64u << 20;

// Reads the file at `path` whole into `bytes` (emptied first).
UserFileOutcome ReadUserFile(std::string const& path, std::string& bytes, std::size_t cap = kUserFileCap);

// Whether `path` names something other than a regular file (a FIFO, a device, a folder, a socket,
// or a link to one), looked at without opening it; false when there is nothing there.
bool IsOddUserFile(std::string const& path);
