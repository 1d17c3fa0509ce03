/*
 * Turns a click into a selection by colour: sampled pixels set bits in a cube of 64 x 64 x 32
 * colour cells, which is grown by the tolerance and faded by the feather into a map of bytes, and
 * the mask bytes of matching pixels are then rewritten. A click goes through magic_wand_start, any
 * magic_wand_add_sample calls and magic_wand_finish, which records the click and runs wand_fill.
 * The steps share one WandState and the program-wide fill_values, and map_cube_valid tells whether
 * the map still matches the samples and settings. The script handlers at the end replay a click
 * through the same start and fill steps.
 */
#include "selection/fills/MagicWand.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoSave.h"
#include "picture/records/TransparencyWord.h"
#include "raster/tiles/PictureDatabase.h"
#include "raster/tiles/Tile.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/floaters/Drop.h"
#include "selection/fills/FloodFill.h"
#include "selection/paths/FrisketSet.h"
#include "selection/SelectionCommands.h"
#include "selection/SelectionQueries.h"

// Indexed by the red, green and blue byte of a colour, in that order. They are all zero until
// wand_init has run, and until then any colour falls into cell 0.
uint8_t hue_trunc_table[256], sat_trunc_table[256], val_trunc_table[256];

namespace {

// Red and green keep their top 6 bits and blue its top 5, which makes 131072 cells. The word-wide
// row code and the literal strides 64 and 2048 further down depend on these sizes.
constexpr int kFirst = 64, kSecond = 64, kThird = 32;
constexpr int32_t kCells = kFirst * kSecond * kThird;
constexpr int kRows = kSecond * kThird;  // lines of the first axis
constexpr int kBusyCursor = 4;
constexpr uint32_t kOptionsLength = 20;
// Each length is 8 more than the values written after the header: 12 bytes of options here, 8
// bytes of seed below. Adding a value to a token means raising its length too.
constexpr uint32_t kDownLength = 16;
constexpr int32_t kMaxLevel = 255;
// The limit for a seed typed in a script. Playback is stricter, because a Point holds shorts.
constexpr int32_t kMaxSeed = 100000000;
constexpr int kSmoothRadius = 3;
constexpr int kSmoothBox = 2 * kSmoothRadius + 1;
// Kinds of layer the wand works on: image, watercolour, liquid ink.
constexpr unsigned short kImageKind = 0, kWaterColourKind = 4, kLiquidInkKind = 5;

// One state for the whole program: a click on another document reuses the same cubes, seed and
// settings.
WandState state;

// Rounds a 16.16 level to the nearest whole one: 1.5 is 0x18000, and adding 0x8000 before the
// shift gives 2.
int whole_level(long fixed) { return int((fixed + 0x8000) >> 16); }

// The document is itself a picture, so a target equal to it is not a layer. Layers need their
// pixels decoded and their coordinates shifted by the origin; the document needs neither.
bool is_layer(canvas const* doc, picture const* p) { return p && p != static_cast<picture const*>(doc); }

// Layer pixels hold their transparency in coded form, so they have to pass through here before
// their colour bytes can be looked up in the cube.
uint32_t decoded(uint32_t v) {
  short a, r, g, b;
  trans_mask_decode(v, a, r, g, b);
  return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// With the tables of wand_init, red 200, green 100 and blue 50 become 50, 25 and 6, which is cell
// 50 + 64 * 6 + 2048 * 25 = 51634.
int32_t cell_of(uint32_t px) {
  return cube_cell(hue_trunc_table[(px >> 16) & 0xFF], sat_trunc_table[(px >> 8) & 0xFF],
                   val_trunc_table[px & 0xFF]);
}

// Reads the first byte into the top bits whatever the machine's byte order, so the cell numbered 0
// in a row is the highest bit, as in cube_bit. That is what lets a rotation right by d stand for a
// move of d cells upwards.
uint64_t load_row(uint8_t const* p) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = v << 8 | p[i];
  return v;
}
void store_row(uint8_t* p, uint64_t v) {
  for (int i = 7; i >= 0; --i, v >>= 8) p[i] = uint8_t(v);
}
// The masking makes a negative distance a rotation the other way: -3 becomes 61. Distance 0 is
// taken out because a shift by 64 is undefined.
uint64_t rotr(uint64_t v, int d) {
  d &= 63;
  return d == 0 ? v : (v >> d) | (v << (64 - d));
}

// The bit cube grown along each axis; every growth reads the cube as it was before it.
bool bleed_bit_cube(Color_cube* cube) {
  uint8_t* data = cube->data;
  // The growth needs an untouched copy to read from, or a bit set a moment ago would spread again
  // in the same pass. If the copy can't be allocated, the cube is left as it was and still holds
  // the plain samples.
  std::vector<uint8_t> before;
  try {
    before.assign(data, data + cube->data_bytes);
  } catch (...) {
    return false;
  }
  // The bleeds are scaled from the range up to max_bleed to a radius in cells, separately for each
  // axis because the third has half as many cells.
  int const r1 = cube->bleed[0] * kFirst / state.max_bleed;
  int const r2 = cube->bleed[1] * kSecond / state.max_bleed;
  int const r3 = cube->bleed[2] * kThird / state.max_bleed;
  // The first axis wraps around: each row is ORed with its rotations.
  for (int row = 0; row < kRows; ++row) {
    uint64_t const v = load_row(before.data() + row * 8);
    uint64_t out = v;
    for (int d = 1; d <= r1 && d < kFirst; ++d) out |= rotr(v, d) | rotr(v, -d);
    store_row(data + row * 8, out);
  }
  // Rows are numbered third + 32 * second.
  auto grow = [&](int radius, int count, int stride) {
    // The copy is taken anew for each axis, so the second growth starts from the result of the
    // first and the sampled cell becomes a box rather than a cross.
    std::memcpy(before.data(), data, size_t(cube->data_bytes));
    for (int row = 0; row < kRows; ++row) {
      // Position along the grown axis. For row 70, stride 32 gives 70 / 32 = 2 on the second axis,
      // and stride 1 gives 70 % 32 = 6 on the third.
      int const pos = (row / stride) % count;
      for (int d = -radius; d <= radius; ++d) {
        int const other = pos + d;
        // These two axes stop at their ends instead of wrapping, so neighbours beyond the first or
        // last cell are skipped.
        if (d == 0 || other < 0 || other >= count) continue;
        uint8_t const* src = before.data() + (row + d * stride) * 8;
        uint8_t* dst = data + row * 8;
        for (int b = 0; b < 8; ++b) dst[b] |= src[b];
      }
    }
  };
  grow(r2, kSecond, kThird);
  grow(r3, kThird, 1);
  return true;
}

// A line of cells becomes its running maximum falling off by `decay` per cell, both ways.
void radioactive_smooth_row(uint8_t* line, int count, int stride, int decay) {
  int prev = line[0];
  for (int n = 1; n < count; ++n) {
    int const v = std::max(int(line[n * stride]), std::max(prev - decay, 0));
    line[n * stride] = uint8_t(v);
    prev = v;
  }
  // The way back starts from values the first pass may already have raised. This does no harm,
  // since a raised value is itself a peak less its distance and the larger one wins.
  prev = line[(count - 1) * stride];
  for (int n = count - 2; n >= 0; --n) {
    int const v = std::max(int(line[n * stride]), std::max(prev - decay, 0));
    line[n * stride] = uint8_t(v);
    prev = v;
  }
}

// Lines of an axis: its cell count and stride, and the starts of its lines.
template <class Each>
void each_line(int axis, Each each) {
  // The strides restate the layout of cube_cell, first + 64 * third + 2048 * second, and have to
  // change together with it.
  if (axis == 0) {
    for (int j = 0; j < kSecond; ++j)
      for (int k = 0; k < kThird; ++k) each(cube_cell(0, j, k), kFirst, 1);
  } else if (axis == 1) {
    for (int i = 0; i < kFirst; ++i)
      for (int k = 0; k < kThird; ++k) each(cube_cell(i, 0, k), kSecond, 2048);
  } else {
    for (int i = 0; i < kFirst; ++i)
      for (int j = 0; j < kSecond; ++j) each(cube_cell(i, j, 0), kThird, 64);
  }
}

void decay_cube_dimension(Color_cube* cube, int axis, int decay) {
  each_line(axis, [&](int32_t start, int count, int stride) {
    radioactive_smooth_row(cube->data + start, count, stride, decay);
  });
}

// A 7-cell box along each line, its ends repeated.
void smooth_cube_dimension(Color_cube* cube, int axis) {
  // Sized for the longest axis and reused for all lines. The line is copied out first because the
  // averages are written over the cells they are computed from.
  std::vector<int> line(kFirst);
  each_line(axis, [&](int32_t start, int count, int stride) {
    uint8_t* cells = cube->data + start;
    for (int n = 0; n < count; ++n) line[size_t(n)] = cells[n * stride];
    for (int n = 0; n < count; ++n) {
      int sum = 0;
      for (int d = -kSmoothRadius; d <= kSmoothRadius; ++d)
        sum += line[size_t(std::clamp(n + d, 0, count - 1))];
      // The division rounds down: a lone 255 well inside a line turns into seven cells of 36.
      cells[n * stride] = uint8_t(sum / kSmoothBox);
    }
  });
}

int map_at(int i, int j, int k) { return state.map_cube->data[cube_cell(i, j, k)]; }

// The membership of a colour, 0..255.
int membership(uint32_t px) {
  // The cell comes from plain shifts here, not from the three index tables, and the bits shifted
  // out say how far the colour lies towards the next cell.
  int const R = int((px >> 16) & 0xFF), G = int((px >> 8) & 0xFF), B = int(px & 0xFF);
  int const i = R >> 2, j = G >> 2, k = B >> 3;
  // With no falloff on any axis the map holds only what the cell itself was given, and blending
  // between cells would soften an edge nobody asked to be soft.
  if (state.hue_decay >= 255 && state.sat_decay >= 255 && state.val_decay >= 255) return map_at(i, j, k);
  // Fractions in 256ths: the two low bits of red or green give 0, 64, 128 or 192, the three low
  // bits of blue give 0 to 224 in steps of 32.
  int const x = (R & 3) * 64, y = (G & 3) * 64, z = (B & 7) * 32;
  // The first axis wraps as it does when the cube is grown; the other two repeat their last cell.
  int const i1 = (i + 1) % kFirst;
  int const j1 = j + 1 < kSecond ? j + 1 : j;
  int const k1 = k + 1 < kThird ? k + 1 : k;
  // Blends along the first axis and returns the value times 256. Between cells of 255 and 0 with x
  // = 128 it gives 65280 - 32640 = 32640, which the final rounding turns into 128.
  auto L = [&](int jj, int kk) {
    int const c0 = map_at(i, jj, kk), c1 = map_at(i1, jj, kk);
    return 256 * c0 + ((256 * (c1 - c0)) * x >> 8);
  };
  int const P = L(j, k) + ((L(j, k1) - L(j, k)) * z >> 8);
  int const Q = L(j1, k) + ((L(j1, k1) - L(j1, k)) * z >> 8);
  return std::clamp((P + ((Q - P) * y >> 8) + 128) >> 8, 0, 255);
}

// Tolerance 32 gives a bleed of 8 on each axis. Feather works in reverse, as the loss per cell:
// feather 0 gives decay 255, so no falloff, and feather 155 gives decay 100. An existing sample
// cube gets the new bleeds at once, because build_map_cube takes them from the cube and not from
// the state.
void recompute_bleeds() {
  short const bleed = short(std::max(whole_level(state.wand_tolerance), 0) / 4);
  short const decay = short(255 - std::clamp(whole_level(state.wand_feather), 0, 255));
  state.hue_bleed = state.sat_bleed = state.val_bleed = bleed;
  state.hue_decay = state.sat_decay = state.val_decay = decay;
  if (state.sample_cube) {
    state.sample_cube->bleed[0] = state.hue_bleed;
    state.sample_cube->bleed[1] = state.sat_bleed;
    state.sample_cube->bleed[2] = state.val_bleed;
  }
  state.map_cube_valid = false;
}

// Gives 0 when the picture has no pixel store. The coordinates go in as row, then column.
uint32_t pixel_of(picture* p, int x, int y) {
  uint32_t v = 0;
  if (p && p->color_db.valid()) p->color_db->pb_get(short(y), short(x), 1, &v);
  return v;
}

// Samples the pixel and its four direct neighbours, so one stray pixel under the cursor does not
// decide the colour alone. Neighbours outside the picture are left out, which makes three samples
// in a corner.
void sample_around(picture* target, Point tp) {
  static constexpr int kAround[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (auto const& d : kAround) {
    int const x = tp.h + d[0], y = tp.v + d[1];
    if (x < 0 || y < 0 || x >= target->width || y >= target->height) continue;
    add_to_set(pixel_of(target, x, y));
  }
}

// Point is filled with v before h, here and wherever else one is built from two numbers.
Point to_target(canvas* doc, picture* target, Point doc_point) {
  if (!is_layer(doc, target)) return doc_point;
  return Point{short(doc_point.v - target->origin_v), short(doc_point.h - target->origin_h)};
}

bool inside_target(picture const* target, Point tp) {
  return tp.h >= 0 && tp.v >= 0 && tp.h < target->width && tp.v < target->height;
}

// Steps of a click up to the sampling, at a point of the target.
bool start_at(canvas* doc, picture* target, Point tp, short style, bool new_sample) {
  save_selection_undo(doc, nullptr, kWandMenuText);
  if (is_selection(doc, nullptr)) doc->rectangle_selection = 0;
  if (!inside_target(target, tp)) return false;
  // The target has to be set before sampling, because add_to_set looks at it to decide whether a
  // pixel needs decoding.
  state.target = target;
  state.wand_sel_style = style;
  // Without a new sample, the samples and the seed of the click before stay in force, and only the
  // target and the style change.
  if (new_sample) {
    if (!state.sample_cube) state.sample_cube = create_color_cube(false);
    if (!state.sample_cube) return false;
    clear_cube_data(state.sample_cube);
    state.sample_cube->seed_x = tp.h;
    state.sample_cube->seed_y = tp.v;
    state.sample_cube->bleed[0] = state.hue_bleed;
    state.sample_cube->bleed[1] = state.sat_bleed;
    state.sample_cube->bleed[2] = state.val_bleed;
    state.seed_point = tp;
    state.map_cube_valid = false;
    sample_around(target, tp);
  }
  return true;
}

// The order of the values, two longs and then two shorts, is the order proc_magic_wand_options
// reads them back in.
void write_options(session_channel* channel, int32_t tolerance, int32_t feather, int16_t options,
                   int16_t style) {
  token_header const header{uint16_t(kTokenMagicWandOptions), 0, kOptionsLength};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  int32_t const fixed[2] = {tolerance, feather};
  token_put_to(channel, fixed, sizeof fixed, kValueLongs);
  int16_t const shorts[2] = {options, style};
  token_put_to(channel, shorts, sizeof shorts, kValueShorts);
}

// Bit 0 is antialias and bit 1 is contiguous, so 3 means both. The same word is printed and parsed
// in scripts under the single name antialias.
int16_t options_word() { return int16_t((state.wand_antialias ? 1 : 0) | (state.wand_contiguous ? 2 : 0)); }

// Passes the stored values through their own setters, which clamps them, works out the bleeds and
// decays and refreshes the palette. Playback relies on this after storing raw values.
void apply_settings() {
  set_wand_tolerance(state.wand_tolerance);
  set_wand_color_feather(state.wand_feather);
  set_wand_antialias(state.wand_antialias);
  set_wand_contiguous(state.wand_contiguous);
}

// The cell of a colour from the three index tables, each channel's part looked up once.
struct CellTables {
  // Each entry is one channel's share of the cell number. Adding them works because cube_cell is a
  // plain sum with a term for each axis, so a lookup costs two additions and no multiplication.
  int32_t red[256], green[256], blue[256];
  CellTables() {
    for (int v = 0; v < 256; ++v) {
      red[v] = cube_cell(hue_trunc_table[v], 0, 0);
      green[v] = cube_cell(0, sat_trunc_table[v], 0);
      blue[v] = cube_cell(0, 0, val_trunc_table[v]);
    }
  }
  int32_t operator()(uint32_t px) const {
    return red[(px >> 16) & 0xFF] + green[(px >> 8) & 0xFF] + blue[px & 0xFF];
  }
};

// The mask word a marked pixel gets: its membership as the top byte (m for subtract, 255 - m
// otherwise); adding never takes selection away, subtracting never gives it.
struct MaskByte {
  // The map, the decays and the style are read once, when the object is made. It therefore has to
  // be made after the map is built and must not outlive a change of settings.
  uint8_t const* map = state.map_cube ? state.map_cube->data : nullptr;
  bool const cells_only = state.hue_decay >= 255 && state.sat_decay >= 255 && state.val_decay >= 255;
  short const style = state.wand_sel_style;
  uint32_t operator()(uint32_t px, uint32_t word) const {
    // Without decay the membership is the cell's own value.
    int const m = !map ? 0
                  : cells_only
                      ? map[cube_cell(int((px >> 18) & 63), int((px >> 10) & 63), int((px >> 3) & 31))]
                      : membership(px);
    uint32_t top = style == 2 ? uint32_t(m) : uint32_t(255 - m);
    // In the mask 0 is fully selected and 255 not at all. With a membership of 200 over an old
    // byte of 100, adding takes min(55, 100) = 55 and subtracting takes max(200, 100) = 200.
    uint32_t const was = word >> 24;
    if (style == 1) top = std::min(top, was);
    else if (style == 2) top = std::max(top, was);
    return (word & 0x00FFFFFFu) | (top << 24);
  }
};

// The document searched itself: its mask bytes are the top bytes of the very words searched, so
// every marked word is changed in place in its tile. Only tiles holding marks are written.
void fill_document_marks(canvas* doc) {
  FillValues const& f = fill_values;
  IPictureDatabase* db = doc->color_db;
  Rect const r = f.totrect;
  // The bounds are clipped to the picture searched as well as the document, because the mark array
  // is only as large as the former.
  int const top = std::max<int>(r.top, 0),
            bottom = std::min<int>(r.bottom, std::min(doc->height, f.pb_picture->height));
  int const left = std::max<int>(r.left, 0),
            right = std::min<int>(r.right, std::min(doc->width, f.pb_picture->width));
  MaskByte const to_mask;
  for (int y = top; y < bottom; ++y) {
    uint8_t const* bits = f.bitset + size_t(y) * size_t(f.bitrowbytes);
    int const ty = y / kTileSide;
    // Goes along the row one tile at a time, since words lie side by side only within a tile.
    for (int from = left; from < right;) {
      int const tx = from / kTileSide;
      int const to = std::min(right, (tx + 1) * kTileSide);
      bool marked = false;
      for (int b = from >> 3; b <= (to - 1) >> 3 && !marked; ++b) marked = bits[b] != 0;
      ITile* tile = marked ? db->load_tile(short(tx), short(ty), true, false) : nullptr;
      if (tile) {
        // The tile's words of row y, indexed by picture column.
        uint32_t* words = tile->Row(y - ty * kTileSide) - tx * kTileSide;
        for (int x = from; x < to;) {
          uint8_t const byte = bits[x >> 3];
          if (byte == 0) {
            // Moves to the start of the next byte: from column 10 to 15 + 1 = 16. This may pass
            // the end of the tile, which merely ends the loop, as the outer loop goes on from its
            // own bound.
            x = (x | 7) + 1;
            continue;
          }
          // Inside a region whole bytes are marked: eight words without a look at each bit.
          if (byte == 0xFF && (x & 7) == 0 && x + 8 <= to) {
            for (int k = 0; k < 8; ++k) words[x + k] = to_mask(words[x + k], words[x + k]);
            x += 8;
            continue;
          }
          if (byte & (0x80 >> (x & 7))) words[x] = to_mask(words[x], words[x]);
          ++x;
        }
      }
      from = to;
    }
  }
}

// A click that is not contiguous over the whole document, replacing the selection: the clearing,
// the search and the marking in one pass over each tile's words, in place. Each word ends as the
// three steps leave it: its top byte 255 where its colour is not in the map, the mask byte of its
// membership where it is.
void mask_whole_document(canvas* doc) {
  IPictureDatabase* db = doc->color_db;
  uint8_t const* map = state.map_cube->data;
  CellTables const cells;
  MaskByte const to_mask;
  // Membership is worked out only for colours whose cell is not 0; the rest just get their mask
  // byte set to 255.
  auto word_of = [&](uint32_t w) {
    uint32_t const cleared = w | 0xFF000000u;
    return map[cells(w)] != 0 ? to_mask(cleared, cleared) : cleared;
  };
  // Without decay and with the plain index tables, an unmarked colour's mask byte (255 less a
  // cell of 0) is the cleared one: one look-up a word.
  // Subtracting keeps the larger byte, which over a cleared mask is 255 throughout.
  bool const one_look = to_mask.cells_only && to_mask.style != 2 && wand_tables_are_shifts();
  auto run = [&](uint32_t* words, int n) {
    if (one_look) {
      for (int h = 0; h < n; ++h) {
        uint32_t const w = words[h];
        uint32_t const m = map[((w >> 18) & 63) + 64 * ((w >> 3) & 31) + 2048 * ((w >> 10) & 63)];
        words[h] = (w & 0x00FFFFFFu) | (255 - m) << 24;
      }
    } else {
      for (int h = 0; h < n; ++h) words[h] = word_of(words[h]);
    }
  };
  // Bounded by the tiles that exist as well as by the document's size, so ControlAt is not asked
  // for a tile beyond the grid.
  int const width = std::min<int>(doc->width, db->GetXTiles() * kTileSide);
  int const height = std::min<int>(doc->height, db->GetYTiles() * kTileSide);
  for (int ty = 0; ty * kTileSide < height; ++ty)
    for (int tx = 0; tx * kTileSide < width; ++tx) {
      int const rows = std::min(kTileSide, height - ty * kTileSide);
      int const cols = std::min(kTileSide, width - tx * kTileSide);
      ITileControl const* c = db->ControlAt(tx, ty);
      // A tile of one value keeps it when that value's word is itself.
      if (c->IsConstant()) {
        // The value is tried on a copy first. When it comes out unchanged the tile is not loaded,
        // so large even areas cost one lookup.
        uint32_t w = c->GetConstValue();
        run(&w, 1);
        if (w == c->GetConstValue()) continue;
      }
      ITile* t = db->load_tile(short(tx), short(ty), true, false);
      if (!t) continue;
      for (int r = 0; r < rows; ++r) run(t->Row(r), cols);
    }
}
}  // namespace

WandState& wand_state() { return state; }

Color_cube* create_color_cube(bool byte_cells) {
  auto* cube = new (std::nothrow) Color_cube;
  if (!cube) return nullptr;
  // The width of a cell has to be known before the sizes are derived, and the sizes before the
  // data is allocated. The cells start at zero, meaning no colour in the set, and a failure at
  // either allocation gives null.
  cube->cell_bits = byte_cells ? 8 : 1;
  set_redundant_cube_info(cube);
  cube->data = static_cast<uint8_t*>(std::calloc(size_t(cube->data_bytes), 1));
  if (!cube->data) {
    delete cube;
    return nullptr;
  }
  return cube;
}

void destroy_color_cube(Color_cube* cube) {
  if (!cube) return;
  std::free(cube->data);
  delete cube;
}

void clear_cube_data(Color_cube* cube) {
  if (cube && cube->data) std::memset(cube->data, 0, size_t(cube->data_bytes));
}

// Seed and bleeds are copied in any case, the cells only between cubes of equal size. A bit cube
// therefore needs bit_to_byte_color_cube to fill a byte cube.
void copy_cube_data(Color_cube const* from, Color_cube* to) {
  if (!from || !to) return;
  to->seed_x = from->seed_x;
  to->seed_y = from->seed_y;
  std::copy(from->bleed, from->bleed + 3, to->bleed);
  if (from->data_bytes == to->data_bytes && from->data && to->data)
    std::memcpy(to->data, from->data, size_t(from->data_bytes));
}

// Runs over all 131072 cells without checking the kind of either cube, so the first must hold bits
// and the second bytes.
void bit_to_byte_color_cube(Color_cube const* bits, Color_cube* bytes) {
  if (!bits || !bytes || !bits->data || !bytes->data) return;
  for (int32_t c = 0; c < kCells; ++c) bytes->data[c] = cube_bit(bits, c) ? 255 : 0;
}

// For 64 x 64 x 32 cells a row is 64 bytes, a slice 2048 and the cube 131072 when cells are bytes.
// With one bit a cell these are 8, 256 and 16384.
void set_redundant_cube_info(Color_cube* cube) {
  for (int a = 0; a < 3; ++a) {
    cube->levels[a] = short(1 << (8 - cube->bits[a]));
    cube->cells[a] = short(1 << cube->bits[a]);
  }
  cube->total = int32_t(cube->cells[0]) * cube->cells[1] * cube->cells[2];
  cube->row_bytes = cube->cell_bits == 8 ? cube->cells[0] : cube->cells[0] / 8;
  cube->slice_bytes = cube->row_bytes * cube->cells[2];
  cube->data_bytes = cube->slice_bytes * cube->cells[1];
}

bool cube_bit(Color_cube const* cube, int32_t cell) {
  return (cube->data[cell >> 3] & (0x80 >> (cell & 7))) != 0;
}

// Has to run before the first sample is taken, since samples are filed by these tables.
void wand_init() {
  for (int v = 0; v < 256; ++v) {
    hue_trunc_table[v] = uint8_t(v >> 2);
    sat_trunc_table[v] = uint8_t(v >> 2);
    val_trunc_table[v] = uint8_t(v >> 3);
  }
}

void reset_wand_internals() {
  // A cube made here comes clear from calloc: clearing it again would touch every page of it.
  if (state.map_cube) clear_cube_data(state.map_cube);
  else state.map_cube = create_color_cube(true);
  if (state.sample_cube) clear_cube_data(state.sample_cube);
  else state.sample_cube = create_color_cube(false);
  state.map_cube_valid = false;
  state.seed_point = Point{0, 0};
  state.wand_rt_limited = false;
  state.seed_fill_done = false;
}

// The pointers are cleared along with the cubes, which lets start_at and build_map_cube make new
// ones when they are next needed.
void release_wand_cubes() {
  destroy_color_cube(state.map_cube);
  destroy_color_cube(state.sample_cube);
  state.map_cube = state.sample_cube = nullptr;
  state.map_cube_valid = false;
}

void destroy_wand_info(canvas* doc) {
  if (!doc || !doc->wand_info) return;
  std::free(doc->wand_info);
  doc->wand_info = nullptr;
}

// Only the bit is set here; growing and fading wait until the map is next asked for. Cell 51634,
// for example, is bit 0x20 of byte 6454. Sampling the same colour twice changes nothing.
void add_to_set(uint32_t pixel) {
  if (!state.sample_cube) return;
  canvas* doc = canvas::main_buffer;
  if (is_layer(doc, state.target)) pixel = decoded(pixel);
  int32_t const c = cell_of(pixel);
  state.sample_cube->data[c >> 3] |= uint8_t(0x80 >> (c & 7));
  state.map_cube_valid = false;
}

// Any value above 0 counts, so colours in the faded rim belong to the set too and get a partial
// mask byte later.
bool c_in_set(uint32_t value) {
  if (!state.map_cube_valid) build_map_cube();
  return state.map_cube && state.map_cube->data[cell_of(value)] != 0;
}

// Tells whether the tables still hold plain shifts, which is the condition for the faster paths
// that compute a cell straight from the pixel's bits.
bool wand_tables_are_shifts() {
  for (int v = 0; v < 256; ++v)
    if (hue_trunc_table[v] != v >> 2 || sat_trunc_table[v] != v >> 2 || val_trunc_table[v] != v >> 3)
      return false;
  return true;
}

// The pointer belongs to the state and ends with release_wand_cubes. It is null when no map could
// be allocated.
uint8_t const* wand_map_cells() {
  if (!state.map_cube_valid) build_map_cube();
  return state.map_cube ? state.map_cube->data : nullptr;
}

// Works from the samples each time, so the map can be rebuilt after it has been altered. When the
// working cube can't be allocated, the samples are used without growth rather than giving up.
void build_map_cube() {
  if (!state.map_cube) state.map_cube = create_color_cube(true);
  if (!state.map_cube || !state.sample_cube) return;
  clear_cube_data(state.map_cube);
  Color_cube* grown = create_color_cube(false);
  if (grown) {
    copy_cube_data(state.sample_cube, grown);
    bleed_bit_cube(grown);
    bit_to_byte_color_cube(grown, state.map_cube);
    destroy_color_cube(grown);
  } else {
    bit_to_byte_color_cube(state.sample_cube, state.map_cube);
  }
  // Fading one axis after another adds the losses up: with a decay of 100 on each, a cell one step
  // away on one axis gets 155 and one a step away on two axes gets 55. A decay of 255 would change
  // nothing, so that axis is skipped.
  short const decays[3] = {state.hue_decay, state.sat_decay, state.val_decay};
  for (int axis = 0; axis < 3; ++axis)
    if (decays[axis] < 255) decay_cube_dimension(state.map_cube, axis, decays[axis]);
  state.map_cube_valid = true;
}

// Unlike MaskByte it ignores the mask byte the pixel already has, so adding and subtracting are
// not combined with the old selection here.
uint32_t map_cube_to_mask(uint32_t pixel) {
  if (!state.map_cube_valid) build_map_cube();
  int const m = state.map_cube ? membership(pixel) : 0;
  uint32_t const top = state.wand_sel_style == 2 ? uint32_t(m) : uint32_t(255 - m);
  return (pixel & 0x00FFFFFFu) | (top << 24);
}

// Without a current layer the document itself is searched. A layer of another kind gives null,
// which makes magic_wand_start refuse the click.
picture* wand_picture(canvas* doc) {
  if (!doc) return nullptr;
  cruiser* item = doc->current_layer;
  if (!item) return doc;
  if (item->kind != kImageKind && item->kind != kWaterColourKind && item->kind != kLiquidInkKind)
    return nullptr;
  return dynamic_cast<picture*>(item);
}

bool magic_wand_start(canvas* doc, Point point, short style, bool new_sample) {
  picture* target = wand_picture(doc);
  if (!doc || !target) return false;
  return start_at(doc, target, to_target(doc, target, point), style, new_sample);
}

// Uses the target chosen by magic_wand_start, even if the current layer has changed since. Points
// that leave the target during a drag are ignored.
void magic_wand_add_sample(canvas* doc, Point point) {
  picture* target = state.target;
  if (!doc || !target || !state.sample_cube) return;
  Point const tp = to_target(doc, target, point);
  if (inside_target(target, tp)) sample_around(target, tp);
}

void magic_wand_finish(canvas* doc, bool force_contiguous) {
  rec_magic_wand_down(state.sample_cube);
  // wand_fill does nothing until this is set, so it can't run on a click that has not been
  // finished.
  state.seed_fill_done = true;
  wand_fill(doc, force_contiguous);
}

// Loads the program-wide search values for a search by the wand's colour set. rt_limit is in the
// target's own coordinates, so for a layer it does not include the origin.
void wand_setup(canvas* doc, picture* target) {
  FillValues& f = fill_values;
  f.pb_buffer = doc;
  f.pb_picture = target;
  f.fill_visible_layer = true;
  f.search_visibility_mask = false;
  f.fill_to_user_mask = false;
  f.fill_mds = nullptr;
  f.match_type = kMatchWand;
  f.rt_limit = state.wand_rt_limited ? state.wand_rt_limit : Rect{0, 0, target->height, target->width};
}

void wand_fill(canvas* doc, bool force_contiguous) {
  if (!state.seed_fill_done || !doc) return;
  picture* target = state.target ? state.target : wand_picture(doc);
  if (!target) return;
  bool const contiguous = state.wand_contiguous;
  // find_colors_in_rt or seed_fill_search is chosen from the state, so a forced contiguous click
  // overrides the setting for this run only. The guard below puts the user's value back on each
  // way out, including the early returns.
  state.wand_contiguous = contiguous || force_contiguous;
  struct Restore {
    bool value;
    ~Restore() { state.wand_contiguous = value; }
  } const restore{contiguous};

  wand_setup(doc, target);
  // Built without looking at the flag, so that the tests and pointers below have a current map.
  build_map_cube();
  Point const seed = state.seed_point;
  // A click that is not contiguous over the whole document, replacing the selection, clears and
  // marks in one pass.
  bool replacing_all = false;
  if (state.wand_sel_style == 0 || !is_selection(doc, nullptr)) {
    // Without an active selection the mask's bytes mean nothing (new pages start with them all
    // 0): the whole mask is cleared, not only what the old bounds held.
    if (!is_selection(doc, nullptr)) doc->selection_bounds = Rect{0, 0, doc->height, doc->width};
    Rect const old = doc->selection_bounds;
    // Has to be decided from the bounds as they stand before the clearing. Only a search of the
    // document itself qualifies, since a layer may cover just part of it and its pixels are not
    // the words holding the mask.
    replacing_all = !is_layer(doc, target) && !state.wand_contiguous && !state.wand_rt_limited &&
                    state.map_cube && inside_target(target, seed) && old.top <= 0 && old.left <= 0 &&
                    old.bottom >= doc->height && old.right >= doc->width;
    // The bounds are emptied before clear_selection because mask_whole_document sets the mask
    // bytes itself.
    if (replacing_all) doc->selection_bounds = Rect{0, 0, 0, 0};
    clear_selection(doc);
  }
  if (doc->GetEditArea()) doc->Invalidate();
  if (!inside_target(target, seed)) return;
  host_set_cursor(kBusyCursor);
  FillValues& f = fill_values;
  Rect const whole{0, 0, target->height, target->width};
  if (replacing_all) {
    mask_whole_document(doc);
    f.totrect = whole;
  } else {
    // The marks are needed only on this path; the one-pass replacement writes the mask directly,
    // which is why disposebitset is skipped for it further down.
    if (!zerobitset()) {
      host_stop_alert(kAlertOutOfMemory);
      // The selection stands as the clearing left it, one undo step like any click.
      dirty_selection(nullptr);
      done_with_undo();
      host_menu_update();
      return;
    }
    if (state.wand_rt_limited) {
      f.totrect = state.wand_rt_limit;
      if (state.wand_contiguous) seed_fill_search(seed.h, seed.v);
      else find_colors_in_rt();
    } else if (state.wand_contiguous) {
      seed_fill_search(seed.h, seed.v);
    } else {
      // find_colors_in_rt takes totrect as the area to scan, so it has to be set before the call.
      // In a contiguous search totrect grows with the marks instead.
      f.totrect = whole;
      find_colors_in_rt();
    }
    fillmaskbitset();
  }
  Rect changed = f.totrect;
  if (is_layer(doc, target)) {
    // From here on the area is in document coordinates. With an origin of -20, a left edge at 10
    // lands on -10 and is clipped to 0.
    changed = Rect{short(changed.top + target->origin_v), short(changed.left + target->origin_h),
                   short(changed.bottom + target->origin_v), short(changed.right + target->origin_h)};
    changed.top = std::max<short>(changed.top, 0);
    changed.left = std::max<short>(changed.left, 0);
    changed.bottom = std::min(changed.bottom, doc->height);
    changed.right = std::min(changed.right, doc->width);
  }
  // Has to follow the marking, because it finds the edge by comparing finished mask bytes, and has
  // to use the rectangle already moved to the document.
  if (state.wand_antialias) antialias_mask_edge(&changed);
  if (!replacing_all) disposebitset();
  if (doc->GetEditArea()) inval_picture_rect(doc, &changed);
  dirty_selection(&changed);
  host_mask_list_reset();
  set_marquee_state(doc, true);
  external_set_pencil(2);
  delete_all_friskets(doc);
  doc->selection_active = 1;
  done_with_undo();
  doc->changed = true;
  host_menu_update();
}

// Marks matching pixels of totrect whether or not they touch the seed. The marks can go straight
// into the bytes because rows are separate and the bounds are known beforehand.
void find_colors_in_rt() {
  FillValues const& f = fill_values;
  picture* p = f.pb_picture;
  if (!p || !f.bitset) return;
  Rect r = f.totrect;
  r.top = std::max<short>(r.top, 0);
  r.left = std::max<short>(r.left, 0);
  r.bottom = std::min(r.bottom, p->height);
  r.right = std::min(r.right, p->width);
  if (r.bottom <= r.top || r.right <= r.left) return;
  if (!state.map_cube_valid) build_map_cube();
  if (!state.map_cube) return;
  // totrect already covers the rectangle scanned, so the marks are set without growing it.
  bool const layer = is_layer(f.pb_buffer, p);
  int const n = r.right - r.left;
  std::vector<uint32_t> row(static_cast<size_t>(n));
  uint8_t const* map = state.map_cube->data;
  CellTables const cells;
  bool const shifts = wand_tables_are_shifts();
  for (int y = r.top; y < r.bottom; ++y) {
    p->color_db->pb_get(short(y), r.left, short(n), row.data());
    if (layer)
      for (uint32_t& v : row) v = decoded(v);
    uint8_t* bits = f.bitset + size_t(y) * size_t(f.bitrowbytes);
    uint32_t const* px = row.data() - r.left;  // indexed by column
    // Single bits lead up to a byte boundary and finish the row after the last whole byte. Columns
    // 5 to 19 are done as 5 to 7, then 8 to 15 in one store, then 16 to 19.
    int x = r.left;
    for (; x < r.right && (x & 7) != 0; ++x)
      if (map[cells(px[x])] != 0) sbit(bits, x);
    // Whole bytes: eight marks worked out and stored at once.
    for (; x + 8 <= r.right; x += 8) bits[x >> 3] |= wand_cells_byte(map, px + x, shifts);
    for (; x < r.right; ++x)
      if (map[cells(px[x])] != 0) sbit(bits, x);
  }
}

// Turns marks into mask bytes. When the document was searched, colour and mask share a word and
// are changed in place; for a layer the colour is read from the layer and the mask from the
// document underneath.
void fillmaskbitset() {
  FillValues const& f = fill_values;
  canvas* doc = f.pb_buffer;
  picture* p = f.pb_picture;
  if (!doc || !p || !f.bitset || !doc->color_db.valid() || !p->color_db.valid()) return;
  if (!state.map_cube_valid) build_map_cube();
  if (!is_layer(doc, p)) return fill_document_marks(doc);
  int const dh = p->origin_h, dv = p->origin_v;
  // A run can't be longer than the layer is wide, so these buffers serve for any of them.
  std::vector<uint32_t> pixels(size_t(p->width)), old(size_t(p->width));
  Rect const r = f.totrect;
  MaskByte const to_mask;
  for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, p->height); ++y) {
    int const doc_y = y + dv;
    // Rows of the layer that hang over the top or bottom of the document have no mask to write.
    if (doc_y < 0 || doc_y >= doc->height) continue;
    uint8_t const* bits = f.bitset + size_t(y) * size_t(f.bitrowbytes);
    int x = std::max<int>(r.left, 0);
    int const right = std::min<int>(r.right, p->width);
    while (x < right) {
      // Whole bytes without a mark are passed over at once.
      if ((x & 7) == 0 && bits[x >> 3] == 0) {
        x += 8;
        continue;
      }
      if (!tbit(bits, x)) {
        ++x;
        continue;
      }
      int run_end = x;
      while (run_end < right && tbit(bits, run_end)) ++run_end;
      // The run in document coordinates, clipped to the document.
      int const from = std::max(x + dh, 0), to = std::min(run_end + dh, int(doc->width));
      // A run wholly outside the document gives 0 or less and is passed over. With an origin of
      // -5, the marks at 2 to 8 cover document columns 0 to 3, and the layer is read from column
      // 5.
      int const n = to - from;
      if (n > 0) {
        doc->color_db->pb_get(short(doc_y), short(from), short(n), old.data());
        p->color_db->pb_get(short(y), short(from - dh), short(n), pixels.data());
        // Only the layer's pixel is decoded, since the membership comes from it. The document's
        // word supplies the old mask byte and keeps its colour.
        for (int i = 0; i < n; ++i) old[size_t(i)] = to_mask(decoded(pixels[size_t(i)]), old[size_t(i)]);
        doc->color_db->pb_put_alpha(doc_y, from, n, old.data());
      }
      x = run_end;
    }
  }
}

