#include "palettes/PaletteStateText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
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

// A line's values, in the order given: a handful each, looked up by key. The keys point into the
// state's text, which outlives the reading.
class Values {
 public:
  // Room for the most keys a record takes, so that a line does not regrow its list value by value.
  Values() { entries_.reserve(10); }
  const std::string* find(std::string_view key) const {
    for (const auto& [k, v] : entries_)
      if (k == key) return &v;
    return nullptr;
  }
  bool count(std::string_view key) const { return find(key) != nullptr; }
  const std::string& at(std::string_view key) const { return *find(key); }
  bool emplace(std::string_view key, std::string value) {
    if (count(key)) return false;
    entries_.emplace_back(key, std::move(value));
    return true;
  }

 private:
  std::vector<std::pair<std::string_view, std::string>> entries_;
};

struct Line {
  int number = 0;
  Kind kind = Kind::state;
  Values values;
};

struct Keys {
  Kind kind;
  const char* word;
  std::vector<std::string_view> required;
  std::vector<std::string_view> optional;
};
const Keys kKeys[] = {
    {Kind::state, "state", {"number", "name", "width", "height"}, {}},
    {Kind::slider,
     "slider",
     {"rect", "title", "min", "max", "step", "report", "procedure"},
     {"category", "tip", "readout"}},
    {Kind::popup, "popup", {"rect", "menu", "procedure", "category"}, {"tip"}},
    {Kind::check, "check", {"rect", "label", "procedure", "category"}, {"tip"}},
    {Kind::label, "label", {"rect", "category"}, {"text", "format"}},
    {Kind::swatch, "swatch", {"rect", "category", "compute", "command"}, {"tip"}},
    {Kind::radio, "radio", {"rect", "label", "procedure"}, {"category", "tip"}},
    {Kind::area, "area", {"rect", "name"}, {"tip"}},
};

