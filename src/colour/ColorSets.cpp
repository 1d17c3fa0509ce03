/*
 * Keeps the current colour set as one byte block inside a static state object, and converts it
 * from and to the text file form. Text is cut into lines; each line is tried as a header line
 * first and as a colour line second, both through a Cursor, and a read hands the parsed entries to
 * build_block, which swaps in a finished block. Edits that resize the block correct the name
 * offsets where records were inserted or erased, then call publish, because colour_state holds its
 * own handle and count. Searches and sorts work directly on the records.
 */
#include "colour/ColorSets.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "colour/CurrentColors.h"
#include "raster/colour/ColourModel.h"

namespace {

constexpr std::size_t kRecord = sizeof(set_color);
constexpr std::size_t kSlack = 32;
constexpr std::size_t kNameLimit = 255;
constexpr short kAlertMemory = 11, kAlertMalformed = 294, kAlertTooMany = 605, kAlertLocked = 287;

ColorSetState& st() { return color_set_state(); }

// Points the set's handle at the block after every change that may move it.
void publish(short count) {
  ColorSetState& s = st();
  // The handle is the address of this master field, which lives in a static object. The handle
  // therefore keeps its value while the block moves, and the pointer behind it is what has to be
  // refreshed.
  s.master = s.block.empty() ? nullptr : s.block.data();
  colour_state.color_set_handle = s.master ? reinterpret_cast<set_color**>(&s.master) : nullptr;
  colour_state.n_colors_in_set = count;
}

// The pointer goes stale when the block is resized, so fetch it again after an insert or erase.
set_color* records() { return reinterpret_cast<set_color*>(st().block.data()); }

// Lines of a file: CR and LF end a line, runs of them count as one.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  // The loop runs one step past the text so that a last line without a line end is still stored.
  // "a\r\n\nb" gives "a" and "b". The views point into the caller's text and must not outlive it.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
    if (i > start) out.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  return out;
}

// A reading position in one line. peek answers NUL past the end, so the matching methods can look
// ahead without a length check.
struct Cursor {
  std::string_view s;
  std::size_t at = 0;
  bool end() const { return at >= s.size(); }
  char peek(std::size_t ahead = 0) const { return at + ahead < s.size() ? s[at + ahead] : '\0'; }
  void blanks() {
    while (!end() && (s[at] == ' ' || s[at] == '\t')) ++at;
  }
  // A letter, then letters and digits.
  std::string identifier() {
    std::string out;
    if (!std::isalpha(static_cast<unsigned char>(peek()))) return out;
    while (!end() && std::isalnum(static_cast<unsigned char>(s[at]))) out += char(std::toupper(s[at++]));
    return out;
  }
  bool number(long& out) {
    std::size_t i = at;
    bool negative = false;
    if (peek() == '-') negative = true, ++i;
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    long v = 0;
    // Holding the value at 1000000 after each digit keeps a long run of digits from overflowing.
    // The position moves only on success.
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
      v = std::min(v * 10 + (s[i++] - '0'), 1000000L);
    at = i;
    out = negative ? -v : v;
    return true;
  }
  // Collects sign, digits and one point before converting: ".5" and "5." are accepted, a lone "."
  // is not, and an exponent is left unread.
  bool fraction(double& out) {
    std::size_t i = at;
    std::string text;
    if (peek() == '-') text += '-', ++i;
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) text += s[i++], digits = true;
    if (i < s.size() && s[i] == '.') {
      text += s[i++];
      while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) text += s[i++], digits = true;
    }
    if (!digits) return false;
    at = i;
    out = std::strtod(text.c_str(), nullptr);
    return true;
  }
  // Optional blanks, an optional comma, optional blanks.
  void separator() {
    blanks();
    if (peek() == ',') ++at;
    blanks();
  }
  // `tag` (letters in either case), optional blanks, ":" and optional blanks.
  bool tag(const char* name) {
    const std::size_t n = std::strlen(name);
    for (std::size_t i = 0; i < n; ++i)
      if (std::toupper(static_cast<unsigned char>(peek(i))) != name[i]) return false;
    // The name's letters are already consumed if the colon then turns out to be missing. That is
    // harmless to parse_color_rec, which gives up on the whole line.
    at += n;
    blanks();
    if (peek() != ':') return false;
    ++at;
    blanks();
    return true;
  }
  // Whether the text here starts with the two letters followed by a blank or ":".
  bool starts_group(char a, char b) const {
    // Looks without moving. The third character separates a group from a name: "HVAC" stays a
    // name, while "HV" followed by a blank or colon commits the line to a full group, and parsing
    // fails if the rest does not fit.
    const char c = peek(2);
    return std::toupper(static_cast<unsigned char>(peek())) == a &&
           std::toupper(static_cast<unsigned char>(peek(1))) == b && (c == ' ' || c == '\t' || c == ':');
  }
};

