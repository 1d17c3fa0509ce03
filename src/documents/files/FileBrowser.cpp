/*
 * Lists a folder's image files and does the arithmetic of the browser grid, with no drawing.
 * scan_browse_folder walks the folder, keeps the regular files whose type is listed, reads each
 * one's size through get_file_size and sorts the result with file_gtr. The size readers share one
 * convention: whatever cannot be read ends as 0, so a damaged file still gets a cell. The layout,
 * preview and text functions keep no state and can be called in any order.
 */
#include "documents/files/FileBrowser.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include <dirent.h>
#include <sys/stat.h>

#include "base/BigEndian.h"
#include "documents/jpeg/JpegEntry.h"
#include "documents/opening/OpenFiles.h"
#include "documents/png/PngFiles.h"
#include "documents/tiff/TiffFiles.h"
#include "framework/IndexString.h"
#include "kvcore/files/KVByteStreams.h"

namespace {

constexpr std::uint32_t Code(char const (&c)[5]) { return platform::fourCharCode(c); }

// The string-table entries (list 1) of the size line and of the type names.
constexpr short kBrowseStrings = 1;
constexpr short kSizeLineEntry = 154;
struct TypeName {
  std::uint32_t type;
  short entry;
};
constexpr TypeName kTypeNames[] = {
    {Code("RIFF"), 105}, {Code("TIFF"), 106}, {Code("JPEG"), 414}, {Code("8BPS"), 208}, {Code("PNGf"), 155},
};

// The scan's filter. A type added here also needs a branch in get_file_size and an entry in
// kTypeNames, or its cell shows 0 × 0 and no type name.
bool Listed(std::uint32_t type, bool nativeOnly) {
  if (nativeOnly) return type == Code("RIFF");
  return type == Code("RIFF") || type == Code("TIFF") || type == Code("PNGf") || type == Code("JPEG") ||
         type == Code("8BPS");
}

// Gives 0 when the two bytes are not both in the buffer, so a cut-off header reads as size 0.
// Bytes 01 2C give 300.
int Big16(std::vector<std::uint8_t> const& b, std::size_t at) {
  return b.size() >= at + 2 ? b[at] << 8 | b[at + 1] : 0;
}
long Big32(std::vector<std::uint8_t> const& b, std::size_t at) {
  // Widened to long before shifting, as a byte of 0x80 or more moved up by 24 bits does not fit an
  // int.
  return b.size() >= at + 4 ? long(b[at]) << 24 | long(b[at + 1]) << 16 | long(b[at + 2]) << 8 | b[at + 3]
                            : 0;
}

std::vector<std::uint8_t> Head(std::string const& path, std::size_t bytes) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> head(bytes);
  in.read(reinterpret_cast<char*>(head.data()), std::streamsize(bytes));
  // Cut to the bytes really read: Big16 and Big32 judge by the vector's size whether a field is
  // there. A file that cannot be opened gives an empty vector.
  head.resize(std::size_t(in.gcount()));
  return head;
}

std::vector<std::uint8_t> Whole(std::string const& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The size from the file's header by its format; 0 × 0 when it cannot be read.
void get_file_size(std::string const& path, BrowseFile& file) {
  short height = 0, width = 0;
  if (file.type == Code("RIFF")) {
    std::vector<std::uint8_t> const head = Head(path, 8);
    // A stored value of 32768 or more turns negative as a short and becomes 0 at the end of the
    // function.
    height = short(Big16(head, 4));
    width = short(Big16(head, 6));
  } else if (file.type == Code("8BPS")) {
    std::vector<std::uint8_t> const head = Head(path, 22);
    long const h = Big32(head, 14), w = Big32(head, 18);
    // Checked as long before narrowing, since 70000 would otherwise wrap to a believable 4464. If
    // either side is out of range, both stay 0.
    if (h > 0 && h <= 32767 && w > 0 && w <= 32767) height = short(h), width = short(w);
  } else if (file.type == Code("JPEG")) {
    TKVStringUTF8 p;
    p.FromCPtr(path.c_str());
    read_JPEG_size(p, &height, &width);
  } else {
    TKVMemoryStream stream(Whole(path));
    if (file.type == Code("TIFF")) read_TIFF_size(&stream, &height, &width);
    else if (file.type == Code("PNGf")) read_PNG_size(&stream, &height, &width);
  }
  file.height = height > 0 ? height : 0;
  file.width = width > 0 ? width : 0;
}

}  // namespace

