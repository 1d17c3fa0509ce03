// What the last launches found of the shipped files they hashed: for each file that matched its
// key, the digest it had and the file's stamp (device, inode, size, modification and change times
// to the nanosecond). A launch that finds a file with the same stamp knows its bytes are the ones
// hashed: any write to the file, or a file put in its place, moves its change time, which no
// program can set back. So a start hashes only what changed since, and a file that no longer
// matches its key still stops it, as it did before anything was remembered.
//
// The record is a cache in the user's cache folder: a missing or damaged one is rebuilt, and a file is
// hashed again whenever the record says nothing sure of it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "workspace/BrushTrackerKeys.h"

struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;
  std::int64_t changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of an open file; none when it cannot be had.
std::optional<FileStamp> StampOf(std::FILE* file);
// The stamp of the plain file at `path` (a link followed), without opening it; none when it
// cannot be had or is not a plain file.
std::optional<FileStamp> StampOfPath(const std::string& path);

// The time now, on the clock the file system stamps files with, in nanoseconds.
std::int64_t StampClockNow();

class VerifiedFiles {
 public:
  // A file changed this recently is not remembered: a write within the file system's clock tick
  // could leave its stamp as it was.
  static constexpr std::int64_t kSettleNs = 1'000'000'000;

  // Reads the record at `store` (none when empty).
  explicit VerifiedFiles(std::string store);

  // True when `path`, with `stamp` now, hashed to `digest` when it was remembered.
  bool vouches(const std::string& path, const FileStamp& stamp, const FileDigest& digest) const;
  // `path` with `stamp` hashed to `digest`; kept unless it changed within kSettleNs of `now_ns`.
  void remember(const std::string& path, const FileStamp& stamp, const FileDigest& digest,
                std::int64_t now_ns);
  void forget(const std::string& path);
  // True when save() has something to write.
  bool unsaved() const { return changed_ && !store_.empty(); }
  // Writes the record when something changed; false when it cannot be written.
  bool save();

  // The name of the record in the user's cache folder.
  static constexpr const char* kFileName = "Verified Files";

 private:
  struct Entry {
    FileStamp stamp;
    FileDigest digest{};
  };
  std::string store_;
  std::map<std::string, Entry> entries_;
  bool changed_ = false;
};
