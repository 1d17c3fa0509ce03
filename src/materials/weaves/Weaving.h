// The weaving record: threading, treadling, tie-up, warp and weft colours and the fibres' size
// and look; its stored form (the body of a 'WEAV' resource); its drawdown (for each pick and
// thread, whether the warp lies on top).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr int kWeaveTieupSize = 32;   // the tie-up is [treadle][shaft], 32 x 32
constexpr int kWeaveTextSize = 1024;  // each stored text, its NUL included
constexpr int kWeaveAlphabetSize = 256;
constexpr int kWeaveColourCount = 256;
constexpr int kWeaveNameLimit = 63;
constexpr long kPackedWeavingSize = 6420;

constexpr int16_t kFibreFlat = 1;
constexpr int16_t kFibreShaded = 2;

// The default colour alphabet: placeholder, then black, white, red, orange, yellow, lime, green,
// cyan, blue, purple, magenta.
constexpr const char* kDefaultColourAlphabet = ".KWROYLGCBPM";
constexpr const char* kDefaultThreading = "1-8 -> 400";
constexpr const char* kDefaultTreadling = "1-8 -> 400";
constexpr const char* kDefaultWarpColours = "K -> 400";
constexpr const char* kDefaultWeftColours = "W -> 400";

// Which of the four texts.
enum WeaveText : int { kWarpThreadingText = 0, kWarpColourText = 1, kTreadlingText = 2, kWeftColourText = 3 };

struct weaving {
  std::string name;
  int16_t fiber_type = kFibreFlat;
  int16_t reserved = 3;  // kept and saved as read
  int16_t warp_width = 2, warp_gap = 1;
  int16_t weft_height = 2, weft_gap = 1;

  // The drawdown: `dd_height` rows of `dd_width` bits (one per thread), `longs_per_row` words each;
  // empty until built.
  int16_t dd_height = 0, dd_width = 0, longs_per_row = 0;
  std::vector<uint32_t> drawdown;
  // The threads and picks the next drawdown is built for.
  int16_t width = 0, height = 0;

  // The four texts, as the user wrote them.
  std::string warp_text, warp_color_text, weft_text, weft_color_text;
  // Their expansions as zero-based indices: shaft per thread, colour per thread, treadle per pick,
  // colour per pick. Never empty once the record is evaluated.
  std::vector<uint8_t> threading, warp_color_index, treadling, weft_color_index;
  // The colours of the threads and picks (0x00RRGGBB, top byte as stored in the table).
  std::vector<uint32_t> warp_colors, weft_colors;

  int16_t shafts = 8, treadles = 8;
  std::array<std::array<uint8_t, kWeaveTieupSize>, kWeaveTieupSize> tieup{};  // [treadle][shaft]
  uint32_t background = 0x80808080u;
  std::array<char, kWeaveAlphabetSize> alphabet{};  // NUL-terminated colour alphabet
  std::array<uint32_t, kWeaveColourCount> color_table{};

  // The colour alphabet as a string.
  std::string alphabet_text() const;
  // The text and expansion of one of the four.
  std::string& text(WeaveText which);
  const std::string& text(WeaveText which) const;
};

using WeavingPtr = std::unique_ptr<weaving>;

// A new record with the default twill (all four texts expanded); null when memory is short.
WeavingPtr new_weaving();
void dispose_weaving(WeavingPtr& w);

// Evaluates one text of `w` (threadings under the threading alphabet, colours under `w`'s own),
// checking that every index addresses the tie-up or the colour table. With `alerts` the fault is
// shown naming the text; `message` gets it. False leaves the record unchanged.
bool evaluate_weaving_text(weaving& w, WeaveText which, const std::string& text, bool alerts,
                           short* message = nullptr);
// Evaluates all four texts and builds the colour arrays. A text that fails takes its default
// text; one that still fails (a stored alphabet without its symbols) becomes index 0. False when
// any text was replaced.
bool evaluate_weaving(weaving& w);
// Builds the warp and weft colours from the colour indices and the table.
void build_weaving_colors(weaving& w);

// The stored form: 6420 bytes in native order (the resource flipper converts them).
std::vector<uint8_t> pack_weaving(const weaving& w);
// A record from a stored form, starting from the defaults: false (nothing changed) when `size`
// is not the stored size. Texts that fail to evaluate take their defaults.
bool unpack_weaving(const uint8_t* data, long size, weaving& w);

// Builds the drawdown for `w.width` threads and `w.height` picks (reused while the size stays).
// False, with the drawdown empty, when memory is short.
bool weave(weaving& w);
// Whether the warp lies on top at pick `row`, thread `thread` of a built drawdown.
inline bool drawdown_bit(const weaving& w, int row, int thread) {
  return (w.drawdown[size_t(row) * size_t(w.longs_per_row) + size_t(thread >> 5)] >> (thread & 31)) & 1u;
}

// The current weave and the name it was chosen by.
struct WeavingState {
  WeavingPtr global_weaving;
  std::string global_weaving_name;
};
WeavingState& weaving_state();
inline weaving* global_weaving() { return weaving_state().global_weaving.get(); }
// Makes `w` current (the previous one is disposed).
void set_global_weaving(WeavingPtr w, const std::string& name);