bool short_field(Cursor& c, const char* tag, long& out) { return c.tag(tag) && c.number(out); }

// A value of the file as the 16-bit reader takes it, then held to a colour byte.
uint32_t channel(long v) { return uint32_t(std::clamp(long(int16_t(v)), 0L, 255L)); }

// A fraction as 16.16 fixed point; one the file makes too large for it (or not a number) is held
// to the range instead of overflowing the conversion.
int32_t to_fixed(double x) {
  double const fixed = std::trunc(x * 65536.0 + 0.5);
  // Only a NaN differs from itself. It has to be caught here because clamp would pass it through
  // to the integer conversion.
  if (!(fixed == fixed)) return 0;
  return int32_t(std::clamp(fixed, double(INT32_MIN), double(INT32_MAX)));
}

// The member pointer lets one assignment in read_color_set_text fill whichever layout field the
// key names.
struct HeaderKey {
  const char* name;
  short ColorSetLayout::*field;  // null for MODIFIED
};
constexpr HeaderKey kHeaderKeys[] = {
    {"ROWS", &ColorSetLayout::rows},
    {"COLS", &ColorSetLayout::cols},
    {"WIDTH", &ColorSetLayout::width},
    {"HEIGHT", &ColorSetLayout::height},
    {"TEXTHEIGHT", &ColorSetLayout::textheight},
    {"SPACING", &ColorSetLayout::spacing},
    {"MODIFIED", nullptr},
};

const HeaderKey* header_key(const std::string& id) {
  for (const HeaderKey& k : kHeaderKeys)
    if (id == k.name) return &k;
  return nullptr;
}

// A header line: its key and number; false when the line is no header line.
bool header_line(std::string_view line, const HeaderKey*& key, long& value) {
  Cursor c{line};
  // The whole identifier must equal a key, so a colour line such as "R:10", whose identifier is
  // just "R", falls through to the colour parser.
  key = header_key(c.identifier());
  if (!key) return false;
  c.blanks();
  return c.number(value);
}

// Writes a new block for `entries` (records then names), or false without memory.
bool build_block(const std::vector<ParsedColor>& entries, bool alt_is_own) {
  std::size_t names = 0;
  for (const ParsedColor& e : entries) names += e.name.size() + 1;
  std::vector<char> block;
  try {
    block.assign(
        std::max<std::size_t>(entries.size(), 1) * kRecord + std::max<std::size_t>(names, 1) + kSlack, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const std::size_t first_name = std::max<std::size_t>(entries.size(), 1) * kRecord;
  std::size_t at = first_name;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ParsedColor& e = entries[i];
    set_color r;
    r.order = int16_t(i);
    r.color = e.color;
    // An entry without an AR group takes its own colour as the alternate one when alt_is_own is
    // set, and kNoAltColor otherwise.
    r.alt_color = e.has_alt ? e.alt_color : (alt_is_own ? e.color : kNoAltColor);
    r.name_offset = int32_t(at);
    r.hue_variability = e.hue;
    r.sat_variability = e.sat;
    r.value_variability = e.value;
    std::memcpy(block.data() + i * kRecord, &r, kRecord);
    std::memcpy(block.data() + at, e.name.c_str(), e.name.size() + 1);
    at += e.name.size() + 1;
  }
  if (entries.empty()) reinterpret_cast<set_color*>(block.data())->name_offset = int32_t(first_name);
  st().block = std::move(block);
  publish(short(entries.size()));
  return true;
}

// Widening rows first keeps the product from overflowing. 125 by 128 gives exactly 32000 and
// passes; 126 by 127 gives 32004 and is too many.
bool too_many_swatches(const ColorSetLayout& l) { return long(l.rows) * l.cols * 2 > 32000; }

}  // namespace

ColorSetState& color_set_state() {
  static ColorSetState state;
  return state;
}

short color_count() { return has_color_set() ? colour_state.n_colors_in_set : 0; }
bool has_color_set() { return !st().block.empty(); }

const set_color* color_at(short index) {
  if (index < 0 || index >= color_count()) return nullptr;
  return records() + index;
}

