/*
 * Draws a layer that shows the image beneath it with fewer levels per channel, and runs the dialog
 * that sets their number. Calls arrive at ENTRYPOINT and go to run_entry with kSpec, which names
 * posterize for the drawing and posterize_options for the dialog. Both work on the same two-byte
 * record and share one FrameState. The dialog edits the record in native byte order and redraws
 * after a valid change, so the layer previews a value before OK.
 */
#include "builtins/posterize/Posterize.h"

#include <charconv>
#include <memory>
#include <string>

#include "builtins/frame/BuiltinFrame.h"
#include "builtins/frame/LensRows.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "plugins/FloaterSuite.h"
#include "plugins/ModalSuites.h"
#include "plugins/PluginResults.h"

namespace Posterize {

namespace {

// Width in bytes of the record's one field, for the byte swaps around the dialog.
constexpr std::array<uint8_t, 1> kFields{2};

void defaults(char* native) { builtin::write_native16(native, kDefaultLevels); }

// Built on the first call; entry, drawing and dialog share this one object.
builtin::FrameState& state() {
  static builtin::FrameState s;
  return s;
}

bool posterize_options(void* layer, char** working, bool is_new, int32_t& result);

builtin::EffectSpec const kSpec{
    .identifier = kIdentifier,
    .ui_item_key = "Plugins|Posterize",
    .pich_id = 15340,
    .name = {15340, 1},
    .undo = {15340, 1},
    .fields = kFields,
    .defaults = defaults,
    .traits = builtin::kSuitesPerCall | builtin::kClearReleased | builtin::kReloadCopiesSuites |
              builtin::kRenderNewFirst | builtin::kRevertFailedCreate,
    .update = builtin::UpdateKind::kIntersect,
    .compute = posterize,
    .dialog = posterize_options,
};

builtin::BuiltinRegistration const plugin{ENTRYPOINT, builtin::kRankPosterize};

}  // namespace

// `levels` must be at least 2, or the divisor is 0. With 8 levels, entry 100 becomes 100 * 8 / 256
// = 3, then 3 * 255 / 7 = 109; entry 255 reaches step 7 and so exactly 255.
void compute_posterize_table(std::array<uint8_t, 256>& table, short levels) {
  int const n = levels;
  for (int i = 0; i < 256; ++i) table[size_t(i)] = uint8_t(((i * n / 256) * 255) / (n - 1));
}

int32_t posterize(void* layer, char* record) {
  short const levels = builtin::read_native16(record);
  // A record out of range (a damaged document) shows the default rather than dividing by zero.
  std::array<uint8_t, 256> table;
  compute_posterize_table(table, levels >= kMinLevels && levels <= kMaxLevels ? levels : kDefaultLevels);
  builtin::map_composite_rows(state(), layer, table.data(), table.data(), table.data());
  return 0;
}

namespace {

constexpr int kOK = 1, kCancel = 2, kLevelsText = 3;

// The whole text as a number; 0 for anything else.
short levels_of(std::string const& text) {
  int n = 0;
  auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  // from_chars accepts no leading blank or plus sign, and the end check refuses trailing text such
  // as "8x". 0 can stand for invalid because it lies below kMinLevels.
  if (error != std::errc() || end != text.data() + text.size() || n < kMinLevels || n > kMaxLevels) return 0;
  return short(n);
}

void recompute(void* layer, char* native) {
  posterize(layer, native);
  state().suites.floater->Redraw(layer, nullptr);
}

bool posterize_options(void* layer, char** working, bool, int32_t& result) {
  result = 0;
  if (!working) {
    result = kPluginNoMemory;
    return false;
  }
  builtin::reverse_fields(*working, kFields);
  char* const record = *working;
  short const opening = builtin::read_native16(record);
  platform::DialogHost* host = platform::DialogHost::current();
  std::string error;
  std::unique_ptr<platform::Dialog> dialog = host ? platform::Dialog::load(*host, 15340, error) : nullptr;
  if (!dialog) {
    result = kPluginNoMemory;
    return false;
  }
  AIKDWUserSuite const* user = state().suites.user;
  // Entered only once the dialog has loaded, so the early returns above owe no exit; both endings
  // below make the matching call.
  if (user) user->kdwEnterModalMenuState(false);
  dialog->setItemText(kLevelsText, std::to_string(opening));
  dialog->show();
  dialog->setFocus(kLevelsText);
  int item = 0;
  // Return and Enter close it as OK with the last valid value, even while OK is off.
  do {
    item = dialog->modal();
    if (item == kLevelsText) {
      short const n = levels_of(dialog->itemText(kLevelsText));
      dialog->setItemEnabled(kOK, n != 0);
      // While "16" is typed, "1" turns OK off and leaves the record alone; then 16 is stored and
      // drawn.
      if (n != 0 && n != builtin::read_native16(record)) {
        builtin::write_native16(record, n);
        recompute(layer, record);
      }
    }
  } while (item != kOK && item != kCancel && item != 0);
  dialog.reset();
  if (item == kOK) {
    recompute(layer, record);
    if (user) user->kdwExitModalMenuState();
    if (builtin::read_native16(record) == opening) return false;
    // Back to the byte order the record came in, since true reports a changed record.
    builtin::reverse_fields(record, kFields);
    return true;
  }
  // Cancelled: the layer shows its opening look again.
  builtin::write_native16(record, opening);
  recompute(layer, record);
  if (user) user->kdwExitModalMenuState();
  result = kPluginCancelled;
  return false;
}

}  // namespace

int32_t ENTRYPOINT(const char* selector, void* message) {
  return builtin::run_entry(kSpec, state(), selector, message);
}

}  // namespace Posterize
