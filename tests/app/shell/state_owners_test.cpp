// The application's state is kept in one record per library: every name the code keeps state
// under must be a place of its own inside its library's record, or a test that starts afresh by
// assigning the record a default one would leave that name behind.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>

#include "app/AppState.h"
#include "app/AppleEvents.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenusState.h"
#include "app/MainDispatcher.h"
#include "app/base/ShellGlobals.h"
#include "app/base/Tablet.h"
#include "app/brushes/BrushesState.h"
#include "app/brushes/PaperCommands.h"
#include "app/commands/CommandMenus.h"
#include "app/commands/CommandsMenuState.h"
#include "app/core/CoreState.h"
#include "app/core/Prefs.h"
#include "app/core/SmallUtilities.h"
#include "app/dialogs/DialogsState.h"
#include "app/dialogs/Progress.h"
#include "app/hooks/PaletteLayoutHooks.h"
#include "app/windows/PaletteCommands.h"
#include "app/windows/ShortcutOutline.h"
#include "app/windows/WindowsState.h"

namespace {

// The test turns each state name into a row holding its address, its size and the byte range of
// the record expected to own it, then checks the rows one by one. A row passes when its bytes lie
// wholly inside that range and no earlier row starts at the same address. Only addresses and sizes
// are compared, so the values held in the state don't matter.
struct Span {
  std::uintptr_t begin;
  std::size_t size;
  // Addresses are compared as integers, since ordering pointers into unrelated objects is
  // unspecified. The end is exclusive: with begin 1000 and size 40, 8 bytes at 1032 end at 1040
  // and fit, while 8 bytes at 1036 end at 1044 and don't.
  bool Holds(const void* place, std::size_t bytes) const {
    const auto at = reinterpret_cast<std::uintptr_t>(place);
    return at >= begin && at + bytes <= begin + size;
  }
};

// The record is taken by reference because a copy would have an address of its own, and no name
// would fall inside it.
template <class Record>
Span SpanOf(Record& record) {
  return {reinterpret_cast<std::uintptr_t>(&record), sizeof record};
}

struct Row {
  const char* name;
  const void* at;
  std::size_t size;
  Span owner;
};

// The argument must be the name itself, not a pointer to its state: sizeof then covers the whole
// object, a full array included, and a reference yields the object it refers to.
#define BOUND(name, owner) \
  Row { #name, &(name), sizeof(name), SpanOf(owner) }

TEST(StateOwners, EveryNameIsAPlaceOfItsOwnInItsLibrarysRecord) {
  const Row rows[] = {
      BOUND(tablet, shell_state()),
      BOUND(wacom_available, shell_state()),
      BOUND(after_init, shell_state()),
      BOUND(capture_crossfade, brushes_state()),
      BOUND(in_modal_menu_state, commands_state()),
      BOUND(tearing_off_menu, commands_state()),
      BOUND(customizing_keys, commands_state()),
      BOUND(tear_off_menu_result, commands_state()),
      BOUND(MenuIDPFloaters, commands_state()),
      BOUND(g_menuMap, commands_state()),
      BOUND(prefs, core_state()),
      BOUND(prefs_libraries, core_state()),
      BOUND(max_undo_vector, core_state()),
      BOUND(paint_cursors, core_state()),
      BOUND(shape_defaults_from_prefs, core_state()),
      BOUND(pascal_gtr_name_array, core_state()),
      BOUND(wk_suppress_progress, dialogs_state()),
      BOUND(g_abortOperationIsAllowed, dialogs_state()),
      BOUND(g_lastOperationWasAborted, dialogs_state()),
      BOUND(g_AppMenus, windows_state()),
      BOUND(g_PalMenus, windows_state()),
      BOUND(g_Toolbox, windows_state()),
      BOUND(g_Other, windows_state()),
      BOUND(first_cust_pal_menu_id, windows_state()),
      BOUND(active_layer, app_state()),
      BOUND(marquee_animate, app_state()),
      BOUND(cursor_point, app_state()),
      BOUND(in_moveable_modal, app_state()),
      BOUND(can_show_welcome_screen, app_state()),
      BOUND(root_port, app_state()),
      BOUND(s_startingMenuID, menus_state()),
      BOUND(app::gToolboxDefaultHeight, app_state()),
  };
  std::set<const void*> seen;
  for (const Row& row : rows) {
    EXPECT_TRUE(row.owner.Holds(row.at, row.size)) << row.name << " is outside its library's record";
    // insert reports false for an address already in the set, so of two names at one place the
    // later row fails.
    EXPECT_TRUE(seen.insert(row.at).second) << row.name << " shares its place";
  }
}

}  // namespace
