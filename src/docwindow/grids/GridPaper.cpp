/*
 * Paints a regular grid behind the pixels of the current picture and carries the same settings
 * through script tokens and script text. do_grid_paper renders each row with get_grid, which reads
 * the global grid_paper_definition, combines it with the picture's row and hands over the
 * recording once all rows are done. proc_grid_paper is the script side: Values is the form between
 * its steps, filled by Parse or Read and used by Put, Print or Apply. Put, Read and the editor's
 * offsets share one byte layout, so they must change together.
 */
#include "docwindow/grids/GridPaper.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "picture/records/GridDefinition.h"
#include "docwindow/grids/GridPaperRows.h"
#include "effects/core/EffectFrame.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoRedo.h"
#include "raster/colour/ColourMix.h"
#include "scripting/Recorders.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr short kTitleGridPaper = 47;
// Five floats, two colours and five shorts make 20 + 8 + 10 = 38 bytes; the other 8 come before
// them, where the editor's offsets begin. A value added to Put changes this number as well.
constexpr uint32_t kTokenLength = 46;

void combine(uint32_t& p, uint32_t g, bool through_selection) {
  uint32_t const top = p & 0xFF000000u;
  if (through_selection) {
    p = top | (g & 0x00FFFFFFu);
    return;
  }
  // The factor 257 spreads 0 to 255 over the full 16-bit weight, 255 * 257 being 65535. With m =
  // 128 the grid's weight is 127 * 257 = 32639, about half. The mask after mixing keeps the
  // picture's own top byte.
  uint32_t const m = p >> 24;
  if (m == 0) p = g & 0x00FFFFFFu;
  else if (m != 255) p = top | (mix_colors(p, g, static_cast<unsigned short>((255 - m) * 257)) & 0x00FFFFFFu);
}

// The token's values in order.
struct Values {
  float offsetX, offsetY, spacingX, spacingY, thickness;
  int32_t line, paper;
  int16_t kind, unitsX, unitsY, unitsT, transparent;
};

// The braces fill Values by position, so the order here must follow the struct's.
Values ValuesOf(grid_def const& d) {
  return {d.offsetX,
          d.offsetY,
          d.spacingX,
          d.spacingY,
          d.thickness,
          int32_t(d.lineColor),
          int32_t(d.paperColor),
          d.kind,
          d.unitsX,
          d.unitsY,
          d.unitsThickness,
          int16_t(d.transparent)};
}

// Without a channel the token goes out through token_put, which is how rec_grid_paper records;
// with one, the bytes go to that channel. The header has to come first and the values in exactly
// the order Read takes them.
void Put(session_channel* channel, Values const& v) {
  token_header h{kTokenGridPaper, 0, kTokenLength};
  auto put = [channel](void const* data, int32_t size, short kind) {
    if (channel) token_put_inner(channel, data, size, kind);
    else token_put(data, size, kind);
  };
  put(&h, sizeof h, kValueHeader);
  for (float const* f : {&v.offsetX, &v.offsetY, &v.spacingX, &v.spacingY, &v.thickness})
    put(f, 4, kValueLongs4);
  put(&v.line, 4, kValueLongs3);
  put(&v.paper, 4, kValueLongs3);
  for (int16_t const* s : {&v.kind, &v.unitsX, &v.unitsY, &v.unitsT, &v.transparent}) put(s, 2, kValueShorts);
}

// Takes the values after the header, with the sizes and kinds Put gave them. A nonzero result from
// session_get_bytes ends the reading and leaves `v` partly filled, so callers must drop it on
// false.
bool Read(session_channel* channel, Values& v) {
  for (float* f : {&v.offsetX, &v.offsetY, &v.spacingX, &v.spacingY, &v.thickness})
    if (session_get_bytes(channel, f, 4, kValueLongs4)) return false;
  if (session_get_bytes(channel, &v.line, 4, kValueLongs3) ||
      session_get_bytes(channel, &v.paper, 4, kValueLongs3))
    return false;
  for (int16_t* s : {&v.kind, &v.unitsX, &v.unitsY, &v.unitsT, &v.transparent})
    if (session_get_bytes(channel, s, 2, kValueShorts)) return false;
  return true;
}

