/*
 * Converts mosaic commands between script text, binary tokens, editor rows and actions on the
 * current document. Each token has a token_row with its parse, print, play and list functions, and
 * handle picks one by mode. Parsing and recording write through the same put functions, with a
 * null channel when recording, so both give one layout. The reading side goes through payload,
 * which counts down the bytes the header promised. Writers, play, print and list functions must
 * therefore agree on the order and width of every value.
 */
#include "mosaic/tools/MosaicTokens.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "mosaic/TileGeometry.h"
#include "mosaic/TileRender.h"
#include "mosaic/tools/LayTiles.h"
#include "mosaic/tools/MosaicCommands.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// Labels of the script editor's values.
constexpr short kLabelColour = 106;
constexpr short kLabelCount = 321;
constexpr short kLabelTileColour = 324;
constexpr short kLabelFirstParameter = 325;  // width, length, pressure, grout: 325 to 328
constexpr short kLabelPoints = 329;          // 329 outline points, 330 outset points
constexpr short kLabelX = 331;
constexpr short kLabelY = 332;
constexpr short kLabelFirstTolerance = 333;  // angle spread and the three tolerances: 333 to 336

// Colour 4 bytes, eight parameters 32, two 16-bit point counts 4: 40 in all. It must change
// together with put_tiles and read_tile_head.
constexpr int32_t kTileFixedBytes = 40;

// One tile as a token carries it.
struct token_tile {
  uint32_t colour = 0;
  tile_parameters values{};
  // Open point lists: the closing repeat of the first point is not carried in the token and is put
  // back by outline_from.
  std::vector<tile_point> outline, outset;
};

// Views the parameters as an array that starts at width, so the index k used throughout is the
// field's position in tile_parameters. Reordering those fields would change the token layout and
// pair values with the wrong keywords.
int32_t const* parameter_array(tile_parameters const& p) { return &p.width; }
int32_t* parameter_array(tile_parameters& p) { return &p.width; }
// Catches a field added or removed or padding, but not a change of order.
static_assert(sizeof(tile_parameters) == kTileParameterCount * sizeof(int32_t));

// The length counts the header itself as well as the payload; payload_of subtracts the header
// again.
void put_header(session_channel* ch, uint16_t number, int32_t length) {
  token_header h{number, 0, uint32_t(length)};
  token_put_to(ch, &h, sizeof h, kValueHeader);
}
void put32(session_channel* ch, uint32_t v) { token_put_to(ch, &v, 4, kValueLongs); }
void put16(session_channel* ch, uint16_t v) { token_put_to(ch, &v, 2, kValueShorts); }

// Summed in 64 bits and capped, so a huge list cannot wrap to a negative length. One tile with 4
// outline and 4 outset points takes the header + 4 + 40 + 64 bytes.
int32_t tiles_length(std::vector<token_tile> const& tiles) {
  int64_t n = kTokenHeaderSize + 4;
  for (token_tile const& t : tiles) n += kTileFixedBytes + 8 * int64_t(t.outline.size() + t.outset.size());
  return int32_t(std::min<int64_t>(n, INT32_MAX));
}

// Writes the count, then for each tile the colour, parameters, both point counts, all outline
// points and all outset points. tiles_length must predict exactly these bytes, because the header
// goes out before them.
void put_tiles(session_channel* ch, std::vector<token_tile> const& tiles) {
  put_header(ch, kTokenLayTiles, tiles_length(tiles));
  put32(ch, uint32_t(tiles.size()));
  for (token_tile const& t : tiles) {
    put32(ch, t.colour);
    for (int k = 0; k < kTileParameterCount; ++k) put32(ch, uint32_t(parameter_array(t.values)[k]));
    put16(ch, uint16_t(t.outline.size()));
    put16(ch, uint16_t(t.outset.size()));
    for (auto const* pts : {&t.outline, &t.outset})
      for (tile_point p : *pts) {
        put32(ch, uint32_t(p.x));
        put32(ch, uint32_t(p.y));
      }
  }
}

// A missing boundary becomes an empty list, which is written as a count of 0.
std::vector<tile_point> points_of(tile_boundary const* b) {
  if (!b) return {};
  return std::vector<tile_point>(b->pts(), b->pts() + b->n);
}

token_tile token_tile_of(canvas* doc, mosaic_tile const* t) {
  token_tile out;
  out.colour = t->color;
  // The token carries the parameter values, not the index, since the index belongs to this
  // document's table; play_lay_tiles assigns one in the document it plays into. A tile whose entry
  // is not found takes mosaic_parameters().
  mosaic_attributes const* a = find_mosaic_attributes(doc, t->attributes_index);
  out.values = a ? a->values : mosaic_parameters();
  out.outline = points_of(t->outline);
  out.outset = points_of(t->outset);
  return out;
}

