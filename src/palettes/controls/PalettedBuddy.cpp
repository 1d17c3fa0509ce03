/*
 * Makes a buddy by finding its name's slot in the procedure table and calling the maker registered
 * there, if any.
 */
#include "palettes/controls/PalettedBuddy.h"

#include "palettes/ControlProcedures.h"

namespace palettes {

CPalettedBuddy* create_buddy(const unsigned char* buddy_name, palette_obj* rect) {
  ProcSlot slot;
  if (!find_procedure_slot(ProcDispatcher::kBuddy, buddy_name, slot)) return nullptr;
  // The cast requires makers to be registered with exactly the BuddyMaker signature.
  auto make = reinterpret_cast<BuddyMaker>(control_procedures()[std::size_t(slot)]);
  return make ? make(rect) : nullptr;
}

}  // namespace palettes
