/*
 * Draws a maze into the target's colour plane and connects the effect to scripting. The dialog,
 * script playback and recording all go through one static settings object: the dialog or the
 * playback fills it, the drawing reads it, and the recorder writes it out as a token. Drawing
 * builds and solves the maze in memory first, then saves for undo, and only then changes pixels,
 * so that early failures leave the picture alone. The token's fields have one fixed order, which
 * the writer, the reader and the script editor must share.
 */
#include "effects/esoterica/Maze.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "effects/core/EffectFrame.h"
#include "effects/esoterica/MazeGenerator.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoSave.h"
#include "raster/tiles/PictureDatabase.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/SelectionEffect.h"

namespace {

constexpr short kStrings = 400, kProgressDrawing = 9;
// The seven fields after the header take 20 of these bytes. Playback and printing refuse a token
// with a smaller length.
constexpr std::uint32_t kTokenLength = 28;
// Script editor labels (list 24).
constexpr short kLabelPatterned = 387, kLabelPattern = 388, kLabelSolution = 389, kLabelSeed = 390,
                kLabelThickness = 391, kLabelMazeColour = 427, kLabelBackground = 178;

struct TokenFields {
  short patterned = 0, patnum = 0, show_solution = 0;
  std::int32_t seed = 1;
  short thickness = 4;
  std::uint32_t colour = 0, background = 0;
};

template <class Put>
void PutFields(const TokenFields& f, Put put) {
  token_header h{kTokenMaze, 0, kTokenLength};
  put(&h, sizeof h, kValueHeader);
  put(&f.patterned, 2, kValueShorts);
  put(&f.patnum, 2, kValueShorts);
  put(&f.show_solution, 2, kValueShorts);
  put(&f.seed, 4, kValueLongs3);
  put(&f.thickness, 2, kValueShorts);
  put(&f.colour, 4, kValueLongs3);
  put(&f.background, 4, kValueLongs3);
}

bool GetFields(session_channel* channel, TokenFields* f) {
  // A nonzero result from a read means failure, and the chain stops at the first one, leaving the
  // later fields at their defaults.
  return !(session_get_bytes(channel, &f->patterned, 2, kValueShorts) ||
           session_get_bytes(channel, &f->patnum, 2, kValueShorts) ||
           session_get_bytes(channel, &f->show_solution, 2, kValueShorts) ||
           session_get_bytes(channel, &f->seed, 4, kValueLongs3) ||
           session_get_bytes(channel, &f->thickness, 2, kValueShorts) ||
           session_get_bytes(channel, &f->colour, 4, kValueLongs3) ||
           session_get_bytes(channel, &f->background, 4, kValueLongs3));
}

bool ThicknessAllowed(long t) { return t >= kMazeMinThickness && t <= kMazeMaxThickness; }

// One grid row as a line of pixels: t pixels a position, walls and corridors.
void BuildLine(const maze::Maze& m, int32_t y, int t, const MazeSettings& s, std::vector<uint32_t>& line) {
  // The caller must have sized the line to t * (2 * ncols - 1) pixels, as nothing is checked here.
  size_t at = 0;
  for (int32_t x = 0; x <= 2 * m.ncols - 2; ++x) {
    uint32_t const c = m.set_at(y, x) ? s.maze_color : s.maze_bg_color;
    for (int k = 0; k < t; ++k) line[at++] = c;
  }
}

}  // namespace

MazeSettings& maze_settings() {
  static MazeSettings settings;
  return settings;
}

const std::uint8_t* maze_pattern(short patnum) { return maze::kPatterns[std::clamp<short>(patnum, 0, 2)]; }

bool maze_seed_refused(std::int64_t seed) { return maze::still_seed(seed); }