// Softens the selected side of the edge in place. The rectangle is in document coordinates, and
// the document is the program's main one.
void antialias_mask_edge(Rect const* rect) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !rect || !doc->color_db.valid()) return;
  Rect r = *rect;
  r.top = std::max<short>(r.top, 0);
  r.left = std::max<short>(r.left, 0);
  r.bottom = std::min(r.bottom, doc->height);
  r.right = std::min(r.right, doc->width);
  if (r.bottom <= r.top || r.right <= r.left) return;
  // A fresh map is built because the next step blurs it. The flag stays set meanwhile, so
  // map_cube_to_mask reads the blurred cells instead of rebuilding them.
  build_map_cube();
  if (!state.map_cube) return;
  for (int axis = 0; axis < 3; ++axis) smooth_cube_dimension(state.map_cube, axis);
  int const n = r.right - r.left;
  std::vector<uint32_t> above, here, below, out;
  try {
    above.resize(size_t(n) + 2);
    here.resize(size_t(n) + 2);
    below.resize(size_t(n) + 2);
    out.resize(size_t(n));
  } catch (...) {
    // The cells have been blurred by now and no longer match the samples, so the next user has to
    // rebuild them. The normal end does the same.
    state.map_cube_valid = false;
    return;
  }
  // A row one pixel wider on each side, its end pixels repeated.
  auto read = [&](int y, std::vector<uint32_t>& row) {
    doc->color_db->pb_get(short(y), r.left, short(n), row.data() + 1);
    row[0] = row[1];
    row[size_t(n) + 1] = row[size_t(n)];
  };
  read(r.top, here);
  // The first row stands in for the row above it, and further down the last row for the one below,
  // so the rectangle's border does not count as an edge by itself.
  above = here;
  for (int y = r.top; y < r.bottom; ++y) {
    if (y + 1 < r.bottom) read(y + 1, below);
    else below = here;
    for (int i = 1; i <= n; ++i) {
      auto m = [](uint32_t w) { return int(w >> 24); };
      int const self = m(here[size_t(i)]);
      int const up = m(above[size_t(i)]), down = m(below[size_t(i)]);
      int const left = m(here[size_t(i) - 1]), right = m(here[size_t(i) + 1]);
      int const ul = m(above[size_t(i) - 1]), ur = m(above[size_t(i) + 1]);
      int const dl = m(below[size_t(i) - 1]), dr = m(below[size_t(i) + 1]);
      // An edge pixel is at least partly selected and has an unselected one among its eight
      // neighbours. Unselected pixels are left alone, so the selection does not grow outwards.
      bool const edge = self < 255 && (up == 255 || down == 255 || left == 255 || right == 255 || ul == 255 ||
                                       ur == 255 || dl == 255 || dr == 255);
      uint32_t value = here[size_t(i)];
      if (edge) {
        int const c = int(map_cube_to_mask(value) >> 24);
        // The weights add up to 4 * 30 + 4 * 22 + 48 = 256, hence the shift by 8. With the three
        // neighbours on the left at 255, the others at 0 and c = 40, the sum is 7650 + 11220 +
        // 1920 = 20790, which gives 81.
        int const fresh = (30 * (up + left + right + down) + 22 * (ul + ur + dl + dr) + 48 * c) >> 8;
        value = (value & 0x00FFFFFFu) | (uint32_t(std::clamp(fresh, 0, 255)) << 24);
      }
      out[size_t(i) - 1] = value;
    }
    doc->color_db->pb_put_alpha(y, r.left, n, out.data());
    // The rows are passed on as they were read, not as they were written, so a softened pixel does
    // not influence the row below it. Swapping avoids copying.
    above.swap(here);
    here.swap(below);
  }
  if (doc->GetEditArea()) inval_picture_rect(doc, &r);
  state.map_cube_valid = false;
}

