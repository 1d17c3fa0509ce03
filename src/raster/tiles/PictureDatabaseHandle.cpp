// The counted handle of a database and the legacy core's RIP_ entry points.
#include <new>

#include "raster/HostInfo.h"
#include "raster/tiles/PictureDatabase.h"
#include "raster/RIP.h"

// Shares one database between handles through a heap cell that holds its pointer and a count.
// Copying a handle raises the count, and the release that brings it to zero disposes of the
// database and the cell. dispose ends the database at once for all sharers, who then find a null
// pointer in the cell. The rectangle functions check against the owner picture before forwarding,
// and the RIP_ functions forward directly.
picture_database::picture_database(picture_database const& o) : cell(o.cell), flag(o.flag), owner(o.owner) {
  if (cell) ++cell->count;
}

picture_database& picture_database::operator=(picture_database const& o) {
  if (this == &o) return *this;
  if (o.cell) ++o.cell->count;
  release();
  cell = o.cell;
  flag = o.flag;
  owner = o.owner;
  return *this;
}

void picture_database::release() {
  if (!cell) return;
  if (--cell->count <= 0) {
    PDBCountedPointer* c = cell;
    if (c->pdb) {
      c->pdb->dispose_database();
      c->pdb = nullptr;
    }
    delete c;
  }
  cell = nullptr;
}

// Clearing the shared pointer shows the other handles that the database is gone and keeps the last
// release from deleting it again.
void picture_database::dispose() {
  if (cell && cell->pdb) {
    cell->pdb->dispose_database();
    cell->pdb = nullptr;
  }
  release();
}

bool picture_database::valid() const { return cell && cell->pdb && cell->pdb->IsValid(); }

// Takes ownership of `pdb` with a count of one. It must not be a database already held by a cell,
// as two cells would both dispose of it.
void picture_database::set(IPictureDatabase* pdb) {
  release();
  cell = new PDBCountedPointer{pdb, 1};
}

void picture_database::assign(PDBCountedPointer* c) {
  // Counting up first matters when `c` is this handle's own cell: a count of 1 goes to 2 and back
  // to 1 instead of reaching zero.
  if (c) ++c->count;
  release();
  cell = c;
}

bool picture_database::new_database(picture_database& d, picture* owner, short w, short h, uint32_t fill,
                                    tile_data_type type, bool flag, double min, double max) {
  d.release();
  d.set(RIP_instance()->CreatePictureDatabase(w, h, fill, type, min, max));
  d.owner = owner;
  d.flag = flag;
  return true;
}

bool picture_database::new_database(picture_database& d, picture* owner, short w, short h,
                                    picture_database& model) {
  IPictureDatabase* m = model;
  // Fails before `d` is touched, so it keeps its old database.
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
  int height = pdb->GetYTiles() * kTileSide, width = pdb->GetXTiles() * kTileSide;
  // The picture can be smaller than its tiles: at 500 wide it lies in 720 columns, and a right
  // edge of 600 is refused only through this size.
  if (d.GetOwner() && HostInfoStorage::pfnPictureSize) {
    short ph, pw;
    if (!HostInfoStorage::pfnPictureSize(d.GetOwner(), &ph, &pw)) return false;
    height = ph;
    width = pw;
  }
  return r->top >= 0 && r->left >= 0 && r->bottom <= height && r->right <= width;
}

}  // namespace

bool pb_get_rect(picture_database& d, Rect const* r, uint32_t* buf) {
  if (!RectInsideOwner(d, r)) return false;
  return d->pb_get_rect(r, buf);
}

bool pb_put_rect(picture_database& d, Rect const* r, uint32_t const* buf) {
  if (!RectInsideOwner(d, r)) return false;
  return d->pb_put_rect(r, buf);
}

namespace {
// The two overloads let one macro body serve pointers and handles alike; a pointer must not be
// null.
IPictureDatabase& twin_receiver(IPictureDatabase* pdb) { return *pdb; }
picture_database& twin_receiver(picture_database& d) { return d; }
}  // namespace

#define PICTURE_DATABASE_TWIN(ret, name, receiver, method, params, args) \
  ret RIP_##name(receiver self JOT_TWIN_AFTER_RECEIVER params) { return twin_receiver(self).method args; }
#include "raster/tiles/PictureDatabaseTwins.def"
#undef PICTURE_DATABASE_TWIN
