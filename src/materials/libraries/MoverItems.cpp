/*
 * Copies, renames and deletes single library items in three kinds of storage: resource files,
 * portfolio files and script data files. In a resource file an item is a main resource plus
 * companions, found through kParts, and a copy collects all of them from the source before it
 * touches the destination. A portfolio copy walks the item's record, its tiles and its nested
 * children, and undoes its additions when a step fails. A script copy streams the bytes from a
 * reading session to a recording one. Portfolio and script copies remove an item of the same name
 * only after the new one is complete.
 */
#include "materials/libraries/MoverItems.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "base/BigEndian.h"
#include "base/ResourceStore.h"
#include "materials/MaterialHooks.h"
#include "materials/MaterialStrings.h"
#include "materials/libraries/LibraryItemPictures.h"
#include "materials/libraries/LibraryKinds.h"
#include "materials/portfolios/PortfolioFiles.h"
#include "scripting/sessions/ScriptDataFile.h"
#include "scripting/sessions/ScriptFileSession.h"

namespace {

using platform::fourCharCode;
using platform::ResourceHandle;
using platform::ResourceStore;

// How a resource library keeps one item: the companions of the same name, the one with the
// item's id, and the unnamed chunks that follow the item's id.
struct ItemParts {
  // A zero type means that the kind has no such companion, and the functions below skip it.
  short kind;
  std::uint32_t named[2];
  std::uint32_t sameId;
  std::uint32_t chunks;
};
constexpr ItemParts kParts[] = {
    {kLibraryKindPapers, {fourCharCode("QZPI"), 0}, 0, 0},
    {kLibraryKindSelections, {0, 0}, 0, 0},
    {kLibraryKindLooks, {fourCharCode("PIKT"), fourCharCode("PICT")}, 0, fourCharCode("BLKC")},
    {kLibraryKindScripts, {0, 0}, fourCharCode("SESP"), fourCharCode("RECC")},
    {kLibraryKindGradients, {fourCharCode("QZRI"), 0}, 0, 0},
    {kLibraryKindWeaves, {fourCharCode("QZWI"), 0}, 0, 0},
    {kLibraryKindLightings, {fourCharCode("LITP"), 0}, 0, 0},
};

// Returns null for a kind without a row in the table; copying, renaming and deleting in resource
// files then return false.
const ItemParts* parts_of(short kind) {
  for (const ItemParts& p : kParts)
    if (p.kind == kind) return &p;
  return nullptr;
}

ResourceStore& Store() { return ResourceStore::Instance(); }

struct Piece {
  std::uint32_t type;
  // Chunks keep their distance from the item, so they can be placed after whatever id the copy
  // gets.
  std::int16_t offset;  // from the item's id (chunks and same-id companions)
  std::optional<std::string> name;
  std::vector<std::uint8_t> data;
};

// The item and its companions as they stand in the current file; nothing when the item is not.
std::optional<std::vector<Piece>> take_pieces(const LibraryKindRow& row, const ItemParts& parts,
                                              const std::string& name, bool copying) {
  ResourceHandle item = Store().GetOneNamed(row.itemType, name);
  if (!item) return std::nullopt;
  const std::int16_t id = item->id();
  // The pieces hold copies of the data, which lets each resource be released at once and the
  // destination become the current file later.
  std::vector<Piece> pieces{{row.itemType, 0, name, item->data}};
  Store().Release(item);
  for (std::uint32_t type : parts.named) {
    if (!type) continue;
    // Papers' icons are made again by the destination; a look travels with its 'PIKT' picture
    // alone, made from its older 'PICT' one when it has no other.
    if (copying && row.kind == kLibraryKindPapers) continue;
    // The older 'PICT' entry is passed over here when copying; it is read below only if there is
    // no 'PIKT' of that name.
    if (copying && row.kind == kLibraryKindLooks && type != fourCharCode("PIKT")) continue;
    if (ResourceHandle companion = Store().GetOneNamed(type, name)) {
      pieces.push_back({type, 0, name, companion->data});
      Store().Release(companion);
    } else if (copying && row.kind == kLibraryKindLooks) {
      if (ResourceHandle old = Store().GetOneNamed(fourCharCode("PICT"), name)) {
        std::optional<std::vector<std::uint8_t>> pikt = stored_pikt_from_pict(old->data);
        Store().Release(old);
        if (pikt) pieces.push_back({type, 0, name, std::move(*pikt)});
      }
    }
  }
  if (parts.sameId)
    if (ResourceHandle companion = Store().GetOne(parts.sameId, id)) {
      pieces.push_back({parts.sameId, 0, name, companion->data});
      Store().Release(companion);
    }
  if (parts.chunks)
    for (std::int16_t at = 1; id + at <= 32767; ++at) {
      ResourceHandle chunk = Store().GetOne(parts.chunks, std::int16_t(id + at));
      if (!chunk) break;
      pieces.push_back({parts.chunks, at, std::nullopt, chunk->data});
      Store().Release(chunk);
    }
  return pieces;
}

// The gradient the program falls back on lives in the settings file and stays there.
bool is_default_gradient(std::int16_t file, const std::string& name) {
  auto settings = material_hooks().settings_file;
  return settings && file != -1 && file == settings() && name == material_string(1, 339, "Two-Point");
}

// Passes over a null handle, so a lookup's result can be handed in directly.
void remove_one(ResourceHandle res) {
  if (res) Store().Remove(res);
}

}  // namespace

