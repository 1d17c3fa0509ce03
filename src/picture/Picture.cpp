/*
 * Builds and tears down pictures and documents, and makes their planes. Constructing a picture
 * also installs the callback through which the raster engine asks for a plane owner's size. A new
 * layer gets its size first and its colour plane second, because the plane takes its dimensions
 * from the picture.
 */
#include "picture/Picture.h"

#include <new>

#include "picture/Frisket.h"
#include "picture/UndoFrame.h"
#include "raster/HostInfo.h"

canvas* canvas::main_buffer = nullptr;

namespace {
// How the raster engine learns the size of a plane's owner.
bool picture_size_of(picture* p, short* height, short* width) {
  if (!p) return false;
  if (height) *height = p->height;
  if (width) *width = p->width;
  return true;
}
}  // namespace

picture::picture() {
  initqueue(&friskets);
  HostInfoStorage::pfnPictureSize = &picture_size_of;
}

picture::~picture() {
  while (!emptyqueue(&friskets)) {
    queue* f = friskets.next;
    // The node is unlinked before it is freed, because remqueue works on its links.
    remqueue(f);
    delete static_cast<frisket*>(f);
  }
  // The marker plane has no plane number, so the planes are listed directly instead of being found
  // through plane_handle.
  for (auto* plane : {&color_db, &mask_db, &wet_db, &depth_db, &marker_wet_db}) plane->release();
}

picture_database* picture::plane_handle(PictureLayerType t) {
  return const_cast<picture_database*>(static_cast<picture const*>(this)->plane_handle(t));
}

picture_database const* picture::plane_handle(PictureLayerType t) const {
  switch (t) {
    case kColourPlane:
      return &color_db;
    case kMaskPlane:
      return &mask_db;
    case kWetPlane:
      return &wet_db;
    case kDepthPlane:
      return &depth_db;
    default:
      return nullptr;
  }
}

// Frees the object itself, so it suits only pictures made with new.
void picture::Dispose() { delete this; }

canvas::canvas() {
  is_document = true;
  initqueue(&undo_list);
  initqueue(&redo_list);
}

// This body runs before ~picture, so the planes and friskets still exist while the undo frames and
// the layers are disposed of.
canvas::~canvas() {
  discard_undo_stacks(this);
  if (main_buffer == this) main_buffer = nullptr;
  // The layers go first, while the document is still whole.
  while (!emptyqueue(&members)) {
    queue* first = members.next;
    remqueue(first);
    dispose_cruiser(static_cast<cruiser*>(first));
  }
}

bool make_picture_plane(picture* p, PictureLayerType t, uint32_t fill, tile_data_type type) {
  picture_database* h = p ? p->plane_handle(t) : nullptr;
  // A null picture and a number without a plane, such as kSelectedMaskChannel, both end here.
  if (!h || p->width < 1 || p->height < 1) return false;
  picture_database::new_database(*h, p, p->width, p->height, fill, type, true, 0, 0);
  return h->valid();
}

// Takes over l: after a null result the caller must not use it again.
layer* make_picture_scrap(layer* l, short height, short width, uint32_t fill) {
  if (!l) return nullptr;
  if (height < 1 || width < 1) {
    dispose_picture(l);
    return nullptr;
  }
  l->height = height;
  l->width = width;
  l->resolution = 72;
  if (!make_picture_plane(l, kColourPlane, fill, kTileDataColour)) {
    dispose_picture(l);
    return nullptr;
  }
  return l;
}

layer* make_picture_scrap(short height, short width, uint32_t fill) {
  auto* l = new (std::nothrow) layer;
  // A failed allocation gives null, which the overload above passes back as null.
  return make_picture_scrap(l, height, width, fill);
}

void dispose_picture(picture* p) { dispose_cruiser(p); }
void dispose_picture_scrap(picture* p) { dispose_cruiser(p); }
