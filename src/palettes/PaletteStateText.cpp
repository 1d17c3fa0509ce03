#include "palettes/PaletteStateText.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <forward_list>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <optional>
#include <vector>

#include "palettes/controls/Buttons.h"
#include "palettes/controls/CheckBox.h"
#include "palettes/controls/TextObject.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/ControlProcedures.h"
#include "palettes/controls/ProgramRect.h"
#include "palettes/controls/QuickDrawRect.h"
#include "palettes/sliders/SliderControl.h"
#include "palettes/scorecards/StandardCards.h"
#include "palettes/UpdateCategoryNames.h"

namespace palettes {
namespace {

constexpr std::int32_t kFixedObject = kClickable | kLeftStays | kTopStays;

enum class Kind { state, slider, popup, check, label, swatch, radio, area };

// Every key a record may give, by its place in kKeyNames. A record's missing keys are told in
// this order, which is the order each record's required keys are listed in.
enum Key : unsigned char {
  kNumber,
  kRect,
  kName,
  kWidth,
  kHeight,
  kTitle,
  kMin,
  kMax,
  kStep,
  kReport,
  kMenu,
  kLabel,
  kProcedure,
  kCategory,
  kCompute,
  kCommand,
  kTip,
  kReadout,
  kText,
  kFormat,
  kKeyCount
};
constexpr std::string_view kKeyNames[kKeyCount] = {
    "number", "rect",  "name",      "width",    "height",  "title",   "min", "max",     "step", "report",
    "menu",   "label", "procedure", "category", "compute", "command", "tip", "readout", "text", "format"};

// The key of that name, or kKeyCount.
Key key_of(std::string_view name) {
  for (int k = 0; k < kKeyCount; ++k)
    if (kKeyNames[k] == name) return Key(k);
  return kKeyCount;
}

constexpr std::uint32_t bits(std::initializer_list<Key> keys) {
  std::uint32_t b = 0;
  for (Key k : keys) b |= 1u << k;
  return b;
}

// A line's values by key. A value points into the state's text, or, when it had escapes, into
// the reading's list of unescaped texts; both outlive the reading.
struct Line {
  int number = 0;
  Kind kind = Kind::state;
  std::uint32_t given = 0;
  std::string_view values[kKeyCount];
  std::optional<Rect> rect, readout;  // as checked
  bool has(Key k) const { return (given >> k) & 1u; }
  std::string_view at(Key k) const { return values[k]; }
};

struct Keys {
  Kind kind;
  std::string_view word;
  std::uint32_t required, optional;
};
constexpr Keys kKeys[] = {
    {Kind::state, "state", bits({kNumber, kName, kWidth, kHeight}), 0},
    {Kind::slider, "slider", bits({kRect, kTitle, kMin, kMax, kStep, kReport, kProcedure}),
     bits({kCategory, kTip, kReadout})},
    {Kind::popup, "popup", bits({kRect, kMenu, kProcedure, kCategory}), bits({kTip})},
    {Kind::check, "check", bits({kRect, kLabel, kProcedure, kCategory}), bits({kTip})},
    {Kind::label, "label", bits({kRect, kCategory}), bits({kText, kFormat})},
    {Kind::swatch, "swatch", bits({kRect, kCategory, kCompute, kCommand}), bits({kTip})},
    {Kind::radio, "radio", bits({kRect, kLabel, kProcedure}), bits({kCategory, kTip})},
    {Kind::area, "area", bits({kRect, kName}), bits({kTip})},
};

// Texts whose escapes were undone; a list, so that each stays where it is as more are added.
using Unescaped = std::forward_list<std::string>;

// A quoted text at s[i] (i past the closing quote afterwards); \" and \\ escape. A text without
// escapes is the text itself; one with them is undone into `unescaped`.
std::optional<std::string_view> quoted(std::string_view s, std::size_t& i, Unescaped& unescaped) {
  const std::size_t from = i + 1;
  std::size_t stop = from;
  while (stop < s.size() && s[stop] != '"' && s[stop] != '\\') ++stop;
  if (stop < s.size() && s[stop] == '"') {
    i = stop + 1;
    return s.substr(from, stop - from);
  }
  std::string out;
  for (i = from; i < s.size();) {
    std::size_t at = i;
    while (at < s.size() && s[at] != '"' && s[at] != '\\') ++at;
    if (at == s.size()) break;
    out.append(s.substr(i, at - i));
    if (s[at] == '"') {
      i = at + 1;
      return std::string_view(unescaped.emplace_front(std::move(out)));
    }
    // The character after a backslash stands for itself; a backslash at the end, for a backslash.
    out += at + 1 < s.size() ? s[at + 1] : '\\';
    i = at + 2;
  }
  return std::nullopt;
}

// The first blank at or after i, or npos.
std::size_t next_blank(std::string_view s, std::size_t i) {
  for (; i < s.size(); ++i)
    if (s[i] == ' ' || s[i] == '\t') return i;
  return std::string_view::npos;
}

// "kind key=value ..." into `out`; an error text otherwise.
std::string split(std::string_view s, Line& out, Unescaped& unescaped) {
  std::size_t i = 0;
  auto blanks = [&] {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  };
  blanks();
  const std::size_t wordEnd = next_blank(s, i);
  const std::string_view word = s.substr(i, wordEnd == std::string_view::npos ? s.size() - i : wordEnd - i);
  const Keys* keys = nullptr;
  for (const Keys& k : kKeys)
    if (word == k.word) keys = &k;
  if (!keys) return "unknown record \"" + std::string(word) + "\"";
  out.kind = keys->kind;
  i = wordEnd == std::string_view::npos ? s.size() : wordEnd;
  for (blanks(); i < s.size(); blanks()) {
    const std::size_t eq = s.find('=', i);
    if (eq == std::string_view::npos) return "a value without a key";
    const std::string_view name = s.substr(i, eq - i);
    i = eq + 1;
    std::string_view value;
    if (i < s.size() && s[i] == '"') {
      const std::optional<std::string_view> text = quoted(s, i, unescaped);
      if (!text) return "the text of " + std::string(name) + " has no closing quote";
      value = *text;
    } else {
      const std::size_t end = next_blank(s, i);
      value = s.substr(i, end == std::string_view::npos ? s.size() - i : end - i);
      i = end == std::string_view::npos ? s.size() : end;
      if (value.empty()) return std::string(name) + " has no value";
    }
    const Key key = key_of(name);
    if (key == kKeyCount || !(((keys->required | keys->optional) >> key) & 1u))
      return std::string(word) + " has no key " + std::string(name);
    if (out.has(key)) return std::string(name) + " given twice";
    out.given |= 1u << key;
    out.values[key] = value;
  }
  if (const std::uint32_t missing = keys->required & ~out.given)
    return std::string(word) + " needs " + std::string(kKeyNames[std::countr_zero(missing)]);
  return {};
}

std::optional<double> number(std::string_view text) {
  // Plain digits, as nearly every value is, read as they stand; anything else as strtod reads it.
  if (!text.empty() && text.size() <= 9) {
    const bool negative = text.front() == '-';
    std::size_t i = negative ? 1 : 0;
    long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = v * 10 + (text[i] - '0');
    if (i == text.size() && i > (negative ? 1u : 0u)) return negative ? -double(v) : double(v);
  }
  const std::string copy(text);
  char* end = nullptr;
  const double v = std::strtod(copy.c_str(), &end);
  if (end == copy.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<short> whole(std::string_view text, int low, int high) {
  const std::optional<double> v = number(text);
  if (!v || *v != std::floor(*v) || *v < low || *v > high) return std::nullopt;
  return short(*v);
}

// Left, top, right and bottom, each within the content, a rectangle that is not empty.
std::optional<Rect> rectangle(std::string_view text) {
  short v[4];
  std::size_t from = 0;
  for (int n = 0; n < 4; ++n) {
    const std::size_t comma = text.find(',', from);
    if ((comma == std::string_view::npos) != (n == 3)) return std::nullopt;
    const std::string_view part = text.substr(from, comma - from);
    // Up to four digits, as every rectangle has them, read as they stand.
    if (!part.empty() && part.size() <= 4 &&
        std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      short c = 0;
      for (const char d : part) c = short(c * 10 + (d - '0'));
      if (c > 4000) return std::nullopt;
      v[n] = c;
    } else {
      const std::optional<short> c = whole(part, 0, 4000);
      if (!c) return std::nullopt;
      v[n] = *c;
    }
    from = comma + 1;
  }
  if (v[2] <= v[0] || v[3] <= v[1]) return std::nullopt;
  return Rect{v[1], v[0], v[3], v[2]};
}

long fixed(double v) { return std::lround(v * 65536.0); }

// A value as the controls take it, ended by a null; the texts they take are at most 63 bytes.
class CText {
 public:
  explicit CText(std::string_view v) {
    const std::size_t n = std::min(v.size(), sizeof text_ - 1);
    // A key not given has no text at all.
    if (n) std::memcpy(text_, v.data(), n);
    text_[n] = '\0';
  }
  const char* c_str() const { return text_; }

 private:
  char text_[64];
};

// Every value of a line checked, its rectangles kept; the error text, or empty.
std::string check(Line& line) {
  auto has = [&](Key k) { return line.has(k); };
  auto v = [&](Key k) { return line.at(k); };
  if (has(kRect) && !(line.rect = rectangle(v(kRect))))
    return "rect is not left,top,right,bottom of a rectangle";
  if (has(kReadout)) {
    line.readout = rectangle(v(kReadout));
    const std::optional<Rect>& field = line.readout;
    const std::optional<Rect>& bounds = line.rect;
    if (!field || field->left < bounds->left || field->right > bounds->right || field->top < bounds->top ||
        field->bottom > bounds->bottom)
      return "readout is not a rectangle within rect";
  }
  // A name too long for the controls' buffer is looked up whole, as it is given.
  if (has(kCategory) && (v(kCategory).size() > 63 ? NameToCategory(std::string(v(kCategory)).c_str())
                                                  : NameToCategory(CText(v(kCategory)).c_str())) < 0)
    return "no update category \"" + std::string(v(kCategory)) + "\"";
  for (const Key k : {kName, kTitle, kLabel, kProcedure, kTip, kCategory, kText, kCompute, kCommand, kFormat})
    if (has(k) && v(k).size() > 63) return std::string(kKeyNames[k]) + " is longer than 63 bytes";
  switch (line.kind) {
    case Kind::state:
      if (!whole(v(kNumber), 1, 32767)) return "number is not a state number";
      if (!whole(v(kWidth), 1, 4000) || !whole(v(kHeight), 1, 4000)) return "the size is not in pixels";
      break;
    case Kind::slider: {
      const std::optional<double> low = number(v(kMin)), high = number(v(kMax)), step = number(v(kStep));
      if (!low || !high || !step) return "min, max and step are numbers";
      if (std::fabs(*low) > 32767 || std::fabs(*high) > 32767 || *low >= *high) return "min is not below max";
      if (*step <= 0 || *step > *high - *low) return "step is not within the range";
      if (!whole(v(kReport), -1, 11)) return "report is not a report number (-1 to 11)";
      break;
    }
    case Kind::popup:
      if (!whole(v(kMenu), 1, 32767)) return "menu is not a menu id";
      break;
    case Kind::check:
    case Kind::label:
    case Kind::swatch:
    case Kind::radio:
    case Kind::area:
      break;
  }
  return {};
}

// The group a radio line joins: the one of the line before when that was a radio button of the
// same procedure, else a new group of the state whose first button gets `id`.
rb_group* radio_group(const Line& line, const Line* before, short id, palette_state* state) {
  if (before && before->kind == Kind::radio && before->at(kProcedure) == line.at(kProcedure))
    return static_cast<rb_group*>(state->rb_groups.RBegin());
  auto* group = new rb_group();
  group->first_id = id;
  group->group_kind = -1;
  group->value = -1;
  state->rb_groups.PushBack(group);
  return group;
}

void make_object(const Line& line, const Line* before, short id, palette* owner, palette_state* state) {
  const Rect r = *line.rect;
  auto text = [&](Key k) { return CText(line.at(k)); };
  const CText tip = text(kTip);  // empty when not given
  palette_obj* made = nullptr;
  switch (line.kind) {
    case Kind::slider: {
      const CText title = text(kTitle), procedure = text(kProcedure), category = text(kCategory);
      const StandardSlider s{title.c_str(),
                             r,
                             fixed(*number(line.at(kMin))),
                             fixed(*number(line.at(kMax))),
                             fixed(*number(line.at(kStep))),
                             procedure.c_str(),
                             *whole(line.at(kReport), -1, 11),
                             tip.c_str(),
                             line.has(kCategory) ? category.c_str() : nullptr,
                             line.readout ? *line.readout : Rect{}};
      made = make_standard_slider(s, id, owner, state);
      break;
    }
    case Kind::popup: {
      auto* popup = new popup_object(id, kFixedObject, owner, state, r, *whole(line.at(kMenu), 1, 32767),
                                     text(kCategory).c_str(), text(kProcedure).c_str(), tip.c_str());
      // A pop-up whose items program code fills (the font menu) is filled now.
      popup->stuff();
      made = popup;
      break;
    }
    case Kind::check:
      made = new check_box_object(id, kFixedObject, owner, state, r, text(kLabel).c_str(),
                                  text(kCategory).c_str(), text(kProcedure).c_str(), tip.c_str());
      break;
    case Kind::label: {
      const CText label = text(kText), format = text(kFormat);
      made = new text_object(id, kLeftStays | kTopStays, owner, state, r,
                             line.has(kText) ? label.c_str() : nullptr, text(kCategory).c_str(),
                             line.has(kFormat) ? format.c_str() : nullptr);
      break;
    }
    case Kind::swatch:
      made = new rect_program_object(id, kFixedObject, owner, state, r, text(kCategory).c_str(),
                                     text(kCommand).c_str(), text(kCompute).c_str(), tip.c_str());
      break;
    case Kind::radio:
      made = new radio_btn_object(id, kFixedObject, owner, state, r, radio_group(line, before, id, state),
                                  text(kLabel).c_str(), text(kCategory).c_str(), text(kProcedure).c_str(), "",
                                  tip.c_str());
      break;
    case Kind::area: {
      const CText name = text(kName);
      made = new quickdraw_rect_object(id, kFixedObject, owner, state, r, name.c_str(), name.c_str(),
                                       name.c_str(), tip.c_str());
      break;
    }
    case Kind::state:
      return;
  }
  if (!made) return;
  made->state = state;
  made->state_number = state->number;
  state->objects.PushBack(made);
}

}  // namespace

palette_state* read_palette_state(std::string_view text, palette* owner, std::string& error) {
  Unescaped unescaped;
  std::vector<Line> lines;
  lines.reserve(std::size_t(std::count(text.begin(), text.end(), '\n')) + 1);
  int number = 0;
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view s = text.substr(at, end - at);
    at = end + 1;
    ++number;
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos || s[first] == '#') continue;
    Line line;
    line.number = number;
    std::string what = split(s, line, unescaped);
    if (what.empty()) what = check(line);
    if (what.empty() && (line.kind == Kind::state) != lines.empty())
      what = lines.empty() ? "the first record is the state" : "a second state";
    if (!what.empty()) {
      error = "line " + std::to_string(number) + ": " + what;
      return nullptr;
    }
    lines.push_back(std::move(line));
  }
  if (lines.empty()) {
    error = "line 1: no state";
    return nullptr;
  }
  auto* state = new palette_state();
  const Line& head = lines.front();
  state->number = *whole(head.at(kNumber), 1, 32767);
  state->palette = owner;
  state->width = *whole(head.at(kWidth), 1, 4000);
  state->height = *whole(head.at(kHeight), 1, 4000);
  const std::string_view name = head.at(kName);
  state->name[0] = static_cast<unsigned char>(std::min<std::size_t>(name.size(), 255));
  std::memcpy(state->name + 1, name.data(), state->name[0]);
  short id = short(state->number * 100);
  for (std::size_t i = 1; i < lines.size(); ++i)
    make_object(lines[i], i > 1 ? &lines[i - 1] : nullptr, id++, owner, state);
  return state;
}

void dispose_palette_state(palette_state* state) {
  if (!state) return;
  while (!state->objects.Empty()) {
    TQueue* o = state->objects.Begin();
    TQueue::Remove(o);
    delete static_cast<palette_obj*>(o);
  }
  while (!state->rb_groups.Empty()) {
    TQueue* g = state->rb_groups.Begin();
    TQueue::Remove(g);
    delete static_cast<rb_group*>(g);
  }
  delete state;
}

}  // namespace palettes