// Gives the id after the highest one that either type uses in the current file. With an item 5 and
// its chunks 6 and 7 the result is 8, and a new item's chunks start at 9, clear of the others.
// When neither type is present the result is 0, or 1 if type1 is 'BLKS'.
std::int16_t high_water_mark(std::uint32_t type1, std::uint32_t type2) {
  int highest = type1 == fourCharCode("BLKS") ? 0 : -1;
  for (std::uint32_t type : {type1, type2})
    for (int i = 1, n = Store().CountOne(type); i <= n; ++i)
      if (ResourceHandle res = Store().GetOneIndexed(type, i)) {
        highest = std::max<int>(highest, res->id());
        Store().Release(res);
      }
  return std::int16_t(highest + 1);
}

// Removes the item with all its companions. It makes `file` current for its own duration, so
// callers need not do so.
bool delete_item(short kind, std::int16_t file, const std::string& name) {
  const LibraryKindRow* row = library_kind_row(kind);
  const ItemParts* parts = parts_of(kind);
  platform::CurrentResourceFileScope use(file);
  if (!row || !parts || !use.ok()) return false;
  if (kind == kLibraryKindGradients && is_default_gradient(file, name)) return false;
  ResourceHandle item = Store().GetOneNamed(row->itemType, name);
  if (!item) return false;
  // The id is kept because the same-id companion and the chunks are found through it after the
  // item itself is gone.
  const std::int16_t id = item->id();
  remove_one(item);
  // Both named types are removed here, so a look loses its 'PIKT' and its 'PICT' alike.
  for (std::uint32_t type : parts->named)
    if (type) remove_one(Store().GetOneNamed(type, name));
  if (parts->sameId) remove_one(Store().GetOne(parts->sameId, id));
  if (parts->chunks)
    for (std::int16_t at = 1; id + at <= 32767; ++at) {
      ResourceHandle chunk = Store().GetOne(parts->chunks, std::int16_t(id + at));
      if (!chunk) break;
      remove_one(chunk);
    }
  Store().UpdateFile(file);
  return true;
}