bool create_maze(bool (*dialog)(MazeSettings* settings)) {
  // A null dialog means playback: the settings are then taken as they stand.
  bool const from_script = dialog == nullptr;
  canvas* doc = canvas::main_buffer;
  if (!doc) return false;
  bool plain = false;
  is_selection_effect(doc, &plain, nullptr, nullptr, nullptr, false);
  if (!plain) return false;  // a shaped selection
  effects::EffectTarget t;
  if (!effects::resolve_target(t, from_script)) return false;
  MazeSettings& s = maze_settings();
  if (!from_script && !dialog(&s)) return false;
  // Checked after the dialog too, since the division by the thickness and the random generator
  // rely on these limits.
  if (!ThicknessAllowed(s.repl_factor) || maze_seed_refused(s.dlog_seed)) return false;
  Rect const r = t.rect;
  int const th = s.repl_factor;
  // A maze of n nodes spans 2n - 1 positions, so an even number of positions leaves one over: 104
  // pixels at thickness 4 are 26 positions, giving 13 columns that cover 25 positions, or 100
  // pixels. The maze therefore never reaches past the rectangle.
  int32_t const ncols = ((r.right - r.left) / th + 1) / 2, nrows = ((r.bottom - r.top) / th + 1) / 2;
  if (ncols < 2 || nrows < 2) {
    host_stop_alert(kAlertMazeTooSmall);
    return false;
  }
  // Must come before mazeloop, which draws its random numbers from this shared state. The same
  // seed, size and pattern give the same maze.
  maze::initrnf(s.dlog_seed);
  maze::Maze m;
  if (!maze::mazeinit(m, nrows, ncols, s.patterned ? maze_pattern(s.patnum) : nullptr, s.display_solution)) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  // A stop while building returns before anything is saved or drawn, so there is nothing to undo.
  if (!maze::mazeloop(m)) {
    effects::aborted = false;
    maze::mazeterm(m);
    return false;
  }
  // mazeinit clears want_solution when it has no memory for the path, so both flags are tested
  // here and again before the path is drawn.
  if (s.display_solution && m.want_solution) maze::solve_maze(m);
  size_t const width = size_t(th) * size_t(2 * ncols - 1);
  std::vector<uint32_t> line, old;
  // Both row buffers are obtained before the undo step is saved, so running out of memory leaves
  // the picture unchanged.
  try {
    line.resize(width);
    old.resize(width);
  } catch (const std::bad_alloc&) {
    host_stop_alert(kAlertEffectOutOfMemory);
    maze::mazeterm(m);
    return false;
  }
  // Cleared here so that the test after the drawing reflects only what happens from now on.
  effects::aborted = false;
  if (!effects::save_target_for_undo(t, r, kMenuTextMaze)) {
    maze::mazeterm(m);
    return false;
  }
  IPictureDatabase* colour = t.pic->plane(kColourPlane);
  TKVStringUTF8 title;
  GetIndexString(title, kStrings, kProgressDrawing);
  host_progress_start(title.ToUTF8().c_str());
  bool stopped = false;
  int32_t const grid_rows = 2 * nrows - 1;
  for (int32_t y = 0; y < grid_rows && colour; ++y) {
    // The line is built once per grid row and reused for its th pixel rows. Only the blend with
    // the old pixels differs between them.
    BuildLine(m, y, th, s, line);
    for (int k = 0; k < th; ++k) {
      int const row = r.top + y * th + k;
      if (row >= r.bottom) continue;
      colour->pb_get(row, r.left, int(width), old.data());
      std::vector<uint32_t> out(line);
      // Colour comes from the maze and the top byte from the picture: 0xFFFFFFFF over 0x80123456
      // gives 0x80FFFFFF.
      for (size_t i = 0; i < width; ++i) out[i] = (line[i] & 0x00FFFFFFu) | (old[i] & 0xFF000000u);
      colour->pb_put(row, r.left, int(width), out.data());
    }
    // A stop is only noted. The loop carries on, so the picture does not end up with half a maze.
    if (effects::wk_fraction((long(y) << 16) / grid_rows, true)) stopped = true;
  }
  // Painted after the rows, which would otherwise cover it.
  if (s.display_solution && m.want_solution) maze::get_solution_path(m, maze::putpathpix, t.pic, r, th);
  effects::wk_done();
  maze::mazeterm(m);
  // A stop during the drawing leaves the maze drawn and undoable, but not recorded.
  if (stopped || effects::aborted) {
    effects::aborted = false;
    done_with_undo();
    Rect all{0, 0, doc->height, doc->width};
    inval_picture_rect(doc, &all);
    return true;
  }
  effects::finish_effect(t, rec_maze);
  return true;
}

void rec_maze() {
  const MazeSettings& s = maze_settings();
  // The colours lose their top byte, so the default background 0xFFFFFFFF is recorded as
  // 0x00FFFFFF. Playback loses nothing by this, since drawing ignores that byte.
  TokenFields const f{short(s.patterned),
                      s.patnum,
                      short(s.display_solution),
                      s.dlog_seed,
                      s.repl_factor,
                      s.maze_color & 0x00FFFFFFu,
                      s.maze_bg_color & 0x00FFFFFFu};
  PutFields(f, [](const void* p, size_t n, short kind) { token_put(p, std::int32_t(n), kind); });
}

