// The cursor on screen, by resource id ('CURS'); -1 is the arrow.
#pragma once

class CCursor {
 public:
  static constexpr short kArrow = -1;
  // Shows the cursor; the id is kept so that the program knows what is shown.
  static void set_cursor(short id) { shown_ = id; }
  static short current() { return shown_; }

 private:
  static inline short shown_ = kArrow;
};
