// Opening and closing library files, the transfers of every structure, and the tile allocator.
#include "materials/portfolios/PortfolioFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "materials/MaterialHooks.h"
#include "materials/portfolios/PortfolioCheck.h"

namespace {

// With no more tiles than this, the length of the file in bytes still fits in 32 bits.
constexpr std::int32_t kMaxTiles = INT32_MAX / kPortTileSize;

// One transfer at `position`; refused when any byte of it lies past the last tile.
bool transfer(portfolio_port* port, std::int64_t position, void* buffer, std::int64_t length, bool write) {
  // The port must be marked open and its header's tile count set before any transfer, the header's
  // own included, because the limit below comes from that count.
  if (!port || !port->open || position < 0 || length < 0) return false;
  if (position + length > std::int64_t(port->header.tiles) * kPortTileSize) return false;
  auto* p = static_cast<std::uint8_t*>(buffer);
  // A call may move fewer bytes than asked, so the loop carries on from where it stopped. An
  // interrupted call is repeated; a read that returns 0 has met the end of the file and fails. A
  // failure can leave part of the buffer or of the file already changed.
  while (length > 0) {
    const ssize_t done = write ? ::pwrite(port->fd, p, std::size_t(length), position)
                               : ::pread(port->fd, p, std::size_t(length), position);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    p += done;
    position += done;
    length -= done;
  }
  return true;
}

// Widens before multiplying, so the position cannot overflow even for a tile number that transfer
// then refuses.
std::int64_t at(std::int32_t tile, std::int32_t offset) {
  return std::int64_t(tile) * kPortTileSize + offset;
}

// Reads the bytes straight into the value and converts them in place, so after a failed read the
// value must not be used.
template <typename T, void (*Swap)(T&)>
bool read_swapped(portfolio_port* port, std::int64_t position, T& value) {
  if (!transfer(port, position, &value, sizeof value, false)) return false;
  Swap(value);
  return true;
}

// Converts a copy, which leaves the caller's structure, often the port's working header, in host
// order whether or not the write succeeds.
template <typename T, void (*Swap)(T&)>
bool write_swapped(portfolio_port* port, std::int64_t position, const T& value) {
  T copy = value;
  Swap(copy);
  return transfer(port, position, &copy, sizeof copy, true);
}

// Opens for reading and writing, or reading only, a plain file and nothing else: a pipe given a
// library's name would make the open wait.
int open_plain(const std::string& path, bool write) {
  // Without waiting, the open of a pipe returns at once and the type check below can turn it away.
  // Waiting is switched back on for the plain file that passes.
  const int fd = ::open(path.c_str(), (write ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Grows the file by `count` tiles; the first new tile, or -1 with the port as it was.
std::int32_t grow(portfolio_port* port, std::int32_t count) {
  // The limit is tested by subtraction because adding the count first could overflow.
  if (port->readOnly || count < 1 || port->header.tiles > kMaxTiles - count) return -1;
  const std::int32_t first = port->header.tiles;
  if (::ftruncate(port->fd, at(first + count, 0)) != 0) {
    (void)!::ftruncate(port->fd, at(first, 0));
    return -1;
  }
  ::fdatasync(port->fd);
  // Only the working header learns of the new tiles here, which lets transfers reach them. The
  // caller must still write the header, or call shrink_back when that fails.
  port->header.tiles = first + count;
  return first;
}

// Undoes a growth whose header could not be written: the file keeps the length its header gives.
void shrink_back(portfolio_port* port, const portfolio_header& before) {
  port->header = before;
  (void)!::ftruncate(port->fd, at(before.tiles, 0));
}

}  // namespace

portfolio_port::~portfolio_port() {
  if (fd >= 0) ::close(fd);
}

bool create_port_file(const std::string& path, std::uint32_t fileType) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  // Creation fails if something still stands at the path, so a file that could not be removed is
  // not reused.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // The local port exists so that the ordinary transfers can be used; its destructor closes the
  // descriptor on return.
  portfolio_port port;
  port.fd = fd;
  port.open = true;
  port.header.fileType = fileType;
  // The one free record fills tile 0 from the end of the header to the end of the tile, and its
  // null next pointer ends the list.
  port.header.firstFreeRecord = {0, kPortHeaderSize};
  port.header.freeRecords = 1;
  port.header.tiles = 1;
  attr_header free{kPortTileSize - kPortHeaderSize, kAttrFree, {}};
  attr_pointer next;
  // The file gets its full length first, and each later step runs only if those before it
  // succeeded. Any failure removes the file.
  const bool made = ::ftruncate(fd, kPortTileSize) == 0 && write_port_header(&port) &&
                    write_attr_header(&port, 0, kPortHeaderSize, free) &&
                    write_attr_body(&port, 0, kPortHeaderSize + kAttrHeaderSize,
                                    reinterpret_cast<std::uint8_t*>(&next), 8, kAttrFree) &&
                    ::fsync(fd) == 0;
  if (!made) std::filesystem::remove(path, ec);
  return made;
}

portfolio_port* open_port_file(const std::string& path) {
  auto* port = new portfolio_port;
  port->path = path;
  port->name = std::filesystem::path(path).filename().string().substr(0, 63);
  // A file that seems writable but cannot be opened for writing is tried again for reading only.
  // When that fails too, the result is null without an alert, unlike the case of a damaged file.
  port->readOnly = ::access(path.c_str(), W_OK) != 0;
  if (!port->readOnly) port->fd = open_plain(path, true);
  if (port->fd < 0) {
    port->readOnly = true;
    port->fd = open_plain(path, false);
  }
  if (port->fd < 0) {
    delete port;
    return nullptr;
  }
  port->open = true;
  // Until the header is read, the whole file may be read.
  struct stat info;
  ::fstat(port->fd, &info);
  // The real count is still unknown, and transfer would refuse to read the header under a smaller
  // limit. Reading the header replaces this value, which portfolio_damage then compares with the
  // file's length.
  port->header.tiles = kMaxTiles;
  std::string damage;
  if (!read_port_header(port)) {
    damage = "it is too short to hold a library header";
  } else {
    damage = portfolio_damage(port, std::int64_t(info.st_size));
  }
  if (!damage.empty()) {
    material_stop_alert(kAlertPortfolioMessage,
                        "The library \"" + port->name + "\" is damaged: " + damage + ".");
    delete port;
    return nullptr;
  }
  return port;
}

void close_port_file(portfolio_port* port) {
  if (!port) return;
  if (port->open && !port->readOnly) ::fsync(port->fd);
  port->open = false;
  delete port;
}

bool read_port_header(portfolio_port* port) {
  return read_swapped<portfolio_header, swap_portfolio_header>(port, 0, port->header);
}

bool write_port_header(portfolio_port* port) {
  return write_swapped<portfolio_header, swap_portfolio_header>(port, 0, port->header);
}

bool read_free_tile_header(portfolio_port* port, std::int32_t tile, free_tile_header& header) {
  return read_swapped<free_tile_header, swap_free_tile_header>(port, at(tile, 0), header);
}

bool write_free_tile_header(portfolio_port* port, std::int32_t tile, free_tile_header& header) {
  return write_swapped<free_tile_header, swap_free_tile_header>(port, at(tile, 0), header);
}

bool read_attr_tile_header(portfolio_port* port, std::int32_t tile, attr_tile_header& header) {
  return read_swapped<attr_tile_header, swap_attr_tile_header>(port, at(tile, 0), header);
}

bool write_attr_tile_header(portfolio_port* port, std::int32_t tile, attr_tile_header& header) {
  return write_swapped<attr_tile_header, swap_attr_tile_header>(port, at(tile, 0), header);
}

bool read_attr_header(portfolio_port* port, std::int32_t tile, std::int32_t offset, attr_header& header) {
  return read_swapped<attr_header, swap_attr_header>(port, at(tile, offset), header);
}

bool write_attr_header(portfolio_port* port, std::int32_t tile, std::int32_t offset, attr_header& header) {
  return write_swapped<attr_header, swap_attr_header>(port, at(tile, offset), header);
}

bool read_attr_body(portfolio_port* port, std::int32_t tile, std::int32_t offset, std::uint8_t* body,
                    std::int32_t length, std::uint32_t type) {
  if (!transfer(port, at(tile, offset), body, length, false)) return false;
  swap_attr_body(type, body, length, false);
  return true;
}

bool write_attr_body(portfolio_port* port, std::int32_t tile, std::int32_t offset, std::uint8_t* body,
                     std::int32_t length, std::uint32_t type) {
  // The caller's own buffer is converted for the write and converted back afterwards, even when
  // the write fails. It must therefore be writable, and nothing else may use it during the call.
  swap_attr_body(type, body, length, true);
  const bool written = transfer(port, at(tile, offset), body, length, true);
  swap_attr_body(type, body, length, false);
  return written;
}

bool read_data_tile(portfolio_port* port, std::int32_t tile, std::uint8_t* buffer) {
  // Tile 0 holds the library header and never pixel data, so it is refused here and in
  // write_data_tile.
  if (tile < 1 || !transfer(port, at(tile, 0), buffer, kDataTileBytes, false)) return false;
  swap_data_tile(buffer);
  return true;
}

bool write_data_tile(portfolio_port* port, std::int32_t tile, std::uint8_t* buffer) {
  if (tile < 1) return false;
  swap_data_tile(buffer);
  const bool written = transfer(port, at(tile, 0), buffer, kDataTileBytes, true);
  swap_data_tile(buffer);
  return written;
}

std::int32_t alloc_port_tile(portfolio_port* port, std::int32_t count) {
  if (!port || !port->open || port->readOnly) return -1;
  portfolio_header& header = port->header;
  // Only a single tile can come from the free list, since its tiles need not be adjacent. Requests
  // for two or more grow the file even when enough tiles are free, and a count below 1 is treated
  // as 1.
  if (count < 2 && header.firstFreeTile > 0 && header.firstFreeTile < header.tiles) {
    const std::int32_t tile = header.firstFreeTile;
    free_tile_header free;
    if (!read_free_tile_header(port, tile, free)) return -1;
    // The working header is put back if it cannot be written, so that the tile stays on the free
    // list in memory.
    const portfolio_header before = header;
    header.firstFreeTile = free.next;
    --header.freeTiles;
    if (!write_port_header(port)) {
      header = before;
      return -1;
    }
    return tile;
  }
  const portfolio_header before = header;
  const std::int32_t first = grow(port, count < 1 ? 1 : count);
  if (first < 0) return -1;
  if (!write_port_header(port)) {
    shrink_back(port, before);
    return -1;
  }
  return first;
}

bool extend_portfolio(portfolio_port* port, std::int32_t count) {
  if (!port || !port->open) return false;
  portfolio_header& header = port->header;
  // A read-only port can still succeed here when enough tiles are already free.
  if (header.freeTiles >= count) return true;
  if (port->readOnly) return false;
  const portfolio_header before = header;
  const std::int32_t missing = count - header.freeTiles;
  const std::int32_t first = grow(port, missing);
  if (first < 0) return false;
  // Each new tile goes to the head of the free list. Asked for 5 with 2 free and the list starting
  // at 4, new tiles 10, 11 and 12 link as 12, 11, 10, 4, and 12 is handed out first.
  for (std::int32_t tile = first; tile < first + missing; ++tile) {
    free_tile_header free{header.firstFreeTile};
    if (!write_free_tile_header(port, tile, free)) {
      shrink_back(port, before);
      return false;
    }
    header.firstFreeTile = tile;
    ++header.freeTiles;
  }
  // The header is written once, after all the links. Until then the links lie only in the new
  // tiles, so cutting the file back undoes them all.
  if (!write_port_header(port)) {
    shrink_back(port, before);
    return false;
  }
  return true;
}

// The tile must be in use when it is passed in; one already on the list would be linked twice.
// With the list starting at 5, freeing tile 9 stores 5 in tile 9 and makes 9 the new head.
bool free_tile(portfolio_port* port, std::int32_t tile) {
  if (!port || tile < 1 || tile >= port->header.tiles) return false;
  free_tile_header free{port->header.firstFreeTile};
  // The link is written before the header points to the tile, so a failure in between leaves the
  // old list whole. The tile's first bytes are overwritten, and its content is lost from here on.
  if (!write_free_tile_header(port, tile, free)) return false;
  const portfolio_header before = port->header;
  port->header.firstFreeTile = tile;
  ++port->header.freeTiles;
  if (!write_port_header(port)) {
    port->header = before;
    return false;
  }
  return true;
}
