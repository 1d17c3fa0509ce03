/*
 * Forwards the save commands to an installable hook, doing nothing while that is empty, and tests
 * single UTF-16 units for the digits 0 to 9.
 */
#include "documents/DocumentCommands.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(SketchbookHooks, sketchbook_hooks)

void save_sketchbook() {
  if (sketchbook_hooks().save_book) sketchbook_hooks().save_book(true);
}

void do_file_save(bool, bool, bool) { save_sketchbook(); }

bool isDigitAt(TKVStringUTF8 const& text, unsigned long index) {
  std::u16string const& units = text.GetUTF16();
  return index < units.size() && units[index] >= u'0' && units[index] <= u'9';
}
