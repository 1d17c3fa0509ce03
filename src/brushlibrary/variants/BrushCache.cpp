#include "brushlibrary/variants/BrushCache.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/files/HeldBrushWrites.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/PenPictures.h"
#include "picture/hooks/DisplayHooks.h"
#include "raster/MemoryHelpers.h"

namespace {

constexpr int32_t kCapturedDab = 3;

bool exists(std::string const& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// The user's pen picture of the variant, else the shipped one; empty when neither exists.
std::string pen_picture_to_read(unsigned char const* category, unsigned char const* variant) {
  std::string path;
  if (compute_pen_picture_path(category, variant, path, kUserDomain) && exists(path)) return path;
  if (compute_pen_picture_path(category, variant, path, kApplicationDomain) && exists(path)) return path;
  return {};
}

}  // namespace

bool brush_cache_wanted(short variant_index) {
  auto playing = display_hooks().script_playing;
  return !(playing && playing()) && variant_index >= 1 && !pdef_differs();
}

bool save_brush_cache(unsigned char const* category, unsigned char const* variant) {
  std::string path;
  if (!compute_cached_variant_path(category, variant, path)) return false;
  // The user's library holds no folder for a category until something of it is saved there.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // The old cached file stays until the new one has been written whole; neither waits for the disk.
  const bool picture = bdef.dab_type == kCapturedDab && penpic_body && *penpic_body;
  std::string picturePath;
  if (picture && !compute_pen_picture_path(category, variant, picturePath, kUserDomain)) picturePath.clear();
  if (!brush_writes_held()) {
    if (!save_variant_file(bdef, path, platform::WriteDurability::kCache)) return false;
    if (!picturePath.empty())
      save_JPEG_pen_picture_from_memory(penpic_nrows, penpic_ncols, penpic_body, picturePath);
  } else {
    // Written later as they are now: the next variant replaces bdef and penpic_body before then.
    std::string bytes;
    if (!variant_file_bytes(bdef, path, bytes)) return false;
    const short rows = penpic_nrows, columns = penpic_ncols;
    std::vector<char> pixels;
    if (!picturePath.empty())
      pixels.assign(*penpic_body, *penpic_body + std::size_t(rows) * std::size_t(columns));
    std::vector<std::string> paths{path};
    if (!picturePath.empty()) paths.push_back(picturePath);
    hold_brush_write(std::move(paths), [=]() mutable {
      if (!write_variant_file_bytes(path, bytes, platform::WriteDurability::kCache)) return;
      char* body = pixels.data();
      if (!pixels.empty()) save_JPEG_pen_picture_from_memory(rows, columns, &body, picturePath);
    });
  }
  // While held, written now all the same: the category's current variant is the one being cached,
  // and the switch to the next variant names that one next.
  if (compute_category_data_path(category, path))
    save_category_data_file(variant, path, platform::WriteDurability::kCache);
  return true;
}

bool cache_passed_variant(std::string const& category, std::string const& variant) {
  unsigned char cat[256], key[256];
  if (category.size() > 255 || variant.size() > 255) return false;
  cat[0] = static_cast<unsigned char>(category.size());
  std::copy(category.begin(), category.end(), cat + 1);
  key[0] = static_cast<unsigned char>(variant.size());
  std::copy(variant.begin(), variant.end(), key + 1);
  // Played back, a script installs every variant it names: none is passed over.
  if (auto playing = display_hooks().script_playing; playing && playing()) return false;
  BrushDefinition passed;
  if (!open_variant_file(cat, key, passed)) return false;
  if (passed.stroke_type > 9 || passed.pen_type > 99 || (passed.pen_control_flags & kPenSaveColors))
    return false;
  std::string path;
  if (!compute_cached_variant_path(cat, key, path)) return false;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // The pen picture the install would have read, written again as its cache writes it.
  std::string picturePath, source;
  if (passed.dab_type == kCapturedDab && compute_pen_picture_path(cat, key, picturePath, kUserDomain))
    source = pen_picture_to_read(cat, key);
  if (source.empty()) picturePath.clear();
  std::vector<std::string> paths{path};
  if (!picturePath.empty()) paths.push_back(picturePath);
  // The definition read does not change: its bytes (and their digest in the settings file) are
  // made when the write is done, not before the program is ready.
  hold_brush_write(std::move(paths), [=]() mutable {
    std::string bytes;
    if (!variant_file_bytes(passed, path, bytes)) return;
    if (!write_variant_file_bytes(path, bytes, platform::WriteDurability::kCache) || picturePath.empty())
      return;
    short rows = 0, columns = 0;
    char** values = nullptr;
    if (open_JPEG_pen_picture_to_memory(rows, columns, values, source) == 0 && values && *values)
      save_JPEG_pen_picture_from_memory(rows, columns, values, picturePath);
    if (values) FullDisposeHandle(values);
  });
  return true;
}

bool try_reuse_dab_from_current_variant() {
  const std::string path =
      pen_picture_to_read(CurrentBrushSelection::getCategoryKey(), CurrentBrushSelection::getVariantKey());
  if (path.empty()) return false;
  short rows = 0, columns = 0;
  char** values = nullptr;
  if (open_JPEG_pen_picture_to_memory(rows, columns, values, path) != 0 || !values) return false;
  if (penpic_body) FullDisposeHandle(penpic_body);
  penpic_body = values;
  penpic_nrows = rows;
  penpic_ncols = columns;
  return true;
}
