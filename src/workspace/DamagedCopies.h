#pragma once
// A settings file that cannot be read is kept for the user, never overwritten
// by the next one: "<name>.damaged", then "<name>.damaged-2", "-3", … Only the
// newest kDamagedCopiesKept copies stay; older ones are removed.

#include <string>
#include <system_error>

namespace workspace {

constexpr int kDamagedCopiesKept = 10;

// The name of copy `number` (1, 2, …) of `path`.
std::string damagedCopyName(const std::string& path, long long number);

// Moves `path` aside as the next damaged copy and removes the copies beyond
// the newest kDamagedCopiesKept. Returns the kept copy's path; empty with `ec`
// set when the file could not be moved.
std::string keepDamagedCopy(const std::string& path, std::error_code& ec);

}  // namespace workspace