// Copies one item between two different open files and replaces an item of the same name in the
// destination.
bool copy_item(short kind, std::int16_t src, std::int16_t dst, const std::string& name) {
  const LibraryKindRow* row = library_kind_row(kind);
  const ItemParts* parts = parts_of(kind);
  if (!row || !parts || src == -1 || dst == -1 || src == dst) return false;
  std::optional<std::vector<Piece>> pieces;
  {
    // This scope ends before the destination's begins, so only one file is made current at a time.
    platform::CurrentResourceFileScope use(src);
    if (!use.ok()) return false;
    pieces = take_pieces(*row, *parts, name, true);
  }
  if (!pieces) return false;
  platform::CurrentResourceFileScope use(dst);
  if (!use.ok()) return false;
  // A replaced item keeps its id; it goes only once the source's item is in hand.
  std::int16_t id = -1;
  if (ResourceHandle old = Store().GetOneNamed(row->itemType, name)) {
    id = old->id();
    Store().Release(old);
    // The deletion can be refused, as it is for the fallback gradient, and the copy then stops
    // without adding anything.
    if (!delete_item(kind, dst, name)) return false;
  }
  if (parts->chunks) {
    // Kinds with chunks get a fresh id even when they replace an item. The new item may have more
    // chunks than the old one, and at the old id they could run into the next item's.
    id = high_water_mark(row->itemType, parts->chunks);
  } else if (id == -1) {
    id = Store().UniqueOneID(row->itemType);
  }
  for (Piece& piece : *pieces) {
    std::int16_t pieceId = std::int16_t(id + piece.offset);
    // A look's picture takes an id of its own; the other companions share the item's.
    if (kind == kLibraryKindLooks && piece.type != row->itemType && !piece.offset)
      pieceId = Store().UniqueOneID(piece.type);
    // Only a failure to add the item itself fails the copy; a companion that cannot be added is
    // left out.
    if (!Store().Add(std::move(piece.data), piece.type, pieceId, piece.name) && piece.type == row->itemType)
      return false;
  }
  Store().UpdateFile(dst);
  return true;
}

// Renames the item and its companions together, since the named ones are found by the item's name.
// Chunks have no name and stay as they are. The caller has to make sure that the new name is free.
bool change_item_name(short kind, std::int16_t file, const std::string& oldName, const std::string& newName) {
  const LibraryKindRow* row = library_kind_row(kind);
  const ItemParts* parts = parts_of(kind);
  platform::CurrentResourceFileScope use(file);
  if (!row || !parts || !use.ok()) return false;
  ResourceHandle item = Store().GetOneNamed(row->itemType, oldName);
  if (!item) return false;
  const std::int16_t id = item->id();
  Store().SetInfo(item, id, newName);
  for (std::uint32_t type : parts->named)
    if (type)
      if (ResourceHandle companion = Store().GetOneNamed(type, oldName))
        Store().SetInfo(companion, companion->id(), newName);
  if (parts->sameId)
    if (ResourceHandle companion = Store().GetOne(parts->sameId, id)) Store().SetInfo(companion, id, newName);
  Store().UpdateFile(file);
  return true;
}

