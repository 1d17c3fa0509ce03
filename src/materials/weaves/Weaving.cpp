/*
 * Expands the four draft texts of a weave into index arrays, looks up thread colours in the
 * record's table, and combines threading, tie-up and treadling into a bitmap of where the warp
 * lies on top. A new or unpacked record first gets its alphabet and table, then its texts are
 * evaluated, and after that weave() can build the drawdown for the size set in the record. Packing
 * stores the texts and not their expansions, so unpacking evaluates them again. The current weave
 * sits in one shared slot that owns its record.
 */
#include "materials/weaves/Weaving.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "materials/MaterialStrings.h"
#include "materials/weaves/WeaveDraft.h"

namespace {

// These eleven colours fill table entries 0 to 10; the entries after them keep the 0 of a fresh
// record.
constexpr uint32_t kDefaultColours[] = {0x000000, 0xFFFFFF, 0xFF0000, 0xFF8000, 0xFFFF00, 0x80FF00,
                                        0x00FF00, 0x00FFFF, 0x0000FF, 0x8000FF, 0xFF00FF};

const char* DefaultText(WeaveText which) {
  switch (which) {
    case kWarpThreadingText:
      return kDefaultThreading;
    case kWarpColourText:
      return kDefaultWarpColours;
    case kTreadlingText:
      return kDefaultTreadling;
    default:
      return kDefaultWeftColours;
  }
}

short ContextOf(WeaveText which) {
  switch (which) {
    case kWarpThreadingText:
      return kDraftWarpThreading;
    case kWarpColourText:
      return kDraftWarpColours;
    case kTreadlingText:
      return kDraftTreadling;
    default:
      return kDraftWeftColours;
  }
}

bool IsColourText(WeaveText which) { return which == kWarpColourText || which == kWeftColourText; }

std::vector<uint8_t>& ExpansionOf(weaving& w, WeaveText which) {
  switch (which) {
    case kWarpThreadingText:
      return w.threading;
    case kWarpColourText:
      return w.warp_color_index;
    case kTreadlingText:
      return w.treadling;
    default:
      return w.weft_color_index;
  }
}

// Big-endian fields of the stored form are the flipper's business: here they are native.
template <typename T>
void Put(std::vector<uint8_t>& out, size_t at, T value) {
  std::memcpy(out.data() + at, &value, sizeof value);
}
template <typename T>
T Get(const uint8_t* data, size_t at) {
  T value;
  std::memcpy(&value, data + at, sizeof value);
  return value;
}

// Cuts the text to `room` - 1 bytes: a 1500-byte text keeps its first 1023 in a 1024-byte field.
// The closing NUL is not written here but comes from the zero-filled buffer that pack_weaving
// passes in.
void PutText(std::vector<uint8_t>& out, size_t at, const std::string& text, size_t room) {
  const size_t n = std::min(text.size(), room - 1);
  std::memcpy(out.data() + at, text.data(), n);
}
// Stops at the first NUL, or after `room` - 1 bytes when the field holds none, so reading never
// runs on into the next field.
std::string GetText(const uint8_t* data, size_t at, size_t room) {
  const auto* p = reinterpret_cast<const char*>(data + at);
  return std::string(p, strnlen(p, room - 1));
}

}  // namespace

std::string weaving::alphabet_text() const {
  return std::string(alphabet.data(), strnlen(alphabet.data(), alphabet.size() - 1));
}

std::string& weaving::text(WeaveText which) {
  switch (which) {
    case kWarpThreadingText:
      return warp_text;
    case kWarpColourText:
      return warp_color_text;
    case kTreadlingText:
      return weft_text;
    default:
      return weft_color_text;
  }
}

const std::string& weaving::text(WeaveText which) const { return const_cast<weaving*>(this)->text(which); }

WeavingPtr new_weaving() {
  WeavingPtr w(new (std::nothrow) weaving);
  if (!w) return nullptr;
  w->name = material_string(1, 6, "Untitled").substr(0, kWeaveNameLimit);
  // Treadle t is tied to shafts t, t + 1 and t + 3, wrapped at 8: treadle 6 gets shafts 6, 7 and
  // 1. The shift of one shaft per treadle gives the twill its diagonal.
  for (int t = 0; t < 8; ++t)
    for (int shaft : {t, t + 1, t + 3}) w->tieup[size_t(t)][size_t(shaft % 8)] = 1;
  std::strncpy(w->alphabet.data(), kDefaultColourAlphabet, w->alphabet.size() - 1);
  std::copy(std::begin(kDefaultColours), std::end(kDefaultColours), w->color_table.begin());
  w->warp_text = kDefaultThreading;
  w->weft_text = kDefaultTreadling;
  w->warp_color_text = kDefaultWarpColours;
  w->weft_color_text = kDefaultWeftColours;
  evaluate_weaving(*w);
  return w;
}

