/*
 * Remembers the digests of files by path, so that a file whose stamp has not changed need not be
 * hashed again. The constructor loads the record from a text file, vouches compares against it,
 * remember and forget edit it in memory, and save writes it back whole. A stamp combines device,
 * inode, size and both file times. Each line holds the digest, five numbers and the path, which
 * comes last because it may contain spaces.
 */
#include "workspace/VerifiedFiles.h"

#include <sys/stat.h>
#include <time.h>

#include <charconv>
#include <string_view>
#include <utility>
#include <vector>

#include "base/RegularFile.h"
#include "base/ResourceStore.h"

namespace {

// Compared in full on loading. A change to the line layout needs a new header, or older records
// would be read as if they had the new layout.
constexpr std::string_view kHeader = "jotterine verified files 1\n";

std::int64_t Nanoseconds(const timespec& t) { return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

// Every pair of digits must be read completely, so "4g" fails. The digest may be partly filled by
// then; the constructor discards the whole entry.
bool HexDigest(std::string_view text, FileDigest& digest) {
  if (text.size() != 32) return false;
  for (std::size_t i = 0; i < 16; ++i) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, value, 16);
    if (ec != std::errc() || end != text.data() + 2 * i + 2) return false;
    digest[i] = std::uint8_t(value);
  }
  return true;
}

// Reads the number before the next space and removes both: "2049 77 /a" gives 2049 and leaves "77
// /a". A partial or overflowing number fails and leaves the line as it was.
template <typename Number>
bool Field(std::string_view& line, Number& out) {
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return false;
  const auto [end, ec] = std::from_chars(line.data(), line.data() + space, out);
  if (ec != std::errc() || end != line.data() + space) return false;
  line.remove_prefix(space + 1);
  return true;
}

}  // namespace

namespace {

std::optional<FileStamp> StampOfStat(const struct stat& st) {
  // Directories, devices and pipes get no stamp.
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  return FileStamp{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::uint64_t(st.st_size),
                   Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
}

}  // namespace

// Describes the file that is open, even if its path has since come to name another.
std::optional<FileStamp> StampOf(std::FILE* file) {
  struct stat st {};
  if (!file || ::fstat(::fileno(file), &st) != 0) return std::nullopt;
  return StampOfStat(st);
}

// stat follows symbolic links, so the stamp is the target's.
std::optional<FileStamp> StampOfPath(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return StampOfStat(st);
}

// Wall-clock time, since it is compared with file times; a monotonic clock has a different
// starting point.
std::int64_t StampClockNow() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now);
}

VerifiedFiles::VerifiedFiles(std::string store) : store_(std::move(store)) {
  if (store_.empty()) return;
  // Only a plain file: a named pipe put there would never give its bytes.
  std::FILE* in = platform::OpenRegularFileStream(store_);
  if (!in) return;
  std::string text;
  char block[4096];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) text.append(block, n);
  std::fclose(in);
  std::string_view rest = text;
  // Another layout, or none: everything is hashed again and the record written anew.
  if (rest.substr(0, kHeader.size()) != kHeader) return;
  rest.remove_prefix(kHeader.size());
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) break;  // a cut-off last line says nothing
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    Entry entry;
    const std::size_t space = line.find(' ');
    // A malformed line costs only its own entry; reading goes on with the next.
    if (space == std::string_view::npos || !HexDigest(line.substr(0, space), entry.digest)) continue;
    line.remove_prefix(space + 1);
    FileStamp& s = entry.stamp;
    if (!Field(line, s.device) || !Field(line, s.inode) || !Field(line, s.size) ||
        !Field(line, s.modified_ns) || !Field(line, s.changed_ns) || line.empty())
      continue;
    // What remains after five fields is the path, spaces included. A later line for the same path
    // replaces the earlier one.
    entries_[std::string(line)] = entry;
  }
}

bool VerifiedFiles::vouches(const std::string& path, const FileStamp& stamp, const FileDigest& digest) const {
  const auto it = entries_.find(path);
  return it != entries_.end() && it->second.stamp == stamp && it->second.digest == digest;
}

void VerifiedFiles::remember(const std::string& path, const FileStamp& stamp, const FileDigest& digest,
                             std::int64_t now_ns) {
  // A path with a line end cannot be written as one line; such a file is hashed every time.
  if (path.empty() || path.find('\n') != std::string::npos) return;
  // A file written moments ago could be written again within the same timestamp tick and keep its
  // stamp, so it is not recorded yet, and an older entry goes too. A file time ahead of `now_ns`
  // gives a negative difference and also counts as unsettled.
  if (now_ns - stamp.changed_ns < kSettleNs || now_ns - stamp.modified_ns < kSettleNs) {
    forget(path);
    return;
  }
  Entry& entry = entries_[path];
  // An identical entry leaves changed_ alone and so causes no rewriting.
  if (entry.stamp == stamp && entry.digest == digest) return;
  entry = {stamp, digest};
  changed_ = true;
}

// The |= keeps a change noted earlier when this path was not in the record.
void VerifiedFiles::forget(const std::string& path) { changed_ |= entries_.erase(path) != 0; }

bool VerifiedFiles::save() {
  if (!unsaved()) return true;
  std::string text(kHeader);
  static constexpr char kDigits[] = "0123456789abcdef";
  for (const auto& [path, entry] : entries_) {
    for (std::uint8_t b : entry.digest) {
      // High half first, as HexDigest reads it: the byte 167 is written as "a7".
      text += kDigits[b >> 4];
      text += kDigits[b & 15];
    }
    const FileStamp& s = entry.stamp;
    // The order must match the constructor's Field calls.
    for (const std::string& field :
         {std::to_string(s.device), std::to_string(s.inode), std::to_string(s.size),
          std::to_string(s.modified_ns), std::to_string(s.changed_ns)})
      text += ' ' + field;
    text += ' ' + path + '\n';
  }
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  // On failure changed_ stays set, so the changes still count as unwritten.
  if (platform::WriteFileAtomically(store_, bytes, platform::WriteDurability::kCache) != 0) return false;
  changed_ = false;
  return true;
}