// Sets only the fields a token carries, so `d` must already be a complete record. Colours lose
// their top byte, and a nonzero `transparent` of whatever value becomes 1.
void Apply(Values const& v, grid_def& d) {
  d.offsetX = v.offsetX, d.offsetY = v.offsetY, d.spacingX = v.spacingX, d.spacingY = v.spacingY;
  d.thickness = v.thickness;
  d.lineColor = uint32_t(v.line) & 0x00FFFFFFu, d.paperColor = uint32_t(v.paper) & 0x00FFFFFFu;
  d.kind = v.kind, d.unitsX = v.unitsX, d.unitsY = v.unitsY, d.unitsThickness = v.unitsT;
  d.transparent = v.transparent ? 1 : 0;
}

// Packs the three parts as 0x00RRGGBB: red 255, green 128, blue 0 gives 0x00FF8000. `out` is
// written only when all three were read.
bool ParseColour(char** cursor, char const* name, int32_t* out) {
  short r = 0, g = 0, b = 0;
  if (!kw_next(cursor, name) || !kw_short(cursor, "red", &r, 0, 255) ||
      !kw_short(cursor, "green", &g, 0, 255) || !kw_short(cursor, "blue", &b, 0, 255))
    return false;
  *out = int32_t(r) << 16 | int32_t(g) << 8 | b;
  return true;
}

bool Parse(char** cursor, Values& v) {
  double ox = 0, oy = 0, sx = 0, sy = 0, t = 0;
  if (!kw_short(cursor, "kind", &v.kind, 0, 10) || !kw_next(cursor, "offset") ||
      !kw_double(cursor, "x", &ox, 1, 0) || !kw_double(cursor, "y", &oy, 1, 0) ||
      !kw_next(cursor, "spacing") || !kw_double(cursor, "x", &sx, 0, 100000) ||
      !kw_double(cursor, "y", &sy, 0, 100000) || !kw_double(cursor, "thickness", &t, 0, 10000) ||
      !kw_next(cursor, "units") || !kw_short(cursor, "x", &v.unitsX, 0, 10) ||
      !kw_short(cursor, "y", &v.unitsY, 0, 10) || !kw_short(cursor, "thickness", &v.unitsT, 0, 10))
    return false;
  // The word may be left out, and Print writes it only when the flag is set, so printed text reads
  // back the same way.
  v.transparent = kw_optional(cursor, "transparent") ? 1 : 0;
  if (!assure_eol(cursor)) return false;
  // Lines closer than a pixel could not be drawn: such a grid is refused, not run for ever.
  if (!(sx >= 1 && sy >= 1) || !std::isfinite(ox) || !std::isfinite(oy)) {
    // The spacing keywords admit 0 to 100000, so 0.5 gets past them and is stopped here. The test
    // is written as a negated "at least 1" so that a NaN spacing, which fails every comparison, is
    // refused too.
    set_script_parse_error(kParseErrorSizeOutOfRange);
    return false;
  }
  v.offsetX = float(ox), v.offsetY = float(oy), v.spacingX = float(sx), v.spacingY = float(sy);
  v.thickness = float(t);
  char line[kScriptLineBuffer];
  char* more = nullptr;
  // The colours stand on a second line of their own, so the first must be complete before this one
  // is fetched.
  if (!continuation_line(&more, line, "grid_paper2")) return false;
  return ParseColour(&more, "color", &v.line) && ParseColour(&more, "background_color", &v.paper) &&
         assure_eol(&more);
}

// Writes the two lines Parse expects, keywords in the same order. Numbers keep three decimals, so
// a spacing of 10.12345 comes back from the text as 10.123.
void Print(Values const& v) {
  char text[400];
  std::snprintf(
      text, sizeof text,
      "grid_paper kind %d offset x %8.3f y %8.3f spacing x %8.3f y %8.3f thickness %8.3f units x %d y %d "
      "thickness %d%s\n",
      v.kind, double(v.offsetX), double(v.offsetY), double(v.spacingX), double(v.spacingY),
      double(v.thickness), v.unitsX, v.unitsY, v.unitsT, v.transparent ? " transparent" : "");
  script_output(text);
  auto const c = [](int32_t w, int shift) { return int((uint32_t(w) >> shift) & 255); };
  std::snprintf(text, sizeof text,
                "grid_paper2 color red %d green %d blue %d background_color red %d green %d blue %d\n",
                c(v.line, 16), c(v.line, 8), c(v.line, 0), c(v.paper, 16), c(v.paper, 8), c(v.paper, 0));
  script_output(text);
}

}  // namespace

