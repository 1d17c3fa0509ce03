#pragma once
// The resources of a file copied from another system: the file itself in the layout of
// ResourceMap.h, else the resource fork kept in its AppleDouble companion "._<name>" beside it.

#include <string>

#include "base/ResourceMap.h"

namespace platform {

// The resource fork of an AppleDouble file (entry 2); false when `bytes` is not one or has none.
bool AppleDoubleResourceFork(const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& fork);

// The resources of the file at `path` as they stand on disk (big-endian). kResFileNotFound when
// neither the file nor its companion can be read, kResMapReadErr when neither holds resources.
ResourceError ReadResourceForkFile(const std::string& path, ResourceFileImage& out);

}  // namespace platform