// Takes a 16.16 level and holds it between 0 and 255. The bleeds follow at once, which also makes
// the map out of date.
void set_wand_tolerance(long value) {
  state.wand_tolerance = std::clamp<long>(value, 0, long(kMaxLevel) << 16);
  palette_update_fixed(kWandToleranceItem, state.wand_tolerance, false);
  recompute_bleeds();
}

void set_wand_color_feather(long value) {
  state.wand_feather = std::clamp<long>(value, 0, long(kMaxLevel) << 16);
  palette_update_fixed(kWandFeatherItem, state.wand_feather, false);
  recompute_bleeds();
}

void set_wand_antialias(bool on) {
  state.wand_antialias = on;
  palette_update_bool(kWandAntialiasItem, on, false);
}

// Contiguity does not affect which colours match, so the map stays valid.
void set_wand_contiguous(bool on) {
  state.wand_contiguous = on;
  palette_update_bool(kWandContiguousItem, on, false);
}

// Shows the stored settings in the palette; the mode is only displayed and not kept in the state.
void update_wand_info(short mode) {
  palette_update_fixed(kWandToleranceItem, state.wand_tolerance, false);
  palette_update_fixed(kWandFeatherItem, state.wand_feather, false);
  palette_update_bool(kWandAntialiasItem, state.wand_antialias, false);
  palette_update_bool(kWandContiguousItem, state.wand_contiguous, false);
  palette_update_short(kWandModeItem, mode, false);
}

