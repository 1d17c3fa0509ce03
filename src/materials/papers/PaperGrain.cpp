#include "materials/papers/PaperGrain.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <vector>

#include "materials/MaterialHooks.h"
#include "materials/papers/PaperItem.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "picture/pixels/TemporaryRasters.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "transform/PaperResize.h"

namespace {

short Wrap(int v, int n) {
  const short r = short(v % n);
  return short(r < 0 ? r + n : r);
}

// Copies `count` texels of grain row `row` from column `column` (both inside the paper).
template <class Out, class Convert>
void CopyRow(short row, short column, short count, Out* destination, Convert convert) {
  const uint8_t* line = grain_body + long(row) * grain_x_ncols;
  short c = column;
  for (short i = 0; i < count; ++i) {
    destination[i] = convert(line[c]);
    if (++c == grain_ncols) c = 0;
  }
}

bool GrainEmpty() { return !grain_body || grain_ncols < 1 || grain_nrows < 1; }

void MarkLibraryChanged() { materials_state.grain_modified = true; }

// Grains changed in place (inverted) since the start: a grain built before is not the one held.
unsigned long& GrainWrites() {
  static unsigned long writes = 0;
  return writes;
}

// The last grain built, with the item and the settings it was built from. Loading the same item
// again with the same settings while that grain is still the one held keeps it: a start loads
// its first paper for the workspace, for the paper list and for the first page.
struct GrainBuild {
  std::vector<uint8_t> item;
  bool oldStyle = false, inverted = false, resumed = false;
  int32_t scale = 0, contrast = 0, brightness = 0;
  std::weak_ptr<uint8_t[]> body;
  unsigned long writes = 0;
  short width = 0, height = 0, stride = 0, min = 0, max = 0, median = 0;
};
GrainBuild& LastBuild() {
  static GrainBuild build;
  return build;
}
// Larger items are built each time rather than kept twice.
constexpr long kKeptItemLimit = 256 * 1024;

bool HoldsLastBuild(const uint8_t* bytes, long size) {
  const MaterialsState& s = materials_state;
  const GrainBuild& b = LastBuild();
  if (!s.grain_storage || grain_body != s.grain_storage.get() || b.body.expired()) return false;
  if (b.body.owner_before(s.grain_storage) || s.grain_storage.owner_before(b.body)) return false;
  return b.writes == GrainWrites() && b.oldStyle == s.grain_old_style && b.inverted == s.grain_inverted &&
         b.scale == s.paper_scale && b.contrast == s.paper_contrast && b.brightness == s.paper_brightness &&
         size == long(b.item.size()) && std::equal(bytes, bytes + size, b.item.begin());
}

void KeepBuild(const uint8_t* bytes, long size, bool resumed) {
  const MaterialsState& s = materials_state;
  GrainBuild& b = LastBuild();
  b.body.reset();
  if (size > kKeptItemLimit) {
    b.item.clear();
    return;
  }
  b.item.assign(bytes, bytes + size);
  b.oldStyle = s.grain_old_style;
  b.inverted = s.grain_inverted;
  b.resumed = resumed;
  b.scale = s.paper_scale;
  b.contrast = s.paper_contrast;
  b.brightness = s.paper_brightness;
  b.body = s.grain_storage;
  b.writes = GrainWrites();
  b.width = grain_ncols;
  b.height = grain_nrows;
  b.stride = grain_x_ncols;
  b.min = gGrainMin;
  b.max = gGrainMax;
  b.median = gGrainMedian;
}

// What a load does besides building: the controls told, the origin and statistics set.
void UseLastBuild() {
  const GrainBuild& b = LastBuild();
  grain_ncols = b.width;
  grain_nrows = b.height;
  grain_x_ncols = b.stride;
  palette_update_short(kUpdatePaperHeight, grain_nrows, true);
  palette_update_short(kUpdatePaperWidth, grain_ncols, true);
  grain_row_org = 0;
  grain_col_org = 0;
  if (b.resumed) resume_mem_with_mainbuf();
  gGrainMin = b.min;
  gGrainMax = b.max;
  gGrainMedian = b.median;
  MarkLibraryChanged();
}

// The counts of the grey levels of the paper (not the row run-on) give its statistics.
void StatsFromCounts(const std::array<long, 256>& counts, long texels, short& min, short& max,
                     short& median) {
  min = 255;
  max = 0;
  median = 0;
  for (int v = 0; v < 256; ++v)
    if (counts[size_t(v)]) {
      min = std::min<short>(min, short(v));
      max = std::max<short>(max, short(v));
    }
  const long half = texels / 2;
  long seen = 0;
  for (int v = 0; v < 256; ++v) {
    seen += counts[size_t(v)];
    if (seen > half) {
      median = short(v);
      break;
    }
  }
}

}  // namespace

