/*
 * Cuts an icon from the document by streaming rows through resizepic: one callback reads the
 * capture area from the colour store, the other fills a square block in memory, which is then
 * saved as a JPEG in the user domain. Each callback keeps its own row counter in its state, so
 * rows must be asked for once each, from top to bottom, with a fresh state for every run. Having
 * nothing to capture counts as success.
 */
#include "brushlibrary/variants/BrushStyleCapture.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/variants/PenPictures.h"
#include "picture/model/Canvas.h"
#include "picture/hooks/PictureHooks.h"
#include "raster/tiles/PictureDatabase.h"
#include "selection/SelectionEffect.h"
#include "transform/ResizePic.h"
#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(BrushStyleHooks, brush_style_hooks)

short get_sel_scan(void* state, uint32_t* row) {
  auto* s = static_cast<SelScanState*>(state);
  short const v = short(s->area.top + s->next_row);
  Rect const line{v, s->area.left, short(v + 1), s->area.right};
  // `row` must hold as many pixels as the area is wide. A missing store or a failed read gives a
  // white row, and the resize goes on.
  if (!s->store || !s->store->pb_get_rect(&line, row))
    std::fill_n(row, s->area.right - s->area.left, 0x00FFFFFFu);
  ++s->next_row;
  return 0;
}

short put_icon_scan(void* state, uint32_t* row) {
  auto* s = static_cast<IconScanState*>(state);
  // Rows are packed without gaps: row 2 starts at pixel 60.
  std::copy_n(row, kCategoryIconSide, s->icon + s->next_row * kCategoryIconSide);
  ++s->next_row;
  return 0;
}

Rect selection_capture_area(canvas* doc) {
  if (!doc) return Rect{0, 0, 0, 0};
  // Its result is dropped; effect_rect is read only after this call.
  is_selection_effect(doc, nullptr, nullptr, nullptr, nullptr, false);
  Rect const& r = doc->effect_rect;
  // An area reaching from -20 to 50 is cut to 0 to 50. One wholly outside the picture ends with
  // its edges crossed, which save_brush_style treats as empty.
  return Rect{std::max<short>(r.top, 0), std::max<short>(r.left, 0), std::min(r.bottom, doc->height),
              std::min(r.right, doc->width)};
}

bool save_brush_style(unsigned char const* category) {
  canvas* doc = canvas::main_buffer;
  Rect const area = selection_capture_area(doc);
  // Also catches a null document, whose area is all zeros, before `doc` is dereferenced below.
  if (area.bottom <= area.top || area.right <= area.left) return true;
  unsigned char const* library = GetCurrentBrushLibraryName();
  std::string icon_path;
  if (!compute_library_category_icon_path(library, category, icon_path, kUserDomain)) return false;
  std::error_code ec;
  if (std::filesystem::exists(icon_path, ec) && brush_style_hooks().replace_icon_question &&
      !brush_style_hooks().replace_icon_question())
    return true;

  std::vector<uint32_t> icon;
  try {
    icon.assign(size_t(kCategoryIconSide) * kCategoryIconSide, 0);
  } catch (std::bad_alloc const&) {
    host_stop_alert(kAlertOutOfMemory);
    return false;
  }
  SelScanState in{static_cast<IPictureDatabase*>(doc->color_db), area, 0};
  IconScanState out{icon.data(), 0};
  // Any result but kResizeDone is reported as lack of memory, and no file has been written yet.
  if (resizepic(false, area.bottom - area.top, area.right - area.left, kCategoryIconSide, kCategoryIconSide,
                get_sel_scan, &in, put_icon_scan, &out, false, kResizeColour, 0.0, 0.0) != kResizeDone) {
    host_stop_alert(kAlertOutOfMemory);
    return false;
  }
  // The icon goes beside the category folder; the folders above it may not exist yet.
  std::string folder;
  if (!compute_library_category_path(library, category, folder, kUserDomain)) return false;
  // The error is not read, since the folder may simply exist already; the directory test that
  // follows decides.
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec)) return false;
  return save_JPEG_icon_from_memory(kCategoryIconSide, kCategoryIconSide, icon.data(), icon_path) == 0;
}