void dispose_weaving(WeavingPtr& w) { w.reset(); }

// Works on local data until the checks have passed, then stores text and expansion together so the
// two stay in step. The colour arrays and the drawdown are not touched: after a new colour text
// the caller has to run build_weaving_colors.
bool evaluate_weaving_text(weaving& w, WeaveText which, const std::string& text, bool alerts,
                           short* message) {
  if (message) *message = 0;
  const bool colours = IsColourText(which);
  initpats();
  sequence_definition(colours ? w.alphabet_text().c_str() : kThreadingAlphabet);
  const short context = ContextOf(which);
  std::string out;
  char* result = alerts ? getpat_with_alerts(text.c_str(), context) : getpat(text.c_str());
  if (result) {
    out = result;
    delete[] result;
  } else {
    // A fault of 0 would read as success in `message`, so kDraftNoOperand takes its place.
    const short fault = draft_last_message();
    if (message) *message = fault ? fault : short(kDraftNoOperand);
    return false;
  }
  std::vector<uint8_t> indices(out.begin(), out.end());
  // Converts in place, one byte per thread or pick; 255 marks a symbol the alphabet does not have.
  string_to_index(indices.data(), int(indices.size()));
  // Every thread needs a shaft of the tie-up and every colour an entry of the table: an empty
  // expansion or a symbol outside the alphabet would address nothing.
  short refusal = 0;
  if (indices.empty()) refusal = kDraftEmptyOperand;
  for (uint8_t i : indices)
    if (i == 255 || (!colours && i >= kWeaveTieupSize)) refusal = kDraftOutsideAlphabet;
  if (refusal) {
    if (alerts)
      if (DraftAlertSink sink = draft_alert_sink()) sink(context, refusal, 0);
    if (message) *message = refusal;
    return false;
  }
  w.text(which) = text;
  ExpansionOf(w, which) = std::move(indices);
  return true;
}

// The indices are bytes and the table has 256 entries, so no lookup can leave the table.
void build_weaving_colors(weaving& w) {
  auto colours = [&](const std::vector<uint8_t>& indices, std::vector<uint32_t>& out) {
    out.resize(indices.size());
    for (size_t i = 0; i < indices.size(); ++i) out[i] = w.color_table[indices[i]];
  };
  colours(w.warp_color_index, w.warp_colors);
  colours(w.weft_color_index, w.weft_colors);
}

bool evaluate_weaving(weaving& w) {
  bool all = true;
  for (WeaveText which : {kWarpThreadingText, kWarpColourText, kTreadlingText, kWeftColourText}) {
    const std::string text = w.text(which);
    if (evaluate_weaving_text(w, which, text, false)) continue;
    all = false;
    // A failed evaluation leaves the old text standing, so when the default fails too, text and
    // expansion are set by hand. The single 0 keeps the expansion from being empty, which weave()
    // needs because it repeats the sequence modulo its length.
    if (!evaluate_weaving_text(w, which, DefaultText(which), false)) {
      w.text(which) = DefaultText(which);
      ExpansionOf(w, which) = {0};
    }
  }
  build_weaving_colors(w);
  return all;
}

// The offsets follow on without gaps: the text at 12 takes 1024 bytes, so the next starts at 1036,
// and the table at 5396 holds 256 entries of 4 bytes and ends at 6420. unpack_weaving reads the
// same offsets, so a change here must be made there too.
std::vector<uint8_t> pack_weaving(const weaving& w) {
  std::vector<uint8_t> out(size_t(kPackedWeavingSize), 0);
  Put<int16_t>(out, 0, w.fiber_type);
  Put<int16_t>(out, 2, w.reserved);
  Put<int16_t>(out, 4, w.warp_width);
  Put<int16_t>(out, 6, w.warp_gap);
  Put<int16_t>(out, 8, w.weft_height);
  Put<int16_t>(out, 10, w.weft_gap);
  PutText(out, 12, w.warp_text, kWeaveTextSize);
  PutText(out, 1036, w.warp_color_text, kWeaveTextSize);
  PutText(out, 2060, w.weft_text, kWeaveTextSize);
  PutText(out, 3084, w.weft_color_text, kWeaveTextSize);
  Put<int16_t>(out, 4108, w.shafts);
  Put<int16_t>(out, 4110, w.treadles);
  for (int t = 0; t < kWeaveTieupSize; ++t)
    std::memcpy(out.data() + 4112 + t * kWeaveTieupSize, w.tieup[size_t(t)].data(), kWeaveTieupSize);
  Put<uint32_t>(out, 5136, w.background);
  PutText(out, 5140, w.alphabet_text(), kWeaveAlphabetSize);
  for (int k = 0; k < kWeaveColourCount; ++k)
    Put<uint32_t>(out, 5396 + size_t(k) * 4, w.color_table[size_t(k)]);
  return out;
}