uint8_t* flat_paper_texels() {
  static std::array<uint8_t, 1 + kGrainRunOn> row = [] {
    std::array<uint8_t, 1 + kGrainRunOn> texels;
    texels.fill(255);
    return texels;
  }();
  return row.data();
}

MaterialsState materials_state;

void grain_get(short row, short column, short count, uint8_t* destination) {
  if (GrainEmpty() || count <= 0) return;
  int down = 0, across = 0;
  if (const picture* p = main_drawing_picture) {
    down = p->origin_v;
    across = p->origin_h;
  }
  const short r = Wrap(row + down - grain_row_org, grain_nrows);
  const short c = Wrap(column + across - grain_col_org, grain_ncols);
  CopyRow(r, c, count, destination, [](uint8_t b) { return b; });
}

void grain_get_expanded(short row, short column, short count, uint32_t* destination) {
  if (GrainEmpty() || count <= 0) return;
  CopyRow(Wrap(row, grain_nrows), Wrap(column, grain_ncols), count, destination,
          [](uint8_t b) { return uint32_t(b) * 0x01010101u; });
}

void get_grain_stats(short& min, short& max, short& median) {
  min = 255;
  max = 0;
  median = 0;
  if (GrainEmpty()) return;
  std::array<long, 256> counts{};
  for (short r = 0; r < grain_nrows; ++r) {
    const uint8_t* line = grain_body + long(r) * grain_x_ncols;
    for (short c = 0; c < grain_ncols; ++c) ++counts[line[c]];
  }
  StatsFromCounts(counts, long(grain_ncols) * grain_nrows, min, max, median);
}

void update_grain_stats() {
  short min = 0, max = 255, median = 128;
  get_grain_stats(min, max, median);
  gGrainMin = min;
  gGrainMax = max;
  gGrainMedian = median;
  MarkLibraryChanged();
}

void invert_grain() {
  if (GrainEmpty() || !materials_state.grain_storage) return;  // the flat paper is shared
  short min = 0, max = 0, median = 0;
  get_grain_stats(min, max, median);
  const int sum = min + max;
  for (long i = 0, n = long(grain_nrows) * grain_x_ncols; i < n; ++i)
    grain_body[i] = uint8_t(sum - grain_body[i]);
  ++GrainWrites();
  update_grain_stats();
}

