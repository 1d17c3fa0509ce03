/*
 * Fills the shared picture slots of palettes_state from resources and empties them again. Patterns
 * go through restore_pattern, which checks and copies them with read_pattern_picture; button parts
 * go through read_part, driven by a table of slots. Each slot owns its handle, so a picture is
 * disposed of before its slot is filled again. The narrow slider's thumb borrows the handle in
 * std_narrow_slider and has to be set again whenever that slot changes.
 */
#include "palettes/objects/InterfacePictures.h"

#include <cstring>
#include <initializer_list>

#include "base/ResourceStore.h"
#include "palettes/PalettesState.h"
#include "palettes/WindowObjects.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/picturecontrols/NarrowSlider.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"
#include "raster/RIP.h"

namespace palettes {
namespace {

constexpr platform::ResType kPatternType = platform::MakeResType("T3BP");
constexpr platform::ResType kButtonPartType = platform::MakeResType("T3BB");
constexpr platform::ResType kShadowPartType = platform::MakeResType("T3BS");
// This program's palettes are never drawn on the system of the other ids.
constexpr short kBackgroundId = 0, kDrawerBottomId = 7;
constexpr std::size_t kPatternHeader = 14;

// Without a hook the answer is -1 in place of a file number.
std::int16_t settings_file() {
  auto file = palette_layout_hooks().settings_file;
  return file ? file() : std::int16_t(-1);
}

// Takes the slot by reference and nulls it, so disposing of the same slot twice does nothing the
// second time.
void dispose(char**& picture) {
  if (picture) FullDisposeHandle(picture);
  picture = nullptr;
}

// Reads the pattern resource, disposing of what `picture` held when there is one.
void restore_pattern(platform::ResourceHandle res, char**& picture, bool& one_byte, std::uint32_t& color_1,
                     std::uint32_t& color_2) {
  // A missing resource returns before anything is disposed of, so the old picture stays. Once
  // there is one, the old picture goes first; if the data then fails to read, the slot is left
  // null while the pixel size and colours keep their earlier values, so users must test the
  // picture before those.
  if (!res) return;
  dispose(picture);
  PatternPicture read;
  if (read_pattern_picture(res->data.data(), res->data.size(), read)) {
    picture = read.picture;
    one_byte = read.one_byte;
    color_1 = read.color_1;
    color_2 = read.color_2;
  }
  platform::ResourceStore::Instance().Release(res);
}

// Bytes each pixel of a part takes: the shadow parts are grey masks whose pixels the byte-order
// conversion leaves alone.
enum class PartPixels : std::size_t { colour = 4, mask = 1 };

// A copy of a part's picture: its frame (host order), then its pixels; null for a missing part or
// one shorter than its frame says.
char** read_part(platform::ResType type, short id, PartPixels pixels) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::ResourceHandle res = store.Get(type, id);
  if (!res) return nullptr;
  char** part = nullptr;
  if (res->data.size() >= std::size_t(kPicHeaderBytes)) {
    short frame[4];
    std::memcpy(frame, res->data.data(), sizeof frame);
    // The frame is top, left, bottom, right. A frame of 0, 0, 20, 10 needs 200 bytes after the
    // header as a mask and 800 in colour. A side below zero makes `need` meaningless, which is why
    // the signs of both sides are tested before it is compared.
    const long rows = long(frame[2]) - frame[0], columns = long(frame[3]) - frame[1];
    const std::size_t need = std::size_t(kPicHeaderBytes) +
                             std::size_t(rows) * std::size_t(columns) * static_cast<std::size_t>(pixels);
    if (rows > 0 && columns > 0 && res->data.size() >= need && (part = FullNewHandle(long(need))))
      std::memcpy(*part, res->data.data(), need);
  }
  // Reached whether or not a part was made, and only after the last use of the resource's data.
  store.Detach(res);
  return part;
}

short frame_height(char** part) { return short(pic_bounds(part).bottom - pic_bounds(part).top); }
short frame_width(char** part) { return short(pic_bounds(part).right - pic_bounds(part).left); }

}  // namespace

bool read_pattern_picture(const std::uint8_t* data, std::size_t size, PatternPicture& out) {
  // The size test guards the fixed offsets below: pixel size at 0, the colours at 2 and 6, rows at
  // 10, columns at 12, pixels from 14.
  if (!data || size < kPatternHeader || data[0] > 1) return false;
  const bool one_byte = data[0] == 1;
  std::uint32_t color_1, color_2;
  short rows, columns;
  std::memcpy(&color_1, data + 2, 4);
  std::memcpy(&color_2, data + 6, 4);
  std::memcpy(&rows, data + 10, 2);
  std::memcpy(&columns, data + 12, 2);
  if (rows < 1 || columns < 1) return false;
  const std::size_t pixels = std::size_t(rows) * std::size_t(columns) * (one_byte ? 1 : 4);
  // Subtracting is sound because the size is known to cover the header. An 8 by 8 pattern of
  // four-byte pixels takes 256 bytes, so the data must hold at least 270; bytes beyond that are
  // ignored.
  if (size - kPatternHeader < pixels) return false;
  const long bytes = long(kPicHeaderBytes + pixels);
  if (!RIP_memory_prep((unsigned long long)bytes)) return false;
  char** picture = FullNewHandle(bytes);
  if (!picture) return false;
  const short frame[4] = {0, 0, rows, columns};
  std::memcpy(*picture, frame, sizeof frame);
  std::memcpy(*picture + kPicHeaderBytes, data + kPatternHeader, pixels);
  // `out` is written only on success, and the handle in it then belongs to the caller. Whatever
  // `out` held before is overwritten, not disposed of.
  out = {picture, one_byte, color_1, color_2};
  return true;
}

