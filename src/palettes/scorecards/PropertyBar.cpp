#include "palettes/scorecards/PropertyBar.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "palettes/controls/Buttons.h"
#include "palettes/PaletteMgr.h"
#include "palettes/PalettesState.h"
#include "palettes/PaletteStateText.h"
#include "palettes/windows/PaletteWindows.h"
#include "palettes/scorecards/CardsOnDemand.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/UpdateCategoryNames.h"
#include "palettes/WindowObjects.h"
#include "platform/windows/Frame.h"
#include "platform/surfaces/TextState.h"
#include "platform/windows/Window.h"

namespace palettes {
namespace {

using WaitingBarState = PalettesState::WaitingBarState;

std::vector<WaitingBarState>& waiting() { return palettes_state.waiting_bar_states; }

palette_state* state_read(palette* p, short number) {
  for (TQueue* q = p->states.Begin(); q != &p->states; q = q->next)
    if (auto* s = static_cast<palette_state*>(q); s->number == number) return s;
  return nullptr;
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The lines of a state's text that are records: neither empty nor comments.
template <class F>
void for_each_record(std::string_view text, F f) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    if (line.empty() || line.front() == '#') continue;
    if (!f(line)) return;
  }
}

bool starts_word(std::string_view line, std::string_view word) {
  return line.substr(0, word.size()) == word && (line.size() == word.size() || blank(line[word.size()]));
}

// The number the text's first record gives, when it is a state with a plain number; 0 otherwise
// (the text is then read at once, as it always was, to tell what is wrong with it).
short number_of(std::string_view text) {
  short number = 0;
  for_each_record(text, [&](std::string_view line) {
    if (!starts_word(line, "state")) return false;
    const std::size_t at = line.find(" number=");
    if (at == std::string_view::npos) return false;
    long n = 0;
    std::size_t i = at + 8, digits = 0;
    for (; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) && digits < 5; ++i, ++digits)
      n = n * 10 + (line[i] - '0');
    if (digits && n > 0 && n <= 32767 && (i == line.size() || blank(line[i]))) number = short(n);
    return false;
  });
  return number;
}