// Hands the slider the address of the stored value, so dragging writes past the setter. The change
// procedures below then run the setter on what was written, to clamp it and renew the bleeds.
void wand_tolerance_stuffer(slider* s) {
  if (s) s->value = &state.wand_tolerance;
}
void wand_color_feather_stuffer(slider* s) {
  if (s) s->value = &state.wand_feather;
}
void wand_tolerance_changeproc() {
  set_wand_tolerance(state.wand_tolerance);
  palette_update_fixed(kWandToleranceItem, state.wand_tolerance, true);
}
void wand_feather_changeproc() {
  set_wand_color_feather(state.wand_feather);
  palette_update_fixed(kWandFeatherItem, state.wand_feather, true);
}

void rec_magic_wand_options() {
  write_options(nullptr, int32_t(state.wand_tolerance), int32_t(state.wand_feather), options_word(),
                state.wand_sel_style);
}

// The options go out before the seed, because on playback the click takes its tolerance, feather
// and style from the state the options token has set.
void rec_magic_wand_down(Color_cube const* cube) {
  rec_magic_wand_options();
  if (cube) handle_rec_magic_wand_down(nullptr, cube->seed_x, cube->seed_y);
}

void handle_rec_magic_wand_down(session_channel* channel, int32_t x, int32_t y) {
  token_header const header{uint16_t(kTokenMagicWandDown), 0, kDownLength};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  int32_t const values[2] = {x, y};
  token_put_to(channel, values, sizeof values, kValueLongs);
}