// Reads of a token's payload that never go past its length.
struct payload {
  session_channel* ch;
  // Payload bytes not yet read; lowered only after a read succeeds.
  int32_t left;
  bool u32(uint32_t& v) {
    // The remaining length is tested before the channel is touched, so a short token cannot take
    // bytes of what follows it.
    if (left < 4 || session_get_bytes(ch, &v, 4, kValueLongs) != kReadOk) return false;
    left -= 4;
    return true;
  }
  bool u16(uint16_t& v) {
    if (left < 2 || session_get_bytes(ch, &v, 2, kValueShorts) != kReadOk) return false;
    left -= 2;
    return true;
  }
  // Leaves p unchanged on failure, though x may already have been consumed, so a caller should
  // stop reading points after a false.
  bool point(tile_point& p) {
    uint32_t x = 0, y = 0;
    if (!u32(x) || !u32(y)) return false;
    p = {int32_t(x), int32_t(y)};
    return true;
  }
  // Moves the channel past the unread bytes by reading into no buffer. Calling it again does
  // nothing, as left is then 0.
  void skip_rest() {
    if (left > 0) session_get_bytes(ch, nullptr, left, kValueBytes);
    left = 0;
  }
};

// A null header, or a length smaller than the header, gives an empty payload, so the first read
// fails instead of running with a negative size.
payload payload_of(session_channel* ch, token_header const* h) {
  return payload{ch, h ? std::max<int32_t>(h->length - kTokenHeaderSize, 0) : 0};
}

// An outline needs two points and an outset one. parse_lay_tiles applies the same limits to text,
// so what it writes can be read back. The lower bound also lets outline_from use the first point
// without a test.
bool valid_counts(int n, int m) { return n >= 2 && n <= kMostTilePoints && m >= 1 && m <= kMostTilePoints; }

// The fixed part of one tile: colour, parameters and point counts.
bool read_tile_head(payload& in, token_tile& t, int& n, int& m) {
  if (!in.u32(t.colour)) return false;
  for (int k = 0; k < kTileParameterCount; ++k) {
    uint32_t v = 0;
    if (!in.u32(v)) return false;
    parameter_array(t.values)[k] = int32_t(v);
  }
  uint16_t un = 0, um = 0;
  if (!in.u16(un) || !in.u16(um)) return false;
  // The counts are taken as signed, so 0xFFFF becomes -1 and valid_counts refuses it.
  n = int16_t(un);
  m = int16_t(um);
  // Checks that every point is there before a caller sizes its lists: 4 outline and 4 outset
  // points need 64 bytes left. This is why the point loops of the callers do not test each read.
  return valid_counts(n, m) && in.left >= 8 * (n + m);
}

// The top byte is not printed: 0xFFFF8000 gives "color red 255 green 128 blue 0". The lead goes in
// front unchanged.
void print_colour(char* at, std::size_t size, char const* lead, uint32_t c) {
  std::snprintf(at, size, "%scolor red %d green %d blue %d", lead, int(c >> 16 & 255), int(c >> 8 & 255),
                int(c & 255));
}

// The inverse of print_colour, with a top byte of 0: red 255, green 128, blue 0 give 0x00FF8000.
// The colour is written only when all three components are in range.
bool parse_colour(char** cursor, uint32_t& c) {
  int32_t r = 0, g = 0, b = 0;
  if (!kw_long_within(cursor, "red", &r, 0, 255) || !kw_long_within(cursor, "green", &g, 0, 255) ||
      !kw_long_within(cursor, "blue", &b, 0, 255))
    return false;
  c = uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
  return true;
}

// In the order of the tile_parameters fields, because parse_lay_tiles uses one index for the
// keyword and for parameter_array.
char const* const kParameterKeywords[kTileParameterCount] = {
    "width", "length", "pressure", "grout", "random_cut", "random_width", "random_length", "random_grout"};

// Each point has its own script line. The line buffer is refilled and the cursor moved to it, so
// the caller's place in the previous line is lost and that line must be finished first.
bool parse_point(char** cursor, char* line, tile_point& p) {
  return continuation_line(cursor, line, "mosaic_tile_boundary_point") && kw_fixed(cursor, "x", &p.x, 1, 0) &&
         kw_fixed(cursor, "y", &p.y, 1, 0) && assure_eol(cursor);
}