void restore_palette_background() {
  platform::CurrentResourceFileScope settings(settings_file());
  PalettesState& s = palettes_state;
  restore_pattern(platform::ResourceStore::Instance().Get(kPatternType, kBackgroundId), s.palette_background,
                  s.palette_background_8bit, s.background_color_1, s.background_color_2);
}

void restore_drawer_bottom() {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::ResourceHandle res;
  {
    // The lookup in one file is made only when the settings file could be made current; otherwise
    // it would search whichever file happened to be. The scope ends before the fallback below,
    // which therefore searches without the settings file put in front.
    platform::CurrentResourceFileScope settings(settings_file());
    if (settings.ok()) res = store.GetOne(kPatternType, kDrawerBottomId);
  }
  // A settings file starts without one: the program's own stands in.
  if (!res) res = store.Get(kPatternType, kDrawerBottomId);
  PalettesState& s = palettes_state;
  restore_pattern(res, s.drawer_bottom, s.drawer_bottom_8bit, s.drawer_bottom_color_1,
                  s.drawer_bottom_color_2);
}

void restore_button_parts() {
  auto app_file = window_object_hooks().application_resource_file;
  platform::CurrentResourceFileScope application(app_file ? app_file() : std::int16_t(-1));
  PalettesState& s = palettes_state;
  struct Part {
    // A pointer to member names the slot without an object, which lets the table be constexpr and
    // serve both loops.
    char** PalettesState::*picture;
    platform::ResType type;
    short id;
    PartPixels pixels;
  };
  static constexpr Part kParts[] = {
      {&PalettesState::std_button_left, kButtonPartType, 1, PartPixels::colour},
      {&PalettesState::std_button_right, kButtonPartType, 2, PartPixels::colour},
      {&PalettesState::std_button_middle, kButtonPartType, 3, PartPixels::colour},
      {&PalettesState::std_narrow_slider, kButtonPartType, 4, PartPixels::colour},
      {&PalettesState::std_button_shadow_left, kShadowPartType, 4, PartPixels::mask},
      {&PalettesState::std_button_shadow_right, kShadowPartType, 5, PartPixels::mask},
      {&PalettesState::std_button_shadow_middle, kShadowPartType, 6, PartPixels::mask},
  };
  // All slots and sizes are emptied before the first read, because the reading may stop early. If
  // the third part is missing, left and right stay loaded, while the middle, the slider and the
  // shadows are null with sizes of 0 rather than leftovers. From here until the thumb is set again
  // below, it still holds the disposed handle, so no slider may draw in between.
  for (const Part& part : kParts) dispose(s.*part.picture);
  for (short* size : {&s.std_button_height, &s.std_button_width_left, &s.std_button_width_right,
                      &s.std_narrow_slider_height, &s.std_narrow_slider_width,
                      &s.std_button_shadow_width_left, &s.std_button_shadow_width_right})
    *size = 0;
  for (const Part& part : kParts)
    if (!(s.*part.picture = read_part(part.type, part.id, part.pixels))) break;
  if (s.std_button_left) {
    s.std_button_height = frame_height(s.std_button_left);
    s.std_button_width_left = frame_width(s.std_button_left);
  }
  if (s.std_button_right) s.std_button_width_right = frame_width(s.std_button_right);
  if (s.std_narrow_slider) {
    s.std_narrow_slider_height = frame_height(s.std_narrow_slider);
    s.std_narrow_slider_width = frame_width(s.std_narrow_slider);
  }
  // Narrow sliders draw this part as their thumb.
  narrow_slider_thumb() = {s.std_narrow_slider, s.std_narrow_slider_height, s.std_narrow_slider_width};
  if (s.std_button_shadow_left) s.std_button_shadow_width_left = frame_width(s.std_button_shadow_left);
  if (s.std_button_shadow_right) s.std_button_shadow_width_right = frame_width(s.std_button_shadow_right);
}

void dispose_interface_pictures() {
  PalettesState& s = palettes_state;
  // The thumb is cleared first because it shares the handle that the loop disposes of.
  narrow_slider_thumb() = {};
  for (char** PalettesState::*picture :
       {&PalettesState::palette_background, &PalettesState::drawer_bottom, &PalettesState::std_button_left,
        &PalettesState::std_button_right, &PalettesState::std_button_middle,
        &PalettesState::std_narrow_slider, &PalettesState::std_button_shadow_left,
        &PalettesState::std_button_shadow_right, &PalettesState::std_button_shadow_middle})
    dispose(s.*picture);
}

}  // namespace palettes
