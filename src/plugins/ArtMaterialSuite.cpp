/*
 * Fills a caller's packed buffer with pixels of the current art materials and offers these calls
 * as a table of function pointers. The pixel requests check their rectangle and buffer first, then
 * read line by line through the readers in art_material_sources. A weave must be started before
 * its lines are read and ended after; GetWeave does both itself unless WeaveLock already holds the
 * weave open. The pattern goes through the clone reader, so it shares the global clone_source with
 * the clone requests.
 */
#include "plugins/ArtMaterialSuite.h"

#include <new>

#include "brushengine/clone/CloneReads.h"
#include "colour/CurrentColors.h"
#include "materials/gradients/Gradient.h"
#include "materials/gradients/RampScan.h"
#include "materials/papers/PaperGrain.h"
#include "materials/patterns/PatternState.h"
#include "materials/weaves/WeaveRender.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "plugins/PluginResults.h"
#include "raster/BrushState.h"

namespace {

KDWArtMaterialSuite*& gArtMaterialSuite() {
  static KDWArtMaterialSuite* value = nullptr;
  return value;
}
bool& am_weave_locked() {
  static bool value = false;
  return value;
}

bool Empty(Rect const& r) { return r.left == r.right || r.top == r.bottom; }

template <class Data>
bool Bad(Data const* request) {
  return !request || !request->buffer || Empty(request->rect);
}

// One row per line of the rectangle, `width` values each, packed.
template <class Value, class Read>
void Rows(Rect const& r, Value* out, Read read) {
  // For left 10, right 14, top 2 and bottom 5 this makes three reads of four values, 12 in all,
  // with no gap between lines.
  short const width = short(r.right - r.left);
  for (short row = r.top; row < r.bottom; ++row, out += width) read(row, r.left, width, out);
}

int32_t GetPaper(AM1Data* request) {
  if (Bad(request)) return kPluginBadParameter;
  Rows(request->rect, request->buffer, [](short row, short column, short count, uint8_t* out) {
    art_material_sources().grain(row, column, count, out);
  });
  return kPluginOK;
}

int32_t GetGrad(AM4Data* request) {
  if (Bad(request)) return kPluginBadParameter;
  Rows(request->rect, request->buffer, [](short row, short column, short count, uint32_t* out) {
    // The ramp reader takes the buffer first and the column before the row, unlike the other
    // readers.
    art_material_sources().ramp(out, column, row, count);
  });
  return kPluginOK;
}

int32_t GetPattern(AM4Data* request) {
  if (Bad(request)) return kPluginBadParameter;
  picture* pattern = GetCurrentPatternFromLibrary();
  if (!pattern) return kPluginNoDocument;
  // The pattern stands in as clone_source only while its lines are read. A return added before the
  // restore below would leave the pattern as the clone source for later requests.
  picture* const saved = clone_source;
  clone_source = pattern;
  Rows(request->rect, request->buffer, [](short row, short column, short count, uint32_t* out) {
    art_material_sources().clone(row, column, count, out);
  });
  clone_source = saved;
  return kPluginOK;
}

int32_t GetPatternSize(short* height, short* width) {
  picture* pattern = GetCurrentPatternFromLibrary();
  if (!pattern) return kPluginNoDocument;
  if (height) *height = pattern->height;
  if (width) *width = pattern->width;
  return kPluginOK;
}

int32_t GetWeave(AM4Data* request) {
  if (Bad(request)) return kPluginBadParameter;
  ArtMaterialSources const& src = art_material_sources();
  bool const own = !am_weave_locked();
  // Under a lock the weave is neither started nor ended here, since ending it would close the
  // weave that the lock still holds open.
  if (own && !src.weave_start(request->rect)) return kPluginNoDocument;
  Rows(request->rect, request->buffer, [](short row, short column, short count, uint32_t* out) {
    art_material_sources().weave_get(row, column, count, out);
  });
  if (own) src.weave_end();
  return kPluginOK;
}

int32_t GetCloneWith(AM4Data* request, bool luminance) {
  if (Bad(request)) return kPluginBadParameter;
  if (!clone_source) return kPluginNoDocument;
  ArtMaterialSources const& src = art_material_sources();
  auto read = luminance ? src.clone_lum : src.clone;
  short const width = short(request->rect.right - request->rect.left);
  uint32_t* out = request->buffer;
  for (short row = request->rect.top; row < request->rect.bottom; ++row, out += width)
    read(row, request->rect.left, width, out);
  return kPluginOK;
}
int32_t GetClone(AM4Data* request) { return GetCloneWith(request, false); }
int32_t GetCloneLum(AM4Data* request) { return GetCloneWith(request, true); }

int32_t GetBackGroundColor(unsigned long* out) {
  if (out) *out = back_rgb_color;
  return kPluginOK;
}

int32_t WeaveLock(Rect* rect) {
  if (!rect || Empty(*rect)) return kPluginBadParameter;
  if (!art_material_sources().weave_start(*rect)) return kPluginNoDocument;
  // Set only after a successful start, so a failed one does not make GetWeave skip its own start.
  am_weave_locked() = true;
  return kPluginOK;
}

int32_t WeaveUnlock() {
  // Without a held lock weave_end is not called, so a second unlock in a row is refused.
  if (!am_weave_locked()) return kPluginBadParameter;
  art_material_sources().weave_end();
  am_weave_locked() = false;
  return kPluginOK;
}

int32_t GetSetGradRect(Rect* new_rect, Rect* old_rect) {
  RampScanState& ramp = ramp_scan_state;
  if (old_rect) *old_rect = ramp.totrect;
  if (new_rect) {
    // The fill area is set with the middle of the new rectangle as its point: left 10, right 30,
    // top 20, bottom 60 give (20, 40). The seeds saved here go back only after the ramp is
    // updated, so the caller changes the rectangle and keeps the seeds.
    short const seed_x = ramp.gseedx, seed_y = ramp.gseedy;
    set_ramp_fill_area(*new_rect, short((new_rect->left + new_rect->right) >> 1),
                       short((new_rect->top + new_rect->bottom) >> 1));
    rectextents();
    test_update_ramp();
    ramp.gseedx = seed_x;
    ramp.gseedy = seed_y;
  }
  return kPluginOK;
}

}  // namespace

ArtMaterialSources& art_material_sources() {
  // The order must follow the struct's fields: clone_get, clone_get_lum and weave_get share a
  // signature, so swapping them would still compile.
  static ArtMaterialSources sources{grain_get,   ramp_scan, clone_get, clone_get_lum,
                                    weave_start, weave_get, weave_end};
  return sources;
}

bool art_material_weave_locked() { return am_weave_locked(); }

int32_t kdwGetCurrentColor(unsigned long* out) {
  if (out) *out = BSR.cur_color;
  return kPluginOK;
}

void* kdwArtMaterialInit() {
  if (gArtMaterialSuite()) return gArtMaterialSuite();
  // The table is made once and the same pointer returned after that. If the allocation fails the
  // result is null, and the next call tries again.
  return gArtMaterialSuite() = new (std::nothrow) KDWArtMaterialSuite{
             GetPaper,           GetGrad,   GetPattern,  GetPatternSize,
             GetWeave,           GetClone,  GetCloneLum, kdwGetCurrentColor,
             GetBackGroundColor, WeaveLock, WeaveUnlock, GetSetGradRect,
         };
}
