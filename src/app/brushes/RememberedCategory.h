#pragma once
// The category current at quit, kept as resource 'MRUB' 1 of the workspace's settings file and
// made current again at the next start; on a first run (no such resource) the category and
// variant of string list 1004.

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// The remembered key in resource file `file`; nothing when the resource is not there.
std::optional<std::string> read_MRUB(std::int16_t file);
// Replaces the resource of `file` with `key`; false when it could not be written (the file keeps
// what was written so far).
bool write_MRUB(std::int16_t file, std::string const& key);

// The settings file's: the current category at quit, and selecting it in the main brush
// selector (a first run selects list 1004's category and variant and makes them current).
bool save_MRUB();
void load_MRUB();
// What load_MRUB does with what it read: a remembered key is selected in the main brush selector
// (an empty one selects nothing); nothing remembered is a first run.
void apply_MRUB(std::optional<std::string> const& remembered);

}  // namespace app
