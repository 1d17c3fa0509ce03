#include "picture/model/Picture.h"

#include "picture/hooks/CanvasHooks.h"
#include "picture/model/Canvas.h"
#include "picture/records/DigitalWet.h"
#include "picture/records/Frisket.h"
#include "raster/HostInfo.h"
#include "raster/MemoryHelpers.h"
#include "raster/RIP.h"

namespace {
// How the raster engine learns the size of a plane's owner.
bool picture_size_of(picture* p, short* height, short* width) {
  if (!p) return false;
  if (height) *height = p->height;
  if (width) *width = p->width;
  return true;
}

void free_frisket_list(queue* list) {
  while (!emptyqueue(list)) {
    auto* f = static_cast<frisket*>(list->next);
    remqueue(f);
    // A path owns its holes, a path group its members.
    free_frisket_list(&f->holes);
    delete f;
  }
}
}  // namespace

picture::picture() {
  initqueue(&friskets);
  initqueue(&annotations);
  initqueue(&user_masks);
  HostInfoStorage::pfnPictureSize = &picture_size_of;
}

picture::~picture() {
  if (main_drawing_picture == this) main_drawing_picture = nullptr;
  if (clone_source == this) {
    clone_source = nullptr;
    if (auto lost = canvas_hooks().clone_source_lost) lost();
  }
  delete layer_info;
  free_annotations(this);
  for (auto* plane : {&mask_db, &wet_db, &marker_wet_db, &depth_db, &color_db}) plane->release();
  if (auto dispose = canvas_hooks().dispose_mask_params) dispose(this);
  free_frisket_list(&friskets);
  delete digital_wet;
  // The layer list goes with the group part.
}

void picture::Dispose() {
  if (ref_count <= 1) {
    delete this;
    return;
  }
  --ref_count;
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

short protect_mode(bool on, bool inverted) { return !on ? 0 : inverted ? 1 : 2; }

layer::~layer() {
  // Only a floating layer owns its reference source.
  if (!floating) return;
  if (reference_kind == 1) {
    dispose_picture(reference_source);
    reference_source = nullptr;
  } else if (reference_kind == 2 && reference_pyramid) {
    if (auto dispose = canvas_hooks().dispose_pyramid) dispose(reference_pyramid);
    reference_pyramid = nullptr;
  }
}

cruiser_plugin::~cruiser_plugin() {
  // The plug-in host gives back what the layer held of its plug-in (lens count, loaded module).
  if (instance) {
    if (auto release = canvas_hooks().release_plugin_layer) release(this);
  }
  dispose_picture(base_picture);
  if (pack_data) FullDisposeHandle(pack_data);
  if (private_data) FullDisposeHandle(private_data);
  kind = kCruiserImageLayer;
}

void dispose_picture(picture* p) {
  if (!p) return;
  auto const* doc = dynamic_cast<canvas const*>(p);
  bool const document = doc && doc->is_document;
  p->Dispose();
  // A closed document's tiles are not wanted again: their memory goes back to the system.
  if (document) RIP_release_unused_tiles();
}
void dispose_picture_scrap(picture* p) { dispose_picture(p); }
