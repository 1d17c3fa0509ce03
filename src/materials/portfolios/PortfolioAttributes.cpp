// The records of a library file: adding them from the free-record list (growing a new attribute
// run when none serves), reading, deleting, and the walk over the item records.
#include <cstring>

#include "materials/MaterialHooks.h"
#include "materials/portfolios/PortfolioFiles.h"

namespace {

// A free record keeps the pointer to the next one in the first 8 bytes of its body, so a record
// smaller than that could not be freed without overwriting its neighbour.
constexpr std::int32_t kMinBody = 8;
constexpr std::int32_t kMinFree = kAttrHeaderSize + kMinBody;
// The free-record walk gives up there: the list of a sound file is never that long.
constexpr int kFreeWalkLimit = 10000;

bool read_pointer_body(portfolio_port* port, attr_pointer at, attr_pointer& next) {
  return read_attr_body(port, at.tile, at.offset + kAttrHeaderSize, reinterpret_cast<std::uint8_t*>(&next), 8,
                        kAttrFree);
}

bool write_pointer_body(portfolio_port* port, attr_pointer at, attr_pointer next) {
  return write_attr_body(port, at.tile, at.offset + kAttrHeaderSize, reinterpret_cast<std::uint8_t*>(&next),
                         8, kAttrFree);
}

// Whether a free record of `length` bytes can give `need` bytes: whole, or split leaving a free
// record big enough to hold its pointer with room to spare.
bool serves(std::int32_t length, std::int32_t need) { return length == need || length > need + 24; }

// Takes `need` bytes from the free-record list; the place, or null (with `failed` set when the
// walk met a loop or a damaged list rather than just no room).
attr_pointer take_free_space(portfolio_port* port, std::int32_t need, bool& failed) {
  portfolio_header& header = port->header;
  attr_pointer previous;
  attr_pointer at = header.firstFreeRecord;
  for (int visited = 1; !at.null(); ++visited) {
    if (visited >= kFreeWalkLimit) {
      material_stop_alert(kAlertPortfolioMessage, "infinite loop in add_attr_record");
      failed = true;
      return {};
    }
    attr_header record;
    attr_pointer next;
    if (!read_attr_header(port, at.tile, at.offset, record) || record.type != kAttrFree ||
        record.length < kMinFree || !read_pointer_body(port, at, next)) {
      failed = true;
      return {};
    }
    if (record.length == need) {
      if (previous.null()) {
        header.firstFreeRecord = next;
      } else if (!write_pointer_body(port, previous, next)) {
        failed = true;
        return {};
      }
      --header.freeRecords;
      if (!write_port_header(port)) {
        failed = true;
        return {};
      }
      return at;
    }
    if (record.length > need + 24) {
      record.length -= need;
      if (!write_attr_header(port, at.tile, at.offset, record)) {
        failed = true;
        return {};
      }
      return {at.tile, at.offset + record.length};
    }
    previous = at;
    at = next;
  }
  return {};
}

// Links a new attribute run at the head of the chain with one free record spanning it. A run is
// as many tiles as the record with room for the run's header needs, one more when that would
// leave a free record that cannot serve it.
bool add_attribute_run(portfolio_port* port, std::int32_t length, std::int32_t need) {
  std::int32_t tiles = std::int32_t((std::int64_t(length) + 64 + kPortTileSize - 1) / kPortTileSize);
  if (!serves(tiles * kPortTileSize - kAttrTileHeaderSize, need)) ++tiles;
  const std::int32_t tile = alloc_port_tile(port, tiles);
  if (tile < 0) return false;
  portfolio_header& header = port->header;
  attr_tile_header run{header.firstAttrTile, tiles * kPortTileSize, {}};
  attr_header free{run.runLength - kAttrTileHeaderSize, kAttrFree, {}};
  const attr_pointer place{tile, kAttrTileHeaderSize};
  if (!write_attr_tile_header(port, tile, run) || !write_attr_header(port, tile, kAttrTileHeaderSize, free) ||
      !write_pointer_body(port, place, header.firstFreeRecord))
    return false;
  const portfolio_header before = header;
  header.firstAttrTile = tile;
  header.firstFreeRecord = place;
  ++header.freeRecords;
  if (!write_port_header(port)) {
    header = before;
    return false;
  }
  return true;
}

}  // namespace

