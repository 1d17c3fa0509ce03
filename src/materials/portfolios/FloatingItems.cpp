/*
 * Stores a floating item, a single picture or a nested group, in a portfolio file and builds it
 * again from there. Saving works from the leaves up: pixel tiles or member items first, then the
 * thumbnail and selection paths, and last the item record that points at them all, so a failure
 * can be undone from the list kept in Saved. Loading starts at the record, makes a group, document
 * or layer, and fills it from the tiles. The two sides must agree on the record's general fields,
 * whose meaning changes with the library's file type. Nozzle libraries also exchange their layout
 * with the shared nozzle_state.
 */
#include "materials/portfolios/FloatingItems.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "materials/MaterialHooks.h"
#include "materials/patterns/NozzleState.h"
#include "documents/files/FilePaths.h"
#include "picture/commands/LayerBounds.h"
#include "picture/model/Compositor.h"
#include "picture/model/DepthCompositor.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureComposites.h"
#include "picture/model/PictureWrap.h"
#include "picture/model/Sampling.h"
#include "picture/pixels/PictureAverages.h"
#include "raster/colour/ColourMix.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "selection/paths/FrisketTransform.h"
#include "selection/paths/PackedFriskets.h"

namespace {

constexpr std::uint32_t kWhite = 0x00FFFFFF;
// The depth limit for groups within groups, applied alike when saving and loading, so that
// recursion ends even if records refer to each other in a circle.
constexpr int kMaxNesting = 64;

bool is_group(cruiser* item) { return kind_of(item).group; }

// A layer floating over a document (its mask, feather and opacity belong to the item), as opposed
// to a free-standing picture.
layer* floating_layer(cruiser* item) {
  // The kind is tested before the cast: a group is not a picture, and casting it to one would read
  // fields it does not have.
  if (is_group(item) || !kind_of(item).real_picture) return nullptr;
  auto* p = static_cast<picture*>(item);
  return p->floating && !p->is_document ? static_cast<layer*>(p) : nullptr;
}

// The item's bounds: a free-standing picture that has none covers its store.
Rect item_bounds(cruiser* item) {
  Rect b = item->bounds;
  // A floating layer with empty bounds keeps them and so has no size; only other pictures fall
  // back to the full store.
  if (!is_group(item) && (b.bottom <= b.top || b.right <= b.left) && !floating_layer(item)) {
    auto* p = static_cast<picture*>(item);
    b = Rect{0, 0, p->height, p->width};
  }
  return b;
}

// The document position of the store's first pixel.
Point store_origin(picture* p) { return Point{p->origin_v, p->origin_h}; }

// Rounds up, so a size one pixel past a whole number of blocks takes another block, and a size of
// 0 takes none.
std::int16_t ceil_blocks(int size) { return std::int16_t((size + kPortBlockSide - 1) / kPortBlockSide); }

// The library-specific fields of the image portfolio; the pattern and nozzle libraries give them
// their own meanings.
void fill_library_fields(portfolio_port* port, cruiser* item, const Rect& b, short originH, short originV,
                         item_attr_record& record) {
  if (port->header.fileType == kPortNozzleLibrary) {
    // A nozzle item keeps the current nozzle's layout.
    const NozzleState& nozzle = nozzle_state;
    record.field16 = std::int16_t(nozzle.rank_items[0]);
    record.field18 = std::int16_t(nozzle.rank_items[1]);
    record.field120 = std::int16_t(nozzle.rank_items[2]);
    record.field122 = std::int16_t(nozzle.index_rank);
    // Width in the high half and height in the low: 40 by 30 is stored as 40 x 65536 + 30 =
    // 2621470. The 16-bit casts keep the sign of a negative height from spilling into the width.
    // This replaces the opacity that save_item put in the field.
    record.field20 = std::int32_t((std::uint32_t(std::uint16_t(nozzle.item_width)) << 16) |
                                  std::uint16_t(nozzle.item_height));
    // In a nozzle library this flag bit means a grid, not feathering; read_nozzle_layout reads it
    // back that way.
    if (nozzle.grid) record.flags |= kItemFeathered;
    return;
  }
  if (port->header.fileType == kPortPatternLibrary) {
    // A pattern item keeps how its picture tiles.
    if (is_group(item) || !kind_of(item).real_picture) return;
    const picture_wrap wrap = wrap_of(static_cast<picture*>(item));
    record.field16 = wrap.mode;
    record.field18 = wrap.shift;
    record.field120 = wrap.extra[0];
    record.field122 = wrap.extra[1];
    return;
  }
  if (port->header.fileType != kPortImagePortfolio) return;
  // The position is kept relative to the origin passed in. For a member of a group that is the
  // outermost group's top-left: a member at left 130 in a group at left 100 stores 30.
  record.field16 = std::int16_t(b.left - originH);
  record.field18 = std::int16_t(b.top - originV);
  if (layer* l = floating_layer(item)) record.field120 = l->layer_composite_method;
}

// The nozzle layout an item of a nozzle library describes; false when its items have no size, so
// that it can give no grid.
bool read_nozzle_layout(const item_attr_record& record, NozzleState& into) {
  // Undoes the packing of fill_library_fields: 2621470 gives width 40 and height 30.
  const auto width = std::int16_t(std::uint32_t(record.field20) >> 16);
  const auto height = std::int16_t(record.field20 & 0xFFFF);
  // Both are divisors below, so a zero size has to be turned away here.
  if (width < 1 || height < 1) return false;
  into.rank_items[0] = std::uint16_t(record.field16);
  into.rank_items[1] = std::uint16_t(record.field18);
  into.rank_items[2] = std::uint16_t(record.field120);
  into.index_rank = std::uint16_t(record.field122);
  into.item_width = width;
  into.item_height = height;
  into.grid = (record.flags & kItemFeathered) != 0;
  // Whole items only: a picture 210 wide with items 40 wide has 5 columns, and the last 10 pixels
  // belong to none.
  into.cols = std::int16_t(record.width / width);
  into.rows = std::int16_t(record.height / height);
  return true;
}

// What one level of save_item has put in the file so far. Until the item record is written nothing
// else refers to these pieces, so this list is the only way to release them.
struct Saved {
  std::vector<std::int32_t> tiles;
  std::vector<attr_pointer> children;
  attr_pointer thumbnail;
  attr_pointer paths;
};

// Gives back what a failed save had stored.
void undo_save(portfolio_port* port, const Saved& saved) {
  if (!saved.thumbnail.null()) delete_attr_record(port, saved.thumbnail);
  if (!saved.paths.null()) delete_attr_record(port, saved.paths);
  for (attr_pointer child : saved.children) delete_dp_item_by_addr(port, child, false);
  // A failed allocation is listed too, as a negative number, and must not be freed.
  for (std::int32_t tile : saved.tiles)
    if (tile > 0) free_tile(port, tile);
}

// Where the item's top-left lies in the layer's store, in 16.16: the selection paths are kept
// relative to it, so that they follow the pixels to wherever the item is placed.
std::int32_t path_offset(short position, short origin) { return std::int32_t(position - origin) * 65536; }

// Packs the layer's selection paths relative to the item's top-left into a 'QZKT' record.
bool save_paths(portfolio_port* port, picture* p, const Rect& b, attr_pointer& out) {
  const std::int32_t dx = path_offset(b.left, p->origin_h), dy = path_offset(b.top, p->origin_v);
  // The layer's own paths are moved for the packing and moved back straight after it. The second
  // move comes before the test for failure, so the layer keeps its paths in place on either
  // outcome.
  offset_frisket_queue(&p->friskets, -dx, -dy);
  char** packed = pack_frisket_queue(&p->friskets, 0, true);
  offset_frisket_queue(&p->friskets, dx, dy);
  if (!packed) return false;
  const bool added = add_attr_record(port, reinterpret_cast<std::uint8_t*>(*packed),
                                     std::int32_t(GetHandleSize(packed)), out, kAttrPaths) >= 0;
  FullDisposeHandle(packed);
  return added;
}

// Gives the layer the item's selection paths, when it has a 'QZKT' record.
void load_paths(portfolio_port* port, attr_pointer at, picture* l) {
  std::uint32_t type = 0;
  port_handle body = read_attr(port, at, type);
  // Paths are optional: on a missing record, another type or an empty body the layer simply stays
  // without them, and the load goes on.
  if (!body || type != kAttrPaths || body->empty()) return;
  char** block = FullNewHandle(long(body->size()));
  if (!block) return;
  std::memcpy(*block, body->data(), body->size());
  queue paths;
  initqueue(&paths);
  if (unpack_frisket_queue(&paths, block, true, nullptr)) {
    // The reverse of the shift in save_paths, with the new layer's bounds and origin, so both must
    // be set before this function is called.
    offset_frisket_queue(&paths, path_offset(l->bounds.left, l->origin_h),
                         path_offset(l->bounds.top, l->origin_v));
    while (!emptyqueue(&paths)) {
      queue* path = paths.next;
      // A path is unlinked before it is linked elsewhere, since its one pair of links can serve
      // only one queue. Taking from the front and adding after the last keeps the paths in order.
      remqueue(path);
      insqueue(l->friskets.prev, path);
    }
  }
  FullDisposeHandle(block);
}

bool save_pixels(portfolio_port* port, picture* p, const Rect& b, std::int16_t rows, std::int16_t columns,
                 Saved& saved) {
  // Room for all the tiles is asked for first, so a file that cannot grow fails before any tile is
  // taken.
  if (!extend_portfolio(port, std::int32_t(rows) * columns)) return false;
  std::vector<std::uint32_t> block(std::size_t(kPortBlockSide) * kPortBlockSide);
  const Point origin = store_origin(p);
  const int height = b.bottom - b.top;
  const int width = b.right - b.left;
  bool stored = true;
  composite_start();
  for (int br = 0; br < rows; ++br) {
    for (int bc = 0; bc < columns; ++bc) {
      const std::int32_t tile = alloc_port_tile(port, 1);
      // Listed even when negative: the table in the record needs one entry for each block, in row
      // order, and undo_save passes over the failed ones.
      saved.tiles.push_back(tile);
      if (tile < 0) {
        stored = false;
        continue;
      }
      // The block is used again for each tile. Whatever the item or its store does not cover, such
      // as the rest of the last row and column, stays white instead of showing the tile before.
      std::fill(block.begin(), block.end(), kWhite);
      for (int y = 0; y < kPortBlockSide && br * kPortBlockSide + y < height; ++y) {
        // From item row to store row: with the top at 10 and the store starting at 4, the item's
        // first row is store row 6. Rows outside the store are left white.
        const int v = b.top + br * kPortBlockSide + y - origin.v;
        if (v < 0 || v >= p->height) continue;
        int h = b.left + bc * kPortBlockSide - origin.h;
        int n = std::min(kPortBlockSide, width - bc * kPortBlockSide);
        int skip = 0;
        // The item starts left of the store. With h at -5 the first 5 pixels are skipped and stay
        // white, n drops by 5, and reading begins at store column 0.
        if (h < 0) {
          skip = -h;
          n -= skip;
          h = 0;
        }
        // Cuts the run at the store's right edge. The result can be zero or negative when the
        // block lies wholly outside, hence the test that follows.
        n = std::min(n, p->width - h);
        if (n > 0)
          pb_get_layer_rendered(canvas::main_buffer, p, short(v), short(h), short(n),
                                &block[y * kPortBlockSide + skip]);
      }
      if (!write_data_tile(port, tile, reinterpret_cast<std::uint8_t*>(block.data()))) stored = false;
    }
  }
  return stored;
}

// Saves one item and, for a group, calls itself for the members. `out` is set only if everything
// was stored; otherwise this level takes back what it wrote and leaves `out` null.
bool save_item(portfolio_port* port, cruiser* item, const std::string& name, bool topLevel, short originH,
               short originV, attr_pointer& out, int nesting) {
  out = kNullAttrPointer;
  const bool group = is_group(item);
  if (nesting > kMaxNesting || (!group && !kind_of(item).real_picture)) {
    material_stop_alert(kAlertItemNotStored);
    return false;
  }
  if (layer* l = floating_layer(item)) recompute_mask_bounds(l, false);
  const Rect b = item_bounds(item);
  // The outermost group's corner becomes the origin for all levels below, because inner groups are
  // saved with topLevel false and pass it on unchanged.
  if (topLevel && group) {
    originH = b.left;
    originV = b.top;
  }
  std::vector<cruiser*> members;
  if (group)
    for (queue* q = as_group(item)->members.next; q != &as_group(item)->members; q = q->next)
      members.push_back(static_cast<cruiser*>(q));
  item_attr_record record;
  record.height = std::int16_t(std::max(0, b.bottom - b.top));
  record.width = std::int16_t(std::max(0, b.right - b.left));
  if (group) {
    record.flags = kItemGroup;
    // In a group's record `rows` is the number of members, while in a picture's it counts rows of
    // blocks. The loader tells them apart by kItemGroup.
    record.rows = std::int16_t(members.size());
  } else {
    record.rows = ceil_blocks(record.height);
    record.columns = ceil_blocks(record.width);
  }
  std::vector<std::uint8_t> body;
  try {
    // The fixed record is followed by a table, 8 bytes per member pointer or 4 per tile number.
    // The size follows from rows and columns, so those have to be set before this point.
    body.assign(std::size_t(kItemRecordFixed) + std::size_t(item_table_bytes(record)), 0);
  } catch (const std::bad_alloc&) {
    material_stop_alert(kAlertItemNoMemory);
    return false;
  }
  if (topLevel) record.flags |= kItemTopLevel;
  if (layer* l = floating_layer(item)) {
    record.flags |= (l->use_mask ? kItemMaskUsed : 0) | (l->mask_inverted ? kItemMaskInverted : 0) |
                    (l->feathered ? kItemFeathered : 0);
    record.field20 = l->opacity;
  }
  if (!group) record.feather = static_cast<picture*>(item)->feather;
  // Comes after the common fields because a nozzle library gives field20 another meaning and has
  // to overwrite the opacity.
  fill_library_fields(port, item, b, originH, originV, record);
  set_item_name(record, name);

  Saved saved;
  bool stored = true;
  bool childFailed = false;
  if (group) {
    for (cruiser* member : members) {
      attr_pointer child;
      // A member that fails has already undone its own pieces and raised the alert, so only the
      // members finished before it are left for this level.
      if (!save_item(port, member, member->name.ToUTF8(), false, originH, originV, child, nesting + 1)) {
        stored = false;
        childFailed = true;
        break;
      }
      saved.children.push_back(child);
    }
    if (!saved.children.empty())
      std::memcpy(body.data() + kItemRecordFixed, saved.children.data(), saved.children.size() * 8);
  } else {
    stored = save_pixels(port, static_cast<picture*>(item), b, record.rows, record.columns, saved);
    // The tile numbers are copied before the record is written; the table is what load_pixels
    // later follows.
    if (!saved.tiles.empty())
      std::memcpy(body.data() + kItemRecordFixed, saved.tiles.data(), saved.tiles.size() * 4);
  }
  // Only the outermost item gets a thumbnail; the members of a group are stored without one.
  if (stored && topLevel) {
    std::vector<std::uint32_t> thumbnail =
        make_floating_item_pict(item, port->header.fileType == kPortImagePortfolio);
    stored = add_attr_record(port, reinterpret_cast<std::uint8_t*>(thumbnail.data()), 4096, saved.thumbnail,
                             kAttrThumbnail) >= 0;
    record.thumbnail = saved.thumbnail;
  }
  if (stored && !group && !emptyqueue(&static_cast<picture*>(item)->friskets)) {
    stored = save_paths(port, static_cast<picture*>(item), b, saved.paths);
    record.paths = saved.paths;
  }
  if (canvas::main_buffer)
    record.resolution = std::int32_t(double(canvas::main_buffer->resolution) * 65536.0 + 0.5);
  // The record is copied into the body only now, when the thumbnail and path pointers are known.
  // Anything put in it later would not reach the file.
  std::memcpy(body.data(), &record, sizeof record);
  if (stored) stored = add_attr_record(port, body.data(), std::int32_t(body.size()), out, kAttrItem) >= 0;
  if (!stored) {
    undo_save(port, saved);
    out = kNullAttrPointer;
    // A failed member has already told the user, and without this test each enclosing group would
    // raise the alert again.
    if (!childFailed) material_stop_alert(kAlertItemNotStored);
  }
  return stored;
}

// Puts the pixels of the item's tiles into the colour plane of `p` from store position (v, h).
bool load_pixels(portfolio_port* port, const item_attr_record& record, const std::uint8_t* table, picture* p,
                 Point at) {
  std::vector<std::uint32_t> block;
  try {
    block.resize(std::size_t(kPortBlockSide) * kPortBlockSide);
  } catch (const std::bad_alloc&) {
    material_stop_alert(kAlertItemNoBuffer);
    return false;
  }
  IPictureDatabase* plane = p->plane(kColourPlane);
  if (!plane) return false;
  for (int br = 0; br < record.rows; ++br) {
    for (int bc = 0; bc < record.columns; ++bc) {
      std::int32_t tile;
      // Tiles are numbered by rows: in a picture 3 blocks wide, row 1 column 2 is entry 5, at byte
      // 20 of the table. The copy avoids reading a 32-bit value from an address that may not be
      // aligned.
      std::memcpy(&tile, table + 4 * (br * record.columns + bc), 4);
      // A tile that cannot be read ends the load with the plane partly filled; the caller then
      // disposes of the picture.
      if (!read_data_tile(port, tile, reinterpret_cast<std::uint8_t*>(block.data()))) return false;
      // The last column and row of blocks are cut to the item's size, so the white filling written
      // by save_pixels is not put into the picture.
      const int n = std::min(kPortBlockSide, record.width - bc * kPortBlockSide);
      for (int y = 0; y < kPortBlockSide && br * kPortBlockSide + y < record.height; ++y)
        plane->pb_put(at.v + br * kPortBlockSide + y, at.h + bc * kPortBlockSide, n,
                      &block[y * kPortBlockSide]);
    }
  }
  return true;
}

// Builds one item from its record and calls itself for the members of a group. Returns null when
// the item cannot be made, having disposed of whatever it had begun.
cruiser* instance(portfolio_port* port, attr_pointer pointer, bool atOrigin, short depth, bool asLayer,
                  const Point* where, int nesting) {
  std::uint32_t type = 0;
  port_handle body = read_attr(port, pointer, type);
  // The length is tested before the record is taken out of the body, which has to hold at least
  // the fixed part.
  if (!body || type != kAttrItem || body->size() < std::size_t(kItemRecordFixed) || nesting > kMaxNesting)
    return nullptr;
  const item_attr_record record = item_record_of(*body);
  // The table's size comes from counts in the record itself; a body too short for them is refused,
  // as the loops below would read past its end.
  if (item_table_bytes(record) > std::int32_t(body->size()) - kItemRecordFixed) return nullptr;
  const std::uint8_t* table = body->data() + kItemRecordFixed;
  const bool portfolio = port->header.fileType == kPortImagePortfolio;

  if (record.flags & kItemGroup) {
    cruiser_group* group = make_empty_cruiser_group();
    if (!group) return nullptr;
    group->name = TKVStringUTF8(item_name(record));
    group->depth = depth;
    Rect all{0, 0, 0, 0};
    for (int child = 0; child < record.rows; ++child) {
      attr_pointer at;
      std::memcpy(&at, table + 8 * child, 8);
      // Members are always made as layers and with atOrigin false, so in an image portfolio they
      // take their stored places relative to the group. One that cannot be made gives up the whole
      // group.
      cruiser* member = instance(port, at, false, short(depth + 1), true, where, nesting + 1);
      if (!member) {
        dispose_cruiser(group);
        return nullptr;
      }
      insqueue(group->members.prev, member);
      const Rect& b = member->bounds;
      // The first member replaces the empty rectangle instead of being joined to it. With members
      // at 10 to 20 and 30 to 40 the bounds are 10 to 40; joined to the zero rectangle they would
      // begin at 0.
      all = child == 0 ? b
                       : Rect{std::min(all.top, b.top), std::min(all.left, b.left),
                              std::max(all.bottom, b.bottom), std::max(all.right, b.right)};
    }
    group->bounds = all;
    group->origin_h = all.left;
    group->origin_v = all.top;
    return group;
  }

  if (record.height < 1 || record.width < 1) return nullptr;
  // The layout is read into a copy, and nozzle_state is changed only after the pixels are loaded,
  // so a failed load leaves the current nozzle layout as it was.
  NozzleState layout = nozzle_state;
  if (port->header.fileType == kPortNozzleLibrary && !read_nozzle_layout(record, layout)) return nullptr;
  Rect r{0, 0, record.height, record.width};
  // Only an image portfolio keeps positions in field16 and field18; in the other libraries these
  // fields mean something else, so their items start at 0, 0. A stored left of 12 and a width of
  // 100 give 12 to 112.
  if (!atOrigin && portfolio)
    r = Rect{record.field18, record.field16, short(record.field18 + record.height),
             short(record.field16 + record.width)};
  picture* made = nullptr;
  layer* l = nullptr;
  if (!asLayer) {
    // A new document of the item's size, in the user's folder under the next untitled name.
    canvas* document =
        make_picture(record.height, record.width, GetUserFolderFile(TKVStringUTF8(material_untitled_name())),
                     0xFF000000, true);
    if (!document) {
      material_stop_alert(kAlertItemNoDocument);
      return nullptr;
    }
    document->current_use_mask = (record.flags & kItemMaskUsed) ? 1 : 0;
    document->current_mask_inverted = (record.flags & kItemMaskInverted) ? 1 : 0;
    made = document;
  } else if (canvas::main_buffer && where) {
    r = Rect{short(r.top + where->v), short(r.left + where->h), short(r.bottom + where->v),
             short(r.right + where->h)};
    l = make_floating_picture(canvas::main_buffer, &r, 0xFF000000);
    // The store already reaches round the area; its origin puts the item's pixels on it.
    if (l) {
      // With the area at left 50 and its content at 8 in the store, the origin is 42. The load
      // below then computes 50 - 42 = 8 and puts the first pixel where the content starts.
      l->origin_h = short(r.left - l->content_left);
      l->origin_v = short(r.top - l->content_top);
    }
  } else {
    // Without an open document or a position the layer stands alone; its store is exactly the
    // item's size, so origin and bounds share a corner and the pixels go in at 0, 0.
    l = make_picture_scrap(record.height, record.width, 0xFF000000);
    if (l) {
      l->origin_h = r.left;
      l->origin_v = r.top;
    }
  }
  if (l) {
    made = l;
    l->bounds = r;
    l->use_mask = (record.flags & kItemMaskUsed) ? 1 : 0;
    l->mask_inverted = (record.flags & kItemMaskInverted) ? 1 : 0;
    // In a nozzle library field20 holds the packed item size, which must not be taken for an
    // opacity.
    if (port->header.fileType != kPortNozzleLibrary) l->opacity = std::uint16_t(record.field20 & 0xFFFF);
    if (portfolio) l->layer_composite_method = record.field120;
  }
  if (!made) return nullptr;
  made->feathered = (record.flags & kItemFeathered) ? 1 : 0;
  made->feather = record.feather;
  made->name = TKVStringUTF8(item_name(record));
  made->depth = depth;
  // Bounds less origin is the item's corner within the store, so both have to be final before the
  // pixels are loaded.
  if (!load_pixels(
          port, record, table, made,
          Point{short(made->bounds.top - made->origin_v), short(made->bounds.left - made->origin_h)})) {
    dispose_cruiser(made);
    return nullptr;
  }
  load_paths(port, record.paths, made);
  if (port->header.fileType == kPortPatternLibrary) {
    // The same four fields that fill_library_fields took from the picture's wrap. Tiling is always
    // switched on here, since the record does not keep that setting.
    picture_wrap wrap;
    wrap.enabled = true;
    wrap.mode = record.field16;
    wrap.shift = record.field18;
    wrap.extra[0] = record.field120;
    wrap.extra[1] = record.field122;
    set_wrap(made, wrap);
  }
  if (port->header.fileType == kPortNozzleLibrary) {
    // The layout only; the nozzle picture and buffers are the library's to change.
    NozzleState& nozzle = nozzle_state;
    std::copy(std::begin(layout.rank_items), std::end(layout.rank_items), std::begin(nozzle.rank_items));
    nozzle.index_rank = layout.index_rank;
    nozzle.item_width = layout.item_width;
    nozzle.item_height = layout.item_height;
    nozzle.grid = layout.grid;
    nozzle.cols = layout.cols;
    nozzle.rows = layout.rows;
  }
  return made;
}

}  // namespace

