/*
 * Colours each pixel by adding a tiled grain byte to its brightness and cutting the sum at a
 * threshold softened by the contrast. One settings object and one pattern object are shared by the
 * command table, the loader and the row loop. The table names PreparePopArt and PopArtWorker; both
 * can load the pattern, and the worker then calls pop_art_fill, which pairs source values with
 * grain bytes row by row and lets pop_art_pixel choose the colour. A pattern must be installed
 * before a fill. Script text takes its own path, with ParsePopArt writing the values that
 * PrintPopArt reads back.
 */
#include "effects/esoterica/PopArtFill.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "base/ResourceStore.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectRows.h"
#include "effects/core/EffectsHooks.h"
#include "effects/fill/Fill.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Picture.h"
#include "picture/pixels/TemporaryRasters.h"
#include "picture/records/UserMask.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "raster/RIP.h"
#include "raster/colour/ColourMix.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/FillSourceHooks.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"
#include "transform/PaperResize.h"

namespace effects {

// A function static is built on first use and never moves, so the field addresses that
// pop_art_command() stores in its tables stay valid.
PopArtSettings& pop_art_settings() {
  static PopArtSettings settings;
  return settings;
}

PopArtPattern& pop_art_pattern() {
  static PopArtPattern pattern;
  return pattern;
}

namespace {

constexpr platform::ResType kPatternType = platform::MakeResType("QZPG");
constexpr int32_t kScaleOne = 0x10000;
// A stored row takes the larger of width + 240 and 300 bytes: a pattern 50 wide gets rows of 300,
// one 100 wide rows of 340.
constexpr int kPatternStrideExtra = 240, kPatternMinStride = 300;
constexpr long kLargePattern = 100000;
constexpr uint32_t kPopArtTokenLength = 36;

// Copies the bytes out because a field may lie unaligned, as a 32-bit value at byte 18 can. The
// caller must know that the block holds at + sizeof(T) bytes.
template <typename T>
T Field(const char* block, size_t at) {
  T v;
  std::memcpy(&v, block + at, sizeof v);
  return v;
}

bool PopArtWorker(picture* target, Rect* rect, bool use_mask, bool preview) {
  // The pattern follows the live scale and inverted flag: loaded before the run, and before a
  // pane only when either changed.
  const PopArtSettings& s = pop_art_settings();
  const PopArtPattern& p = pop_art_pattern();
  // The result can be ignored: after a failed load the earlier pattern stays installed and is
  // used, and with none at all pop_art_fill returns false.
  if (!preview || p.empty() || p.scale != s.scale || p.inverted != s.inverted) load_pop_art_fill_pattern();
  return pop_art_fill(target, rect, pop_art_settings().using_source, use_mask, preview);
}

// The gradient is laid over the effect rectangle, centred on it, before any dialog.
bool PreparePopArt(const EffectTarget& t) {
  const FillSourceHooks& sources = fill_source_hooks();
  if (sources.set_gradient_area) {
    const Rect& r = t.rect;
    sources.set_gradient_area(r, short((r.left + r.right) / 2), short((r.top + r.bottom) / 2));
    // Selection rows are rounded up to whole bytes, so a rectangle 100 wide has rows of (100 + 7)
    // / 8 = 13 bytes. Plain targets, layers and hosts without this hook go to the rectangle
    // branch.
    if (!t.plain && !t.layer && sources.bitsetextents) {
      const std::vector<uint8_t> bits = fill_selection_bits(r);
      sources.bitsetextents(bits.data(), (r.right - r.left + 7) / 8);
    } else if (sources.rectextents) {
      sources.rectextents();
    }
  }
  // A failed load stops the command only when no earlier pattern is installed.
  return load_pop_art_fill_pattern() || !pop_art_pattern().empty();
}

// The shift binds tighter than the mask: 0x123456 shifted by 8 is 0x1234, and the mask leaves
// 0x34.
short Channel(uint32_t colour, int shift) { return short(colour >> shift & 0xFF); }

// The text form gives the scale with one decimal and each colour by its channels.
bool ParsePopArt(session_channel* channel, char** line) {
  short using_source = 1, inverted = 0;
  int32_t scale = kScaleOne;
  double contrast = 0;
  if (!kw_short(line, "using", &using_source, 1, 7) || !kw_fixed(line, "scale", &scale, 0.25, 2.0))
    return false;
  uint32_t colours[2] = {0, 0};
  static const char* const kNames[2][3] = {{"red1", "green1", "blue1"}, {"red2", "green2", "blue2"}};
  for (int c = 0; c < 2; ++c)
    for (int k = 0; k < 3; ++k) {
      short v = 0;
      if (!kw_short(line, kNames[c][k], &v, 0, 255)) return false;
      // Red is read first and ends in bits 16 to 23: 18, 52 and 86 give 0x12, 0x1234 and then
      // 0x123456. The top byte stays 0.
      colours[c] = colours[c] * 256 + uint32_t(v);
    }
  if (!kw_short(line, "inverted", &inverted, 0, 1) || !kw_double(line, "contrast", &contrast, 0.0, 4.0) ||
      !assure_eol(line))
    return false;
  // Nothing reaches the channel until the whole line has parsed, so a bad line leaves no partial
  // token. The order, sizes and kinds of these writes must match the reads in PrintPopArt.
  token_header h{kTokenPopArt, 0, kPopArtTokenLength};
  token_put_inner(channel, &h, sizeof h, kValueHeader);
  token_put_inner(channel, &using_source, 2, kValueShorts);
  token_put_inner(channel, &scale, 4, kValueLongs3);
  for (uint32_t& c : colours) token_put_inner(channel, &c, 4, kValueLongs);
  token_put_inner(channel, &inverted, 2, kValueShorts);
  token_put_inner(channel, &contrast, 8, kValueExtended);
  return true;
}

// A nonzero result from session_get_bytes counts as failure and returns before any text is output.
// Printing rounds the scale to a tenth, so 1.27 reads back as 1.3.
bool PrintPopArt(session_channel* channel) {
  short using_source = 0, inverted = 0;
  int32_t scale = 0;
  uint32_t c[2] = {0, 0};
  double contrast = 0;
  if (session_get_bytes(channel, &using_source, 2, kValueShorts) ||
      session_get_bytes(channel, &scale, 4, kValueLongs3))
    return false;
  for (uint32_t& v : c)
    if (session_get_bytes(channel, &v, 4, kValueLongs)) return false;
  if (session_get_bytes(channel, &inverted, 2, kValueShorts) ||
      session_get_bytes(channel, &contrast, 8, kValueExtended))
    return false;
  char text[320];
  std::snprintf(
      text, sizeof text,
      "pop_art using %d scale %4.1f red1 %d green1 %d blue1 %d red2 %d green2 %d blue2 %d inverted %d "
      "contrast %8.5f\n",
      using_source, scale / 65536.0, Channel(c[0], 16), Channel(c[0], 8), Channel(c[0], 0), Channel(c[1], 16),
      Channel(c[1], 8), Channel(c[1], 0), inverted, contrast);
  script_output(text);
  return true;
}

}  // namespace

bool pop_art_pattern_from(char** texture) {
  const PopArtSettings& s = pop_art_settings();
  // At scale 1.0 the caller's handle is read directly; a resampled copy belongs to this function.
  // release() frees just that copy and has to run on each way out, after the last read through
  // image.
  char** scaled = s.scale != kScaleOne ? resize_paper_texture(texture, s.scale) : nullptr;
  char** image = scaled ? scaled : texture;
  auto release = [&] {
    if (scaled) FullDisposeHandle(scaled);
  };
  // A null image counts as size 0 and leaves by the same exit as a short one, before any header
  // field is read.
  const long size = image ? GetHandleSize(image) : 0;
  if (size < kPaperHeaderSize) {
    release();
    host_stop_alert(kAlertPopArtPatternMissing);
    return false;
  }
  const int16_t width = Field<int16_t>(*image, 2), height = Field<int16_t>(*image, 4);
  const uint32_t offset = Field<uint32_t>(*image, 18);
  if (width <= 0 || height <= 0) {
    release();
    host_stop_alert(kAlertPopArtPatternEmpty);
    return false;
  }
  // The first test keeps the unsigned subtraction from wrapping when the offset lies past the end.
  // With size 1000 and offset 200, a 32 x 25 image needs exactly the 800 bytes that remain and
  // passes.
  if (offset > uint32_t(size) || uint64_t(size) - offset < uint64_t(width) * uint64_t(height)) {
    release();
    host_stop_alert(kAlertPopArtPatternMissing);
    return false;
  }
  // The new pattern is made before the old one goes, so a failure leaves a pattern to read.
  const int stride = std::max(width + kPatternStrideExtra, kPatternMinStride);
  std::shared_ptr<uint8_t[]> body(new (std::nothrow) uint8_t[size_t(height) * size_t(stride)]);
  if (!body) {
    release();
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  const auto* pixels = reinterpret_cast<const uint8_t*>(*image + offset);
  for (int r = 0; r < height; ++r) {
    uint8_t* row = body.get() + size_t(r) * size_t(stride);
    const uint8_t* from = pixels + size_t(r) * size_t(width);
    for (int c = 0; c < stride; ++c) row[c] = from[c % width];
  }
  PopArtPattern& p = pop_art_pattern();
  p.body = std::move(body);
  p.rows = height;
  p.width = width;
  p.stride = stride;
  // PopArtWorker compares these two with the live settings to decide whether a preview pane needs
  // a reload.
  p.scale = s.scale;
  p.inverted = s.inverted;
  release();
  if (s.scale != kScaleOne || long(width) * height > kLargePattern) resume_mem_with_mainbuf();
  // The inversion edits the installed body in place, so it has to follow the assignments above. It
  // must run once per fresh body, since a second pass would restore the original grain.
  if (s.inverted) pop_art_invert_grain();
  return true;
}

bool load_pop_art_fill_pattern() {
  const EffectsHooks& host = effects_hooks();
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  char** copy = nullptr;
  {
    // Without the program's own file open (a tool, a test) the open resource files are searched.
    const short file = host.application_resource_file ? host.application_resource_file() : short(-1);
    platform::CurrentResourceFileScope scope(file, store);
    platform::ResourceHandle res = file == -1   ? store.Get(kPatternType, kPopArtPatternId)
                                   : scope.ok() ? store.GetOne(kPatternType, kPopArtPatternId)
                                                : nullptr;
    if (!res) {
      host_stop_alert(kAlertPopArtPatternMissing);
      return false;
    }
    RIP_memory_prep(res->data.size() + 0x20000);
    // With the bytes in a handle of its own, the resource can be released before the pattern is
    // built. The handle is freed below whether or not the pattern was accepted.
    copy = FullNewHandle(long(res->data.size()));
    if (copy) std::copy(res->data.begin(), res->data.end(), *copy);
    store.Release(res);
  }
  if (!copy) {
    host_stop_alert(kAlertPopArtPatternMissing);
    return false;
  }
  const bool loaded = pop_art_pattern_from(copy);
  FullDisposeHandle(copy);
  return loaded;
}

// With bytes from 40 to 200 the sum is 240, so 40 becomes 200 and 90 becomes 150. Results stay
// between the two extremes, so the cast back to a byte loses nothing.
void pop_art_invert_grain() {
  PopArtPattern& p = pop_art_pattern();
  if (p.empty()) return;
  uint8_t smallest = 255, largest = 0;
  for (int r = 0; r < p.rows; ++r) {
    const uint8_t* row = p.body.get() + size_t(r) * size_t(p.stride);
    // The first width bytes are enough to find the extremes, as the rest of the row repeats them.
    // The subtraction below covers the full stride so that the repeats stay equal.
    const auto [lo, hi] = std::minmax_element(row, row + p.width);
    smallest = std::min(smallest, *lo);
    largest = std::max(largest, *hi);
  }
  const int sum = smallest + largest;
  for (size_t i = 0, n = size_t(p.rows) * size_t(p.stride); i < n; ++i) p.body[i] = uint8_t(sum - p.body[i]);
}

void pop_art_grain_get(short y, short x, short count, unsigned char* bytes) {
  const PopArtPattern& p = pop_art_pattern();
  if (p.empty()) {
    std::fill_n(bytes, count, uint8_t(0));
    return;
  }
  // The remainder takes the sign of the dividend, so row -1 of a 64-row pattern gives -1, which
  // the correction turns into 63.
  int row = y % p.rows, column = x % p.width;
  if (row < 0) row += p.rows;
  if (column < 0) column += p.width;
  const uint8_t* line = p.body.get() + size_t(row) * size_t(p.stride);
  for (short i = 0; i < count; ++i) {
    bytes[i] = line[column];
    // Wraps at width, since stride need not be a multiple of it: with width 100 and stride 340,
    // running to the row's end would jump from byte 39 to byte 0.
    if (++column == p.width) column = 0;
  }
}

// At contrast 3.0, c is 9.0 and v = 9t + 128. A grain byte of 128 stretches to 133, so brightness
// 112 gives t = 0 and v = 128, a blend; brightness 97 gives v = -7, the dot colour; brightness 127
// gives v = 263, the background. The blend spans t from -14 to 14. Contrast 0 makes v 128 for
// every pixel.
uint32_t pop_art_pixel(int b, int g, int32_t c, uint32_t dot, uint32_t background) {
  // 68157 / 65536 stretches the pattern's 0..255 to 0..265.
  const int t = ((g * 68157) >> 16) + b - 245;
  // For brightness 0 to 255, t runs from -245 to 275. The highest contrast setting, 4.0, makes c
  // 16.0, so v stays within -3792 to 4528 and fits int16_t.
  const auto v = int16_t((int64_t(t) * c >> 16) + 128);
  if (v >= 255) return background & 0x00FFFFFFu;
  if (v <= 0) return dot & 0x00FFFFFFu;
  // Multiplying by 257 widens a byte to 16 bits by repeating it: 0x80 becomes 0x8080.
  return mix_colors(dot, background, uint16_t(v * 257)) & 0x00FFFFFFu;
}

const EffectCommand& pop_art_command() {
  PopArtSettings& s = pop_art_settings();
  // Row order matters: the second number in each slider, popup, swatch and check box below matches
  // the position of its setting here, such as 1 for scale and 5 for contrast. The slider limits
  // are 16.16 even for contrast, which is stored as a double: 0x40000 is 4.0.
  static const EffectSetting settings[] = {
      {"using", SettingKind::Short, &s.using_source, 1, 7, 0, 0, 0, nullptr, true},
      {"scale", SettingKind::Fixed, &s.scale, 0.25, 2.0, 231, 0.05, 0, "%4.1f", true},
      {"dotcolor", SettingKind::Colour, &s.dot_colour, 0, 0xFFFFFF, 410, 0, 0, nullptr, true},
      {"bgcolor", SettingKind::Colour, &s.background, 0, 0xFFFFFF, 178, 0, 0, nullptr, true},
      {"inverted", SettingKind::Short, &s.inverted, 0, 1, 319, 0, 0, nullptr, true},
      {"contrast", SettingKind::Double, &s.contrast, 0.0, 4.0, 182, 1.0 / 256, 0, "%8.5f", true},
  };
  // Both read out as numbers with two decimals.
  static const EffectSlider sliders[] = {{6, 1, 0x4000, 0x20000, 3277, 25, 1},
                                         {10, 5, 0, 0x40000, 256, 136, 1}};
  static const EffectPopup popups[] = {{5, 0, kPopArtSourceMenu, kPopArtSourceMenu}};
  static const EffectSwatch swatches[] = {{7, 2, kPopArtDotPrompt, kPopArtPromptList},
                                          {8, 3, kPopArtBackgroundPrompt, kPopArtPromptList}};
  static const EffectCheckBox checks[] = {{9, 4}};
  static const EffectCommand command{.token = kTokenPopArt,
                                     .keyword = "pop_art",
                                     .dialog = kPopArtDialog,
                                     .progress_title = kPopArtProgressTitle,
                                     .settings = settings,
                                     .sliders = sliders,
                                     .popups = popups,
                                     .worker = PopArtWorker,
                                     .handler = proc_pop_art,
                                     .use_mask = &s.use_mask,
                                     .swatches = swatches,
                                     .sources = &kPopArtSources,
                                     .source_setting = 0,
                                     .checks = checks,
                                     .prepare = PreparePopArt};
  return command;
}

bool pop_art_fill(picture* target, Rect* rect, short using_source, bool use_mask, bool preview) {
  // A pattern that never loaded is never read.
  if (!target || pop_art_pattern().empty()) return false;
  const StrengthSource source = source_of(kPopArtSources, using_source);
  // Stays null unless the source is a mask, and later also decides how brightness is read. A mask
  // source without a row ends the fill before any pixel changes.
  const mask_entry* entry =
      source == StrengthSource::Mask ? source_mask_row(kPopArtSources, using_source) : nullptr;
  if (source == StrengthSource::Mask && !entry) return false;
  // A mask channel or layer mask is the source: the selection is not obeyed.
  const bool stored_mask = entry && mask_type_has_store(entry->type);
  if (stored_mask) use_mask = false;
  const PopArtSettings& s = pop_art_settings();
  const int32_t c = pop_art_contrast_factor(s.contrast);
  const EffectsHooks& host = effects_hooks();
  const FillSourceHooks& gradient = fill_source_hooks();
  if (source == StrengthSource::Gradient && gradient.test_update_ramp) gradient.test_update_ramp();
  // Clone source and masks lie in canvas coordinates; the pattern in the target's own.
  const short dv = target->is_document ? 0 : target->origin_v;
  // On a layer with origin_h 40, column 10 of the target reads column 50 of the clone source or
  // mask.
  const short dh = target->is_document ? 0 : target->origin_h;
  const size_t width = size_t(rect->right > rect->left ? rect->right - rect->left : 0);
  // Scratch for one row, reused by each; a row's count must not exceed the rectangle's width.
  std::vector<uint32_t> values(width);
  std::vector<uint8_t> pattern(width);
  return effect_rows(
      target, *rect, use_mask, preview, kPopArtProgressTitle,
      [&](uint32_t* row, short y, short left, short count) {
        switch (source) {
          case StrengthSource::Gradient:
            // Clearing first keeps the previous row's values from showing through when the hook is
            // unset or leaves part of the row unwritten.
            std::fill(values.begin(), values.end(), 0u);
            if (gradient.ramp_scan) gradient.ramp_scan(values.data(), left, y, count);
            break;
          case StrengthSource::Clone:
            std::fill(values.begin(), values.end(), 0u);
            if (host.clone_get) host.clone_get(short(y + dv), short(left + dh), count, values.data());
            break;
          // A mask type without a store also lands here: the row's own pixels are copied, and
          // their top byte then serves as the brightness.
          default:
            if (stored_mask && entry->mask)
              get_mask_span(entry->mask, short(y + dv), short(left + dh), count, values.data(), 3);
            else std::copy_n(row, count, values.data());
            break;
        }
        pop_art_grain_get(y, left, count, pattern.data());
        for (short i = 0; i < count; ++i) {
          const uint32_t v = values[size_t(i)];
          const int b = entry ? int(v >> 24) : luminance_rounded(v);
          row[i] =
              (row[i] & 0xFF000000u) | pop_art_pixel(b, pattern[size_t(i)], c, s.dot_colour, s.background);
        }
      });
}

void do_pop_art_fill(short from_script, EffectCommandDialog dialog) {
  do_effect(pop_art_command(), from_script, dialog);
}

void rec_pop_art() { rec_effect(pop_art_command()); }

// The settings table has one entry per colour while the text form uses three keywords for each, so
// parsing and printing are handled here and other operations go to proc_effect.
bool proc_pop_art(short op, session_channel* channel, token_header* header, char** text, bool) {
  if (op == kHandlerParseText) return ParsePopArt(channel, text);
  if (op == kHandlerPrintText) return PrintPopArt(channel);
  return proc_effect(pop_art_command(), op, channel, header, text);
}

}  // namespace effects