// Collects every tile before writing anything, so a mistake in any line leaves no partial token in
// the channel.
bool parse_lay_tiles(session_channel* ch, char** text) {
  int32_t count = 0, length = 0;
  if (!kw_long_within(text, "tiles", &count, 0, 1000000) || !kw_long(text, "length", &length, 1, 0) ||
      !assure_eol(text))
    return false;
  std::vector<token_tile> tiles;
  char line[kScriptLineBuffer];
  for (int32_t i = 0; i < count; ++i) {
    char* cursor = nullptr;
    token_tile t;
    if (!continuation_line(&cursor, line, "mosaic_tile") || !kw_next(&cursor, "color") ||
        !parse_colour(&cursor, t.colour))
      return false;
    for (int k = 0; k < kTileParameterCount; ++k)
      if (!kw_fixed(&cursor, kParameterKeywords[k], &parameter_array(t.values)[k], 1, 0)) return false;
    int32_t n = 0, m = 0;
    if (!kw_long_within(&cursor, "n_pts", &n, 2, kMostTilePoints) ||
        !kw_long_within(&cursor, "n_out_pts", &m, 1, kMostTilePoints) || !assure_eol(&cursor))
      return false;
    // Both lists get their final size here, and the loop below fills them in place: first n
    // outline lines, then m outset lines, as the token stores them.
    t.outline.resize(std::size_t(n));
    t.outset.resize(std::size_t(m));
    for (auto* pts : {&t.outline, &t.outset})
      for (tile_point& p : *pts)
        if (!parse_point(&cursor, line, p)) return false;
    tiles.push_back(std::move(t));
  }
  char* cursor = nullptr;
  // The closing line is required even when the count is 0.
  if (!continuation_line(&cursor, line, "end_lay_tiles") || !assure_eol(&cursor)) return false;
  // The length is the tiles' own; the one in the text may be anything.
  put_tiles(ch, tiles);
  return true;
}

// Writes the text that parse_lay_tiles reads. The count in the first line is the token's own; a
// tile that cannot be read ends the loop early, and the closing line is still printed.
bool print_lay_tiles(session_channel* ch, token_header* h) {
  payload in = payload_of(ch, h);
  uint32_t count = 0;
  if (!in.u32(count)) return false;
  char buf[512];
  std::snprintf(buf, sizeof buf, "lay_tiles tiles %ld length %ld\n", long(count), long(h->length));
  script_output(buf);
  for (uint32_t i = 0; i < count; ++i) {
    token_tile t;
    int n = 0, m = 0;
    if (!read_tile_head(in, t, n, m)) break;
    char colour[64];
    print_colour(colour, sizeof colour, "", t.colour);
    // From 16.16 to a decimal: 98304 prints as 1.50. Two decimals are coarser than 1/65536, so a
    // value can change slightly on its way through text.
    auto f = [&](int k) { return parameter_array(t.values)[k] / 65536.0; };
    std::snprintf(buf, sizeof buf,
                  "  mosaic_tile %s width %5.2f length %5.2f pressure %5.2f grout %5.2f random_cut %5.2f "
                  "random_width %5.2f random_length %5.2f random_grout %5.2f n_pts %d n_out_pts %d\n",
                  colour, f(0), f(1), f(2), f(3), f(4), f(5), f(6), f(7), n, m);
    script_output(buf);
    // Outline and outset points run on without a break; n_pts in the tile's line tells where the
    // first list ends.
    for (int k = 0; k < n + m; ++k) {
      tile_point p{};
      in.point(p);
      std::snprintf(buf, sizeof buf, "    mosaic_tile_boundary_point x %5.2f y %5.2f\n", p.x / 65536.0,
                    p.y / 65536.0);
      script_output(buf);
    }
  }
  in.skip_rest();
  script_output("end_lay_tiles\n");
  return true;
}

// The caller must pass at least one point, and the boundary needs room for one more than the list
// holds. Points a, b, c are stored as a, b, c, a, and the bounds are computed once these are in
// place. The caller owns the result.
tile_boundary* outline_from(std::vector<tile_point> const& pts) {
  tile_boundary* b = alloc_tile_boundary(int(pts.size()));
  if (!b) return nullptr;
  std::copy(pts.begin(), pts.end(), b->pts());
  b->pts()[pts.size()] = pts[0];
  tile_boundary_bounds(b);
  return b;
}

