/*
 * Finds the resources of a copied file by trying two places in turn. The file is read whole and
 * parsed as a resource file; if that fails, its companion is read into the same buffer, the fork
 * is cut out of it by its entry table, and that copy is parsed instead. The entries' `dataAt` then
 * counts from the start of the fork, not of the companion.
 */
#include "base/ResourceForkFile.h"

#include <fstream>
#include <iterator>

namespace platform {

namespace {

constexpr std::uint32_t kAppleDoubleMagic = 0x00051607;
constexpr std::uint32_t kResourceForkEntry = 2;
constexpr std::size_t kAppleDoubleHeader = 26;  // magic, version, 16 filler bytes, entry count
constexpr std::size_t kAppleDoubleEntry = 12;   // id, offset, length
// Old libraries were a few megabytes; a file far past that is not one.
constexpr std::streamoff kMaxResourceFile = std::streamoff{256} << 20;

// Most significant byte first; the caller makes sure that four bytes are there from `at` on.
std::uint32_t Long(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 |
         b[at + 3];
}

bool Slurp(const std::string& path, std::vector<std::uint8_t>& bytes) {
  // Opened at the end, so that tellg gives the size before anything is allocated.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0 || size > kMaxResourceFile) return false;
  in.seekg(0);
  bytes.resize(std::size_t(size));
  return bool(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

// "/a/Icons" becomes "/a/._Icons"; a name without a slash gets the prefix at its front.
std::string CompanionPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t leaf = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, leaf) + "._" + path.substr(leaf);
}

}  // namespace

bool AppleDoubleResourceFork(const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& fork) {
  if (bytes.size() < kAppleDoubleHeader || Long(bytes, 0) != kAppleDoubleMagic) return false;
  const std::size_t count = std::size_t{bytes[24]} << 8 | bytes[25];
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kAppleDoubleHeader + i * kAppleDoubleEntry;
    if (at + kAppleDoubleEntry > bytes.size()) return false;
    if (Long(bytes, at) != kResourceForkEntry) continue;
    const std::size_t offset = Long(bytes, at + 4), length = Long(bytes, at + 8);
    // Subtracting avoids a sum that could wrap where size_t has 32 bits: in 100 bytes, offset 60
    // allows a length of 40 at most.
    if (offset > bytes.size() || length > bytes.size() - offset) return false;
    fork.assign(bytes.begin() + std::ptrdiff_t(offset), bytes.begin() + std::ptrdiff_t(offset + length));
    return true;
  }
  return false;
}

ResourceError ReadResourceForkFile(const std::string& path, ResourceFileImage& out) {
  out = {};
  std::vector<std::uint8_t> bytes, fork;
  const bool file = Slurp(path, bytes);
  if (file && ParseResourceFile(bytes.data(), bytes.size(), out) == kResOK) return kResOK;
  const bool companion = Slurp(CompanionPath(path), bytes);
  if (companion && AppleDoubleResourceFork(bytes, fork) &&
      ParseResourceFile(fork.data(), fork.size(), out) == kResOK)
    return kResOK;
  out = {};
  return file || companion ? kResMapReadErr : kResFileNotFound;
}

}  // namespace platform
