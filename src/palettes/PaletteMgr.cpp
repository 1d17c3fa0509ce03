#include "palettes/PaletteMgr.h"

#include <array>
#include <map>
#include <vector>

namespace palettes {
namespace {

std::array<CPalette*, CPaletteMgr::kPaletteCount>& palettes() {
  static std::array<CPalette*, CPaletteMgr::kPaletteCount> open{};
  return open;
}

bool valid(short index) { return index >= 0 && index < CPaletteMgr::kPaletteCount; }

// What the dispatchers handed out, by category.
struct DispatcherState {
  std::map<short, bool> bools;
  std::map<short, short> shorts;
  std::map<short, long> fixeds;
  std::map<short, int> void_counts;
  struct Listener {
    int id;
    short category;
    UpdateListener call;
  };
  std::vector<Listener> listeners;
  int next_id = 1;
};

DispatcherState& state() {
  static DispatcherState s;
  return s;
}

template <typename T>
std::optional<T> find(const std::map<short, T>& values, short category) {
  auto it = values.find(category);
  return it == values.end() ? std::nullopt : std::optional<T>(it->second);
}

void notify(UpdateNotice const& notice) {
  // A copy: a listener may join or leave while it is told.
  const auto listeners = state().listeners;
  for (auto const& listener : listeners)
    if (listener.category == notice.category) listener.call(notice);
}

}  // namespace

CPalette* CPaletteMgr::GetAt(short index) { return valid(index) ? palettes()[index] : nullptr; }

void CPaletteMgr::SetAt(short index, CPalette* palette) {
  if (valid(index)) palettes()[index] = palette;
}

void change_palette_state(CPalette* palette, short state, bool) {
  // No palette window to animate yet: the state changes at once.
  if (palette) palette->SetState(state);
}

void update_void_dispatcher(short category, bool flag) {
  ++state().void_counts[category];
  notify({UpdateNotice::kVoid, category, 0, flag});
}

void update_bool_dispatcher(short category, bool value) { update_bool_dispatcher(category, value, false); }
void update_bool_dispatcher(short category, bool value, bool flag) {
  state().bools[category] = value;
  notify({UpdateNotice::kBool, category, value ? 1 : 0, flag});
}

void update_short_dispatcher(short category, short value, bool flag) {
  state().shorts[category] = value;
  notify({UpdateNotice::kShort, category, value, flag});
}

void update_fixed_dispatcher(short category, long value) { update_fixed_dispatcher(category, value, false); }
void update_fixed_dispatcher(short category, long value, bool flag) {
  state().fixeds[category] = value;
  notify({UpdateNotice::kFixed, category, value, flag});
}

std::optional<bool> bool_dispatcher_value(short category) { return find(state().bools, category); }
std::optional<short> short_dispatcher_value(short category) { return find(state().shorts, category); }
std::optional<long> fixed_dispatcher_value(short category) { return find(state().fixeds, category); }

int void_dispatcher_count(short category) {
  auto it = state().void_counts.find(category);
  return it == state().void_counts.end() ? 0 : it->second;
}

int add_update_listener(short category, UpdateListener listener) {
  const int id = state().next_id++;
  state().listeners.push_back({id, category, std::move(listener)});
  return id;
}

void remove_update_listener(int id) {
  auto& listeners = state().listeners;
  std::erase_if(listeners, [id](auto const& listener) { return listener.id == id; });
}

void reset_dispatchers() { state() = DispatcherState{}; }

}  // namespace palettes