// Starting from kEmptyFixedBounds, repeated calls grow one box round all tiles; {0, 0, 2, 2} with
// {1, 1, 5, 3} gives {0, 0, 5, 3}.
fixed_bounds union_bounds(fixed_bounds a, fixed_bounds const& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// Lays the recorded tiles over whatever the document holds, without cutting. A stream that ends
// inside a tile, and memory that runs out, keep the tiles before: painted, recorded, one undo step.
bool play_lay_tiles(session_channel* ch, token_header* h) {
  canvas* doc = canvas::main_buffer;
  payload in = payload_of(ch, h);
  uint32_t count = 0;
  if (!doc || !in.u32(count)) return false;
  std::vector<mosaic_tile*> laid;
  // Turns false only when a tile cannot be built. A stream that stops early leaves it true and so
  // still counts as played.
  bool memory = true;
  fixed_bounds box = kEmptyFixedBounds;
  for (uint32_t i = 0; i < count; ++i) {
    token_tile t;
    int n = 0, m = 0;
    if (!read_tile_head(in, t, n, m)) break;
    t.outline.resize(std::size_t(n));
    t.outset.resize(std::size_t(m));
    for (auto* pts : {&t.outline, &t.outset})
      for (tile_point& p : *pts) in.point(p);
    mosaic_tile* tile = alloc_mosaic_tile();
    // Tiles with equal or different parameters go through the same call; a negative index means
    // there is no entry for them, and the tile is given up below.
    int index = tile ? assign_mosaic_attributes_index(doc, t.values) : -1;
    if (tile) {
      tile->color = t.colour;
      // Holds the field at 0 or above until the check below drops a tile with a negative index.
      tile->attributes_index = int16_t(std::max(index, 0));
      tile->outline = outline_from(t.outline);
      tile->outset = tile->outline ? outline_from(t.outset) : nullptr;
    }
    if (!tile || index < 0 || !tile->outline || !tile->outset) {
      // The unfinished tile has not been linked into the document yet, so it can be freed without
      // touching the list.
      free_mosaic_tile(tile);
      memory = false;
      break;
    }
    // Only a complete tile is linked, at the tail, so the list keeps the order of the token.
    insqueue(tile_list(doc)->prev, tile);
    laid.push_back(tile);
    box = union_bounds(box, tile->outline->bounds);
  }
  in.skip_rest();
  // One repaint over the joined bounds serves all the tiles. When none was laid, there is no
  // repaint, token or undo step.
  if (!laid.empty()) {
    rerender_mosaic_rect(doc, box, false);
    rec_lay_tiles(doc, laid);
    record_laid_tiles_undo(doc, laid);
    doc->changed = true;
  }
  return memory;
}

// The centre of the bounds, summed in 64 bits: edges at 20000 and 30000 pixels add up to more than
// 32 bits hold in 16.16, yet the centre, 25000, fits. The tile must have an outline.
tile_point location_of(mosaic_tile const* t) {
  fixed_bounds const& b = t->outline->bounds;
  return {int32_t((int64_t(b.left) + b.right) / 2), int32_t((int64_t(b.top) + b.bottom) / 2)};
}

void put_locations(session_channel* ch, uint16_t number, std::vector<tile_location> const& at, bool colours) {
  // Point only is 8 bytes, point and colour 12. Three coloured locations make the header + 4 + 36
  // bytes.
  int32_t const each = colours ? 12 : 8;
  put_header(ch, number, kTokenHeaderSize + 4 + each * int32_t(at.size()));
  put32(ch, uint32_t(at.size()));
  for (tile_location const& l : at) {
    put32(ch, uint32_t(l.at.x));
    put32(ch, uint32_t(l.at.y));
    if (colours) put32(ch, l.colour);
  }
}

// The number and the colours flag must belong together, since the flag sets the layout that the
// token's play function expects. Nothing is written until the closing line has been read.
bool parse_locations(session_channel* ch, char** text, uint16_t number, bool colours) {
  int32_t count = 0;
  if (!kw_long_within(text, "tiles", &count, 0, 1000000) || !assure_eol(text)) return false;
  std::vector<tile_location> at;
  char line[kScriptLineBuffer];
  for (int32_t i = 0; i < count; ++i) {
    char* cursor = nullptr;
    tile_location l{};
    if (!continuation_line(&cursor, line, "tile_location") || !kw_fixed(&cursor, "x", &l.at.x, 1, 0) ||
        !kw_fixed(&cursor, "y", &l.at.y, 1, 0))
      return false;
    if (colours && (!kw_next(&cursor, "color") || !parse_colour(&cursor, l.colour))) return false;
    if (!assure_eol(&cursor)) return false;
    at.push_back(l);
  }
  char* cursor = nullptr;
  if (!continuation_line(&cursor, line, colours ? "end_color_tiles" : "end_erase_tiles") ||
      !assure_eol(&cursor))
    return false;
  put_locations(ch, number, at, colours);
  return true;
}

// A list cut short prints the complete entries before the cut and then the closing line, so the
// text still has its block form.
bool print_locations(session_channel* ch, token_header* h, bool colours) {
  payload in = payload_of(ch, h);
  uint32_t count = 0;
  if (!in.u32(count)) return false;
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s tiles %ld\n", colours ? "color_tiles" : "erase_tiles", long(count));
  script_output(buf);
  for (uint32_t i = 0; i < count; ++i) {
    tile_point p{};
    uint32_t c = 0;
    if (!in.point(p) || (colours && !in.u32(c))) break;
    // The length returned is where the colour text is appended, so the location and its colour end
    // up on one line.
    int at = std::snprintf(buf, sizeof buf, "  tile_location x %5.2f y %5.2f", p.x / 65536.0, p.y / 65536.0);
    if (colours) print_colour(buf + at, sizeof buf - std::size_t(at), " ", c);
    script_output(buf);
    script_output("\n");
  }
  in.skip_rest();
  script_output(colours ? "end_color_tiles\n" : "end_erase_tiles\n");
  return true;
}

bool play_erase_tiles(session_channel* ch, token_header* h) {
  canvas* doc = canvas::main_buffer;
  payload in = payload_of(ch, h);
  uint32_t count = 0;
  if (!doc || !in.u32(count)) return false;
  undo_stack_entry* frame = nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    tile_point p{};
    if (!in.point(p)) break;
    // The tile is looked up by position at the moment of play, so each pick sees the list as the
    // earlier erasures left it. A point that meets no tile, or one of the edge tiles, is passed
    // over.
    mosaic_tile* t = pick_tile(doc, p);
    if (!t || is_edge_tile(t)) continue;
    // The frame is opened at the first tile found, so a token that hits nothing leaves no empty
    // undo step.
    if (!frame && init_other_undo(doc, kUndoMosaicErased, kUndoTextEraseTiles, false))
      frame = top_undo_frame(doc);
    erase_tile(doc, t, frame);
  }
  in.skip_rest();
  if (frame) done_with_undo();
  return true;
}