namespace {

// Builds the grain from the item's bytes; `handle`, when the bytes are a handle's, serves a
// scaled copy without copying them first.
bool LoadPaper(const uint8_t* bytes, long size, char** handle) {
  MaterialsState& s = materials_state;
  if (HoldsLastBuild(bytes, size)) {
    UseLastBuild();
    return true;
  }
  // A scaled copy is made of a current-style item; when that cannot be had the item itself serves.
  char** copy = nullptr;
  char** scaled = nullptr;
  if (!s.grain_old_style && s.paper_scale != kPaperScaleOne) {
    if (!handle && (copy = FullNewHandle(size)) != nullptr) std::copy(bytes, bytes + size, *copy);
    if (char** from = handle ? handle : copy) scaled = resize_paper_texture(from, s.paper_scale);
  }
  auto dispose = [&] {
    if (scaled) FullDisposeHandle(scaled);
    if (copy) FullDisposeHandle(copy);
  };
  const uint8_t* source = scaled ? reinterpret_cast<const uint8_t*>(*scaled) : bytes;
  const long sourceSize = scaled ? GetHandleSize(scaled) : size;

  PaperItemView view;
  const bool sound = paper_item_view(source, sourceSize, s.grain_old_style, view);
  if (!sound) {
    dispose();
    material_stop_alert(kAlertPaperItemDamaged);
    return false;
  }
  const int stride = std::max(view.width + kGrainStrideExtra, kGrainMinStride);
  if (stride > 32767) {
    dispose();
    material_stop_alert(kAlertPaperItemDamaged);
    return false;
  }
  std::shared_ptr<uint8_t[]> body(new (std::nothrow) uint8_t[size_t(view.height) * size_t(stride)]);
  if (!body) {
    dispose();
    // Readers get nothing until a paper loads.
    s.grain_storage.reset();
    grain_body = nullptr;
    grain_ncols = grain_nrows = 0;
    material_stop_alert(kAlertPaperNoMemory);
    return false;
  }
  // Each grey level's value after contrast and brightness, once for the paper instead of per pixel.
  uint8_t level[256];
  for (int32_t g = 0; g < 256; ++g) {
    // The product's division rounds toward minus infinity, as an arithmetic shift does.
    const int32_t t = int32_t((int64_t(g - 128) * s.paper_contrast) >> 8) + s.paper_brightness;
    level[g] = uint8_t(std::clamp(t >> 8, 0, 255));
  }
  // How often each source grey shows: the statistics of the levels come from it, without reading
  // the paper again.
  std::array<long, 256> greys{};
  for (int r = 0; r < view.height; ++r) {
    uint8_t* line = body.get() + size_t(r) * size_t(stride);
    if (view.oldStyle) {
      for (int c = 0; c < view.width; ++c) {
        const uint8_t grey = paper_item_grey(view, r, c);
        ++greys[grey];
        line[c] = level[grey];
      }
    } else {
      const uint8_t* grey = view.pixels + long(r) * view.width;
      for (int c = 0; c < view.width; ++c) {
        ++greys[grey[c]];
        line[c] = level[grey[c]];
      }
    }
    // The row repeats up to the stride.
    for (int c = view.width; c < stride; ++c) line[c] = line[c - view.width];
  }
  s.grain_storage = std::move(body);
  grain_body = s.grain_storage.get();
  grain_ncols = short(view.width);
  grain_nrows = short(view.height);
  grain_x_ncols = short(stride);
  palette_update_short(kUpdatePaperHeight, grain_nrows, true);
  palette_update_short(kUpdatePaperWidth, grain_ncols, true);
  grain_row_org = 0;
  grain_col_org = 0;
  const bool resumed = scaled || long(view.width) * view.height > 100000;
  if (resumed) resume_mem_with_mainbuf();
  dispose();
  if (s.grain_inverted) {
    invert_grain();
  } else {
    std::array<long, 256> counts{};
    for (int g = 0; g < 256; ++g) counts[level[g]] += greys[size_t(g)];
    short min = 255, max = 0, median = 0;
    StatsFromCounts(counts, long(view.width) * view.height, min, max, median);
    gGrainMin = min;
    gGrainMax = max;
    gGrainMedian = median;
    MarkLibraryChanged();
  }
  KeepBuild(bytes, size, resumed);
  return true;
}

}  // namespace

bool load_paper_from_handle(char** item) {
  if (!item || !*item) return false;
  return LoadPaper(reinterpret_cast<const uint8_t*>(*item), GetHandleSize(item), item);
}

bool load_paper_from_bytes(const uint8_t* bytes, long size) {
  if (!bytes) return false;
  return LoadPaper(bytes, size, nullptr);
}

bool GetDirectionalGrain() { return materials_state.directional_grain; }
bool GetGrainInverted() { return materials_state.grain_inverted; }
int32_t GetPaperScale() { return materials_state.paper_scale; }
int32_t GetPaperContrast() { return materials_state.paper_contrast; }
int32_t GetPaperBrightness() { return materials_state.paper_brightness; }
const std::string& GetCurrentGrainName() { return materials_state.cur_grain_name; }
const std::string& GetGrainFileName() { return materials_state.grain_file_name; }

void set_paper_scale(int32_t scale) {
  materials_state.paper_scale = scale;
  palette_update_fixed(kUpdatePaperScale, scale, true);
}

void set_paper_contrast(int32_t contrast) {
  materials_state.paper_contrast = contrast;
  palette_update_fixed(kUpdatePaperContrast, contrast, true);
}

void set_paper_brightness(int32_t brightness) {
  materials_state.paper_brightness = brightness;
  palette_update_fixed(kUpdatePaperBrightness, brightness, true);
}

void set_directional_grain(bool on) {
  materials_state.directional_grain = on;
  palette_update_bool(kUpdateDirectionalGrain, on, true);
}

void set_grain_inverted(short inverted) {
  const bool on = inverted != 0;
  if (on == materials_state.grain_inverted) return;
  materials_state.grain_inverted = on;
  palette_update_bool(kUpdateGrainInverted, on, true);
  invert_grain();
}
