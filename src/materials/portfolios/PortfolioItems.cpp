// Items of a library file by name: finding, deleting with everything they own, renaming.
#include <algorithm>
#include <cstring>

#include "materials/portfolios/PortfolioFiles.h"

namespace {

// Groups hold groups; a damaged file whose group holds itself must not recurse for ever.
constexpr int kMaxNesting = 64;

// Frees what the record owns before the record itself, because the pointers to its paths,
// thumbnail, children and tiles are found in its body. The body is held in memory, so the table
// stays readable while records are being deleted.
void delete_item(portfolio_port* port, attr_pointer pointer, bool topLevel, int depth) {
  std::uint32_t type = 0;
  port_handle body = read_attr(port, pointer, type);
  // Depths 0 to 64 are handled. A pointer that leads to no item, or to a body below 248 bytes,
  // ends this branch with nothing freed.
  if (!body || type != kAttrItem || body->size() < std::size_t(kItemRecordFixed) || depth > kMaxNesting)
    return;
  const item_attr_record item = item_record_of(*body);
  for (attr_pointer owned : {item.paths, item.thumbnail, item.spare})
    if (!owned.null()) delete_attr_record(port, owned);
  // The table is taken no longer than the body holds, and a negative size counts as none. A layer
  // of 3 rows and 2 columns claims 24 bytes, six tiles; a body of 264 bytes has room for 16, so
  // four are freed.
  const std::size_t entries = std::min<std::size_t>(std::size_t(std::max(item_table_bytes(item), 0)),
                                                    body->size() - kItemRecordFixed);
  const std::uint8_t* table = body->data() + kItemRecordFixed;
  if (item.flags & kItemGroup) {
    for (std::size_t at = 0; at + 8 <= entries; at += 8) {
      attr_pointer child;
      std::memcpy(&child, table + at, 8);
      delete_item(port, child, false, depth + 1);
    }
  } else {
    for (std::size_t at = 0; at + 4 <= entries; at += 4) {
      std::int32_t tile;
      std::memcpy(&tile, table + at, 4);
      free_tile(port, tile);
    }
  }
  delete_attr_record(port, pointer);
  // Children are deleted with `topLevel` false, so a group with its whole contents lowers the item
  // count by one.
  if (topLevel) {
    --port->header.items;
    write_port_header(port);
  }
}

// The first top-level item of that name, its body and pointer.
port_handle find_item(portfolio_port* port, const std::string& name, attr_pointer& out) {
  // Cleared first, so a failed search leaves the caller a null pointer.
  out = kNullAttrPointer;
  if (!port) return std::nullopt;
  start_attr_traversal(port);
  std::uint32_t type = 0;
  attr_pointer at;
  while (port_handle body = next_attr(port, type, at)) {
    if (body->size() < std::size_t(kItemRecordFixed)) continue;
    const item_attr_record item = item_record_of(*body);
    // Names must match exactly, case included. Among duplicates the one met first in the traversal
    // wins.
    if ((item.flags & kItemTopLevel) && item_name(item) == name) {
      out = at;
      return body;
    }
  }
  return std::nullopt;
}

}  // namespace

item_attr_record item_record_of(const std::vector<std::uint8_t>& body) {
  item_attr_record item;
  // Fields that lie beyond the end of a short body keep their defaults, so pointers there are
  // null.
  std::memcpy(&item, body.data(), std::min(body.size(), sizeof item));
  return item;
}

std::string item_name(const item_attr_record& item) {
  // The length byte of a damaged record can claim up to 255; the limit keeps the read inside the
  // 64-byte field.
  return std::string(reinterpret_cast<const char*>(item.name + 1), std::min<std::size_t>(item.name[0], 63));
}

void set_item_name(item_attr_record& item, const std::string& name) {
  // Clearing first leaves no tail of the old name: "Oak" over "Walnut" gives 3, the three letters,
  // then zeros.
  std::memset(item.name, 0, sizeof item.name);
  item.name[0] = std::uint8_t(std::min<std::size_t>(name.size(), 63));
  std::memcpy(item.name + 1, name.data(), item.name[0]);
}

void delete_dp_item_by_addr(portfolio_port* port, attr_pointer pointer, bool topLevel) {
  if (port) delete_item(port, pointer, topLevel, 0);
}

bool delete_data_portfolio_item(portfolio_port* port, const std::string& name) {
  attr_pointer at;
  if (!find_item(port, name, at)) return false;
  delete_dp_item_by_addr(port, at, true);
  return true;
}

port_handle get_FLOT_resource(portfolio_port* port, const std::string& name) {
  attr_pointer at;
  return find_item(port, name, at);
}

bool lookup_FLOT_resource(portfolio_port* port, const std::string& name, attr_pointer& out) {
  return find_item(port, name, out).has_value();
}

port_handle pf_get_pict_resource(portfolio_port* port, const std::string& name) {
  attr_pointer at;
  port_handle body = find_item(port, name, at);
  if (!body) return std::nullopt;
  std::uint32_t type = 0;
  port_handle thumbnail = read_attr(port, item_record_of(*body).thumbnail, type);
  // A pointer that leads to a record of another type gives no picture.
  if (type != kAttrThumbnail) return std::nullopt;
  return thumbnail;
}

bool rename_portfolio_item(portfolio_port* port, attr_pointer pointer, const std::string& name) {
  std::uint32_t type = 0;
  port_handle body = read_attr(port, pointer, type);
  if (!body || type != kAttrItem || body->size() < std::size_t(kItemRecordFixed)) return false;
  item_attr_record item = item_record_of(*body);
  set_item_name(item, name);
  // The name field has a fixed size, so the record keeps its length and address and pointers to it
  // stay good. The table behind the 248 bytes is written back as it was read.
  std::memcpy(body->data(), &item, sizeof item);
  // The pointer addresses the record's header; the body begins 16 bytes later, at 180 for a record
  // at offset 164.
  return write_attr_body(port, pointer.tile, pointer.offset + kAttrHeaderSize, body->data(),
                         std::int32_t(body->size()), type);
}