bool save_floating_item(portfolio_port* port, cruiser* item, const std::string& name, bool topLevel,
                        short originH, short originV, attr_pointer& out) {
  out = kNullAttrPointer;
  if (!port || !item || port->readOnly) {
    material_stop_alert(kAlertItemNotStored);
    return false;
  }
  // The old item goes only once the new one is stored.
  attr_pointer old;
  // Looked up before saving, while the name can still mean only the earlier item. Members of a
  // group skip this: they are not replaced by name.
  if (topLevel) lookup_FLOT_resource(port, name, old);
  const bool stored = save_item(port, item, name, topLevel, originH, originV, out, 0);
  if (topLevel) {
    if (stored) {
      ++port->header.items;
      if (!old.null()) delete_dp_item_by_addr(port, old, true);
    }
    write_port_header(port);
  }
  return stored;
}

cruiser* floating_item_instance(portfolio_port* port, attr_pointer pointer, bool atOrigin, short depth,
                                bool asLayer, const Point* where) {
  if (!port) return nullptr;
  // Nesting counts from 0 here, and each level of groups adds one until kMaxNesting is passed.
  return instance(port, pointer, atOrigin, depth, asLayer, where, 0);
}

// Draws the item scaled to fit a square, centred on white. An item without size, or one so thin
// that its shorter side rounds to nothing, gives a plain white square.
std::vector<std::uint32_t> make_floating_item_pict(cruiser* item, bool applyMask) {
  std::vector<std::uint32_t> pict(std::size_t(kThumbnailSide) * kThumbnailSide, kWhite);
  const Rect b = item_bounds(item);
  const int H = b.bottom - b.top;
  const int W = b.right - b.left;
  if (H < 1 || W < 1) return pict;
  int width = kThumbnailSide, height = kThumbnailSide, left = 0, top = 0;
  if (H >= W) {
    // The longer side fills the square and the other is scaled and rounded. With a square of 32,
    // an item 100 wide and 200 high gets (3200 + 100) / 200 = 16 columns, and left becomes 8.
    width = std::min(kThumbnailSide, (W * kThumbnailSide + H / 2) / H);
    left = (kThumbnailSide - width) / 2;
  } else {
    height = std::min(kThumbnailSide, (H * kThumbnailSide + W / 2) / W);
    top = (kThumbnailSide - height) / 2;
  }
  // An item 10 wide and 1000 high gives (320 + 500) / 1000 = 0 columns in a square of 32, and
  // would divide by zero in the step below.
  if (width < 1 || height < 1) return pict;
  // Source pixels per thumbnail pixel in 16.16: 100 pixels over 16 columns is 6.25, or 409600. The
  // fraction is kept so that rounding does not build up across the square.
  const std::int64_t hStep = (std::int64_t(W) << 16) / width;
  const std::int64_t vStep = (std::int64_t(H) << 16) / height;
  const long radius = long(vStep / 3);
  const bool group = is_group(item);
  auto* p = group ? nullptr : static_cast<picture*>(item);
  const Point origin = p ? store_origin(p) : Point{0, 0};
  layer* l = floating_layer(item);
  // The mask counts only if the caller asks for it and the layer uses one or has selection paths;
  // save_item asks for it in image portfolios alone.
  const bool masked = applyMask && l && (l->use_mask || !emptyqueue(&l->friskets));
  const bool lit = p && canvas::main_buffer && canvas::main_buffer->show_impasto &&
                   canvas::main_buffer->impasto && (p == canvas::main_buffer || p->plane_valid(kDepthPlane));
  composite_start();
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      // A picture is sampled in store coordinates, starting at bounds less origin, while a group
      // is sampled from 0, 0.
      const short x = short(((std::int64_t(group ? 0 : b.left - origin.h) << 16) + column * hStep) >> 16);
      const short y = short(((std::int64_t(group ? 0 : b.top - origin.v) << 16) + row * vStep) >> 16);
      std::uint32_t sample = kWhite;
      if (group) {
        sample = load_pixel_composited_group(as_group(item), x, y);
      } else if (lit) {
        // The rendered read takes single pixels and does no averaging; samples outside the store
        // stay white.
        if (x >= 0 && y >= 0 && x < p->width && y < p->height)
          pb_get_layer_rendered(canvas::main_buffer, p, y, x, 1, &sample);
      } else {
        sample = load_averaged_pixel(p, x, y, radius);
      }
      if (masked) {
        const std::uint32_t m = load_pixel(p, x, y) >> 24;
        // Multiplying by 257 spreads a byte over 16 bits, so 255 becomes 65535 exactly.
        const std::uint32_t v = l->mask_inverted ? (255 - m) * 257 : m * 257;
        // The weight passed with white. A v of 65535 gives 65535 at any opacity; a v of 0 gives 1
        // at opacity 65535 and 65535 at opacity 0. The largest product, 65535 x 65535, still fits
        // in 32 unsigned bits.
        const auto w = std::uint16_t(65535 - ((65535 - v) * std::uint32_t(l->opacity) / 65536));
        sample = mix_colors(sample, kWhite, w);
      }
      // Clears the top byte, so a thumbnail pixel carries colour only and no mask value.
      pict[std::size_t(top + row) * kThumbnailSide + std::size_t(left + column)] = sample & kWhite;
    }
  }
  return pict;
}

bool portfolio_item_exists(portfolio_port* port, const std::string& name) {
  return get_FLOT_resource(port, name).has_value();
}
