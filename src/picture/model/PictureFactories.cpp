// Making pictures: stores, picture scraps and floating layers.
#include <algorithm>
#include <new>

#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/records/PictureStores.h"
#include "picture/records/RectOps.h"

namespace {
constexpr int kCursorBusy = 4;
constexpr int kCursorArrow = -1;
// Room a floating layer keeps beyond its area and the document on every side.
constexpr short kFloatingMargin = 50;
// Units of a picture scrap: pixels for width and height, the default resolution unit, 72 dpi.
constexpr uint16_t kScrapSizeUnit = 2;
constexpr uint16_t kScrapResolutionUnit = 1;
constexpr float kScrapResolution = 72.0f;

// Success needs both the call's own result and a handle that is valid afterwards.
bool raster_fresh(picture_database& d, picture* owner, short w, short h, uint32_t fill, tile_data_type type,
                  bool flag) {
  return picture_database::new_database(d, owner, w, h, fill, type, flag, 0, 0) && d.valid();
}
bool raster_like(picture_database& d, picture* owner, short w, short h, picture_database& model) {
  return picture_database::new_database(d, owner, w, h, model) && d.valid();
}

// Rect fields run top, left, bottom, right, so {0, 0, 200, 300} grown by 50 gives {-50, -50, 250,
// 350}.
Rect grown(Rect r, short by) {
  return {short(r.top - by), short(r.left - by), short(r.bottom + by), short(r.right + by)};
}
}  // namespace

// Hands out a reference to one static maker, so replacing a function in it changes how both
// new_picture_store variants create stores from then on.
PictureStoreMaker& picture_store_maker() {
  static PictureStoreMaker maker{raster_fresh, raster_like};
  return maker;
}

bool new_picture_store(picture_database& d, picture* owner, short w, short h, uint32_t fill,
                       tile_data_type type, bool flag) {
  if (!picture_store_maker().fresh(d, owner, w, h, fill, type, flag)) {
    // Releasing the handle keeps a failed attempt from leaving a partly made store behind.
    d.release();
    return false;
  }
  return true;
}

bool new_picture_store_like(picture_database& d, picture* owner, short w, short h, picture_database& model) {
  if (!picture_store_maker().like(d, owner, w, h, model)) {
    d.release();
    return false;
  }
  return true;
}

bool make_picture_plane(picture* p, PictureLayerType t, uint32_t fill, tile_data_type type) {
  picture_database* h = p ? p->plane_handle(t) : nullptr;
  // A null picture gives a null handle, so this test stops before the picture's size is read.
  if (!h || p->width < 1 || p->height < 1) return false;
  return new_picture_store(*h, p, p->width, p->height, fill, type, true);
}

// Takes over `l` once the size is accepted: if the store cannot be made, the layer is disposed of
// and must not be used again. A size below 1 returns before `l` is touched.
layer* make_picture_scrap(layer* l, short height, short width, uint32_t fill) {
  if (height < 1 || width < 1) return nullptr;
  host_set_cursor(kCursorBusy);
  // Reached when the nothrow allocation in the overload below fails; the cursor has to be put back
  // on this exit as well.
  if (!l) {
    host_set_cursor(kCursorArrow);
    return nullptr;
  }
  l->height = height;
  l->width = width;
  l->is_document = false;
  if (!new_picture_store(l->color_db, l, width, height, fill, kTileDataColour, true)) {
    dispose_cruiser(l);
    host_set_cursor(kCursorArrow);
    return nullptr;
  }
  l->width_unit = kScrapSizeUnit;
  l->height_unit = kScrapSizeUnit;
  l->resolution_unit = kScrapResolutionUnit;
  l->resolution = kScrapResolution;
  host_set_cursor(kCursorArrow);
  return l;
}

layer* make_picture_scrap(short height, short width, uint32_t fill) {
  // Checked before allocating, because the call below would return on a bad size without disposing
  // of the new layer.
  if (height < 1 || width < 1) return nullptr;
  return make_picture_scrap(new (std::nothrow) layer, height, width, fill);
}

layer* make_floating_picture(canvas* document, Rect const* area, uint32_t fill) {
  if (!area) return nullptr;
  // Without a document the layer is exactly the size of the area, with no margin and without the
  // floating mark.
  if (!document)
    return make_picture_scrap(short(area->bottom - area->top), short(area->right - area->left), fill);
  Rect const around_area = grown(*area, kFloatingMargin);
  Rect const around_document = grown(Rect{0, 0, document->height, document->width}, kFloatingMargin);
  // The union is taken in int so its span can be tested before narrowing to short. For a document
  // 300 wide and 200 high and an area with top 20, left 30, bottom 80, right 120, it runs from -50
  // to 250 and from -50 to 350: 300 high, 400 wide.
  int const top = std::min(around_area.top, around_document.top);
  int const left = std::min(around_area.left, around_document.left);
  int const bottom = std::max(around_area.bottom, around_document.bottom);
  int const right = std::max(around_area.right, around_document.right);
  if (bottom - top > 0x7FFF || right - left > 0x7FFF) return nullptr;
  layer* l = make_picture_scrap(short(bottom - top), short(right - left), fill);
  if (!l) return nullptr;
  // Equals area->left - left in both cases: an area at 30 gives 80, and one at -20, where the
  // raster starts at -70, gives 50.
  l->content_left = short(kFloatingMargin + std::max<short>(area->left, 0));
  l->content_top = short(kFloatingMargin + std::max<short>(area->top, 0));
  l->floating = 1;
  // The size becomes the store's whole tiles, replacing the size asked for.
  l->height = short(l->color_db->GetYTiles() * kTileSide);
  l->width = short(l->color_db->GetXTiles() * kTileSide);
  return l;
}