std::int32_t add_attr_record(portfolio_port* port, std::uint8_t* body, std::int32_t length, attr_pointer& out,
                             std::uint32_t type) {
  out = kNullAttrPointer;
  if (!port || !port->open || port->readOnly || length < kMinBody || length > INT32_MAX - 2 * kPortTileSize)
    return -1;
  const std::int32_t need = length + kAttrHeaderSize;
  // A new run always serves, so the second search is the last.
  for (int search = 0; search < 2; ++search) {
    bool failed = false;
    const attr_pointer place = take_free_space(port, need, failed);
    if (failed) return -1;
    if (!place.null()) {
      attr_header record{need, type, {}};
      if (!write_attr_header(port, place.tile, place.offset, record) ||
          !write_attr_body(port, place.tile, place.offset + kAttrHeaderSize, body, length, type)) {
        delete_attr_record(port, place);
        return -1;
      }
      out = place;
      return place.tile;
    }
    if (search == 0 && !add_attribute_run(port, length, need)) return -1;
  }
  return -1;
}

port_handle read_attr(portfolio_port* port, attr_pointer pointer, std::uint32_t& type) {
  type = 0;
  if (!port || pointer.null()) return std::nullopt;
  attr_header record;
  if (!read_attr_header(port, pointer.tile, pointer.offset, record) || record.length < kAttrHeaderSize)
    return std::nullopt;
  const std::int64_t end = std::int64_t(pointer.tile) * kPortTileSize + pointer.offset + record.length;
  if (end > std::int64_t(port->header.tiles) * kPortTileSize) return std::nullopt;
  std::vector<std::uint8_t> body(std::size_t(record.length - kAttrHeaderSize));
  if (!read_attr_body(port, pointer.tile, pointer.offset + kAttrHeaderSize, body.data(),
                      std::int32_t(body.size()), record.type))
    return std::nullopt;
  type = record.type;
  return body;
}

bool delete_attr_record(portfolio_port* port, attr_pointer pointer) {
  if (!port || pointer.null()) return false;
  attr_header record;
  if (!read_attr_header(port, pointer.tile, pointer.offset, record) || record.length < kMinFree) return false;
  record.type = kAttrFree;
  if (!write_attr_header(port, pointer.tile, pointer.offset, record) ||
      !write_pointer_body(port, pointer, port->header.firstFreeRecord))
    return false;
  const portfolio_header before = port->header;
  port->header.firstFreeRecord = pointer;
  ++port->header.freeRecords;
  if (!write_port_header(port)) {
    port->header = before;
    return false;
  }
  return true;
}

void start_attr_traversal(portfolio_port* port) {
  port->walkTile = 0;
  port->walkNextTile = port->header.firstAttrTile;
  port->walkOffset = kPortHeaderSize;
  port->walkEnd = kPortTileSize;
  port->walkTiles = 1;
}

port_handle next_attr(portfolio_port* port, std::uint32_t& type, attr_pointer& pointer) {
  type = 0;
  pointer = kNullAttrPointer;
  auto end = [&] {
    port->walkTile = -1;
    return std::nullopt;
  };
  while (port->walkTile >= 0) {
    if (port->walkOffset + kAttrHeaderSize > port->walkEnd) {
      // A chain longer than the file has tiles goes round in a loop.
      attr_tile_header run;
      if (port->walkNextTile < 0 || ++port->walkTiles > port->header.tiles ||
          !read_attr_tile_header(port, port->walkNextTile, run) || run.runLength < kPortTileSize)
        return end();
      port->walkTile = port->walkNextTile;
      port->walkNextTile = run.next;
      port->walkOffset = kAttrTileHeaderSize;
      port->walkEnd = run.runLength;
      continue;
    }
    attr_header record;
    // A length below a header's would hold the walk in one place.
    if (!read_attr_header(port, port->walkTile, port->walkOffset, record) ||
        record.length < kAttrHeaderSize || record.length > port->walkEnd - port->walkOffset)
      return end();
    const attr_pointer at{port->walkTile, port->walkOffset};
    port->walkOffset += record.length;
    if (record.type != kAttrItem) continue;
    std::vector<std::uint8_t> body(std::size_t(record.length - kAttrHeaderSize));
    if (!read_attr_body(port, at.tile, at.offset + kAttrHeaderSize, body.data(), std::int32_t(body.size()),
                        record.type))
      return end();
    type = record.type;
    pointer = at;
    return body;
  }
  return std::nullopt;
}