void combine_grid_row(uint32_t* row, uint32_t const* grid, int count, bool through_selection) {
  if (through_selection) {
    for (int i = 0; i < count; ++i) row[i] = (row[i] & 0xFF000000u) | (grid[i] & 0x00FFFFFFu);
    return;
  }
  for (int i = 0; i < count; ++i) combine(row[i], grid[i], false);
}

bool do_grid_paper(bool (*options)(grid_def* def)) {
  if (!canvas::main_buffer) return false;
  // The dialog edits the global record itself, so what it writes there stays even if a later step
  // returns false.
  if (options && !options(&grid_paper_definition)) return false;
  if (!grid_spacing_usable(grid_paper_definition)) return false;
  effects::EffectTarget t;
  if (!effects::resolve_target(t, options == nullptr)) return false;
  // Cleared before the run because the failure path below reads it: a stop left from an earlier
  // effect would otherwise keep the undo from being taken back.
  effects::aborted = false;
  if (!effects::save_target_for_undo(t, t.rect, short(kTokenGridPaper))) return false;
  bool const through_selection = !t.whole;
  // One buffer serves all the rows, which holds only while the worker handles them one at a time.
  std::vector<uint32_t> grid;
  bool const done =
      effects::run_row_worker(t, kTitleGridPaper, [&](uint32_t* row, short y, short left, short count) {
        // Transparent paper starts from the picture's own row, so that only the lines change it.
        if (grid_paper_definition.transparent) grid.assign(row, row + count);
        else grid.resize(size_t(count));
        get_grid(y, left, count, grid.data());
        combine_grid_row(row, grid.data(), count, through_selection);
      });
  if (!done) {
    if (!effects::aborted) undo(true);  // buffers short: the empty frame goes
    effects::aborted = false;
    return false;
  }
  // Recorded only after every row succeeded, so a stopped or failed run leaves no token from here.
  effects::finish_effect(t, [] { rec_grid_paper(grid_paper_definition); });
  return true;
}

void rec_grid_paper(grid_def const& def) { Put(nullptr, ValuesOf(def)); }

bool proc_grid_paper(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("grid_paper", proc_grid_paper);
      register_token(short(kTokenGridPaper), proc_grid_paper, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      Values v{};
      if (!Parse(text, v)) return false;
      Put(channel, v);
      return true;
    }
    case kHandlerPrintText: {
      Values v{};
      if (!Read(channel, v)) return false;
      Print(v);
      return true;
    }
    case kHandlerPlayBack: {
      Values v{};
      if (!Read(channel, v)) return false;
      // Starts from the present settings because Apply fills only part of the record; the global
      // one is replaced only once the spacing has passed.
      grid_def played = grid_paper_definition;
      Apply(v, played);
      // A damaged token's spacing would never end the rows' loops.
      if (!grid_spacing_usable(played)) return false;
      // Must be stored before the effect runs, since do_grid_paper takes no settings and get_grid
      // reads them from here. The token then counts as played whether or not the effect changed
      // anything.
      grid_paper_definition = played;
      do_grid_paper(nullptr);
      return true;
    }
    case kHandlerEditorElement: {
      Values v{};
      if (!Read(channel, v)) return false;
      // The second argument of each row is the value's byte offset in the token, in Put's order:
      // floats from 8 to 24, colours at 28 and 32, shorts from 36 to 44. The last short ends at
      // 46, the token's length.
      add_sl_float(172, 8, 1.0f, 0.0f);
      add_sl_float(173, 12, 1.0f, 0.0f);
      add_sl_float(174, 16, 1.0f, 100000.0f);
      add_sl_float(175, 20, 1.0f, 100000.0f);
      add_sl_float(176, 24, 1.0f, 10000.0f);
      add_sl_Pixel(177, 28);
      add_sl_Pixel(178, 32);
      add_sl_popup(120, 36, 0);
      add_sl_popup(117, 38, 0);
      add_sl_popup(118, 40, 0);
      add_sl_popup(119, 42, 0);
      add_sl_check_box(179, 44);
      return true;
    }
    default:
      return true;
  }
}
