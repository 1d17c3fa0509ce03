// Portfolio library files: the bytes of a new file, where records go, the tile allocator, the walk
// and the items by name, and damaged files refused with nothing changed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/BigEndian.h"
#include "FileBytes.h"
#include "MaterialAlerts.h"
#include "MaterialScratch.h"
#include "materials/portfolios/PortfolioFiles.h"

namespace {

using platform::loadBE32;

// The cast to a signed type lets a stored -1 compare equal to -1 instead of 4294967295. The offset
// is not checked, so four bytes must exist from `at` on; the cases test the file's size or have
// written the record before they read.
std::int32_t BE32(const std::string& bytes, std::size_t at) {
  return std::int32_t(loadBE32(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at));
}
std::int16_t BE16(const std::string& bytes, std::size_t at) {
  return std::int16_t(platform::loadBE16(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at));
}

// Lets a `Port` own the open file: it is closed on every way out of a case, including an early
// return from a failed ASSERT. unique_ptr does not call the deleter for null, so a refused open
// needs no special handling.
struct PortCloser {
  void operator()(portfolio_port* port) const { close_port_file(port); }
};
using Port = std::unique_ptr<portfolio_port, PortCloser>;

// Uses EXPECT because ASSERT can only return from a function without a value. A failed open
// therefore comes back as an empty `Port`. Calling it again with the same name must give a new
// file, which the table of added records below relies on for each of its rows.
Port NewPort(const MaterialScratch& scratch, const std::string& name = "lib") {
  EXPECT_TRUE(create_port_file(scratch.path(name), kPortImagePortfolio));
  return Port(open_port_file(scratch.path(name)));
}

// A failed read is recorded as a test failure, but the header is still returned, so the comparison
// in the caller may then fail as well.
attr_header HeaderAt(portfolio_port* port, attr_pointer at) {
  attr_header header;
  EXPECT_TRUE(read_attr_header(port, at.tile, at.offset, header));
  return header;
}

// Stores a top-level layer item of one tile (its pixels all `pixel`) with a thumbnail.
attr_pointer AddItem(portfolio_port* port, const std::string& name, std::uint32_t pixel = 0x00FFFFFF) {
  std::vector<std::uint8_t> tile(kDataTileBytes);
  for (std::size_t at = 0; at < tile.size(); at += 4) std::memcpy(&tile[at], &pixel, 4);
  // The tile and the thumbnail are stored before the item because the item's record names both:
  // the tile by number in its table, the thumbnail by the pointer that add_attr_record fills in.
  const std::int32_t tileNumber = alloc_port_tile(port, 1);
  EXPECT_TRUE(write_data_tile(port, tileNumber, tile.data()));
  std::vector<std::uint8_t> thumbnail(4096, 0x7F);
  item_attr_record item;
  item.flags = kItemTopLevel;
  item.height = item.width = 10;
  item.rows = item.columns = 1;
  EXPECT_GE(add_attr_record(port, thumbnail.data(), 4096, item.thumbnail, kAttrThumbnail), 0);
  set_item_name(item, name);
  // One row by one column needs a single four-byte tile number after the fixed part. It is copied
  // in host order, as the record is; the bytes are turned when the record is written.
  std::vector<std::uint8_t> body(kItemRecordFixed + 4);
  std::memcpy(body.data(), &item, sizeof item);
  std::memcpy(body.data() + kItemRecordFixed, &tileNumber, 4);
  attr_pointer at;
  EXPECT_GE(add_attr_record(port, body.data(), std::int32_t(body.size()), at, kAttrItem), 0);
  // Adding a record does not count it as an item, so the count is raised here and the header
  // written again; without that the file would keep the old count.
  ++port->header.items;
  EXPECT_TRUE(write_port_header(port));
  return at;
}

// Restarts the walk first, since next_attr takes its position from earlier calls, and stops at the
// first empty handle. It does not look at `type`: each body is read as an item, which holds only
// because the walk passes over other records.
std::vector<std::string> WalkNames(portfolio_port* port) {
  std::vector<std::string> names;
  start_attr_traversal(port);
  std::uint32_t type = 0;
  attr_pointer at;
  while (port_handle body = next_attr(port, type, at)) names.push_back(item_name(item_record_of(*body)));
  return names;
}

TEST(PortfolioFile, NewFileHoldsOneTileWithTheHeaderAndOneFreeRecord) {
  MaterialScratch scratch;
  ASSERT_TRUE(create_port_file(scratch.path("new"), kPortPatternLibrary));
  const std::string bytes = ReadAll(scratch.path("new"));
  ASSERT_EQ(bytes.size(), 57856u);
  EXPECT_EQ(bytes.substr(0, 4), "PATL");
  // The eight numbers follow the four-byte type, at offsets 4 to 32. The first free tile (4) and
  // first record tile (12) are -1 for none, the first free record (16 and 20) is tile 0, offset
  // 164, and the tile count (32) is 1.
  const std::int32_t header[] = {-1, 0, -1, 0, 164, 1, 0, 1};
  for (int field = 0; field < 8; ++field)
    EXPECT_EQ(BE32(bytes, 4 + 4 * field), header[field]) << "field " << field;
  EXPECT_EQ(bytes.substr(36, 128), std::string(128, '\0'));
  // A record's length includes its own 16-byte header. The file header ends at 36 + 128 = 164, so
  // the free record has the remaining 57856 - 164 = 57692 bytes.
  EXPECT_EQ(BE32(bytes, 164), 57692);
  EXPECT_EQ(bytes.substr(168, 4), "FREE");
  EXPECT_EQ(BE32(bytes, 172), 0);
  EXPECT_EQ(BE32(bytes, 176), 0);
  EXPECT_EQ(BE32(bytes, 180), -1);
  EXPECT_EQ(BE32(bytes, 184), 0);
}

// Each body added to a new file (one free record of 57692 bytes at 164).
TEST(PortfolioFile, AddingARecordTakesTheEndOfAFreeRecordOrAWholeFit) {
  MaterialScratch scratch;
  const std::uint32_t other = platform::fourCharCode("ZZZZ");
  // A record needs its body plus 16 bytes. For 100 bytes that is 116, so 57692 - 116 = 57576 stay
  // free and the record starts at 164 + 57576 = 57740. In a new run, records start at offset 24:
  // one tile offers 57832 bytes, two offer 115688. `freeAt164` is the length stored at 164,
  // whether that record is still free or was taken whole.
  struct Case {
    const char* what;
    std::int32_t length;
    attr_pointer at;
    std::int32_t tiles, freeRecords, freeAt164;
  } cases[] = {
      {"100 bytes split off the end", 100, {0, 57740}, 1, 1, 57576},
      {"an exact fit is taken whole", 57676, {0, 164}, 1, 0, 57692},
      {"24 bytes to spare is passed over", 57652, {1, 24 + 57832 - 57668}, 2, 2, 57692},
      {"25 bytes to spare is split", 57651, {0, 164 + 25}, 1, 1, 25},
      {"a record larger than a tile gets a run", 100000, {1, 24 + 115688 - 100016}, 3, 2, 57692},
      // One tile of run would leave a free record exactly 24 bytes too big.
      {"a record one run tile cannot serve", 57792, {1, 24 + 115688 - 57808}, 3, 2, 57692},
  };
  for (const Case& c : cases) {
    Port port = NewPort(scratch);
    ASSERT_TRUE(port);
    std::vector<std::uint8_t> body(std::size_t(c.length));
    // Multiplying by 7 gives 256 different bytes before the pattern repeats, so a body read back
    // from a slightly wrong offset would not match.
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = std::uint8_t(i * 7);
    attr_pointer at;
    EXPECT_EQ(add_attr_record(port.get(), body.data(), c.length, at, other), c.at.tile) << c.what;
    // In a run of several tiles the offset counts from the start of the run and can exceed a tile:
    // the last row gives 24 + 115688 - 57808 = 57904, still with tile 1.
    EXPECT_EQ(at, c.at) << c.what;
    EXPECT_EQ(port->header.tiles, c.tiles) << c.what;
    EXPECT_EQ(port->header.freeRecords, c.freeRecords) << c.what;
    EXPECT_EQ(HeaderAt(port.get(), {0, 164}).length, c.freeAt164) << c.what;
    // The new port is opened before reset closes the old one, so both are open for a moment and
    // the file must already be fit to open at that point.
    port.reset(open_port_file(scratch.path("lib")));
    ASSERT_TRUE(port) << c.what;
    std::uint32_t type = 0;
    EXPECT_EQ(read_attr(port.get(), at, type), body) << c.what;
    EXPECT_EQ(type, other) << c.what;
    EXPECT_EQ(ReadAll(scratch.path("lib")).size(), std::size_t(c.tiles) * 57856) << c.what;
  }
}

TEST(PortfolioFile, ARecordDeletedAndAddedAgainReusesItsPlace) {
  MaterialScratch scratch;
  Port port = NewPort(scratch);
  std::vector<std::uint8_t> body(100, 1), other(100, 2);
  attr_pointer first, second, third;
  add_attr_record(port.get(), body.data(), 100, first, kAttrThumbnail);
  add_attr_record(port.get(), body.data(), 100, second, kAttrThumbnail);
  // The deleted record goes to the head of the free list. Its 116 bytes fit the next body exactly,
  // so the new record takes that place and the free count drops from 2 back to 1.
  ASSERT_TRUE(delete_attr_record(port.get(), first));
  EXPECT_EQ(port->header.freeRecords, 2);
  EXPECT_EQ(port->header.firstFreeRecord, first);
  add_attr_record(port.get(), other.data(), 100, third, kAttrThumbnail);
  EXPECT_EQ(third, first);
  EXPECT_EQ(port->header.freeRecords, 1);
  std::uint32_t type = 0;
  EXPECT_EQ(read_attr(port.get(), third, type), other);
  // `type` still holds the thumbnail type from the read before, so the zero checked next shows
  // that a null pointer clears it.
  EXPECT_EQ(read_attr(port.get(), kNullAttrPointer, type), std::nullopt);
  EXPECT_EQ(type, 0u);
}

TEST(PortfolioFile, TilesComeFromTheFreeListOrTheEndOfTheFile) {
  MaterialScratch scratch;
  Port port = NewPort(scratch);
  // A run is returned by its first tile: four tiles after tile 0 are 1 to 4, which makes the total
  // 5.
  EXPECT_EQ(alloc_port_tile(port.get(), 4), 1);
  EXPECT_EQ(port->header.tiles, 5);
  ASSERT_TRUE(extend_portfolio(port.get(), 3));
  EXPECT_EQ(port->header.tiles, 8);
  EXPECT_EQ(port->header.freeTiles, 3);
  // The number is how many free tiles must be on hand, not how many to add. Three are already
  // free, so the second call succeeds without growing the file.
  EXPECT_TRUE(extend_portfolio(port.get(), 3));
  EXPECT_EQ(port->header.tiles, 8);
  std::vector<std::int32_t> handed;
  for (int i = 0; i < 3; ++i) handed.push_back(alloc_port_tile(port.get(), 1));
  // The three added tiles 5, 6 and 7 come back highest first. Only when the list is empty does a
  // request grow the file, as the later request for tile 8 does.
  EXPECT_EQ(handed, (std::vector<std::int32_t>{7, 6, 5}));
  EXPECT_EQ(port->header.freeTiles, 0);
  ASSERT_TRUE(free_tile(port.get(), 6));
  EXPECT_EQ(alloc_port_tile(port.get(), 1), 6);
  EXPECT_EQ(alloc_port_tile(port.get(), 1), 8);
  EXPECT_FALSE(free_tile(port.get(), 0)) << "tile 0 holds the header";
  EXPECT_FALSE(free_tile(port.get(), 99));
  port.reset();
  EXPECT_EQ(ReadAll(scratch.path("lib")).size(), 9u * 57856);
}

TEST(PortfolioFile, ItemRecordsAreBigEndianFieldByField) {
  MaterialScratch scratch;
  Port port = NewPort(scratch);
  item_attr_record item;
  item.flags = kItemGroup | kItemTopLevel;
  item.height = 121;
  item.width = -2;
  item.rows = 2;
  item.resolution = 72 << 16;
  // The bytes of this value and the next all differ, so a field written in host order on a
  // little-endian machine would be noticed.
  item.field16 = 0x0102;
  item.field20 = 0x01020304;
  item.paths = {5, 6};
  item.field120 = 7;
  set_item_name(item, "Ab");
  // A group has a table of its members' pointers after the fixed part, where a layer has tile
  // numbers. Two pointers of eight bytes each take 16 bytes.
  std::vector<std::uint8_t> body(kItemRecordFixed + 16);
  std::memcpy(body.data(), &item, sizeof item);
  const attr_pointer children[] = {{0, 300}, {1, 400}};
  std::memcpy(body.data() + kItemRecordFixed, children, 16);
  attr_pointer at;
  add_attr_record(port.get(), body.data(), std::int32_t(body.size()), at, kAttrItem);
  EXPECT_EQ(item_record_of(body).height, 121) << "the caller's copy stays in host order";
  port.reset();
  const std::string bytes = ReadAll(scratch.path("lib"));
  // Skips the 16-byte record header, so the offsets below count from the start of the item's body.
  const std::size_t b = std::size_t(at.offset) + 16;
  EXPECT_EQ(BE32(bytes, b + 0), 17);
  EXPECT_EQ(BE16(bytes, b + 4), 121);
  EXPECT_EQ(BE16(bytes, b + 6), -2);
  EXPECT_EQ(BE16(bytes, b + 8), 2);
  EXPECT_EQ(BE32(bytes, b + 12), 72 << 16);
  EXPECT_EQ(BE16(bytes, b + 16), 0x0102);
  EXPECT_EQ(BE32(bytes, b + 20), 0x01020304);
  // This field and the one at 40, the thumbnail pointer, are not set above; the values expected
  // are the defaults of a new item record.
  EXPECT_EQ(BE32(bytes, b + 28), 65536);
  EXPECT_EQ(BE32(bytes, b + 32), 5);
  EXPECT_EQ(BE32(bytes, b + 36), 6);
  EXPECT_EQ(BE32(bytes, b + 40), -1);
  // The name is stored as a length byte and its characters. The octal escape ends before the A; a
  // hexadecimal one would take the A and b as further digits.
  EXPECT_EQ(bytes.substr(b + 56, 3), std::string("\2Ab"));
  EXPECT_EQ(BE16(bytes, b + 120), 7);
  const std::int32_t table[] = {0, 300, 1, 400};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(BE32(bytes, b + 248 + 4 * i), table[i]);
}

TEST(PortfolioFile, TheWalkVisitsItemRecordsOnlyAndNamesKeepTheirCase) {
  MaterialScratch scratch;
  Port port = NewPort(scratch);
  EXPECT_TRUE(WalkNames(port.get()).empty());
  AddItem(port.get(), "Rose");
  std::vector<std::uint8_t> stray(40, 9);
  attr_pointer strayAt;
  add_attr_record(port.get(), stray.data(), 40, strayAt, platform::fourCharCode("ZZZZ"));
  AddItem(port.get(), "rose");
  // Splits hand out the end of the free record: the newer item lies first.
  EXPECT_EQ(WalkNames(port.get()), (std::vector<std::string>{"rose", "Rose"}));
  attr_pointer rose, Rose;
  ASSERT_TRUE(lookup_FLOT_resource(port.get(), "rose", rose));
  ASSERT_TRUE(lookup_FLOT_resource(port.get(), "Rose", Rose));
  EXPECT_NE(rose, Rose);
  // `rose` still holds the pointer found above, so the null check that follows shows that a failed
  // lookup clears its result.
  EXPECT_FALSE(lookup_FLOT_resource(port.get(), "ROSE", rose));
  EXPECT_TRUE(rose.null());
  EXPECT_FALSE(get_FLOT_resource(port.get(), "ROSE"));
  ASSERT_TRUE(pf_get_pict_resource(port.get(), "Rose"));
  EXPECT_EQ(*pf_get_pict_resource(port.get(), "Rose"), std::vector<std::uint8_t>(4096, 0x7F));
  EXPECT_FALSE(delete_data_portfolio_item(port.get(), "ROSE"));
  EXPECT_EQ(port->header.items, 2);
}

TEST(PortfolioFile, DeletingAnItemFreesItsRecordsAndTiles) {
  MaterialScratch scratch;
  Port port = NewPort(scratch);
  AddItem(port.get(), "one");
  const attr_pointer two = AddItem(port.get(), "two");
  // Taken before the deletion so that only the change is tested. The thumbnail of "one" starts at
  // 57856 - 4112 = 53744 and its item, 268 bytes long, at 53476, directly before it. The count
  // still rises by two, so neighbouring freed records are not joined.
  const std::int32_t freeRecords = port->header.freeRecords;
  ASSERT_TRUE(delete_data_portfolio_item(port.get(), "one"));
  EXPECT_EQ(port->header.items, 1);
  EXPECT_EQ(port->header.freeTiles, 1);
  EXPECT_EQ(port->header.freeRecords, freeRecords + 2) << "the item and its thumbnail";
  EXPECT_EQ(WalkNames(port.get()), (std::vector<std::string>{"two"}));
  // `two` was obtained before "one" was deleted and still works: deleting a record does not move
  // the others.
  ASSERT_TRUE(rename_portfolio_item(port.get(), two, "deux"));
  port.reset(open_port_file(scratch.path("lib")));
  ASSERT_TRUE(port);
  EXPECT_EQ(port->header.items, 1);
  EXPECT_EQ(WalkNames(port.get()), (std::vector<std::string>{"deux"}));
  ASSERT_TRUE(delete_data_portfolio_item(port.get(), "deux"));
  EXPECT_TRUE(WalkNames(port.get()).empty());
  EXPECT_EQ(port->header.items, 0);
}

TEST(PortfolioFile, AFileThatCannotBeWrittenOpensReadOnly) {
  if (::geteuid() == 0) GTEST_SKIP() << "every file can be written as root";
  MaterialScratch scratch;
  ASSERT_TRUE(create_port_file(scratch.path("lib"), kPortNozzleLibrary));
  // Done after creation, which has to write the file. The call replaces all permissions, leaving
  // the owner only the right to read.
  std::filesystem::permissions(scratch.path("lib"), std::filesystem::perms::owner_read);
  Port port(open_port_file(scratch.path("lib")));
  ASSERT_TRUE(port);
  EXPECT_TRUE(port->readOnly);
  std::vector<std::uint8_t> body(100);
  attr_pointer at;
  EXPECT_EQ(add_attr_record(port.get(), body.data(), 100, at, kAttrThumbnail), -1);
  EXPECT_EQ(alloc_port_tile(port.get(), 1), -1);
  EXPECT_EQ(ReadAll(scratch.path("lib")).size(), 57856u);
}

// A sound file with an item (one pixel tile and a thumbnail), damaged one way per case, is refused
// when opened with a message, and its bytes stay as they were.
TEST(PortfolioFile, DamagedFilesAreRefusedWithAMessageAndLeftAlone) {
  MaterialScratch scratch;
  attr_pointer item;
  {
    // The inner block closes the port before the file's bytes are taken as the sound original.
    Port port = NewPort(scratch, "sound");
    item = AddItem(port.get(), "item");
  }
  const std::string sound = ReadAll(scratch.path("sound"));
  const std::size_t body = std::size_t(item.offset) + 16;
  auto set32 = [](std::string& bytes, std::size_t at, std::int32_t value) {
    platform::storeBE32(reinterpret_cast<std::uint8_t*>(bytes.data()) + at, std::uint32_t(value));
  };
  // The sound file has two tiles, 0 with the records and 1 with the pixels, so tile 2 is already
  // one past the last. A length of 8 is less than the 16 bytes of a record's own header, and 57856
  // counted from the item's offset runs beyond the tile.
  struct Case {
    const char* what;
    std::size_t at;  // where a 32-bit value goes; npos: the file is made longer instead
    std::int32_t value;
  } cases[] = {
      {"a tile count above the file's", 32, 3},
      {"a tile count below the file's", 32, 1},
      {"a file longer than its tiles", std::string::npos, 0},
      {"a first free tile past the last", 4, 2},
      {"a first record tile past the last", 12, 7},
      {"a first free record past the last tile", 16, 9},
      {"an item's pixel tile past the last", body + 248, 2},
      {"an item's thumbnail past the last tile", body + 40, 5},
      {"a record of length zero", std::size_t(item.offset), 0},
      {"a record of length 8", std::size_t(item.offset), 8},
      {"a record reaching past its tile", std::size_t(item.offset), 57856},
  };
  for (const Case& c : cases) {
    std::string damaged = sound;
    if (c.at == std::string::npos) damaged += std::string(100, '\0');
    else set32(damaged, c.at, c.value);
    const std::string path = scratch.path("damaged");
    Write(path, damaged);
    // Made anew for each row, so the list holds only the alerts of this open.
    MaterialAlerts alerts;
    EXPECT_EQ(open_port_file(path), nullptr) << c.what;
    // Has to stop the case on failure, because the next line reads the first text.
    ASSERT_EQ(alerts.shown, std::vector<short>{kAlertPortfolioMessage}) << c.what;
    EXPECT_NE(alerts.texts[0].find("\"damaged\" is damaged"), std::string::npos) << alerts.texts[0];
    EXPECT_EQ(ReadAll(path), damaged) << c.what;
  }
  // The undamaged original opens without an alert, so the refusals above come from the damage and
  // not from the way the file was built.
  MaterialAlerts alerts;
  Port port(open_port_file(scratch.path("sound")));
  EXPECT_TRUE(port);
  EXPECT_TRUE(alerts.shown.empty());
}

}  // namespace