bool proc_maze(short op, session_channel* channel, token_header* header, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("maze", proc_maze);
      register_token(short(kTokenMaze), proc_maze, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      TokenFields f;
      short rgb[6] = {};
      if (!kw_short(text, "patterned", &f.patterned, 0, 1) || !kw_short(text, "patnum", &f.patnum, 0, 3) ||
          !kw_short(text, "show_solution", &f.show_solution, 0, 1) || !kw_long(text, "seed", &f.seed, 1, 0))
        return false;
      // The keyword limits cannot express this rule, because multiples of the generator's modulus
      // are refused as well as 0.
      if (maze_seed_refused(f.seed)) {
        set_script_parse_error(kParseErrorValueOutOfRange);
        return false;
      }
      if (!kw_short(text, "thickness", &f.thickness, 1, 0)) return false;
      if (!ThicknessAllowed(f.thickness)) {
        set_script_parse_error(kParseErrorValueOutOfRange);
        return false;
      }
      const char* const keys[6] = {"red1", "green1", "blue1", "red2", "green2", "blue2"};
      for (int i = 0; i < 6; ++i)
        if (!kw_short(text, keys[i], &rgb[i], 0, 255)) return false;
      if (!assure_eol(text)) return false;
      // Packs red, green and blue from high to low: 255, 128, 0 becomes 0x00FF8000.
      f.colour = std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | std::uint32_t(rgb[2]);
      f.background = std::uint32_t(rgb[3]) << 16 | std::uint32_t(rgb[4]) << 8 | std::uint32_t(rgb[5]);
      PutFields(f, [channel](const void* p, size_t n, short kind) {
        token_put_inner(channel, p, std::int32_t(n), kind);
      });
      return true;
    }
    case kHandlerEditorElement: {
      // Reading into a null buffer moves the channel past a field. Each control is added before
      // its skip, so the offset it receives is that of its own field.
      auto skip = [channel](int n, short kind) { return session_get_bytes(channel, nullptr, n, kind) == 0; };
      add_sl_check_box(kLabelPatterned, get_session_offset(channel));
      if (!skip(2, kValueShorts)) return false;
      add_sl_short(kLabelPattern, get_session_offset(channel), 0, 3);
      if (!skip(2, kValueShorts)) return false;
      add_sl_check_box(kLabelSolution, get_session_offset(channel));
      if (!skip(2, kValueShorts)) return false;
      add_sl_long(kLabelSeed, get_session_offset(channel), 1, 0);
      if (!skip(4, kValueLongs3)) return false;
      add_sl_short(kLabelThickness, get_session_offset(channel), 1, 0);
      if (!skip(2, kValueShorts)) return false;
      add_sl_Pixel(kLabelMazeColour, get_session_offset(channel));
      if (!skip(4, kValueLongs3)) return false;
      add_sl_Pixel(kLabelBackground, get_session_offset(channel));
      return skip(4, kValueLongs3);
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      TokenFields f;
      if (!header || header->length < kTokenLength || !GetFields(channel, &f)) return false;
      // Printing comes before the value checks, so a token that playback would refuse can still be
      // shown as text.
      if (op == kHandlerPrintText) {
        char line[240];
        std::snprintf(line, sizeof line,
                      "maze patterned %d patnum %d show_solution %d seed %ld thickness %d red1 %d green1 %d "
                      "blue1 %d red2 %d green2 %d blue2 %d\n",
                      f.patterned, f.patnum, f.show_solution, long(f.seed), f.thickness,
                      int(f.colour >> 16 & 255), int(f.colour >> 8 & 255), int(f.colour & 255),
                      int(f.background >> 16 & 255), int(f.background >> 8 & 255), int(f.background & 255));
        script_output(line);
        return true;
      }
      // A thickness the dialog refuses, or a seed that keeps the generator still, fails the line.
      if (!ThicknessAllowed(f.thickness) || maze_seed_refused(f.seed)) return false;
      // Playback overwrites the shared settings, so the next dialog receives these values.
      MazeSettings& s = maze_settings();
      s.patterned = f.patterned != 0;
      s.patnum = std::clamp<short>(f.patnum, 0, 3);
      s.display_solution = f.show_solution != 0;
      s.dlog_seed = f.seed;
      s.repl_factor = f.thickness;
      s.maze_color = f.colour;
      s.maze_bg_color = f.background;
      // The result is dropped: a maze that could not be drawn does not fail the script line.
      create_maze(nullptr);
      return true;
    }
    default:
      return true;
  }
}
