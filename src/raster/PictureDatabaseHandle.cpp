// The counted handle of a database and the legacy core's RIP_ entry points.
#include <new>

#include "raster/HostInfo.h"
#include "raster/PictureDatabase.h"
#include "raster/RIP.h"

// Copies share one counted cell, while flag and owner are held separately by each handle. Copying
// an empty handle gives another empty one.
picture_database::picture_database(picture_database const& o) : cell(o.cell), flag(o.flag), owner(o.owner) {
  if (cell) ++cell->count;
}

picture_database& picture_database::operator=(picture_database const& o) {
  if (this == &o) return *this;
  // The new cell is counted before the old one is dropped, so a cell shared by both handles goes
  // from 2 to 3 and back to 2.
  if (o.cell) ++o.cell->count;
  release();
  cell = o.cell;
  flag = o.flag;
  owner = o.owner;
  return *this;
}

// The last handle disposes of the database and deletes the cell. The handle is empty afterwards,
// so a repeated call does nothing; flag and owner keep their values.
void picture_database::release() {
  if (!cell) return;
  if (--cell->count <= 0) {
    PDBCountedPointer* c = cell;
    // The pointer may already be null, because dispose on another handle clears it while the cell
    // is still counted.
    if (c->pdb) {
      c->pdb->dispose_database();
      c->pdb = nullptr;
    }
    delete c;
  }
  cell = nullptr;
}

// Disposes of the database at once, whatever the count. With three handles on one cell, the other
// two stay counted but find a null pdb, so valid() is false for them, and the last one deletes
// only the cell.
void picture_database::dispose() {
  if (cell && cell->pdb) {
    cell->pdb->dispose_database();
    cell->pdb = nullptr;
  }
  release();
}

bool picture_database::valid() const { return cell && cell->pdb && cell->pdb->IsValid(); }

// Starts a new cell with a count of 1, so pdb must not already be held by another cell, or it
// would be disposed of twice. flag and owner are left to the caller.
void picture_database::set(IPictureDatabase* pdb) {
  release();
  cell = new PDBCountedPointer{pdb, 1};
}

// Counting c first makes it possible to assign the handle's own cell: a count of 1 goes to 2 and
// back to 1, where releasing first would delete it. A null c just empties the handle.
void picture_database::assign(PDBCountedPointer* c) {
  if (c) ++c->count;
  release();
  cell = c;
}

bool picture_database::new_database(picture_database& d, picture* owner, short w, short h, uint32_t fill,
                                    tile_data_type type, bool flag, double min, double max) {
  // The old database is let go before the new one is created. d.valid() tells whether a usable
  // database came back.
  d.release();
  d.set(RIP_instance()->CreatePictureDatabase(w, h, fill, type, min, max));
  d.owner = owner;
  d.flag = flag;
  return true;
}

bool picture_database::new_database(picture_database& d, picture* owner, short w, short h,
                                    picture_database& model) {
  IPictureDatabase* m = model;
  // An empty model is refused before d is touched, so d keeps its old database. On success the
  // flag comes from the model.
  if (!m) return false;
  d.release();
  d.set(RIP_instance()->CreatePictureDatabase(w, h, m));
  d.owner = owner;
  d.flag = model.flag;
  return true;
}

namespace {

// The rectangle must lie inside the owner picture (or, without one, inside the database).
bool RectInsideOwner(picture_database& d, Rect const* r) {
  IPictureDatabase* pdb = d;
  if (!pdb || !pdb->IsValid()) return false;
  // Without a known picture size the limit is the tile grid, which is a whole number of tiles each
  // way.
  int height = pdb->GetYTiles() * kTileSide, width = pdb->GetXTiles() * kTileSide;
  // The owner's own size replaces the grid's, so a rectangle in the part of a tile beyond the
  // picture's edge is refused. The callback gives the height first.
  if (d.GetOwner() && HostInfoStorage::pfnPictureSize) {
    short ph, pw;
    if (!HostInfoStorage::pfnPictureSize(d.GetOwner(), &ph, &pw)) return false;
    height = ph;
    width = pw;
  }
  // bottom and right are exclusive: in a picture 100 high, a bottom of 100 passes and 101 fails.
  return r->top >= 0 && r->left >= 0 && r->bottom <= height && r->right <= width;
}

}  // namespace

// On a failed check the database is not asked and buf is left as it was. The check also guarantees
// a non-null database for the call that follows.
bool pb_get_rect(picture_database& d, Rect const* r, uint32_t* buf) {
  if (!RectInsideOwner(d, r)) return false;
  return d->pb_get_rect(r, buf);
}