bool play_color_tiles(session_channel* ch, token_header* h) {
  canvas* doc = canvas::main_buffer;
  payload in = payload_of(ch, h);
  uint32_t count = 0;
  if (!doc || !in.u32(count)) return false;
  undo_stack_entry* frame = nullptr;
  bool ok = true;
  fixed_bounds box = kEmptyFixedBounds;
  for (uint32_t i = 0; i < count; ++i) {
    tile_point p{};
    if (!in.point(p)) break;
    uint32_t c = 0;
    // A location without its colour makes the token fail, while a list that ends before a location
    // just stops. Tiles recoloured before either point keep their new colours and are still
    // painted and undoable.
    if (!in.u32(c)) {
      ok = false;
      break;
    }
    mosaic_tile* t = pick_tile(doc, p);
    if (!t) continue;
    if (!frame && init_other_undo(doc, kUndoMosaicColours, kUndoTextColorTiles, false))
      frame = top_undo_frame(doc);
    recolour_tile(t, c, frame);
    box = union_bounds(box, t->outline->bounds);
    doc->changed = true;
  }
  in.skip_rest();
  // recolour_tile does not paint, so everything is repainted here at once. With no tile hit, the
  // box is still the empty one and is skipped.
  if (box.left <= box.right) rerender_mosaic_rect(doc, box, false);
  if (frame) done_with_undo();
  return ok;
}

// The colour tokens: one colour of three components.
bool parse_colour_line(session_channel* ch, char** text, uint16_t number, bool with_color_keyword) {
  uint32_t c = 0;
  // Of the two colour tokens only init_mosaic has the extra keyword. The parsed colour has a top
  // byte of 0; change_grout_colour sets it to 0xFF when it plays.
  if ((with_color_keyword && !kw_next(text, "grout_color")) || !parse_colour(text, c) || !assure_eol(text))
    return false;
  put_header(ch, number, kTokenHeaderSize + 4);
  put32(ch, c);
  return true;
}

using play_fn = bool (*)(session_channel*, token_header*);
using parse_fn = bool (*)(session_channel*, char**);
using print_fn = bool (*)(session_channel*, token_header*);
using list_fn = bool (*)(session_channel*, token_header*);

// Ties one token number and keyword to the functions for its layout. The parse function writes the
// number itself, so it must write the one given in the row.
struct token_row {
  uint16_t number;
  char const* keyword;
  parse_fn parse;
  print_fn print;
  play_fn play;
  list_fn list;
};

// Shared body of all the handlers. Only the parse mode uses text; print, play and list use the
// header and read the payload from the channel.
bool handle(token_row const& row, script_handler self, short mode, session_channel* ch, token_header* h,
            char** text) {
  switch (mode) {
    case kHandlerRegister:
      // Keyword and number are both registered to the same handler, so text and binary tokens
      // arrive at the same row.
      register_keyword(row.keyword, self);
      register_token(short(row.number), self, short(kNeedsDocument));
      return true;
    case kHandlerParseText:
      return row.parse(ch, text);
    case kHandlerPrintText:
      return row.print(ch, h);
    case kHandlerPlayBack:
      return row.play(ch, h);
    case kHandlerEditorElement:
      return row.list(ch, h);
    default:
      // A mode without a case here counts as done, not as a failure.
      return true;
  }
}

// Header-only tokens.
bool parse_bare(session_channel* ch, char** text, uint16_t number) {
  if (!assure_eol(text)) return false;
  put_header(ch, number, kTokenHeaderSize);
  return true;
}
// A parse_fn has no parameter for the token number, so the number is built into the function as a
// template argument.
template <uint16_t N>
bool parse_bare_n(session_channel* ch, char** text) {
  return parse_bare(ch, text, N);
}
bool list_nothing(session_channel* ch, token_header* h) {
  payload in = payload_of(ch, h);
  in.skip_rest();
  return true;
}

