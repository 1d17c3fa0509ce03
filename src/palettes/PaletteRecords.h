// The legacy palette: a floating window that shows a list of palette objects, optionally grouped
// into palette states (modes that each show objects of their own), and the table of palettes by
// number.
#pragma once

#include <cstdint>
#include <vector>

#include "palettes/TQueue.h"

namespace platform {
class Window;
}

namespace palettes {

class palette_obj;
struct palette_state;

// Bits of palette::flags.
enum PaletteFlags : std::uint32_t {
  kScoreCardPalette = 0x1,
  kPaletteScrollBar = 0x2,
  kPaletteGrowBox = 0x4,
  kPaletteAltSizes = 0x8,  // the states' alternate sizes are reached through the zoom box
  kPaletteBottomStrip = 0x10,
  kPaletteRaised = 0x20,         // automatic growth moved the window up by raised_by
  kPaletteHiddenWithAll = 0x40,  // Hide Palettes took it away; Show Palettes brings it back
};

// A radio-button group: the value shown, the id of the button for value 0, the kind (negative:
// radio buttons; otherwise icon buttons; bit 13 a mirror group) and the selected button. Icon
// groups count their buttons as they are built and name the procedures their clicks run.
struct rb_group : TQueue {
  short value = 0;
  short first_id = 0;
  short count = 0;  // the buttons that joined it; ids first_id to first_id + count - 1
  short group_kind = -1;
  palette_obj* selected = nullptr;
  short proc_number = -1;            // other than -1: icon buttons ignore clicks
  unsigned char procedure[64] = {};  // run when a click changes the selection
  unsigned char dblclick[64] = {};   // the group's double-click procedure
};
constexpr short kMirrorGroup = 0x2000;

struct palette : TQueue {
  short index = -1;  // the slot in CPaletteMgr; -1 until registered
  bool switched = false;
  std::uint32_t flags = 0;
  TQueue objects;  // the base state's objects, in drawing order
  short object_count = 0;
  TQueue states;     // palette_state records
  TQueue rb_groups;  // the base state's radio-button groups
  short state = 0;   // 0: the base state
  palette_state* current_state = nullptr;
  platform::Window* window = nullptr;
  unsigned char title[62] = {};  // length-prefixed
  short scroll_offset = 0;
  short alt_width = 0, width = 0, alt_height = 0, height = 0;  // alternate below 1: none
  short raised_by = 0;
};

struct palette_state : TQueue {
  short number = 0;  // 1 and up
  TQueue rb_groups;
  TQueue objects;
  palettes::palette* palette = nullptr;
  unsigned char name[256] = {};
  short alt_width = 0, width = 0, alt_height = 0, height = 0;
  bool switched = false;
};

// Every palette record, in the order they were made.
extern TQueue palettes;

// The palettes by number: 0 to 5 are the fixed palettes (1 the Toolbox), later ones 6 and up.
class CPaletteMgr {
 public:
  static constexpr short kFixedPalettes = 6;
  // Null past the end.
  static palette* GetAt(short index);
  // Stores `p` at `index`, growing the table with nulls first; returns what was there.
  static palette* SetAt(short index, palette* p);
  // Stores at max(count, 6); returns the number given.
  static short Add(palette* p);
  static short GetCount();
  // Empties the table (start-up, tests).
  static void Reset();
};

// The first palette of `palettes` with that number, or null.
palette* find_palette_using_index(short index);

}  // namespace palettes

using palettes::CPaletteMgr;
using palettes::palette;
using palettes::palette_state;
using palettes::rb_group;
