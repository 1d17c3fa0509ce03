// The current colour set: one block holding the entries' records one after the other and their
// names behind them, the line-oriented colour-set file (read, appended, written), the edits,
// the nearest-colour search and the sorts. Reports are returned as an alert number with its
// parameter, for the commands to show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One entry; its colour stays at byte 4, where the brush engine reads it.
struct set_color {
  int16_t order = 0;            // position in the file it was read from; 0 when added later
  uint32_t color = 0;           // packed RGB
  uint32_t alt_color = 0;       // packed RGB; kNoAltColor for none
  int32_t name_offset = 0;      // of the NUL-terminated name, from the start of the block
  int32_t hue_variability = 0;  // 16.16
  int32_t sat_variability = 0;
  int32_t value_variability = 0;
};
static_assert(sizeof(set_color) == 28 && offsetof(set_color, color) == 4);
constexpr uint32_t kNoAltColor = 0xFFFFFFFF;

// How the palette lays the set out.
struct ColorSetLayout {
  short rows = 10, cols = 10, width = 36, height = 32, textheight = 18, spacing = 2;
  bool grid = false, names = true;
  bool operator==(const ColorSetLayout&) const = default;
};

struct ColorSetState {
  std::vector<char> block;  // the records, then the names and slack
  char* master = nullptr;   // block.data() while a set exists: the set's handle points here
  bool color_set_changes = false;
  bool color_set_locked = false;
  short global_sorttype = 0;
  ColorSetLayout layout;
};
ColorSetState& color_set_state();

// What went wrong, for the caller to show: alert 11 (memory), 287 (locked), 294 (malformed
// line, `line` its number among non-empty lines), 605 (too many swatches, or a file that
// cannot be opened).
struct ColorSetReport {
  short alert = 0;
  int line = 0;
  explicit operator bool() const { return alert != 0; }
};

// Entries.
short color_count();
const set_color* color_at(short index);
std::string_view color_name(short index);
bool has_color_set();

// Replaces the current set with the text of a colour-set file (both passes); on a malformed
// line the current set stays. The layout is taken from the header; too many swatches reports 605
// with the entries loaded.
ColorSetReport read_color_set_text(std::string_view text);
// Adds the colour lines of a file to the set; header lines and lines that do not start with an
// identifier are skipped; a malformed line stops the append with the entries before it kept.
// `added` counts the entries added.
ColorSetReport append_color_set_text(std::string_view text, int* added = nullptr);
// The file as it is saved.
std::string write_color_set_text();

// An empty set with a one-swatch layout, changed and unlocked.
bool make_new_color_set();
// Adds an entry (no checks); false when memory runs out.
bool add_color_to_set(std::string_view name, uint32_t color, uint32_t alt_color, bool set_variability,
                      bool given_variability, float hue, float sat, float value);
// The layout after an add, for `count` entries.
void apply_layout_rule(short count);
bool delete_color_at(short index);
bool set_color_name_at(short index, std::string_view name);

// Nearest colour by squared RGB distance; ties keep the earlier entry.
bool lookup_color(uint32_t color, bool* exact, uint32_t* found, std::string* name);
short lookup_color2(uint32_t color, bool* exact);
bool search_cset_by_color(uint32_t color, set_color* out);
bool color_gtr(const set_color& a, const set_color& b, short key);
void sort_color_set(short key);

// One colour line of the file: false when it breaks the grammar. `line` is the line's text.
struct ParsedColor {
  uint32_t color = 0, alt_color = kNoAltColor;
  bool has_alt = false;
  int32_t hue = 0, sat = 0, value = 0;
  std::string name;
};
bool parse_color_rec(std::string_view line, ParsedColor& out);