bool pb_put_rect(picture_database& d, Rect const* r, uint32_t const* buf) {
  if (!RectInsideOwner(d, r)) return false;
  return d->pb_put_rect(r, buf);
}

// Acts on the shared cell, so other handles to the same database become invalid as well.
void RIP_dispose_database(picture_database& d) { d.dispose(); }

// These entry points take a bare pointer and forward to it without a null test or any counting, so
// the caller must keep a handle alive for the length of the call.
void RIP_free_database(IPictureDatabase* pdb) { pdb->free_database(); }
void RIP_database_new_picture(IPictureDatabase* pdb) { pdb->database_new_picture(); }
bool RIP_resize_database(IPictureDatabase* pdb, short top, short left, short bottom, short right) {
  return pdb->resize_database(top, left, bottom, right);
}
ITile* RIP_load_tile(IPictureDatabase* pdb, short tx, short ty, bool write, bool nofill) {
  return pdb->load_tile(tx, ty, write, nofill);
}
ITile* RIP_load_unaligned_tile(IPictureDatabase* pdb, Rect* r, bool copy) {
  return pdb->load_unaligned_tile(r, copy);
}
bool RIP_pb_get(IPictureDatabase* pdb, int v, int h, int n, uint32_t* buf) {
  return pdb->pb_get(v, h, n, buf);
}
bool RIP_pb_put(IPictureDatabase* pdb, int v, int h, int n, uint32_t const* buf) {
  return pdb->pb_put(v, h, n, buf);
}
bool RIP_pb_put_nomask(IPictureDatabase* pdb, int v, int h, int n, uint32_t const* buf) {
  return pdb->pb_put_nomask(v, h, n, buf);
}
bool RIP_pb_put_alpha(IPictureDatabase* pdb, int v, int h, int n, uint32_t const* buf) {
  return pdb->pb_put_alpha(v, h, n, buf);
}
bool RIP_pb_get_column(IPictureDatabase* pdb, int v, int h, int n, uint32_t* buf) {
  return pdb->pb_get_column(v, h, n, buf);
}
bool RIP_pb_put_column(IPictureDatabase* pdb, int v, int h, int n, uint32_t const* buf) {
  return pdb->pb_put_column(v, h, n, buf);
}
bool RIP_pb_get_extended(IPictureDatabase* pdb, int v, int h, int n, uint32_t* buf) {
  return pdb->pb_get_extended(v, h, n, buf);
}
bool RIP_pb_get_column_extended(IPictureDatabase* pdb, int v, int h, int n, uint32_t* buf) {
  return pdb->pb_get_column_extended(v, h, n, buf);
}
bool RIP_pb_get_mask(IPictureDatabase* pdb, int v, int h, int n, uint32_t* buf, short b, bool inv) {
  return pdb->pb_get_mask(v, h, n, buf, b, inv);
}
bool RIP_pb_put_mask(IPictureDatabase* pdb, int v, int h, int n, uint32_t const* buf, short b, bool inv) {
  return pdb->pb_put_mask(v, h, n, buf, b, inv);
}
bool RIP_pb_get_mask_column(IPictureDatabase* pdb, int v, int h, int n, uint32_t* buf, short b) {
  return pdb->pb_get_mask_column(v, h, n, buf, b);
}
bool RIP_pb_put_mask_column(IPictureDatabase* pdb, int v, int h, int n, uint32_t const* buf, short b) {
  return pdb->pb_put_mask_column(v, h, n, buf, b);
}
bool RIP_pb_get_mask_packed(IPictureDatabase* pdb, int v, int h, int n, uint8_t* bytes, bool inv) {
  return pdb->pb_get_mask_packed(v, h, n, bytes, inv);
}
bool RIP_pb_put_mask_packed(IPictureDatabase* pdb, int v, int h, int n, uint8_t const* bytes) {
  return pdb->pb_put_mask_packed(v, h, n, bytes);
}
// Unlike pb_get_rect and pb_put_rect on a handle, these two do not compare the rectangle with the
// owner picture, since a bare pointer carries no owner.
bool RIP_pb_get_rect(IPictureDatabase* pdb, Rect const* r, uint32_t* buf) { return pdb->pb_get_rect(r, buf); }
bool RIP_pb_put_rect(IPictureDatabase* pdb, Rect const* r, uint32_t const* buf) {
  return pdb->pb_put_rect(r, buf);
}
bool RIP_pb_get_scanline(IPictureDatabase* pdb, int v, int h, int n, uint32_t* buf, ScanLineIter& it) {
  return pdb->pb_get_scanline(v, h, n, buf, it);
}
// Height comes before width here, the reverse of new_database.
void RIP_invert_mask_database(IPictureDatabase* pdb, int height, int width) {
  pdb->invert_mask_database(height, width);
}