// The editor's rows: each value with its label.
bool list_colour(session_channel* ch, token_header* h) {
  payload in = payload_of(ch, h);
  // The offset is taken before the value is read, so the row refers to the place of the value in
  // the token. Reading first would make it point at the next value; the other list functions
  // follow the same order.
  add_sl_Pixel(kLabelColour, get_session_offset(ch));
  uint32_t c = 0;
  return in.u32(c);
}

// Walks the layout of put_tiles value by value. It does not go through read_tile_head, because
// every value needs its own offset for the editor.
bool list_tiles(session_channel* ch, token_header* h) {
  payload in = payload_of(ch, h);
  add_sl_long(kLabelCount, get_session_offset(ch), 1, 1000000);
  uint32_t count = 0;
  if (!in.u32(count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    add_sl_Pixel(kLabelTileColour, get_session_offset(ch));
    uint32_t v = 0;
    if (!in.u32(v)) return false;
    for (int k = 0; k < kTileParameterCount; ++k) {
      long const at = get_session_offset(ch);
      // Index 2 is pressure, from 0 to 1.0; width, length and grout run from 0 to 32.0. From index
      // 4 on the labels restart at kLabelFirstTolerance, so k = 4 gives 333 and k = 7 gives 336.
      if (k == 2) add_sl_slider_fixed(short(kLabelFirstParameter + k), at, 0, 65536, 655, 0);
      else if (k < 4) add_sl_slider_fixed(short(kLabelFirstParameter + k), at, 0, 32 << 16, 6554, 2);
      else add_sl_slider_fixed(short(kLabelFirstTolerance + k - 4), at, 0, 65536, 655, 0);
      if (!in.u32(v)) return false;
    }
    add_sl_short(kLabelPoints, get_session_offset(ch), 3, 100);
    uint16_t n = 0, m = 0;
    if (!in.u16(n)) return false;
    add_sl_short(kLabelPoints + 1, get_session_offset(ch), 3, 100);
    if (!in.u16(m)) return false;
    // The two lists are shown as one run of n + m points. Counts larger than the payload end at
    // the first read that fails.
    for (int k = 0; k < int(n) + int(m); ++k) {
      add_sl_Fixed(kLabelX, get_session_offset(ch), INT32_MIN + 1, INT32_MAX);
      if (!in.u32(v)) return false;
      add_sl_Fixed(kLabelY, get_session_offset(ch), INT32_MIN + 1, INT32_MAX);
      if (!in.u32(v)) return false;
    }
  }
  in.skip_rest();
  return true;
}

// The flag is a template argument so that each form has the plain list_fn signature a row needs.
// It must match the flag given to put_locations for the same token.
template <bool Colours>
bool list_locations(session_channel* ch, token_header* h) {
  payload in = payload_of(ch, h);
  add_sl_long(kLabelCount, get_session_offset(ch), 1, 1000000);
  uint32_t count = 0, v = 0;
  if (!in.u32(count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    add_sl_Fixed(kLabelX, get_session_offset(ch), INT32_MIN + 1, INT32_MAX);
    if (!in.u32(v)) return false;
    add_sl_Fixed(kLabelY, get_session_offset(ch), INT32_MIN + 1, INT32_MAX);
    if (!in.u32(v)) return false;
    if (Colours) {
      add_sl_Pixel(kLabelTileColour, get_session_offset(ch));
      if (!in.u32(v)) return false;
    }
  }
  in.skip_rest();
  return true;
}

// The setting is a 16-bit value, unlike the 32-bit values of the colour tokens, so it is read with
// u16.
bool list_setting(session_channel* ch, token_header* h) {
  payload in = payload_of(ch, h);
  add_sl_short(kLabelColour, get_session_offset(ch), 0, 1);
  uint16_t v = 0;
  return in.u16(v);
}

template <char const* Keyword>
bool print_bare(session_channel* ch, token_header* h) {
  payload in = payload_of(ch, h);
  in.skip_rest();
  script_output(Keyword);
  script_output("\n");
  return true;
}

bool print_colour_token(session_channel* ch, token_header* h, char const* keyword, char const* lead) {
  payload in = payload_of(ch, h);
  uint32_t c = 0;
  if (!in.u32(c)) return false;
  char buf[128], colour[64];
  print_colour(colour, sizeof colour, "", c);
  // "init_mosaic grout_color red ..." and "grout_color_change red ...".
  std::snprintf(buf, sizeof buf, "%s%s%s\n", keyword, lead, colour + 6);
  script_output(buf);
  return true;
}

// Named arrays, since a string literal cannot be a template argument and print_bare and bare_row
// take their keyword as one.
constexpr char kReset[] = "reset_mosaic";
constexpr char kRerender[] = "rerender_mosaic";
constexpr char kIntoMask[] = "render_tiles_into_mask";
constexpr char kAllocFd[] = "alloc_fd";

token_row const kLay{kTokenLayTiles,  "lay_tiles",    parse_lay_tiles,
                     print_lay_tiles, play_lay_tiles, list_tiles};
// Lambdas without captures convert to the plain function pointers of token_row; here they fix the
// token number and the colours flag for the shared location functions.
token_row const kErase{
    kTokenEraseTiles,
    "erase_tiles",
    [](session_channel* c, char** t) { return parse_locations(c, t, kTokenEraseTiles, false); },
    [](session_channel* c, token_header* h) { return print_locations(c, h, false); },
    play_erase_tiles,
    list_locations<false>};
token_row const kColor{
    kTokenColorTiles,
    "color_tiles",
    [](session_channel* c, char** t) { return parse_locations(c, t, kTokenColorTiles, true); },
    [](session_channel* c, token_header* h) { return print_locations(c, h, true); },
    play_color_tiles,
    list_locations<true>};
token_row const kInit{
    kTokenInitMosaic,
    "init_mosaic",
    [](session_channel* c, char** t) { return parse_colour_line(c, t, kTokenInitMosaic, true); },
    [](session_channel* c, token_header* h) {
      return print_colour_token(c, h, "init_mosaic", " grout_color ");
    },
    [](session_channel* c, token_header* h) {
      // Reads the one value, passes over whatever else the token holds, and then runs the command.
      payload in = payload_of(c, h);
      uint32_t grout = 0;
      if (!in.u32(grout)) return false;
      in.skip_rest();
      return play_init_mosaic(grout);
    },
    list_colour};
token_row const kGrout{
    kTokenGroutColorChange,
    "grout_color_change",
    [](session_channel* c, char** t) { return parse_colour_line(c, t, kTokenGroutColorChange, false); },
    [](session_channel* c, token_header* h) { return print_colour_token(c, h, "grout_color_change", " "); },
    [](session_channel* c, token_header* h) {
      payload in = payload_of(c, h);
      uint32_t grout = 0;
      if (!in.u32(grout)) return false;
      in.skip_rest();
      return change_grout_colour(canvas::main_buffer, grout);
    },
    list_colour};
// A token of its header alone that runs `Act` on the current document when played back.
template <uint16_t Number, char const* Keyword, bool (*Act)(canvas*)>
token_row bare_row() {
  return {Number,
          Keyword,
          parse_bare_n<Number>,
          print_bare<Keyword>,
          [](session_channel* c, token_header* h) {
            // The command is handed the current document without a test, so a function used as Act
            // has to return false itself for null, as the four below do.
            payload_of(c, h).skip_rest();
            return Act(canvas::main_buffer);
          },
          list_nothing};
}
token_row const kResetRow = bare_row<kTokenResetMosaic, kReset, reset_mosaic>();
token_row const kRerenderRow = bare_row<kTokenRerenderMosaic, kRerender, rerender_whole_mosaic>();
token_row const kIntoMaskRow = bare_row<kTokenRenderTilesIntoMask, kIntoMask, tiles_into_mask>();
token_row const kAllocRow = bare_row<kTokenAllocFd, kAllocFd, reset_coverage_plane>();
token_row const kEdge{kTokenRespectEdge,
                      "respect_edge",
                      [](session_channel* c, char** t) {
                        short v = 0;
                        // Text may give 0 to 255 and the number is kept as written; when played,
                        // any value but 0 turns the setting on.
                        if (!kw_short(t, "is", &v, 0, 255) || !assure_eol(t)) return false;
                        put_header(c, kTokenRespectEdge, kTokenHeaderSize + 2);
                        put16(c, uint16_t(v));
                        return true;
                      },
                      [](session_channel* c, token_header* h) {
                        payload in = payload_of(c, h);
                        uint16_t v = 0;
                        if (!in.u16(v)) return false;
                        in.skip_rest();
                        char buf[32];
                        std::snprintf(buf, sizeof buf, "respect_edge is %d\n", int(v));
                        script_output(buf);
                        return true;
                      },
                      [](session_channel* c, token_header* h) {
                        payload in = payload_of(c, h);
                        uint16_t v = 0;
                        if (!in.u16(v)) return false;
                        in.skip_rest();
                        return set_respect_edge(canvas::main_buffer, v != 0);
                      },
                      list_setting};

}  // namespace

// The same sum as tiles_length, taken straight from the document's tiles without copying their
// points. A missing boundary counts as 0 points, just as points_of gives an empty list, and the
// two functions must change together.
int32_t lay_tiles_length(std::vector<mosaic_tile*> const& tiles) {
  int64_t n = kTokenHeaderSize + 4;
  for (mosaic_tile const* t : tiles)
    n += kTileFixedBytes + 8 * int64_t((t->outline ? t->outline->n : 0) + (t->outset ? t->outset->n : 0));
  return int32_t(std::min<int64_t>(n, INT32_MAX));
}

// Reads the tiles' attributes and outlines from the document, so it has to run while the tiles
// still exist.
void rec_lay_tiles(canvas* doc, std::vector<mosaic_tile*> const& tiles) {
  std::vector<token_tile> out;
  out.reserve(tiles.size());
  for (mosaic_tile const* t : tiles) out.push_back(token_tile_of(doc, t));
  put_tiles(nullptr, out);
}

void rec_erase_tiles(std::vector<tile_location> const& at) {
  put_locations(nullptr, kTokenEraseTiles, at, false);
}
void rec_color_tiles(std::vector<tile_location> const& at) {
  put_locations(nullptr, kTokenColorTiles, at, true);
}

// Same layout as parse_colour_line writes, but the colour is stored with the top byte it came
// with.
void rec_init_mosaic(uint32_t grout) {
  put_header(nullptr, kTokenInitMosaic, kTokenHeaderSize + 4);
  put32(nullptr, grout);
}
void rec_grout_color_change(uint32_t grout) {
  put_header(nullptr, kTokenGroutColorChange, kTokenHeaderSize + 4);
  put32(nullptr, grout);
}
void rec_reset_mosaic() { put_header(nullptr, kTokenResetMosaic, kTokenHeaderSize); }
void rec_rerender_mosaic() { put_header(nullptr, kTokenRerenderMosaic, kTokenHeaderSize); }
void rec_render_tiles_into_mask() { put_header(nullptr, kTokenRenderTilesIntoMask, kTokenHeaderSize); }
void rec_alloc_fd() { put_header(nullptr, kTokenAllocFd, kTokenHeaderSize); }
// Two bytes of payload, 1 or 0, to match the 16-bit read in the respect_edge row.
void rec_respect_edge(bool on) {
  put_header(nullptr, kTokenRespectEdge, kTokenHeaderSize + 2);
  put16(nullptr, on ? 1 : 0);
}

// Tiles without an outline have no centre and are left out, so the result can be shorter than the
// input. It must be called before tiles are erased, and the colour is the one the tile has at the
// time of the call.
std::vector<tile_location> locations_of(std::vector<mosaic_tile*> const& tiles) {
  std::vector<tile_location> out;
  for (mosaic_tile const* t : tiles)
    if (t->outline) out.push_back({location_of(t), t->color});
  return out;
}

void record_laid_tiles_undo(canvas* doc, std::vector<mosaic_tile*> const& tiles) {
  if (!init_other_undo(doc, kUndoMosaicLaid, kUndoTextLayTiles, false)) return;
  undo_stack_entry* f = top_undo_frame(doc);
  for (mosaic_tile* t : tiles) {
    // A tile that gets no record stays in the document and is missing from the undo step.
    if (!add_undo_mosaic_tile(f, t)) continue;
    queue* r = f->mosaic_tiles.prev;
    // The new record is at the tail and is moved to the front, so tiles laid as A, B, C are
    // recorded as C, B, A. erase_tile leaves its records in the order of removal.
    remqueue(r);
    insqueue(&f->mosaic_tiles, r);
  }
  done_with_undo();
}

// Defines a handler that passes its own name to handle as self, so registering stores the very
// function that serves the token later. The last parameter is not used.
#define MOSAIC_HANDLER(name, row)                                                            \
  bool name(short mode, session_channel* channel, token_header* header, char** text, bool) { \
    return handle(row, name, mode, channel, header, text);                                   \
  }
MOSAIC_HANDLER(proc_lay_tiles, kLay)
MOSAIC_HANDLER(proc_erase_tiles, kErase)
MOSAIC_HANDLER(proc_color_tiles, kColor)
MOSAIC_HANDLER(proc_init_mosaic, kInit)
MOSAIC_HANDLER(proc_grout_color_change, kGrout)
MOSAIC_HANDLER(proc_reset_mosaic, kResetRow)
MOSAIC_HANDLER(proc_rerender_mosaic, kRerenderRow)
MOSAIC_HANDLER(proc_render_tiles_into_mask, kIntoMaskRow)
MOSAIC_HANDLER(proc_respect_edge, kEdge)
MOSAIC_HANDLER(proc_alloc_fd, kAllocRow)
#undef MOSAIC_HANDLER

std::span<script_handler const> mosaic_script_handlers() {
  // Static, because the returned span only points at the array and has to stay valid after the
  // call. A new token needs an entry here besides its row and handler.
  static script_handler const handlers[] = {
      proc_lay_tiles,          proc_erase_tiles,  proc_color_tiles,     proc_init_mosaic,
      proc_grout_color_change, proc_reset_mosaic, proc_rerender_mosaic, proc_render_tiles_into_mask,
      proc_respect_edge,       proc_alloc_fd};
  return handlers;
}