// Fills a separate record and moves it into `w` last, so a refused size leaves `w` as it was. The
// name is not part of the stored form and is carried over; width and height return to 0 and must
// be set again before weave().
bool unpack_weaving(const uint8_t* data, long size, weaving& w) {
  if (!data || size != kPackedWeavingSize) return false;
  weaving r;
  if (WeavingPtr defaults = new_weaving()) r = std::move(*defaults);
  r.name = w.name;
  r.fiber_type = Get<int16_t>(data, 0);
  r.reserved = Get<int16_t>(data, 2);
  r.warp_width = Get<int16_t>(data, 4);
  r.warp_gap = Get<int16_t>(data, 6);
  r.weft_height = Get<int16_t>(data, 8);
  r.weft_gap = Get<int16_t>(data, 10);
  r.warp_text = GetText(data, 12, kWeaveTextSize);
  r.warp_color_text = GetText(data, 1036, kWeaveTextSize);
  r.weft_text = GetText(data, 2060, kWeaveTextSize);
  r.weft_color_text = GetText(data, 3084, kWeaveTextSize);
  r.shafts = Get<int16_t>(data, 4108);
  r.treadles = Get<int16_t>(data, 4110);
  for (int t = 0; t < kWeaveTieupSize; ++t)
    std::memcpy(r.tieup[size_t(t)].data(), data + 4112 + t * kWeaveTieupSize, kWeaveTieupSize);
  r.background = Get<uint32_t>(data, 5136);
  r.alphabet.fill(0);
  const std::string alphabet = GetText(data, 5140, kWeaveAlphabetSize);
  std::memcpy(r.alphabet.data(), alphabet.data(), alphabet.size());
  for (int k = 0; k < kWeaveColourCount; ++k)
    r.color_table[size_t(k)] = Get<uint32_t>(data, 5396 + size_t(k) * 4);
  r.drawdown.clear();
  r.dd_width = r.dd_height = r.longs_per_row = 0;
  // Has to follow the alphabet and table, which the colour texts are resolved with. Its result is
  // dropped, because a text replaced by its default still counts as a successful read.
  evaluate_weaving(r);
  w = std::move(r);
  return true;
}

bool weave(weaving& w) {
  const int width = std::max<int>(w.width, 0), height = std::max<int>(w.height, 0);
  const int longs = (width + 31) / 32;
  // Only the size is compared. After a change of threading, treadling or tie-up at the same size,
  // the drawdown must be emptied first or the old bits are kept.
  if (!w.drawdown.empty() && w.dd_width == width && w.dd_height == height) return true;
  w.drawdown.clear();
  w.dd_width = w.dd_height = w.longs_per_row = 0;
  if (w.threading.empty() || w.treadling.empty()) return false;
  try {
    // One row for each treadle of the weave; a pick on a treadle beyond them lifts nothing.
    const int treadles = std::clamp<int>(w.treadles, 0, kWeaveTieupSize);
    // Each treadle's row is worked out once, and the picks then copy it, since picks on the same
    // treadle have identical rows.
    std::vector<uint32_t> rows(size_t(kWeaveTieupSize) * size_t(longs), 0);
    for (int t = 0; t < treadles; ++t)
      for (int i = 0; i < width; ++i) {
        const uint8_t shaft = w.threading[size_t(i) % w.threading.size()];
        // Thread 37 goes to word 1, bit 5, the layout drawdown_bit reads back.
        if (shaft < kWeaveTieupSize && w.tieup[size_t(t)][shaft])
          rows[size_t(t) * size_t(longs) + size_t(i >> 5)] |= 1u << (i & 31);
      }
    w.drawdown.assign(size_t(longs) * size_t(std::max(height, 1)), 0);
    for (int j = 0; j < height; ++j) {
      const uint8_t treadle = w.treadling[size_t(j) % w.treadling.size()];
      if (treadle >= treadles) continue;
      std::copy_n(rows.begin() + std::ptrdiff_t(treadle) * longs, longs,
                  w.drawdown.begin() + std::ptrdiff_t(j) * longs);
    }
  } catch (const std::bad_alloc&) {
    w.drawdown.clear();
    return false;
  }
  // The size is recorded only after the build has succeeded; until then it stays 0 beside an empty
  // drawdown.
  w.dd_width = int16_t(width);
  w.dd_height = int16_t(height);
  w.longs_per_row = int16_t(longs);
  return true;
}

WeavingState& weaving_state() {
  static WeavingState state;
  return state;
}

// The move destroys the previous record, so pointers taken earlier from global_weaving() are no
// longer valid. A null `w` leaves no current weave.
void set_global_weaving(WeavingPtr w, const std::string& name) {
  WeavingState& s = weaving_state();
  s.global_weaving = std::move(w);
  s.global_weaving_name = name;
}