namespace {

// Bounds the recursion into groups; a group that led back to itself would otherwise never end.
constexpr int kMaxNesting = 64;

// What one copy added to the destination, taken away again when it fails.
struct Added {
  std::vector<attr_pointer> records;
  std::vector<attr_pointer> children;
  std::vector<std::int32_t> tiles;
  // Children were copied with topLevel false and did not raise the header's item count; they are
  // deleted with false as well, where pf_copy_item passes true for a whole item.
  void undo(portfolio_port* port) {
    for (attr_pointer child : children) delete_dp_item_by_addr(port, child, false);
    for (std::int32_t tile : tiles) free_tile(port, tile);
    for (attr_pointer record : records) delete_attr_record(port, record);
  }
};

// Copies one record an item points to, and leaves `made` null when there is none. `from` is taken
// by value because callers pass the same field for both, and the first line clears `made`.
bool copy_record(portfolio_port* source, portfolio_port* destination, attr_pointer from,
                 std::uint32_t expected, attr_pointer& made, Added& added) {
  made = kNullAttrPointer;
  if (from.null()) return true;
  std::uint32_t type = 0;
  port_handle body = read_attr(source, from, type);
  if (!body || type != expected) return true;  // a record that is not there is left out
  if (add_attr_record(destination, body->data(), std::int32_t(body->size()), made, type) < 0) return false;
  added.records.push_back(made);
  return true;
}

// Copies an item record with everything below it. The body is read into memory, its pointers are
// replaced by those of the copies, and it is added to the destination last, once all of them are
// known.
bool copy_by_addr(portfolio_port* source, portfolio_port* destination, attr_pointer pointer,
                  attr_pointer& made, bool topLevel, int depth) {
  made = kNullAttrPointer;
  std::uint32_t type = 0;
  port_handle body = read_attr(source, pointer, type);
  if (!body || type != kAttrItem || body->size() < std::size_t(kItemRecordFixed) || depth > kMaxNesting)
    return false;
  // A working copy of the fixed part; its changed pointers go back into the body just before the
  // record is added.
  item_attr_record item = item_record_of(*body);
  // The table size comes from the record, so it is held between 0 and the bytes that follow the
  // fixed part. If the record claims 400 bytes and 120 follow, 120 are used.
  const std::size_t table = std::min<std::size_t>(std::size_t(std::max(item_table_bytes(item), 0)),
                                                  body->size() - kItemRecordFixed);
  std::uint8_t* entries = body->data() + kItemRecordFixed;
  Added added;
  bool ok = copy_record(source, destination, item.thumbnail, kAttrThumbnail, item.thumbnail, added) &&
            copy_record(source, destination, item.paths, kAttrPaths, item.paths, added);
  item.spare = kNullAttrPointer;
  if (ok && (item.flags & kItemGroup)) {
    // A group's table holds 8-byte record pointers. A trailing piece shorter than 8 bytes is not
    // read.
    for (std::size_t at = 0; ok && at + 8 <= table; at += 8) {
      attr_pointer child, copied;
      std::memcpy(&child, entries + at, 8);
      ok = copy_by_addr(source, destination, child, copied, false, depth + 1);
      if (ok) {
        // Only finished children are listed, because a child that fails has undone its own
        // additions.
        added.children.push_back(copied);
        std::memcpy(entries + at, &copied, 8);
      }
    }
  } else if (ok) {
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(kDataTileBytes));
    // Other items have a table of 4-byte tile numbers. Room is requested for all of them first: a
    // table of 20 bytes asks for 5 tiles.
    ok = extend_portfolio(destination, std::int32_t(table / 4));
    for (std::size_t at = 0; ok && at + 4 <= table; at += 4) {
      std::int32_t tile;
      std::memcpy(&tile, entries + at, 4);
      ok = read_data_tile(source, tile, buffer.data());
      const std::int32_t copied = ok ? alloc_port_tile(destination, 1) : -1;
      ok = copied >= 0 && write_data_tile(destination, copied, buffer.data());
      // The tile is noted even if writing it failed, since it has been allocated and undo has to
      // free it.
      if (copied >= 0) added.tiles.push_back(copied);
      if (ok) std::memcpy(entries + at, &copied, 4);
    }
  }
  if (ok) {
    std::memcpy(body->data(), &item, sizeof item);
    ok = add_attr_record(destination, body->data(), std::int32_t(body->size()), made, kAttrItem) >= 0;
  }
  if (!ok) {
    added.undo(destination);
    made = kNullAttrPointer;
    return false;
  }
  // Nested children are part of their group, so only the outermost item raises the count.
  if (topLevel) {
    ++destination->header.items;
    write_port_header(destination);
  }
  return true;
}

}  // namespace

bool pf_copy_item_by_addr(portfolio_port* source, portfolio_port* destination, attr_pointer pointer,
                          attr_pointer& made, bool topLevel, bool alert) {
  if (!source || !destination || destination->readOnly) {
    made = kNullAttrPointer;
    if (alert) material_stop_alert(kAlertPortfolioCopyFailed);
    return false;
  }
  if (copy_by_addr(source, destination, pointer, made, topLevel, 0)) return true;
  if (alert) material_stop_alert(kAlertPortfolioCopyFailed);
  return false;
}

// Looks in port A first and in port B only if the name is not there, so A wins when both have it.
// Copying a port's item onto the same port is refused.
bool pf_copy_item(portfolio_port* sourceA, portfolio_port* sourceB, portfolio_port* destination,
                  const std::string& name, bool alert) {
  if (!destination) return false;
  attr_pointer from;
  portfolio_port* source = sourceA;
  if (!lookup_FLOT_resource(sourceA, name, from)) {
    source = sourceB;
    if (!sourceB || !lookup_FLOT_resource(sourceB, name, from)) return false;
  }
  if (source == destination) return false;
  // The item it replaces goes by its record once the copy stands, so that a failure loses nothing.
  attr_pointer old;
  // Looked up before the copy is made, because afterwards two items in the destination can have
  // this name. The record pointer kept here still tells the old one apart.
  const bool replacing = lookup_FLOT_resource(destination, name, old);
  attr_pointer made;
  if (!pf_copy_item_by_addr(source, destination, from, made, true, alert)) return false;
  if (replacing) delete_dp_item_by_addr(destination, old, true);
  return true;
}

