// Volumes and folders as paths: flushing a file to its disk, the size and free space of the volume
// that holds a path, whether it is mounted read-only, and whether a name in a folder is a folder.
// Results below 0 are the classic file-system codes.
#pragma once

#include <cstdint>
#include <string>

#include "documents/files/EzFiles.h"  // flush_volume

// The volume number get_subdir_info gives when the name is not a folder.
inline constexpr short kNoSubfolderVolume = 16000;

// Total and free bytes of the volume that holds `path`; a negative code when it cannot be asked.
std::int64_t volume_size(const std::string& path);
std::int64_t free_space(const std::string& path);
// The volume holding `path` is mounted read-only (the locked-by-hardware bit).
bool is_locked_by_hw(const std::string& path);
// True when `name` (length-prefixed) in `parent` is a folder: `volume` is then 0 and `folder` its
// path. Otherwise `volume` is 16000 and the answer false.
bool get_subdir_info(const unsigned char* name, short& volume, std::string& folder,
                     const std::string& parent);
