// Finding a library file that a custom-palette command names: the entries of each folder first,
// then its sub-folders depth first, from the program's own folder down.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace Vonti::Tessary::Commands {

// At most this many sub-folders of one folder are searched; later ones are passed over.
constexpr int kMostSubfolders = 199;

struct LibrarySearch {
  bool found_lib = false;
  // The folder the file was found in; the user's contents folder when it was not found.
  std::string library_folder;
  // The path of the file `name` in library_folder; empty when the name could lead out of it.
  std::string path(const std::string& name) const;
};

// Searches for a file named exactly `name` whose type (from its extension) is `type`.
LibrarySearch get_library_vrefnum(std::uint32_t type, const std::string& name);
// The worker: searches `folder` for a file of one of `types`; true when found (`result` then says
// where).
bool get_library_vrefnum(const std::string& folder, std::initializer_list<std::uint32_t> types,
                         const std::string& name, LibrarySearch& result);

}  // namespace Vonti::Tessary::Commands
