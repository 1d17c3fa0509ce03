// The palettes by number, each in one of its states (the set of controls it
// shows), and the dispatchers that hand a value to every control of a category.
#pragma once

#include <functional>
#include <optional>

namespace palettes {

class CPalette {
 public:
  explicit CPalette(short state = 0) : state_(state) {}
  short GetState() const { return state_; }
  void SetState(short state) { state_ = state; }

 private:
  short state_;
};

class CPaletteMgr {
 public:
  static constexpr short kPaletteCount = 32;
  // The palette of that number, or null when none is open.
  static CPalette* GetAt(short index);
  // Registers (or with null removes) a palette; it stays the caller's.
  static void SetAt(short index, CPalette* palette);
};

// Switches the palette to a state; `animate` asks for a visible transition.
void change_palette_state(CPalette* palette, short state, bool animate);

// Hands a value to the controls of a category; they read it back by category. `flag` says the
// change came from a control of the category itself.
void update_void_dispatcher(short category, bool flag);
void update_bool_dispatcher(short category, bool value);
void update_bool_dispatcher(short category, bool value, bool flag);
void update_short_dispatcher(short category, short value, bool flag);
void update_fixed_dispatcher(short category, long value);  // 16.16
void update_fixed_dispatcher(short category, long value, bool flag);
std::optional<bool> bool_dispatcher_value(short category);
std::optional<short> short_dispatcher_value(short category);
std::optional<long> fixed_dispatcher_value(short category);
// How many times the void dispatcher reached a category.
int void_dispatcher_count(short category);

// What a control of a category is told; `value` is 0 for the void form.
struct UpdateNotice {
  enum Kind { kVoid, kBool, kShort, kFixed } kind = kVoid;
  short category = 0;
  long value = 0;
  bool flag = false;
};
using UpdateListener = std::function<void(UpdateNotice const&)>;
// A control joins a category; the id removes it again.
int add_update_listener(short category, UpdateListener listener);
void remove_update_listener(int id);

// Forgets every value handed out and every listener (start-up, tests).
void reset_dispatchers();

}  // namespace palettes
