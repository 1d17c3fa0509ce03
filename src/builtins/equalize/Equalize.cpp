#include "builtins/equalize/Equalize.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "builtins/frame/BuiltinFrame.h"
#include "builtins/frame/LensRows.h"
#include "plugins/BlockSuite.h"

namespace Equalize {

namespace {

// The last two bytes are not reversed: they stand as two single bytes.
constexpr std::array<uint8_t, 8> kReversed{2, 2, 4, 2, 2, 2, 1, 1};

void defaults(char* native) {
  std::memset(native, 0, kRecordSize);
  builtin::write_native16(native, 0);
  builtin::write_native16(native + 2, 255);
  builtin::write_native32(native + 4, 32768);
  builtin::write_native16(native + 10, 100);
  builtin::write_native16(native + 12, 100);
}

// The gamma position is not copied: the dialog derives it anew.
void copy(char* destination, const char* source) {
  std::memcpy(destination, source, 8);
  std::memcpy(destination + 10, source + 10, kRecordSize - 10);
}

struct EqualizeState {
  builtin::FrameState frame;
  short gamma_width = kDefaultGammaWidth;
};
EqualizeState& state() {
  static EqualizeState s;
  return s;
}

builtin::EffectSpec const kSpec{
    .identifier = kIdentifier,
    .ui_item_key = "Plugins|Equalize",
    .pich_id = 15270,
    .name_list = 15270,
    .name_entry = 1,
    .undo_list = 15270,
    .undo_entry = 1,
    .fields = kReversed,
    .defaults = defaults,
    .suites_per_call = false,
    .clear_released = false,
    .reload_copies_suites = true,
    .watch_cursor = true,
    .render_new_first = false,
    .revert_failed_create = true,
    .menu_hit_answers_zero = false,
    .update = builtin::UpdateKind::kIntersect,
    .compute = render_record,
    .dialog = nullptr,
    .copy = copy,
};

class Plugin : public builtin::BuiltinRegistration {
 public:
  Plugin() : BuiltinRegistration(ENTRYPOINT, builtin::kRankEqualize) {}
};
Plugin const plugin;

}  // namespace

void compute_equalize_table(std::array<uint8_t, 256>& table, Points const& p) {
  int const b = p.black, w = p.white, r = w - b;
  double e = 1.0;
  if (r != 1) {
    int const width = std::max<int>(p.gamma_width, 2);
    int m = b + ((r - 1) * p.gamma_position + (width - 1) / 2) / (width - 1);
    if (m == b) m = b + 1;
    else if (m == w) m = w - 1;
    // The middle level maps to one half.
    e = -1.0 / (std::log(double(m - b) / r) / std::log(2.0));
  }
  for (int v = 0; v < 256; ++v) {
    if (v <= b) {
      table[size_t(v)] = 0;
    } else if (v >= w) {
      table[size_t(v)] = 255;
    } else {
      double const out = std::trunc(std::pow(double(v - b) / r, e) * 255.0 + 0.5);
      table[size_t(v)] = uint8_t(std::clamp(out, 0.0, 255.0));
    }
  }
}

int luminance_of(uint32_t pixel) {
  int const red = int(pixel >> 16 & 0xFF), green = int(pixel >> 8 & 0xFF), blue = int(pixel & 0xFF);
  return (red * 30 + green * 59 + blue * 11 + 50) / 100;
}

void markers_of(std::array<uint32_t, 256> const& counts, short& black, short& white) {
  uint64_t total = 0;
  for (uint32_t c : counts) total += c;
  uint64_t const t = total / 100;
  uint64_t sum = 0;
  for (int i = 0; i < 256; ++i)
    if ((sum += counts[size_t(i)]) > t) {
      black = short(i);
      break;
    }
  sum = 0;
  for (int i = 255; i >= 0; --i)
    if ((sum += counts[size_t(i)]) > t) {
      white = short(i);
      break;
    }
  if (black == white) {
    if (white != 0) black = short(white - 1);
    else white = 1;
  }
  if (white <= black) black = 0, white = 255;
}

std::string gamma_to_string(int n, char decimal_point) {
  std::string whole = std::to_string(n / 10);
  std::string out(3 - std::min<size_t>(3, whole.size()), ' ');
  out += whole;
  out += decimal_point;
  out += char('0' + n % 10);
  out += '%';
  return out;
}

int32_t render_record(void* layer, char* record) {
  builtin::FrameState const& s = state().frame;
  void* block = nullptr;
  if (int32_t e = s.suites.block->kdwAllocateBlock(1024, &block)) return e;
  auto* tables = static_cast<uint8_t*>(block);
  Points p;
  p.black = builtin::read_native16(record);
  p.white = builtin::read_native16(record + 2);
  p.gamma_position = builtin::read_native16(record + 8);
  p.gamma_width = state().gamma_width;
  // A damaged record with its points out of order or out of range shows the defaults.
  if (p.black < 0 || p.white > 255 || p.black >= p.white)
    p = Points{0, 255, short(p.gamma_width / 2), p.gamma_width};
  std::array<uint8_t, 256> red;
  compute_equalize_table(red, p);
  for (int t = 0; t < 4; ++t) std::copy(red.begin(), red.end(), tables + 256 * t);
  builtin::map_composite_rows(s, layer, tables, tables + 256, tables + 512);
  s.suites.block->kdwDisposeBlock(block);
  return 0;
}

int32_t ENTRYPOINT(const char* selector, void* message) {
  return builtin::run_entry(kSpec, state().frame, selector, message);
}

}  // namespace Equalize
