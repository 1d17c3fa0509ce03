// Finding a library file that a custom-palette command names: a breadth of each folder, then its
// sub-folders depth first, from the program's own folder down. The result stays in two globals
// until the next search.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace Vonti::Tessary::Commands {

// Set when the last search found its file.
extern bool found_lib;
// The folder the last search found the file in; the user's contents folder when it found none.
extern std::string library_folder;

// At most this many sub-folders of one folder are searched; later ones are passed over.
constexpr int kMostSubfolders = 199;

// Searches for a file named exactly `name` whose type (from its extension) is `type`.
void get_library_vrefnum(std::uint32_t type, const std::string& name);
// The worker: searches `folder` for a file of one of `types`; true when found (the globals then
// say where).
bool get_library_vrefnum(const std::string& folder, std::initializer_list<std::uint32_t> types,
                         const std::string& name);

// The path of the library file the last search gives: library_folder / name; empty when the name
// could lead out of that folder.
std::string found_library_path(const std::string& name);

}  // namespace Vonti::Tessary::Commands
