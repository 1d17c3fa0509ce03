// Workspace archives: a workspace folder's contents packed into a ZIP file (no entry for the folder
// itself) and unpacked into a new folder, both in process through libarchive. An archive comes from
// anywhere, so unpacking trusts none of its names: an absolute name, a name leading out of the
// folder, a link or an entry of any other kind than a file or folder refuses the whole archive.
// The contents go into a hidden folder beside the destination, renamed to it once complete and
// removed otherwise, so a failed unpack leaves nothing behind; a failed pack keeps no file.
#pragma once

#include <cstdint>
#include <string>

class Compression {
 public:
  static constexpr std::int16_t kFailed = -1;
  // The most an archive may unpack to: a damaged or hostile archive must not fill the disk.
  static constexpr std::uint64_t kMaxUnpackedBytes = std::uint64_t(4) << 30;

  // Packs the contents of the folder `source` into the file `destination` (with "." and
  // `extension` appended when one is given). 0, or kFailed with `problem` saying why; an existing
  // file at the destination stays as it was when packing fails.
  static std::int16_t Compress(const char* source, const char* destination, const char* extension,
                               std::string* problem = nullptr);
  // Unpacks the archive (its name with "." and `extension` appended when one is given) into the
  // folder `destination`, which must not exist yet. 0, or kFailed with `problem` saying why.
  static std::int16_t Decompress(const char* archive, const char* extension, const char* destination,
                                 std::string* problem = nullptr);

  // Why an entry's name is refused, or empty when it names a place inside the folder.
  static std::string RefusedEntryName(const std::string& name);
};