// One handler serves registering, parsing, editing, printing and playback, chosen by mode. Parsing
// only writes a token to the channel; the settings change when the token is played back.
bool proc_magic_wand_options(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("magic_wand_options", proc_magic_wand_options);
      register_token(kTokenMagicWandOptions, proc_magic_wand_options, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      // Tolerance and feather are whole levels, as they are printed.
      int32_t tolerance = 0, feather = 0, options = 0, style = 0;
      if (!kw_long_within(text, "tolerance", &tolerance, 0, kMaxLevel) ||
          !kw_long_within(text, "feather", &feather, 0, kMaxLevel) ||
          !kw_long_within(text, "antialias", &options, 0, 3) ||
          !kw_long_within(text, "sel_style", &style, 0, 2) || !assure_eol(text))
        return false;
      // Script levels are whole numbers, so 32 is stored as 32 << 16 = 2097152. Fractions set with
      // the slider survive in a recorded token but are rounded when it is printed.
      write_options(channel, tolerance << 16, feather << 16, int16_t(options), int16_t(style));
      return true;
    }
    case kHandlerEditorElement: {
      // Tolerance and feather in 16.16 levels, the option bits, the selection style.
      struct Field {
        short label;
        bool fixed;
        int32_t min, max;
      };
      // The rows have to keep the order and widths written by write_options, since each one steps
      // over its own bytes in the token.
      static constexpr Field kFields[] = {
          {407, true, 0, 255 << 16}, {408, true, 0, 255 << 16}, {409, false, 0, 3}, {426, false, 0, 2}};
      for (Field const& f : kFields) {
        // The position is noted before the read that moves past the value, so that the editor's
        // entry refers to the value itself.
        int32_t const at = get_session_offset(channel);
        if (f.fixed) add_sl_Fixed(f.label, at, f.min, f.max);
        else add_sl_short(f.label, at, short(f.min), short(f.max));
        if (session_get_bytes(channel, nullptr, f.fixed ? 4 : 2, f.fixed ? kValueLongs : kValueShorts) !=
            kReadOk)
          return false;
      }
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      int32_t fixed[2] = {0, 0};
      int16_t shorts[2] = {0, 0};
      if (session_get_bytes(channel, fixed, sizeof fixed, kValueLongs) != kReadOk ||
          session_get_bytes(channel, shorts, sizeof shorts, kValueShorts) != kReadOk)
        return false;
      // The style selects how masks are combined, so a token with a number outside 0 to 2 is
      // refused before anything is stored.
      if (shorts[1] < 0 || shorts[1] > 2) return false;
      if (mode == kHandlerPrintText) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "magic_wand_options tolerance %d feather %d antialias %d sel_style %d\n",
                      whole_level(fixed[0]), whole_level(fixed[1]), shorts[0], shorts[1]);
        script_output(line);
        return true;
      }
      state.wand_tolerance = fixed[0];
      state.wand_feather = fixed[1];
      state.wand_antialias = (shorts[0] & 1) != 0;
      state.wand_contiguous = (shorts[0] & 2) != 0;
      state.wand_sel_style = shorts[1];
      apply_settings();
      return true;
    }
    default:
      return true;
  }
}