// The view points into the block and lasts until the block is next changed; copy it before an
// edit. A bad index gives an empty view.
std::string_view color_name(short index) {
  const set_color* r = color_at(index);
  if (!r) return {};
  return std::string_view(st().block.data() + r->name_offset);
}

// Reads R, G and B, then an optional AR group, then an optional HV group, in that order; what
// remains is the name. "R:255 G:128 B:0 Sky" gives colour 0xFF8000 and the name "Sky". `out` is
// untouched if R, G or B fails, but may be partly filled if a later group does.
bool parse_color_rec(std::string_view line, ParsedColor& out) {
  Cursor c{line};
  long r = 0, g = 0, b = 0;
  if (!short_field(c, "R", r)) return false;
  c.separator();
  if (!short_field(c, "G", g)) return false;
  c.separator();
  if (!short_field(c, "B", b)) return false;
  out = ParsedColor{};
  out.color = channel(r) << 16 | channel(g) << 8 | channel(b);
  c.separator();
  if (c.starts_group('A', 'R')) {
    long ar = 0, ag = 0, ab = 0;
    if (!short_field(c, "AR", ar)) return false;
    c.separator();
    if (!short_field(c, "AG", ag)) return false;
    c.separator();
    if (!short_field(c, "AB", ab)) return false;
    out.has_alt = true;
    out.alt_color = channel(ar) << 16 | channel(ag) << 8 | channel(ab);
    c.separator();
  }
  if (c.starts_group('H', 'V')) {
    double h = 0, s = 0, v = 0;
    if (!c.tag("HV") || !c.fraction(h)) return false;
    c.separator();
    if (!c.tag("SV") || !c.fraction(s)) return false;
    c.separator();
    if (!c.tag("VV") || !c.fraction(v)) return false;
    out.hue = to_fixed(h);
    out.sat = to_fixed(s);
    out.value = to_fixed(v);
    // Just blanks are skipped here, so a comma after the VV value belongs to the name.
    c.blanks();
  }
  out.name = std::string(line.substr(std::min(c.at, line.size())).substr(0, kNameLimit));
  return true;
}

ColorSetReport read_color_set_text(std::string_view text) {
  // Starts from the default layout rather than the current one, so a key absent from the file gets
  // its default. Header lines may stand anywhere, and the last one for a key wins.
  ColorSetLayout layout;
  bool modified = false;
  std::vector<ParsedColor> entries;
  int number = 0;
  for (std::string_view line : lines_of(text)) {
    ++number;
    const HeaderKey* key = nullptr;
    long value = 0;
    if (header_line(line, key, value)) {
      if (key->field) layout.*(key->field) = short(value);
      else modified = value != 0;
      continue;
    }
    ParsedColor parsed;
    // Nothing in the state has been touched yet, which is what keeps the current set on a
    // malformed line.
    if (!parse_color_rec(line, parsed)) return {kAlertMalformed, number};
    entries.push_back(std::move(parsed));
  }
  if (!build_block(entries, true)) return {kAlertMemory, 0};
  ColorSetState& s = st();
  // grid and names are not stored in the file but derived from the spacing and the text height.
  layout.grid = layout.spacing == 1;
  layout.names = layout.textheight > 5;
  s.layout = layout;
  s.color_set_changes = modified;
  if (too_many_swatches(layout)) return {kAlertTooMany, 0};
  s.color_set_locked = false;
  s.global_sorttype = 0;
  return {};
}

ColorSetReport append_color_set_text(std::string_view text, int* added) {
  if (added) *added = 0;
  if (st().color_set_locked) return {kAlertLocked, 0};
  int number = 0;
  for (std::string_view line : lines_of(text)) {
    ++number;
    // lines_of never yields an empty line, so front() is valid. A skipped line still counts in
    // `number`.
    if (!std::isalpha(static_cast<unsigned char>(line.front()))) continue;
    const HeaderKey* key = nullptr;
    long value = 0;
    if (header_line(line, key, value)) continue;
    ParsedColor parsed;
    if (!parse_color_rec(line, parsed)) return {kAlertMalformed, number};
    // The variabilities are turned back into fractions because add_color_to_set makes the
    // fixed-point values itself. Without an AR group the entry is added with kNoAltColor, whereas
    // a read gives it its own colour.
    if (!add_color_to_set(parsed.name, parsed.color, parsed.alt_color, true, true,
                          float(parsed.hue) / 65536.0f, float(parsed.sat) / 65536.0f,
                          float(parsed.value) / 65536.0f))
      return {kAlertMemory, 0};
    if (added) ++*added;
  }
  apply_layout_rule(color_count());
  if (too_many_swatches(st().layout)) return {kAlertTooMany, 0};
  st().color_set_locked = false;
  st().color_set_changes = true;
  return {};
}

