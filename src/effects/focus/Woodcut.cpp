/*
 * Cuts a picture into flat palette colours with a black, thresholded line image multiplied over
 * them, and carries the dialog, preset and script support for it. do_woodcut prepares the palette,
 * asks the dialog, runs woodcut_rect inside an undo frame and records the result. The settings and
 * the palette are single shared objects that the dialog, preview, playback and recording all use,
 * so a call to calculate_color_set changes what each of them sees next. A token carries both
 * colour tables, which lets a recorded cut be repeated without deriving its colours again.
 */
#include "effects/focus/Woodcut.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/ResourceStore.h"
#include "colour/ColorSets.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsState.h"
#include "effects/core/RowBuffer.h"
#include "effects/focus/DatabaseConversions.h"
#include "effects/focus/FloatDatabase.h"
#include "effects/focus/PixelDatabase.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/pixels/SelectionWrites.h"
#include "effects/core/OwnToken.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"

namespace effects {

WoodcutSettings& woodcut_settings() {
  static WoodcutSettings settings;
  return settings;
}

WoodcutPalette& woodcut_palette() {
  static WoodcutPalette palette;
  return palette;
}

// The window is 0.25 wide and slides up with heaviness: 0 gives 0.275 to 0.525, 0.5 gives 0.375 to
// 0.625 and 1 gives 0.475 to 0.725.
WoodcutWindow woodcut_window(float heaviness) {
  const auto low = float(0.2 * double(heaviness) + 0.4 - 0.125);
  return {low, low + 0.25f};
}

// Replaces each pixel's colour by the fill paired with the nearest match colour and keeps its top
// byte. Four recent answers are cached by source colour alone, so the cache must be emptied
// whenever the tables or `n` may have changed; woodcut_rect does so before its row loop.
void separate_scanline(uint32_t* row, short count, const uint32_t* match, const uint32_t* fill, short n) {
  WoodcutPalette& p = woodcut_palette();
  for (short i = 0; i < count; ++i) {
    const uint32_t v = row[i], s = v & 0xFFFFFF;
    uint32_t result = 0;
    bool hit = false;
    for (short c = 0; c < p.ncache; ++c)
      if (p.cache[c].source == s) {
        result = p.cache[c].result;
        ++p.cache[c].hits;
        hit = true;
        break;
      }
    if (!hit) {
      long best = -1;
      short at = 0;
      for (short k = 0; k < n; ++k) {
        const long dr = long(s >> 16) - long(match[k] >> 16 & 0xFF);
        const long dg = long(s >> 8 & 0xFF) - long(match[k] >> 8 & 0xFF);
        const long db = long(s & 0xFF) - long(match[k] & 0xFF);
        const long d = dr * dr + dg * dg + db * db;
        // The strict comparison gives ties to the earlier entry. Grey 100 against black and white
        // scores 30000 and 72075, so it takes the black entry's fill.
        if (best < 0 || d < best) best = d, at = k;
      }
      // With an empty palette the colour passes through unchanged.
      result = n > 0 ? fill[at] : s;
      if (p.ncache < 4) {
        p.cache[p.ncache++] = {s, result, 1};
      } else {
        // The entry with the fewest hits makes room, the earliest one on a tie. The newcomer
        // starts at one hit, so frequent colours tend to stay.
        short least = 0;
        for (short c = 1; c < 4; ++c)
          if (p.cache[c].hits < p.cache[least].hits) least = c;
        p.cache[least] = {s, result, 1};
      }
    }
    row[i] = (v & 0xFF000000u) | (result & 0xFFFFFF);
  }
}

// Fills `match` from the current colour set (source 0) or from the pixels of `r` (source 1), then
// copies it to `fill`, which discards any separate fill colours held there. Any other source
// leaves both tables as they are and still answers true.
bool calculate_color_set(picture_database db, const Rect* r, uint32_t* match, uint32_t* fill) {
  WoodcutSettings& s = woodcut_settings();
  if (s.color_source == 0) {
    const short count = has_color_set() ? color_count() : 0;
    if (count <= 0) return false;
    // The colour set dictates the count, so the setting itself is overwritten; a set of 12 colours
    // makes n_colors 12.
    s.n_colors = std::min<short>(count, 256);
    for (short i = 0; i < s.n_colors; ++i) match[i] = color_at(i)->color & 0xFFFFFF;
  } else if (s.color_source == 1) {
    wk_start(kWoodcutPaletteTitle);
    wk_offset = 0;
    wk_stepfactor = 1.0f;
    unsigned long colours[256] = {};
    compute_color_set_database(db, r, std::clamp<short>(s.n_colors, 1, 256), colours, fracproc);
    wk_done();
    for (short i = 0; i < s.n_colors; ++i) match[i] = uint32_t(colours[i]) & 0xFFFFFF;
  } else {
    return true;
  }
  std::copy_n(match, s.n_colors, fill);
  // Remembering the origin lets woodcut_rect notice when a changed source or count makes the
  // palette stale.
  woodcut_palette().computed_source = s.color_source;
  woodcut_palette().computed_n = s.n_colors;
  return true;
}

// Works directly in the picture's own pixels, even for a preview, with `o` holding the original.
// For colour, `c` ends up with the softened image; for black, `p` becomes the line image. The row
// loop then merges the two, and a preview copies `o` back at the end.
bool woodcut_rect(picture* pic, Rect* rp, bool use_mask, bool preview) {
  if (!pic || !rp || !pic->color_db.valid()) return false;
  const Rect r = *rp;
  const short w = short(r.right - r.left);
  const long rows = r.bottom - r.top;
  if (w <= 0 || rows <= 0) return true;
  const WoodcutSettings& s = woodcut_settings();
  WoodcutPalette& pal = woodcut_palette();
  picture_database c, s1, s2, o;
  bool made = true;
  // Creation stops at the first failure, which is why release checks that each store is valid
  // before disposing of it.
  for (picture_database* d : {&c, &s1, &s2, &o})
    made = made && picture_database::new_database(*d, nullptr, pic->width, pic->height, 0xFF000000u,
                                                  kTileDataColour, false, 0, 0);
  RowBuffer a{size_t(w)}, b{size_t(w)};
  auto release = [&] {
    for (picture_database* d : {&c, &s1, &s2, &o})
      if (d->valid()) d->dispose();
  };
  if (!made || !a || !b) {
    release();
    return false;
  }
  // This handle refers to the picture's own store, so release leaves it out.
  picture_database p = pic->color_db;
  const bool colour = s.output_color != 0, black = s.output_black != 0;
  // The dialog changed where the colours come from, or how many: the palette follows.
  if (colour && (s.color_source == 0 || s.color_source == 1) &&
      (pal.computed_source != s.color_source || (s.color_source == 1 && pal.computed_n != s.n_colors)))
    calculate_color_set(p, &pal.source_rect, pal.match, pal.fill);
  // The palette is refreshed above while `p` still holds the untouched picture, and from the whole
  // target's rectangle, so a preview of a smaller area gets the same colours as the final cut.
  const PreviewRows& pane = effects_state().preview_rows;
  uint32_t* first_scan = nullptr;
  CPixelDatabase::FracProcPtr progress = nullptr;
  constexpr int kBusyCursor = 4, kArrowCursor = -1;
  if (preview) {
    first_scan = pane.start ? pane.start() : nullptr;
  } else {
    host_set_cursor(kBusyCursor);
    wk_start(kWoodcutProgressTitle);
    progress = fracproc;
  }
  // The divisor counts the stages below: copy, soften and swap for colour; luminance, highpass,
  // final conversion and two per erosion round for black; the backup copy and the row loop for
  // both. With both outputs and 2 rounds that is 3 + 7 + 2 = 12, and a stage added without
  // changing it would throw the progress off.
  wk_stepfactor = 1.0f / float(3 * colour + black * (2 * s.erosion_time + 3) + 2);
  wk_offset = 0;
  const auto step = [] { wk_offset += wk_stepfactor; };
  if (colour) copy_database(p, c, &r, progress, false), step();
  // The backup must be taken before the soften and the luminance conversion overwrite `p`.
  copy_database(p, o, &r, progress, false), step();
  if (colour) {
    CPixelDatabase k;
    k.Soften(pic, p, s1, r, s.color_edge, progress, true), step();
    // The soften changed `p`, so the swap moves the blurred image into `c` and returns the sharp
    // one to `p`, where the black stage needs it.
    swap_databases(p, c, &r, progress), step();
  }
  if (black) {
    // From here until convert_to_pixel `p` holds float luminance, so pixel reads of it have to
    // wait.
    convert_to_luminance(p, &r, progress), step();
    CFloatDatabase f;
    f.Highpass(p, s1, s2, r, s.black_edge, 1.0f, progress), step();
    const WoodcutWindow window = woodcut_window(s.heaviness);
    // Each round blurs the lines and then thresholds them again with the same window; zero rounds
    // go straight from the highpass to the conversion.
    for (short i = 0; i < s.erosion_time; ++i) {
      f.Soften(p, s1, r, s.erosion_edge, progress), step();
      transfer_database(p, &r, window.low, window.high, progress), step();
    }
    convert_to_pixel(p, &r, 0.5f, progress), step();
  }
  const bool canvas_target = pic == canvas::main_buffer;
  uint32_t* scan = first_scan;
  // With neither output on no row is written, and the picture stays as it was.
  if (colour || black) {
    // The palette may have changed since the last run, and cached answers would still give its old
    // colours.
    pal.ncache = 0;
    for (short y = r.top; y < r.bottom && (!preview || scan); ++y) {
      if (colour && black) {
        c->pb_get(y, r.left, w, a.data());
        separate_scanline(a.data(), w, pal.match, pal.fill, s.n_colors);
        p->pb_get(y, r.left, w, b.data());
        for (short x = 0; x < w; ++x) {
          const uint32_t ink = b[size_t(x)], col = a[size_t(x)];
          // Each channel is ink times colour over 256, so black ink gives black and white ink
          // darkens slightly: 255 with 200 gives 51000 >> 8 = 199. The green product already has
          // its result in bits 8 to 15 and needs a mask but no shift. The top byte becomes 0.
          b[size_t(x)] = (((ink >> 16 & 0xFF) * (col >> 16 & 0xFF)) >> 8) << 16 |
                         (((ink >> 8 & 0xFF) * (col >> 8 & 0xFF)) & 0xFF00) |
                         (((ink & 0xFF) * (col & 0xFF)) >> 8);
        }
      } else if (colour) {
        c->pb_get(y, r.left, w, b.data());
        separate_scanline(b.data(), w, pal.match, pal.fill, s.n_colors);
      } else {
        p->pb_get(y, r.left, w, b.data());
      }
      // `a` may still hold the separated colours, so it is loaded again with the original row for
      // the mask and the alpha.
      if (use_mask || (colour && canvas_target)) o->pb_get(y, r.left, w, a.data());
      if (use_mask) restore_frisket_mask(pic, y, r.left, w, b.data(), a.data(), false);
      if (preview) {
        std::copy_n(b.data(), w, scan);
        scan += pane.next_scan ? pane.next_scan(scan, w) : w;
        // Preview rows go to the pane and skip the write to `p` below.
        continue;
      }
      p->pb_put(y, r.left, w, b.data());
      // The alpha goes back after the pixels, because the row just put carries a zero top byte
      // when ink and colour were combined.
      if (colour && canvas_target) p->pb_put_alpha(y, r.left, w, a.data());
      if (progress) progress(float(y - r.top) / float(rows));
    }
  }
  if (preview) {
    if (first_scan && pane.end) pane.end(first_scan, short(rows));
    // Undoes the in-place stages, and runs even when the pane gave no buffer.
    copy_database(o, p, &r, nullptr, false);
  } else {
    wk_done();
    host_set_cursor(kArrowCursor);
  }
  release();
  return !preview || first_scan != nullptr;
}

namespace {

bool Worker(picture* pic, Rect* rect, bool use_mask, bool preview) {
  return woodcut_rect(pic, rect, use_mask, preview);
}

}  // namespace

// Finds the largest square pitch at which `n` swatches still fit. The loop ends one step past it,
// so the pitch is k + 1 and the swatch two pixels less. For 100 x 50 and 8 swatches, pitch 25
// gives 4 x 2 cells and 26 only 3 x 1, so the size is 23. The limit on k ends the loop when `n` is
// 0.
WoodcutSwatchLayout woodcut_swatch_layout(short width, short height, short n) {
  int k = 1;
  while (k < 32767 && (height / (k + 2)) * (width / (k + 2)) >= n) ++k;
  const short size = short(k - 1), pitch = short(k + 1);
  return {size, pitch, short(width / pitch), short(height / pitch)};
}

Rect woodcut_swatch_rect(const Rect& r, const WoodcutSwatchLayout& layout, short i) {
  // An area too narrow for one column would otherwise divide by zero.
  const short columns = std::max<short>(layout.columns, 1);
  const short c = short(i % columns), j = short(i / columns);
  const short top = short(r.top + 1 + j * layout.pitch), left = short(r.left + 1 + c * layout.pitch);
  return Rect{top, left, short(top + layout.size), short(left + layout.size)};
}

// The test widens each swatch by its one-pixel border, so neighbouring cells meet without gaps and
// a click between two swatches still picks one. Points outside the cells give -1.
short woodcut_swatch_at(const Rect& r, short n, Point p) {
  const WoodcutSwatchLayout layout =
      woodcut_swatch_layout(short(r.right - r.left), short(r.bottom - r.top), n);
  for (short i = 0; i < n && i < layout.columns * layout.rows; ++i) {
    const Rect s = woodcut_swatch_rect(r, layout, i);
    if (p.v >= s.top - 1 && p.v < s.bottom + 1 && p.h >= s.left - 1 && p.h < s.right + 1) return i;
  }
  return -1;
}

// Ties go to the lower index. An empty table also answers 0, so callers must check `n` before
// using the result as an index.
short woodcut_nearest_fill(uint32_t rgb, const uint32_t* fill, short n) {
  short best = 0;
  long best_d = -1;
  for (short i = 0; i < n; ++i) {
    const long dr = long(rgb >> 16 & 0xFF) - long(fill[i] >> 16 & 0xFF);
    const long dg = long(rgb >> 8 & 0xFF) - long(fill[i] >> 8 & 0xFF);
    const long db = long(rgb & 0xFF) - long(fill[i] & 0xFF);
    const long d = dr * dr + dg * dg + db * db;
    if (best_d < 0 || d < best_d) best = i, best_d = d;
  }
  return best;
}

int16_t get_WCPS_resid() { return platform::ResourceStore::Instance().UniqueID(kWoodcutPresetType); }

// A preset is a raw image of the leading bytes of WoodcutSettings, so moving or resizing those
// fields changes the meaning of stored presets. A short body is ignored and extra bytes are not
// read.
void woodcut_preset_unpacker(std::span<const uint8_t> body) {
  if (body.size() < kWoodcutPresetSize) return;
  std::memcpy(static_cast<void*>(&woodcut_settings()), body.data(), kWoodcutPresetSize);
}

namespace {

const EffectCommand& WoodcutCommand() {
  WoodcutSettings& s = woodcut_settings();
  // The dialog's settings (restored on Cancel); the token is written and read below.
  static const EffectSetting settings[] = {
      {"black_edge", SettingKind::Float, &s.black_edge, 0, 100, 450, 0, 0},
      {"erosion_time", SettingKind::Short, &s.erosion_time, 0, 20, 455, 0, 0},
      {"erosion_edge", SettingKind::Float, &s.erosion_edge, 0, 100, 451, 0, 0},
      {"heaviness", SettingKind::Float, &s.heaviness, 0, 1, 452, 0, 0},
      {"color_source", SettingKind::Short, &s.color_source, 0, 2, 478, 0, 0},
      {"n_colors", SettingKind::Short, &s.n_colors, 1, 256, 456, 0, 0},
      {"color_edge", SettingKind::Float, &s.color_edge, 0, 100, 454, 0, 0},
      {"output_black", SettingKind::Flag, &s.output_black, 0, 1, 464, 0, 0},
      {"output_color", SettingKind::Flag, &s.output_color, 0, 1, 465, 0, 0},
  };
  // The second number in each row is an index into `settings`, as it is for the check boxes, while
  // the radios give it last. Inserting or reordering a setting means renumbering all three tables.
  // The bounds are in 16.16.
  static const EffectSlider sliders[] = {
      {9, 0, 1L << 16, 100L << 16, 6553, 152, 1},      {10, 1, 0, 20L << 16, 1L << 16, 153, 3},
      {11, 2, 1L << 16, 100L << 16, 6553, 154, 1},     {12, 3, 0, 1L << 16, 65, 155, 0},
      {15, 5, 1L << 16, 256L << 16, 1L << 16, 157, 3}, {16, 6, 0, 100L << 16, 6553, 158, 1},
  };
  // Item 13 takes the colour set (0), item 14 the image (1).
  static const EffectRadios sources[] = {{13, 2, 4}};
  static const EffectCheckBox outputs[] = {{7, 7}, {8, 8}};
  static const EffectPresets kPresets{
      kWoodcutPresetType,     &s, kWoodcutPresetSize, kWoodcutPresetMenu, 4, 5, 6, get_WCPS_resid,
      woodcut_preset_unpacker};
  static const EffectCommand command{.token = kTokenWoodcut,
                                     .keyword = "woodcut",
                                     .dialog = kWoodcutDialog,
                                     .progress_title = kWoodcutProgressTitle,
                                     .settings = settings,
                                     .sliders = sliders,
                                     .popups = {},
                                     .worker = Worker,
                                     .handler = proc_woodcut,
                                     .use_mask = &s.use_mask,
                                     .radios = sources,
                                     .run = [](short from_script) { do_woodcut(from_script); },
                                     .checks = outputs,
                                     .presets = &kPresets};
  return command;
}

// What a token carries.
struct Token {
  WoodcutSettings g;
  uint32_t match[256] = {}, fill[256] = {};
};

void PutShort(session_channel* channel, short v) { token_put_to(channel, &v, 2, kValueShorts); }
bool GetShort(session_channel* channel, short* v) {
  return session_get_bytes(channel, v, 2, kValueShorts) == kReadOk;
}

// Lays out four floats, five shorts and then `n` colours of each table, so the colours start 26
// bytes into the body and two colours make 42 bytes. Read and its editor offsets depend on this
// order, which differs from that of the script text.
void Write(session_channel* channel, const Token& t) {
  const short n = std::clamp<short>(t.g.n_colors, 1, 256);
  token_header h{kTokenWoodcut, 0, woodcut_token_length(n)};
  token_put_to(channel, &h, sizeof h, kValueHeader);
  for (float f : {t.g.black_edge, t.g.erosion_edge, t.g.heaviness, t.g.color_edge})
    put_token_float(channel, f);
  for (short v : {t.g.erosion_time, n, t.g.color_source, short(t.g.output_black), short(t.g.output_color)})
    PutShort(channel, v);
  for (short i = 0; i < n; ++i) token_put_to(channel, &t.match[i], 4, kValueLongs3);
  for (short i = 0; i < n; ++i) token_put_to(channel, &t.fill[i], 4, kValueLongs3);
}

bool Parse(session_channel* channel, char** text) {
  Token t;
  WoodcutSettings& g = t.g;
  // The flags are single bytes in the settings, so they are parsed through shorts first.
  short black = 0, colour = 0;
  if (!kw_float(text, "black_edge", &g.black_edge, 0, 100) ||
      !kw_short(text, "erosion_time", &g.erosion_time, 0, 20) ||
      !kw_float(text, "erosion_edge", &g.erosion_edge, 0, 100) ||
      !kw_float(text, "heaviness", &g.heaviness, 0, 1) ||
      !kw_short(text, "color_source", &g.color_source, 0, 2) ||
      !kw_short(text, "n_colors", &g.n_colors, 1, 256) ||
      !kw_float(text, "color_edge", &g.color_edge, 0, 100) || !kw_short(text, "output_black", &black, 0, 1) ||
      !kw_short(text, "output_color", &colour, 0, 1) || !assure_eol(text))
    return false;
  g.output_black = (unsigned char)black, g.output_color = (unsigned char)colour;
  char line[kScriptLineBuffer];
  for (uint32_t* table : {t.match, t.fill}) {
    const char* keyword = table == t.match ? "match_color" : "fill_color";
    for (short i = 0; i < g.n_colors; ++i) {
      short c[3];
      if (!continuation_line(text, line, keyword) || !kw_short(text, "red", &c[0], 0, 255) ||
          !kw_short(text, "green", &c[1], 0, 255) || !kw_short(text, "blue", &c[2], 0, 255) ||
          !assure_eol(text))
        return false;
      table[i] = uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | uint32_t(c[2]);
    }
  }
  if (!continuation_line(text, line, "end_woodcut")) return false;
  // The token is written once the closing line has been accepted, so a faulty script line leaves
  // no partial token behind.
  Write(channel, t);
  return true;
}

bool Read(session_channel* channel, const token_header& header, Token& t, bool editor) {
  // The editor's controls point at fixed distances from the start of the body, so this offset has
  // to be taken before any value is read.
  long at = get_session_offset(channel);
  if (editor) {
    add_sl_slider_float(450, at, 0, 100, 0.1f, 3);
    add_sl_slider_float(451, at + 4, 0, 100, 0.1f, 3);
    add_sl_slider_float(452, at + 8, 0, 1, 0.001f, 0);
    add_sl_slider_float(454, at + 12, 0, 100, 0.1f, 3);
    add_sl_short(455, at + 16, 0, 20);
    add_sl_short(456, at + 18, 1, 256);
    add_sl_radio_buttons(478, at + 20, 3);
    add_sl_short(464, at + 22, 0, 1);
    add_sl_short(465, at + 24, 0, 1);
  }
  WoodcutSettings& g = t.g;
  short black = 0, colour = 0;
  if (!get_token_float(channel, &g.black_edge) || !get_token_float(channel, &g.erosion_edge) ||
      !get_token_float(channel, &g.heaviness) || !get_token_float(channel, &g.color_edge) ||
      !GetShort(channel, &g.erosion_time) || !GetShort(channel, &g.n_colors) ||
      !GetShort(channel, &g.color_source) || !GetShort(channel, &black) || !GetShort(channel, &colour))
    return false;
  g.output_black = black != 0, g.output_color = colour != 0;
  // The count is checked before the loops below use it to index tables of 256, and the header
  // length must agree with it.
  if (g.n_colors < 1 || g.n_colors > 256 || header.length != woodcut_token_length(g.n_colors)) return false;
  for (uint32_t* table : {t.match, t.fill})
    for (short i = 0; i < g.n_colors; ++i) {
      if (editor) add_sl_Pixel(table == t.match ? 481 : 482, get_session_offset(channel));
      if (session_get_bytes(channel, &table[i], 4, kValueLongs3) != kReadOk) return false;
    }
  return true;
}

// Prints the keywords in the order Parse expects, including the colour lines and the closing line,
// so the output can be read back as a script.
void Print(const Token& t) {
  const WoodcutSettings& g = t.g;
  char out[320];
  std::snprintf(out, sizeof out,
                "woodcut black_edge %8.5f erosion_time %d erosion_edge %8.5f heaviness %8.5f color_source %d "
                "n_colors %d color_edge %8.5f output_black %d output_color %d\n",
                double(g.black_edge), int(g.erosion_time), double(g.erosion_edge), double(g.heaviness),
                int(g.color_source), int(g.n_colors), double(g.color_edge), int(g.output_black),
                int(g.output_color));
  script_output(out);
  for (const uint32_t* table : {t.match, t.fill})
    for (short i = 0; i < g.n_colors; ++i) {
      std::snprintf(out, sizeof out, "  %s red %d green %d blue %d\n",
                    table == t.match ? "match_color" : "fill_color", int(table[i] >> 16 & 0xFF),
                    int(table[i] >> 8 & 0xFF), int(table[i] & 0xFF));
      script_output(out);
    }
  script_output("end_woodcut\n");
}

}  // namespace

void do_woodcut(short from_script, EffectCommandDialog dialog) {
  EffectTarget t;
  if (!resolve_target(t, from_script != 0)) return;
  WoodcutSettings& s = woodcut_settings();
  s.use_mask = !t.plain;
  WoodcutPalette& pal = woodcut_palette();
  pal.source_rect = t.rect;
  // Runs before the dialog so that the palette already fits this target when the dialog opens. If
  // no colour set is available the previous tables remain, since the answer is not used.
  calculate_color_set(t.pic->color_db, &t.rect, pal.match, pal.fill);
  if (!from_script && (!dialog || !dialog(WoodcutCommand(), t.pic, t.rect))) return;
  Rect r = t.rect;
  // A failed save or cut leaves here, before anything is recorded.
  if (!run_in_undo_frame(
          t.doc, [&] { return save_target_for_undo(t, t.rect, short(kTokenWoodcut)); },
          [&] { return woodcut_rect(t.pic, &r, s.use_mask, false); }))
    return;
  finish_effect(t, nullptr);
  Rect shown = t.doc->effect_rect;
  inval_picture_rect(t.doc, &shown);
  rec_woodcut();
}

void rec_woodcut() {
  Token t;
  // Works on a copy, so the change of source below does not reach the user's own settings.
  t.g = woodcut_settings();
  // A played token paints with exactly this palette.
  t.g.color_source = 2;
  std::copy_n(woodcut_palette().match, 256, t.match);
  std::copy_n(woodcut_palette().fill, 256, t.fill);
  Write(nullptr, t);
}

namespace {

// The token's settings and palette, the mask choice as it stands, and the cut made.
void Play(const Token& t) {
  const bool keep_mask = woodcut_settings().use_mask;
  woodcut_settings() = t.g;
  woodcut_settings().use_mask = keep_mask;
  std::copy_n(t.match, 256, woodcut_palette().match);
  std::copy_n(t.fill, 256, woodcut_palette().fill);
  // Source 2 keeps the tables just copied in. A script that names source 0 or 1 has them derived
  // afresh by do_woodcut when that succeeds.
  do_woodcut(1);
}

}  // namespace

bool proc_woodcut(short op, session_channel* channel, token_header* header, char** text, bool) {
  static constexpr OwnToken<Token> kForm{"woodcut", kTokenWoodcut, proc_woodcut, Parse, Read, Print, Play};
  return handle_own_token(kForm, op, channel, header, text);
}

}  // namespace effects