// A quoted text at s[i] (i past the closing quote afterwards); \" and \\ escape.
std::optional<std::string> quoted(std::string_view s, std::size_t& i) {
  std::string out;
  for (++i; i < s.size();) {
    std::size_t stop = i;
    while (stop < s.size() && s[stop] != '"' && s[stop] != '\\') ++stop;
    if (stop == s.size()) break;
    out.append(s.substr(i, stop - i));
    if (s[stop] == '"') {
      i = stop + 1;
      return out;
    }
    // The character after a backslash stands for itself; a backslash at the end, for a backslash.
    out += stop + 1 < s.size() ? s[stop + 1] : '\\';
    i = stop + 2;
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
std::string split(std::string_view s, Line& out) {
  std::size_t i = 0;
  auto blanks = [&] {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  };
  blanks();
  const std::size_t wordEnd = next_blank(s, i);
  const std::string word(s.substr(i, wordEnd == std::string_view::npos ? s.size() - i : wordEnd - i));
  const Keys* keys = nullptr;
  for (const Keys& k : kKeys)
    if (word == k.word) keys = &k;
  if (!keys) return "unknown record \"" + word + "\"";
  out.kind = keys->kind;
  i = wordEnd == std::string_view::npos ? s.size() : wordEnd;
  for (blanks(); i < s.size(); blanks()) {
    const std::size_t eq = s.find('=', i);
    if (eq == std::string_view::npos) return "a value without a key";
    const std::string_view key = s.substr(i, eq - i);
    i = eq + 1;
    std::string value;
    if (i < s.size() && s[i] == '"') {
      std::optional<std::string> text = quoted(s, i);
      if (!text) return "the text of " + std::string(key) + " has no closing quote";
      value = *text;
    } else {
      const std::size_t end = next_blank(s, i);
      value = std::string(s.substr(i, end == std::string_view::npos ? s.size() - i : end - i));
      i = end == std::string_view::npos ? s.size() : end;
      if (value.empty()) return std::string(key) + " has no value";
    }
    bool known = false;
    for (const std::string_view k : keys->required) known = known || key == k;
    for (const std::string_view k : keys->optional) known = known || key == k;
    if (!known) return word + " has no key " + std::string(key);
    if (!out.values.emplace(key, std::move(value))) return std::string(key) + " given twice";
  }
  for (const std::string_view k : keys->required)
    if (!out.values.count(k)) return word + " needs " + std::string(k);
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
    const std::optional<short> c = whole(text.substr(from, comma - from), 0, 4000);
    if (!c) return std::nullopt;
    v[n] = *c;
    from = comma + 1;
  }
  if (v[2] <= v[0] || v[3] <= v[1]) return std::nullopt;
  return Rect{v[1], v[0], v[3], v[2]};
}

long fixed(double v) { return std::lround(v * 65536.0); }

// Every value of a line checked; the error text, or empty.
std::string check(const Line& line) {
  const auto& v = line.values;
  auto has = [&](const char* k) { return v.count(k) != 0; };
  if (has("rect") && !rectangle(v.at("rect"))) return "rect is not left,top,right,bottom of a rectangle";
  if (has("readout")) {
    const std::optional<Rect> field = rectangle(v.at("readout")), bounds = rectangle(v.at("rect"));
    if (!field || field->left < bounds->left || field->right > bounds->right || field->top < bounds->top ||
        field->bottom > bounds->bottom)
      return "readout is not a rectangle within rect";
  }
  if (has("category") && NameToCategory(v.at("category").c_str()) < 0)
    return "no update category \"" + v.at("category") + "\"";
  for (const char* k :
       {"name", "title", "label", "procedure", "tip", "category", "text", "compute", "command", "format"})
    if (has(k) && v.at(k).size() > 63) return std::string(k) + " is longer than 63 bytes";
  switch (line.kind) {
    case Kind::state:
      if (!whole(v.at("number"), 1, 32767)) return "number is not a state number";
      if (!whole(v.at("width"), 1, 4000) || !whole(v.at("height"), 1, 4000))
        return "the size is not in pixels";
      break;
    case Kind::slider: {
      const std::optional<double> low = number(v.at("min")), high = number(v.at("max")),
                                  step = number(v.at("step"));
      if (!low || !high || !step) return "min, max and step are numbers";
      if (std::fabs(*low) > 32767 || std::fabs(*high) > 32767 || *low >= *high) return "min is not below max";
      if (*step <= 0 || *step > *high - *low) return "step is not within the range";
      if (!whole(v.at("report"), -1, 11)) return "report is not a report number (-1 to 11)";
      break;
    }
    case Kind::popup:
      if (!whole(v.at("menu"), 1, 32767)) return "menu is not a menu id";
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

const char* text_or_null(const Line& line, const char* key) {
  const std::string* found = line.values.find(key);
  return found ? found->c_str() : nullptr;
}

// The group a radio line joins: the one of the line before when that was a radio button of the
// same procedure, else a new group of the state whose first button gets `id`.
rb_group* radio_group(const Line& line, const Line* before, short id, palette_state* state) {
  if (before && before->kind == Kind::radio && before->values.at("procedure") == line.values.at("procedure"))
    return static_cast<rb_group*>(state->rb_groups.RBegin());
  auto* group = new rb_group();
  group->first_id = id;
  group->group_kind = -1;
  group->value = -1;
  state->rb_groups.PushBack(group);
  return group;
}

void make_object(const Line& line, const Line* before, short id, palette* owner, palette_state* state) {
  const auto& v = line.values;
  const Rect r = *rectangle(v.at("rect"));
  const char* tip = text_or_null(line, "tip");
  palette_obj* made = nullptr;
  switch (line.kind) {
    case Kind::slider: {
      const StandardSlider s{
          v.at("title").c_str(),          r,
          fixed(*number(v.at("min"))),    fixed(*number(v.at("max"))),
          fixed(*number(v.at("step"))),   v.at("procedure").c_str(),
          *whole(v.at("report"), -1, 11), tip ? tip : "",
          text_or_null(line, "category"), v.count("readout") ? *rectangle(v.at("readout")) : Rect{}};
      made = make_standard_slider(s, id, owner, state);
      break;
    }
    case Kind::popup: {
      auto* popup = new popup_object(id, kFixedObject, owner, state, r, *whole(v.at("menu"), 1, 32767),
                                     v.at("category").c_str(), v.at("procedure").c_str(), tip ? tip : "");
      // A pop-up whose items program code fills (the font menu) is filled now.
      popup->stuff();
      made = popup;
      break;
    }
    case Kind::check:
      made = new check_box_object(id, kFixedObject, owner, state, r, v.at("label").c_str(),
                                  v.at("category").c_str(), v.at("procedure").c_str(), tip ? tip : "");
      break;
    case Kind::label:
      made = new text_object(id, kLeftStays | kTopStays, owner, state, r, text_or_null(line, "text"),
                             v.at("category").c_str(), text_or_null(line, "format"));
      break;
    case Kind::swatch:
      made = new rect_program_object(id, kFixedObject, owner, state, r, v.at("category").c_str(),
                                     v.at("command").c_str(), v.at("compute").c_str(), tip ? tip : "");
      break;
    case Kind::radio: {
      const char* category = text_or_null(line, "category");
      made = new radio_btn_object(id, kFixedObject, owner, state, r, radio_group(line, before, id, state),
                                  v.at("label").c_str(), category ? category : "", v.at("procedure").c_str(),
                                  "", tip ? tip : "");
      break;
    }
    case Kind::area: {
      const char* name = v.at("name").c_str();
      made = new quickdraw_rect_object(id, kFixedObject, owner, state, r, name, name, name, tip ? tip : "");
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
    std::string what = split(s, line);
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
  state->number = *whole(head.values.at("number"), 1, 32767);
  state->palette = owner;
  state->width = *whole(head.values.at("width"), 1, 4000);
  state->height = *whole(head.values.at("height"), 1, 4000);
  const std::string& name = head.values.at("name");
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