std::string write_color_set_text() {
  const ColorSetState& s = st();
  std::string out;
  char line[512];
  const ColorSetLayout& l = s.layout;
  std::snprintf(line, sizeof line,
                "ROWS %d\nCOLS %d\nWIDTH %d\nHEIGHT %d\nTEXTHEIGHT %d\nMODIFIED %d\nSPACING %d\n", l.rows,
                l.cols, l.width, l.height, l.textheight, s.color_set_changes ? 1 : 0, l.spacing);
  out += line;
  for (short i = 0; i < color_count(); ++i) {
    const set_color& r = *color_at(i);
    std::snprintf(line, sizeof line, "R: %03d, G:%03d, B:%03d HV:%1.2f, SV:%1.2f, VV:%1.2f ",
                  int(r.color >> 16 & 0xFF), int(r.color >> 8 & 0xFF), int(r.color & 0xFF),
                  r.hue_variability / 65536.0, r.sat_variability / 65536.0, r.value_variability / 65536.0);
    out += line;
    // The name is appended outside the fixed buffer, so its length is not bound by it. It comes
    // last because the parser takes the rest of the line as the name.
    out += color_name(i);
    out += '\n';
  }
  return out;
}

bool make_new_color_set() {
  if (!build_block({}, true)) return false;
  ColorSetState& s = st();
  // The flags agree with the rule used on reading: spacing 1 means grid, and text height 0 means
  // no names.
  s.layout = ColorSetLayout{1, 1, 32, 32, 0, 1, true, false};
  s.color_set_changes = true;
  s.color_set_locked = false;
  return true;
}

// Opens a gap behind the last record and puts the name at the very end of the block. `name` must
// not point into the block, since the inserts move it. The layout, the changed flag and the lock
// are left to the caller.
bool add_color_to_set(std::string_view name, uint32_t color, uint32_t alt_color, bool set_variability,
                      bool given_variability, float hue, float sat, float value) {
  (void)given_variability;  // the caller passes the brush's values when none are given
  ColorSetState& s = st();
  if (s.block.empty() && !build_block({}, true)) return false;
  const short count = color_count();
  const std::size_t at = std::size_t(count) * kRecord;
  try {
    s.block.insert(s.block.begin() + std::ptrdiff_t(at), kRecord, 0);
    s.block.insert(s.block.end(), name.begin(), name.end());
    s.block.push_back('\0');
  } catch (const std::bad_alloc&) {
    publish(count);
    return false;
  }
  set_color* r = records();
  // The new record pushed the existing names 28 bytes back. In the 96-byte example of two entries,
  // the offsets 56 and 60 become 84 and 88.
  for (short i = 0; i < count; ++i) r[i].name_offset += int32_t(kRecord);
  set_color fresh;
  fresh.color = color & 0xFFFFFF;
  fresh.alt_color = alt_color;
  // The name and its NUL are the last bytes. Adding "Gold" to those 96 bytes gives 96 + 28 + 5 =
  // 129, so its offset is 129 - 4 - 1 = 124.
  fresh.name_offset = int32_t(s.block.size() - name.size() - 1);
  if (set_variability) {
    fresh.hue_variability = to_fixed(hue);
    fresh.sat_variability = to_fixed(sat);
    fresh.value_variability = to_fixed(value);
  }
  r[count] = fresh;
  publish(short(count + 1));
  return true;
}

// A single row or column is set to the count while the count is at most one past its length: 1 by
// 5 with 6 entries becomes 1 by 6. A 1 by 1 layout grows in columns because rows are tested first.
// Other layouts keep their columns and gain rows: 10 by 10 with 101 entries needs (101 + 9) / 10 =
// 11 rows.
void apply_layout_rule(short count) {
  ColorSetLayout& l = st().layout;
  if (l.rows == 1) {
    if (count - 1 <= l.cols) l.cols = count;
  } else if (l.cols == 1) {
    if (count - 1 <= l.rows) l.rows = count;
  } else if (l.cols > 0 && count > l.rows * l.cols) {
    l.rows = short((count + l.cols - 1) / l.cols);
  }
}

