#include "builtins/posterize/Posterize.h"

#include "builtins/frame/BuiltinFrame.h"
#include "builtins/frame/LensRows.h"

namespace Posterize {

namespace {

constexpr std::array<uint8_t, 1> kFields{2};

void defaults(char* native) { builtin::write_native16(native, kDefaultLevels); }

builtin::FrameState& state() {
  static builtin::FrameState s;
  return s;
}

builtin::EffectSpec const kSpec{
    .identifier = kIdentifier,
    .ui_item_key = "Plugins|Posterize",
    .pich_id = 15340,
    .name_list = 15340,
    .name_entry = 1,
    .undo_list = 15340,
    .undo_entry = 1,
    .fields = kFields,
    .defaults = defaults,
    .suites_per_call = true,
    .clear_released = true,
    .reload_copies_suites = true,
    .watch_cursor = false,
    .render_new_first = true,
    .revert_failed_create = true,
    .menu_hit_answers_zero = false,
    .update = builtin::UpdateKind::kIntersect,
    .compute = posterize,
    .dialog = nullptr,
};

class Plugin : public builtin::BuiltinRegistration {
 public:
  Plugin() : BuiltinRegistration(ENTRYPOINT, builtin::kRankPosterize) {}
};
Plugin const plugin;

}  // namespace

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

int32_t ENTRYPOINT(const char* selector, void* message) {
  return builtin::run_entry(kSpec, state(), selector, message);
}

}  // namespace Posterize
