/*
 * Walks an opened library once, reading only, and returns the first damage it meets as a clause
 * that open_port_file puts into its alert. The order of steps matters: the tile count must match
 * the file's length before tile numbers are compared with it, and the list heads are checked
 * before the lists are followed. The list of free tiles comes next, then the records of tile 0,
 * then those of each run on the chain of record tiles. Free records are checked where they lie
 * rather than by following their own list.
 */
#include "materials/portfolios/PortfolioCheck.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "materials/portfolios/PortfolioFiles.h"

namespace {

// The tile count is copied from the header when the object is built and is only a claim until
// run() has compared it with the file's length. The other methods take it as the limit for every
// tile number, so they must not be called before that.
class Checker {
 public:
  explicit Checker(portfolio_port* port) : port_(port), tiles_(port->header.tiles) {}

  std::string run(std::int64_t fileBytes) {
    const portfolio_header& header = port_->header;
    if (header.fileType != kPortImagePortfolio && header.fileType != kPortPatternLibrary &&
        header.fileType != kPortNozzleLibrary)
      return "it is not a portfolio library";
    // The product is taken in 64 bits so that a huge count cannot wrap round to a matching length.
    // The match must be exact: a part of a tile at the end is refused as well.
    if (tiles_ < 1 || std::int64_t(tiles_) * kPortTileSize != fileBytes)
      return "its header counts " + std::to_string(tiles_) + " tiles but the file holds " +
             std::to_string(fileBytes) + " bytes";
    if (header.freeTiles < 0 || header.freeRecords < 0 || header.items < 0)
      return "its header holds a negative count";
    if (!tileOrNone(header.firstFreeTile)) return "its first free tile lies past the last tile";
    if (!tileOrNone(header.firstAttrTile)) return "its first record tile lies past the last tile";
    if (!pointerOrNull(header.firstFreeRecord)) return "its first free record lies past the last tile";
    if (std::string damage = freeTiles(); !damage.empty()) return damage;
    // Tile 0 is not on the chain of record tiles, and its records start after the library header
    // instead of after a run's header.
    if (std::string damage = records(0, kPortHeaderSize, kPortTileSize); !damage.empty()) return damage;
    std::vector<bool> seen(std::size_t(tiles_), false);
    for (std::int32_t tile = header.firstAttrTile; tile >= 0;) {
      if (!tileOrNone(tile)) return "a record tile lies past the last tile";
      if (seen[std::size_t(tile)]) return "its chain of record tiles goes round in a loop";
      seen[std::size_t(tile)] = true;
      attr_tile_header run;
      if (!read_attr_tile_header(port_, tile, run)) return "a record tile cannot be read";
      // A run's length includes its own header and is a whole number of tiles. With 8 tiles in the
      // file, a run starting at tile 5 may span 3 tiles but not 4.
      if (run.runLength < kPortTileSize || run.runLength % kPortTileSize != 0 ||
          run.runLength / kPortTileSize > tiles_ - tile)
        return "a run of record tiles reaches past the last tile";
      if (std::string damage = records(tile, kAttrTileHeaderSize, run.runLength); !damage.empty())
        return damage;
      tile = run.next;
    }
    return {};
  }

 private:
  // -1 stands for no tile. Tile 0 is refused because it holds the library header and is neither
  // freed nor linked into a chain.
  bool tileOrNone(std::int32_t tile) const { return tile == -1 || (tile >= 1 && tile < tiles_); }
  // The whole header of the record must fit before the end of the file, not just its first byte.
  // The offset may exceed one tile, since it counts from the start of a run that can span several.
  bool pointerOrNull(attr_pointer pointer) const {
    if (pointer.null()) return true;
    const std::int64_t at = std::int64_t(pointer.tile) * kPortTileSize + pointer.offset;
    return pointer.tile < tiles_ && pointer.offset >= 0 &&
           at + kAttrHeaderSize <= std::int64_t(tiles_) * kPortTileSize;
  }

  std::string freeTiles() {
    std::int32_t steps = 0;
    for (std::int32_t tile = port_->header.firstFreeTile; tile != -1;) {
      if (!tileOrNone(tile)) return "a free tile lies past the last tile";
      // A list without repeats cannot have more entries than the file has tiles, so one step more
      // proves a loop without marking the tiles visited.
      if (++steps > tiles_) return "its list of free tiles goes round in a loop";
      free_tile_header free;
      if (!read_free_tile_header(port_, tile, free)) return "a free tile cannot be read";
      tile = free.next;
    }
    return {};
  }

  // The records from `offset` to `end` of `tile` lie back to back and fill the space.
  std::string records(std::int32_t tile, std::int32_t offset, std::int32_t end) {
    // Each step moves forward by at least a header's length and never past the end, so the loop
    // stops exactly at the end.
    while (offset < end) {
      attr_header record;
      if (!read_attr_header(port_, tile, offset, record)) return "a record cannot be read";
      if (record.length < kAttrHeaderSize)
        return "a record is " + std::to_string(record.length) + " bytes long";
      // Comparing with the space left avoids adding an unchecked length to the offset. From offset
      // 100 with the end at 160, a length of 60 passes and 61 does not.
      if (record.length > end - offset) return "a record reaches past the end of its tile";
      if (record.type == kAttrFree) {
        attr_pointer next;
        if (record.length < kAttrHeaderSize + 8 ||
            !read_attr_body(port_, tile, offset + kAttrHeaderSize, reinterpret_cast<std::uint8_t*>(&next), 8,
                            kAttrFree))
          return "a free record is too short";
        if (!pointerOrNull(next)) return "a free record points past the last tile";
      } else if (record.type == kAttrItem) {
        if (std::string damage = item({tile, offset}); !damage.empty()) return damage;
      }
      offset += record.length;
    }
    return {};
  }

  std::string item(attr_pointer at) {
    std::uint32_t type = 0;
    port_handle body = read_attr(port_, at, type);
    if (!body) return "an item cannot be read";
    if (body->size() < std::size_t(kItemRecordFixed)) return "an item record is too short";
    const item_attr_record fixed = item_record_of(*body);
    for (attr_pointer owned : {fixed.paths, fixed.thumbnail, fixed.spare})
      if (!pointerOrNull(owned)) return "an item points past the last tile";
    const std::int32_t table = item_table_bytes(fixed);
    if (fixed.rows < 0 || fixed.columns < 0 || table > std::int32_t(body->size()) - kItemRecordFixed)
      return "an item's table is longer than its record";
    const std::uint8_t* entries = body->data() + kItemRecordFixed;
    // A group's table holds 8-byte pointers to its children, other items' tables 4-byte tile
    // numbers: 24 bytes are three children or six tiles. The entries are copied out because the
    // byte buffer promises no alignment for them, and read_attr has already put them in host
    // order.
    for (std::int32_t entry = 0; entry < table; entry += (fixed.flags & kItemGroup) ? 8 : 4) {
      if (fixed.flags & kItemGroup) {
        attr_pointer child;
        std::memcpy(&child, entries + entry, 8);
        if (child.null() || !pointerOrNull(child)) return "a group's child lies past the last tile";
      } else {
        std::int32_t tile;
        std::memcpy(&tile, entries + entry, 4);
        if (tile < 1 || tile >= tiles_) return "an item's pixel tile lies past the last tile";
      }
    }
    return {};
  }

  portfolio_port* port_;
  std::int32_t tiles_;
};

}  // namespace

std::string portfolio_damage(portfolio_port* port, std::int64_t fileBytes) {
  return Checker(port).run(fileBytes);
}