void get_browse_size(short& width, short& height) {
  width = kBrowseCellWidth;
  height = kBrowseCellHeight;
}

// True when a goes before b, which is the order std::sort needs; equal names give false. "Zoo"
// precedes "apple" (90 < 97), and a name starting with the UTF-8 byte 0xC3 (-61) precedes both.
bool file_gtr(std::string const& a, std::string const& b) {
  std::size_t const n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<signed char>(a[i]) < static_cast<signed char>(b[i]);
  return a.size() < b.size();
}

std::vector<BrowseFile> scan_browse_folder(std::string const& folder, bool nativeOnly) {
  std::vector<BrowseFile> files;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return files;
  std::string const base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  while (dirent* entry = ::readdir(dir)) {
    std::string const name = entry->d_name;
    // Leaves out "." and ".." along with the hidden files.
    if (name.empty() || name[0] == '.') continue;
    std::string const path = base + name;
    struct stat st {};
    // stat follows links, so a link to a regular file is listed and a dangling one is skipped.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    TKVStringUTF8 p;
    p.FromCPtr(path.c_str());
    BrowseFile file;
    // The type is settled first because get_file_size chooses its reader by it.
    if (!get_cfs_type(p, &file.type, false) || !Listed(file.type, nativeOnly)) continue;
    file.name = name;
    get_file_size(path, file);
    files.push_back(std::move(file));
  }
  ::closedir(dir);
  std::sort(files.begin(), files.end(),
            [](BrowseFile const& a, BrowseFile const& b) { return file_gtr(a.name, b.name); });
  return files;
}

// Whole cells only, after 16 pixels across and 30 down are set aside. For a usable area of 1000 ×
// 700: 984 / 127 = 7 columns and 670 / 161 = 4 rows, a window of 907 × 676, placed 39 from the
// left and 5 from the top of the area. Too small an area gives 0 columns or rows, on which
// browser() does not open.
BrowseLayout browse_layout(int usableLeft, int usableTop, int usableWidth, int usableHeight) {
  BrowseLayout l;
  l.columns = std::max(0, (usableWidth - 16) / kBrowseCellWidth);
  l.visibleRows = std::max(0, (usableHeight - 30) / kBrowseCellHeight);
  l.width = l.columns * kBrowseCellWidth + 18;
  l.height = l.visibleRows * kBrowseCellHeight + 32;
  l.left = usableLeft + (usableWidth - l.columns * kBrowseCellWidth - 32) / 2;
  l.top = usableTop + (usableHeight - l.visibleRows * kBrowseCellHeight - 46) / 2;
  return l;
}

// 400 × 300 in a square of 120 gives 120 × 90 at left 0, top 15. The shorter side is at least 1,
// so a 1000 × 1 strip stays visible. A size of 0 leaves the width at 0, which the cell drawing
// takes as no preview.
PreviewPlace place_preview(int width, int height, int square) {
  PreviewPlace p;
  if (width <= 0 || height <= 0) return p;
  if (width >= height) {
    p.width = square;
    p.height = std::max(1, int(long(height) * square / width));
  } else {
    p.height = square;
    p.width = std::max(1, int(long(width) * square / height));
  }
  p.left = (square - p.width) / 2;
  p.top = (square - p.height) / 2;
  return p;
}

std::string browse_size_line(BrowseFile const& file) {
  TKVStringUTF8 format, typeName;
  GetIndexString(format, kBrowseStrings, kSizeLineEntry);
  for (TypeName const& t : kTypeNames)
    if (t.type == file.type) GetIndexString(typeName, kBrowseStrings, t.entry);
  std::string line = format.ToUTF8();
  auto put = [&](char const* marker, std::string const& value) {
    // Replaces the first occurrence only, and a marker the format lacks is passed over. The type
    // name goes in last, so its own text is never searched for markers.
    if (std::size_t const at = line.find(marker); at != std::string::npos) line.replace(at, 2, value);
  };
  put("^1", std::to_string(file.height));
  put("^2", std::to_string(file.width));
  put("^3", typeName.ToUTF8());
  return line;
}
