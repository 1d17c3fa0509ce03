#include "sketchbook/NewBookImage.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

namespace Vonti::Tessary::Quillard {

namespace {

// A part of the file that is not zeros.
struct Span {
  std::size_t at;
  std::string_view bytes;
};

// An empty book as SQLite 3.40 writes it (page size 4096, eight pages: the schema, the settings
// table and its key's index, the order, the pages and their index, the previews and their
// index), from createTables' statements, its settings row holding stand-in values written at
// full width (32-bit integers, a 64-bit real) so that any settings fit in their place. Made with
// src/sketchbook/new_book_image.py; the tests check it against a book made by SQL.
constexpr std::size_t kImageSize = 32768;
constexpr Span kSpans[] = {
    {0, std::string_view(
            "SQLite format 3\000\020\000\001\001\000@  \000\000\000\001\000\000\000\010\000\000\000\000\000"
            "\000\000\000\000\000\000\004\000\000\000\004\000\000\000\000\000\000\000\000\000\000\000\001",
            60)},
    {95, std::string_view(
             "\001\000.c\001\015\017\370\000\007\015\077\000\016\374\017\301\016\260\016\022\016{\015\077\015"
             "\337",
             27)},
    {3391,
     std::string_view(
         "\201\035\006\007\027\037\037\001\202\011tablemeta_datameta_data\007CREATE TABLE meta_data( page_"
         "id decimal PRIMARY KEY, preview_jpeg_blob blob, height decimal, width decimal, resolution float "
         ")1\007\006\027E\037\001\000indexsqlite_autoindex_meta_data_1meta_data\010g\004\007\027!!\001\201"
         "\031tableimage_dataimage_data\005CREATE TABLE image_data( page_id decimal PRIMARY KEY, riff_blob"
         " blob )3\005\006\027G!\001\000indexsqlite_autoindex_image_data_1image_data\006J\003\006\027!!"
         "\001atablepage_orderpage_order\004CREATE TABLE page_order( page_id decimal )\201B\001\007\027##"
         "\001\202Ktablebook_paramsbook_params\002CREATE TABLE book_params( revision decimal PRIMARY KEY, "
         "height decimal, width decimal, dim_unit decimal, resolution float, res_unit decimal, cur_page de"
         "cimal )5\002\006\027I#\001\000indexsqlite_autoindex_book_params_1book_params\003\000\000\000\010",
         701)},
    {4096, std::string_view("\015\000\000\000\001\017\336\000\017\336", 10)},
    {8158, std::string_view(
               " \001\010\010\004\004\004\007\004\010\021\000\000\021\021\000\000\022\021\000\000\023\077\277"
               "\232\33579c_\021\000\000\024",
               34)},
    {8192, std::string_view("\012\000\000\000\001\017\374\000\017\374", 10)},
    {12284, std::string_view("\003\003\010\011", 4)},
    {12288, std::string_view("\015\000\000\000\000\020", 6)},
    {16384, std::string_view("\015\000\000\000\000\020", 6)},
    {20480, std::string_view("\012\000\000\000\000\020", 6)},
    {24576, std::string_view("\015\000\000\000\000\020", 6)},
    {28672, std::string_view("\012\000\000\000\000\020", 6)},
};

// Where the settings row's values lie: 32-bit big-endian integers, and the resolution as a
// big-endian IEEE double.
constexpr std::size_t kHeightAt = 8168, kWidthAt = 8172, kDimensionUnitAt = 8176, kResolutionAt = 8180,
                      kResolutionUnitAt = 8188;

void putBigEndian(char* to, std::uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i, value >>= 8) to[i] = char(value & 0xFF);
}

// The span holding the settings row, with the defaults in place of the stand-ins.
std::string settingsSpan(Span const& span, SketchbookPersistentData const& defaults) {
  std::string bytes(span.bytes);
  auto const put = [&](std::size_t at, std::uint64_t value, int width) {
    putBigEndian(bytes.data() + (at - span.at), value, width);
  };
  put(kHeightAt, std::uint32_t(std::int32_t(defaults.height)), 4);
  put(kWidthAt, std::uint32_t(std::int32_t(defaults.width)), 4);
  put(kDimensionUnitAt, std::uint32_t(std::int32_t(defaults.dimensionUnit)), 4);
  std::uint64_t resolution = 0;
  static_assert(sizeof resolution == sizeof defaults.resolution);
  std::memcpy(&resolution, &defaults.resolution, sizeof resolution);
  put(kResolutionAt, resolution, 8);
  put(kResolutionUnitAt, std::uint32_t(std::int32_t(defaults.resolutionUnit)), 4);
  return bytes;
}

bool holdsSettings(Span const& span) {
  return span.at <= kHeightAt && kResolutionUnitAt + 4 <= span.at + span.bytes.size();
}

}  // namespace

std::string newBookImage(SketchbookPersistentData const& defaults) {
  std::string image(kImageSize, '\0');
  for (Span const& span : kSpans) {
    std::string const bytes = holdsSettings(span) ? settingsSpan(span, defaults) : std::string(span.bytes);
    image.replace(span.at, bytes.size(), bytes);
  }
  return image;
}

bool placeNewBookFile(std::string const& path, SketchbookPersistentData const& defaults) {
  std::size_t const slash = path.find_last_of('/');
  std::string const folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  // A file without a name in the book's folder, named only once it is whole.
  int const fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // The zeros between the spans come from one block that is never written: no fresh memory.
  static char const zeros[4096] = {};
  std::string settings;
  std::vector<iovec> pieces;
  pieces.reserve(2 * std::size(kSpans) + 8);
  std::size_t end = 0;
  auto const zerosUpTo = [&](std::size_t at) {
    for (; end < at; end += std::min(at - end, sizeof zeros))
      pieces.push_back({const_cast<char*>(zeros), std::min(at - end, sizeof zeros)});
  };
  for (Span const& span : kSpans) {
    zerosUpTo(span.at);
    char const* bytes = span.bytes.data();
    if (holdsSettings(span)) bytes = (settings = settingsSpan(span, defaults)).data();
    pieces.push_back({const_cast<char*>(bytes), span.bytes.size()});
    end = span.at + span.bytes.size();
  }
  zerosUpTo(kImageSize);
  bool placed = ::pwritev(fd, pieces.data(), int(pieces.size()), 0) == ssize_t(kImageSize);
  if (placed) {
    // Named where nothing is: a file made there meanwhile is left alone.
    std::string const self = "/proc/self/fd/" + std::to_string(fd);
    placed = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
  }
  ::close(fd);
  return placed;
}

bool stillAsPlaced(std::string const& path) {
  // The header up to its count of writes and the book's size in pages.
  constexpr std::size_t kCountedHeader = 32;
  static_assert(kCountedHeader <= kSpans[0].bytes.size() && kSpans[0].at == 0);
  int const fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char header[kCountedHeader];
  bool const same = ::pread(fd, header, sizeof header, 0) == ssize_t(sizeof header) &&
                    std::string_view(header, sizeof header) == kSpans[0].bytes.substr(0, kCountedHeader);
  ::close(fd);
  return same;
}

double resolutionAsRead(double resolution) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", resolution);
  return std::strtod(text, nullptr);
}

}  // namespace Vonti::Tessary::Quillard