bool delete_color_at(short index) {
  const short count = color_count();
  if (index < 0 || index >= count) return false;
  ColorSetState& s = st();
  const std::size_t at = std::size_t(index) * kRecord;
  // Erases the record alone. Its name stays behind in the block, and the other names move forward
  // by one record, which the loop below takes off their offsets.
  s.block.erase(s.block.begin() + std::ptrdiff_t(at), s.block.begin() + std::ptrdiff_t(at + kRecord));
  set_color* r = records();
  for (short i = 0; i < count - 1; ++i) r[i].name_offset -= int32_t(kRecord);
  publish(short(count - 1));
  s.color_set_changes = true;
  return true;
}

bool set_color_name_at(short index, std::string_view name) {
  if (!color_at(index)) return false;
  ColorSetState& s = st();
  const std::size_t at = s.block.size();
  try {
    s.block.insert(s.block.end(), name.begin(), name.end());
    s.block.push_back('\0');
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The new name goes to the end and the offset is switched to it, so no other entry's offset
  // changes. The old text stays in the block until a read or a new set replaces it.
  records()[index].name_offset = int32_t(at);
  publish(color_count());
  s.color_set_changes = true;
  return true;
}

short lookup_color2(uint32_t color, bool* exact) {
  short best = -1;
  long best_distance = 0;
  for (short i = 0; i < color_count(); ++i) {
    const uint32_t c = color_at(i)->color;
    const long dr = long(c >> 16 & 0xFF) - long(color >> 16 & 0xFF);
    const long dg = long(c >> 8 & 0xFF) - long(color >> 8 & 0xFF);
    const long db = long(c & 0xFF) - long(color & 0xFF);
    const long d = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the earlier entry on a tie. An empty set returns -1 with `exact`
    // false.
    if (best < 0 || d < best_distance) best = i, best_distance = d;
  }
  if (exact) *exact = best >= 0 && best_distance == 0;
  return best;
}

bool lookup_color(uint32_t color, bool* exact, uint32_t* found, std::string* name) {
  const short i = lookup_color2(color, exact);
  if (i < 0) {
    if (found) *found = 0;
    if (name) name->clear();
    return false;
  }
  if (found) *found = color_at(i)->color;
  if (name) *name = std::string(color_name(i));
  return true;
}

bool search_cset_by_color(uint32_t color, set_color* out) {
  for (short i = 0; i < color_count(); ++i)
    if (color_at(i)->color == (color & 0xFFFFFF)) {
      if (out) *out = *color_at(i);
      return true;
    }
  return false;
}

// Answers whether `a` sorts after `b`. In each list the first differing pair decides, and equal
// lists give false, as a strict ordering for the sort requires.
bool color_gtr(const set_color& a, const set_color& b, short key) {
  struct Keys {
    long lum, h, s, l;
  };
  auto keys = [](uint32_t c) {
    const uint32_t hls = rgb2hsv(c);
    // Weighted brightness out of 25500: pure blue gives 2805, red 7650 and green 15045, so key 2
    // puts them in that order.
    return Keys{30L * (c >> 16 & 0xFF) + 59L * (c >> 8 & 0xFF) + 11L * (c & 0xFF), long(hls >> 24),
                long(hls >> 16 & 0xFF), long(hls >> 8 & 0xFF)};
  };
  const Keys x = keys(a.color), y = keys(b.color);
  auto later = [](std::initializer_list<std::pair<long, long>> order) {
    for (auto [p, q] : order)
      if (p != q) return p > q;
    return false;
  };
  switch (key) {
    case 0:
      return a.order > b.order;
    case 1:
      return later({{x.h, y.h}, {x.lum, y.lum}, {x.l, y.l}});
    case 2:
      return later({{x.lum, y.lum}, {x.h, y.h}, {x.s, y.s}});
    case 3:
      return later({{x.s, y.s}, {x.h, y.h}, {x.lum, y.lum}});
    default:
      return false;
  }
}

void sort_color_set(short key) {
  st().global_sorttype = key;
  set_color* r = records();
  if (!r) return;
  // Passing the arguments swapped turns "after" into the "before" that stable_sort expects, so the
  // result ascends. Names need no move because the offsets travel with the records, and entries
  // with equal keys keep their present order.
  std::stable_sort(r, r + color_count(),
                   [key](const set_color& a, const set_color& b) { return color_gtr(b, a, key); });
  st().color_set_changes = true;
}