bool change_data_pf_item_name(portfolio_port* port, const std::string& oldName, const std::string& newName) {
  attr_pointer at;
  return port && lookup_FLOT_resource(port, oldName, at) && rename_portfolio_item(port, at, newName);
}

namespace {

// A script's name as the file keeps it; false for a name it cannot hold.
bool counted_name(const std::string& name, unsigned char (&out)[32]) {
  if (name.empty() || name.size() > 31) return false;
  out[0] = std::uint8_t(name.size());
  std::memcpy(out + 1, name.data(), name.size());
  return true;
}

constexpr std::size_t kCopyPiece = 256;

}  // namespace

// Plays the script from one file while recording it into the other. The new script gets its name
// only at the end, when the old one of that name has been deleted.
bool sc_copy_item(scr_file* source, scr_file* destination, const std::string& name) {
  unsigned char counted[32];
  if (!source || !destination || source == destination || !counted_name(name, counted)) return false;
  const short from = lookup_named_script(source, counted);
  if (from < 0) return false;
  session_channel readChannel, writeChannel;
  writeChannel.flags = kChannelWriter;
  ScriptFileSession reader(source, &readChannel), writer(destination, &writeChannel);
  unsigned char played[256];
  if (!reader.allocate() || !writer.allocate() || !reader.play_init(from, played)) return false;
  if (!writer.record_init()) {
    // The reading session has started by now and must be ended when recording cannot begin.
    reader.end_session(false);
    return false;
  }
  bool ok = true;
  std::uint8_t piece[kCopyPiece];
  // The bytes move in pieces of at most 256: a script of 600 bytes goes as 256, 256 and 88.
  for (std::uint32_t left = reader.size(); ok && left > 0;) {
    const std::size_t n = std::min<std::size_t>(kCopyPiece, left);
    ok = reader.get_bytes(piece, n) && writer.put_bytes({piece, n});
    left -= std::uint32_t(n);
  }
  // The index is taken while the session is open; it is needed below both to finish the new script
  // and to delete it after a failure.
  const short made = writer.header_index();
  writer.end_session(true);
  reader.end_session(false);
  if (!ok || writer.failed()) {
    delete_script(destination, made);
    sync_script_file_header(destination);
    return false;
  }
  const short old = lookup_named_script(destination, counted);
  // Comes before the new script is named, so the lookup by name above cannot meet two scripts of
  // that name made by this copy.
  if (old >= 0 && old != made) delete_script(destination, old);
  set_script_name(destination, made, counted);
  std::vector<std::uint8_t> thumbnail;
  // A script without a thumbnail is copied all the same, and the result of adding one does not
  // affect the return value.
  if (load_script_thumbnail(source, from, thumbnail)) add_script_thumbnail(destination, made, thumbnail);
  sync_script_file_header(destination);
  return true;
}

// Both names must fit the stored form, or nothing is changed. It does not check whether another
// script has the new name.
bool change_data_sc_item_name(scr_file* file, const std::string& oldName, const std::string& newName) {
  unsigned char from[32], to[32];
  if (!file || !counted_name(oldName, from) || !counted_name(newName, to)) return false;
  const short index = lookup_named_script(file, from);
  if (index < 0) return false;
  set_script_name(file, index, to);
  sync_script_file_header(file);
  return true;
}

bool delete_data_sc_item(scr_file* file, const std::string& name) {
  unsigned char counted[32];
  if (!file || !counted_name(name, counted)) return false;
  const short index = lookup_named_script(file, counted);
  if (index < 0) return false;
  delete_script(file, index);
  // Writes the header after the change, as the other script functions here do before they report
  // success.
  sync_script_file_header(file);
  return true;
}
