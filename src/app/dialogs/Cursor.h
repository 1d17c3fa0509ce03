// Every change of cursor goes through the one CCursor. Cursors are loaded by
// resource id ('CURS', and 'crsr' for colour ones) on first use and kept for
// the run; an id without a cursor shows the arrow and is not looked up again.
// Before each change (but for the painting cursor) the current tool erases its
// outline, so that outline and cursor never show together. While changes are
// suppressed nothing happens at all.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/CursorData.h"
#include "base/ResourceMap.h"

namespace platform {
class Backend;
}

class CCursor {
 public:
  static constexpr int kArrow = -1;
  static constexpr int kWait = 4;
  static constexpr int kModalDocument = 154;   // over documents while a modal dialog is up
  static constexpr int kPainting = 155;        // the painting cursor; leaves the outline alone
  static constexpr int kFirstBusyFrame = 300;  // 300 .. 307, the turning busy cursor
  static constexpr int kBusyFrames = 8;

  // The instance, made on first use.
  static CCursor* set_default();

  // Shows cursor `id`; with `colour` its colour cursor when there is one,
  // tinted with 0x00RRGGBB `*rgb` when given.
  static void set_cursor(int id, bool colour = false, const unsigned long* rgb = nullptr);
  static void set_supress_cursor_change(bool suppress);
  static bool cursor_change_suppressed();

  // Never null: the arrow for -1 and for ids without a cursor.
  static const platform::BitCursor* find_cursor(int id);
  // Null when the id has no colour cursor.
  static platform::ColourCursor* find_color_cursor(int id);
  static std::unique_ptr<platform::BitCursor> load_cursor(int id);
  static std::unique_ptr<platform::ColourCursor> load_color_cursor(int id);
  // Changes the first entry of the table that is not white (never the last one).
  static void colorize_cursor(platform::ColourCursor* cursor, unsigned long rgb);

  // The id asked for last (a missing cursor shows the arrow in its place).
  static int current();

  // Where cursors show; none until start-up sets the backend (then only the id is kept).
  static void SetBackend(platform::Backend* backend);
  static platform::Backend* ShownOn();
  // The resource data of a cursor; by default the program's resource chain.
  // Tests install their own; an empty function goes back to the default.
  using ResourceLoader = std::function<std::optional<std::vector<std::uint8_t>>(platform::ResType, int id)>;
  static void SetResourceLoader(ResourceLoader loader);
  // Forgets every loaded cursor and the suppress flag (tests).
  static void Reset();

  platform::BitCursor arrow;

 private:
  CCursor();
  static void Show(const platform::CursorPicture& picture);

  bool suppress_ = false;
  std::map<int, std::unique_ptr<platform::BitCursor>> bw_;  // null: no such cursor, the arrow shows
  std::map<int, std::unique_ptr<platform::ColourCursor>> colour_;

  static inline CCursor* m_pInstance = nullptr;
};

// True when red, green and blue of the entry all equal `level`.
bool is_color(const platform::ColorSpec& spec, unsigned short level);

void set_wait_cursor();
void set_arrow_cursor();
