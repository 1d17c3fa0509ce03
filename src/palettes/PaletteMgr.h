// The palettes by number, each in one of its states (the set of controls it
// shows), and the dispatchers that hand a value to every control of a category.
#pragma once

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

// Hands a value to the controls of a category; they read it back by category.
void update_bool_dispatcher(short category, bool value);
void update_fixed_dispatcher(short category, long value);  // 16.16
std::optional<bool> bool_dispatcher_value(short category);
std::optional<long> fixed_dispatcher_value(short category);
// Forgets every value handed out (start-up, tests).
void reset_dispatchers();

}  // namespace palettes
