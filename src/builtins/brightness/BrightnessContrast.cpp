#include "builtins/brightness/BrightnessContrast.h"

#include "builtins/frame/BuiltinFrame.h"
#include "builtins/frame/LensRows.h"
#include "plugins/BlockSuite.h"
#include "raster/math/FixedMath.h"

namespace BrightnessContrast {

namespace {

constexpr std::array<uint8_t, 4> kFields{4, 4, 2, 2};
constexpr int32_t kOne = 65536;

void defaults(char* native) {
  builtin::write_native32(native, 0);
  builtin::write_native32(native + 4, 0);
  builtin::write_native16(native + 8, 100);
  builtin::write_native16(native + 10, 100);
}

builtin::FrameState& state() {
  static builtin::FrameState s;
  return s;
}

builtin::EffectSpec const kSpec{
    .identifier = kIdentifier,
    .ui_item_key = "Plugins|Brightness_and_Contrast",
    .pich_id = 15230,
    .name_list = 15230,
    .name_entry = 2,
    .undo_list = 15230,
    .undo_entry = 2,
    .fields = kFields,
    .defaults = defaults,
    .suites_per_call = true,
    .clear_released = false,
    .reload_copies_suites = false,
    .watch_cursor = true,
    .render_new_first = false,
    .revert_failed_create = false,
    .menu_hit_answers_zero = true,
    .update = builtin::UpdateKind::kIntersect,
    .compute = render_record,
    .dialog = nullptr,
};

class Plugin : public builtin::BuiltinRegistration {
 public:
  Plugin() : BuiltinRegistration(ENTRYPOINT, builtin::kRankBrightnessContrast) {}
};
Plugin const plugin;

}  // namespace

Curve make_curve(int32_t brightness, int32_t contrast) {
  Curve c;
  c.con = FixExp(contrast);
  c.bri = FixExp(-brightness);
  c.bricon = int32_t(int64_t(c.bri) * c.con / kOne);
  return c;
}

int32_t bc_function(Curve const& c, int32_t x) {
  int32_t const y = FixedPower(x, c.bri);
  if (x > 0 && y <= 1999 && c.bri > kOne)
    // Darkening: the value of the lower half of the S-curve, from x directly, where y has lost
    // its precision.
    return int32_t(int64_t(FixedPower(2 * kOne, c.con - kOne)) * FixedPower(x, c.bricon) / kOne);
  if (y <= 32767) return FixedPower(2 * y, c.con) / 2;
  return kOne - FixedPower(2 * (kOne - y), c.con) / 2;
}

void compute_transfer_table(std::array<uint8_t, 256>& table, int32_t brightness, int32_t contrast) {
  if (brightness == 0 && contrast == 0) {
    for (int i = 0; i < 256; ++i) table[size_t(i)] = uint8_t(i);
    return;
  }
  Curve const c = make_curve(brightness, contrast);
  table[0] = 0;
  table[255] = 255;
  for (int i = 1; i < 255; ++i) {
    int32_t const f = bc_function(c, 257 * i);
    // f × 255 rounded half up; 16711680 is 255 × 65536.
    int64_t const scaled = int64_t(double(f) * 16711680.0 / 65536.0);
    table[size_t(i)] = uint8_t((scaled + 32768) >> 16);
  }
}

int32_t render_record(void* layer, char* record) {
  builtin::FrameState const& s = state();
  // The four tables (red, green, blue, alpha) of one block, as the dialog's previews share them.
  void* block = nullptr;
  if (int32_t e = s.suites.block->kdwAllocateBlock(1024, &block)) return e;
  auto* tables = static_cast<uint8_t*>(block);
  std::array<uint8_t, 256> alpha;
  compute_transfer_table(alpha, builtin::read_native32(record), builtin::read_native32(record + 4));
  for (int t = 0; t < 4; ++t) std::copy(alpha.begin(), alpha.end(), tables + 256 * t);
  builtin::map_composite_rows(s, layer, tables, tables + 256, tables + 512);
  s.suites.block->kdwDisposeBlock(block);
  return 0;
}

int32_t ENTRYPOINT(const char* selector, void* message) {
  return builtin::run_entry(kSpec, state(), selector, message);
}

}  // namespace BrightnessContrast