// Every category the text's records may join: the values of their category and name keys that name
// one (a state's own name that happens to be a category's only makes it read sooner).
std::vector<short> categories_of(std::string_view text) {
  std::vector<short> out;
  for (const std::string_view key : {std::string_view("category=\""), std::string_view("name=\"")}) {
    for (std::size_t at = text.find(key); at != std::string_view::npos; at = text.find(key, at + 1)) {
      if (at > 0 && !blank(text[at - 1])) continue;
      std::string value;
      std::size_t i = at + key.size();
      for (; i < text.size() && text[i] != '"' && text[i] != '\n'; ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        value += text[i];
      }
      const int category = NameToCategory(value.c_str());
      if (category >= 0 && category < kUpdateCategoryCount) out.push_back(short(category));
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

const std::vector<short>& categories(WaitingBarState& state) {
  if (!state.categories_known) {
    state.categories = categories_of(state.text);
    state.categories_known = true;
  }
  return state.categories;
}

// Reads the waiting state at `index` into the bar, its controls handed what their categories were
// sent since the bar was made. Taken off the list first: reading it may ask for other categories.
void read_waiting(std::size_t index) {
  struct Reading {
    std::string text;
    std::string error;
  } reading{std::move(waiting()[index].text), {}};
  waiting().erase(waiting().begin() + std::ptrdiff_t(index));
  make_with_kept_messages(
      [](void* context) {
        auto* r = static_cast<Reading*>(context);
        add_property_bar_state(r->text, r->error);
      },
      &reading, palettes_state.bar_messages_from);
}

palette_state* find_state(palette* p, short number) {
  if (palette_state* state = state_read(p, number)) return state;
  for (std::size_t i = 0; i < waiting().size(); ++i) {
    if (waiting()[i].number != number) continue;
    read_waiting(i);
    return state_read(p, number);
  }
  return nullptr;
}

}  // namespace

palette_state* property_bar_state(short number) {
  palette* p = CPaletteMgr::GetAt(kPropertyBarPalette);
  return p ? find_state(p, number) : nullptr;
}

bool add_property_bar_state_when_needed(std::string_view text, std::string& error) {
  palette* p = CPaletteMgr::GetAt(kPropertyBarPalette);
  const short number = p ? number_of(text) : 0;
  if (!number) return add_property_bar_state(text, error);
  const bool known = state_read(p, number) || std::any_of(waiting().begin(), waiting().end(),
                                                          [&](const auto& w) { return w.number == number; });
  if (known) {
    error = "the property bar has a state " + std::to_string(number) + " already";
    return false;
  }
  if (waiting().empty()) palettes_state.bar_messages_from = message_count();
  waiting().push_back({number, std::string(text), {}, false});
  // A slider made leaves the text state at font 0, 12 points: the same when none is made yet.
  bool slider = false;
  for_each_record(text, [&](std::string_view line) { return !(slider = starts_word(line, "slider")); });
  if (slider) {
    TextFont(0);
    TextSize(12);
  }
  return true;
}

bool bar_state_joins(short category) {
  for (WaitingBarState& state : waiting())
    if (std::binary_search(categories(state).begin(), categories(state).end(), category)) return true;
  return false;
}

void read_bar_states_joining(short category) {
  for (std::size_t i = 0; i < waiting().size();) {
    if (std::binary_search(categories(waiting()[i]).begin(), categories(waiting()[i]).end(), category))
      read_waiting(i);  // off the list: the next one has its place
    else ++i;
  }
}

palette* build_property_bar(platform::Point where) {
  if (palette* made = CPaletteMgr::GetAt(kPropertyBarPalette)) return made;
  auto* p = new palette();
  p->index = kPropertyBarPalette;
  p->width = 1;
  p->height = 1;
  const platform::Rect content{where.x, where.y, p->width, p->height};
  p->window = create_floating_palette(
      platform::structureForContent(platform::frameStyle(platform::WindowLayer::Floating, true, true, false),
                                    content),
      false, 0, nullptr, false);
  if (!p->window) {
    delete p;
    return nullptr;
  }
  palettes.PushBack(p);
  CPaletteMgr::SetAt(kPropertyBarPalette, p);
  auto* obj = new compiled_interface_object();
  blessD(obj, kCompiledInterfaceKind);
  obj->Init(obj, p->window);
  obj->palette_shown = p;
  obj->shown = false;
  obj->open = false;
  return p;
}

bool add_property_bar_state(std::string_view text, std::string& error) {
  palette* p = CPaletteMgr::GetAt(kPropertyBarPalette);
  if (!p) {
    error = "there is no property bar";
    return false;
  }
  palette_state* state = read_palette_state(text, p, error);
  if (!state) return false;
  if (find_state(p, state->number)) {
    error = "the property bar has a state " + std::to_string(state->number) + " already";
    dispose_palette_state(state);
    return false;
  }
  // Hidden until the state is shown.
  for (TQueue* q = state->objects.Begin(); q != &state->objects; q = q->next)
    static_cast<palette_obj*>(q)->ShowHide(false);
  p->states.PushBack(state);
  return true;
}

void show_property_bar_state(short number) {
  palette* p = CPaletteMgr::GetAt(kPropertyBarPalette);
  if (!p) return;
  if (!number || !find_state(p, number)) {
    if (p->current_state) change_palette_state(p, 0, false);
    ShowHidePaletteWindowUntold(p, false);
    return;
  }
  if (p->state != number) change_palette_state(p, number, false);
  const auto wanted = window_object_hooks().is_visible;
  if (wanted && !wanted(palette_visibility_id(kPropertyBarPalette))) return;
  ShowHidePaletteWindow(p, true, true, false);
  palette_to_front(p);
}

bool property_bar_has_state() {
  palette* p = CPaletteMgr::GetAt(kPropertyBarPalette);
  return p && p->current_state;
}

bool select_property_bar_button(short number, short position) {
  palette* p = CPaletteMgr::GetAt(kPropertyBarPalette);
  palette_state* state = p ? find_state(p, number) : nullptr;
  if (!state || state->rb_groups.Empty()) return false;
  auto* group = static_cast<rb_group*>(state->rb_groups.Begin());
  for (TQueue* q = state->objects.Begin(); q != &state->objects; q = q->next) {
    auto* button = dynamic_cast<radio_btn_object*>(static_cast<palette_obj*>(q));
    if (!button || button->group != group || button->GetShort() != position) continue;
    if (group->value != position || !button->selected)
      button->SetShort(position, p->current_state == state && is_palette_visible(p));
    return true;
  }
  return false;
}

void dispose_property_bar() {
  // What was kept for the waiting states alone goes with them.
  const bool kept_for_bar = !waiting().empty() && palettes_state.pending_controls.empty();
  waiting().clear();
  if (kept_for_bar) forget_pending_controls();
  palette* p = CPaletteMgr::GetAt(kPropertyBarPalette);
  if (!p) return;
  if (p->current_state) change_palette_state(p, 0, false);
  while (!p->states.Empty()) {
    auto* state = static_cast<palette_state*>(p->states.Begin());
    TQueue::Remove(state);
    dispose_palette_state(state);
  }
  DisposePalette(p);
}

}  // namespace palettes