// The seed is in the target's own coordinates, horizontal first, both when recorded and when
// replayed. Playback therefore goes straight to start_at without converting from the document.
bool proc_magic_wand_down(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("magic_wand_down", proc_magic_wand_down);
      register_token(kTokenMagicWandDown, proc_magic_wand_down, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      int32_t h = 0, v = 0;
      if (!kw_long_within(text, "h", &h, 0, kMaxSeed) || !kw_long_within(text, "v", &v, 0, kMaxSeed) ||
          !assure_eol(text))
        return false;
      handle_rec_magic_wand_down(channel, h, v);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      int32_t values[2] = {0, 0};
      if (session_get_bytes(channel, values, sizeof values, kValueLongs) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        char line[96];
        std::snprintf(line, sizeof line, "magic_wand_down h %ld v %ld\n", long(values[0]), long(values[1]));
        script_output(line);
        return true;
      }
      if (mode == kHandlerEditorElement) return true;
      // Brings the bleeds up to date before start_at copies them into the sample cube.
      apply_settings();
      // The replayed click is written out again, so a script that is being recorded while another
      // plays receives it too.
      handle_rec_magic_wand_down(nullptr, values[0], values[1]);
      canvas* doc = canvas::main_buffer;
      picture* target = wand_picture(doc);
      // The values must fit the shorts of a Point before they are narrowed; larger ones would wrap
      // round to some other place in the picture.
      if (!doc || !target || values[0] > 32767 || values[1] > 32767) return false;
      Point const tp{short(values[1]), short(values[0])};
      // A new sample is taken from the picture as it is now, since the token holds only the seed
      // and no colours. The same seed can therefore select something else in another picture.
      if (!start_at(doc, target, tp, state.wand_sel_style, true)) return false;
      state.seed_fill_done = true;
      wand_fill(doc, false);
      return true;
    }
    default:
      return true;
  }
}
