/*
 * Changes the brightness and contrast of a layer through 256-entry lookup tables built from a
 * power curve in 16.16 fixed point. A render reads the two values from the record, builds the
 * tables, maps the layer's rows and frees the tables. The dialog does the same but keeps the
 * tables while it is open, rebuilding them and redrawing the layer as the sliders move. Both work
 * on the one static state in bc(), so setup_transfer_tables must come before any correction, and
 * dispose_transfer_tables must follow before the next render or dialog begins.
 */
#include "builtins/brightness/BrightnessContrast.h"

#include <memory>
#include <optional>
#include <string>

#include "builtins/frame/BuiltinFrame.h"
#include "builtins/frame/LensRows.h"
#include "palettes/sliders/LegacySlider.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "plugins/BlockSuite.h"
#include "plugins/FloaterSuite.h"
#include "plugins/ModalSuites.h"
#include "plugins/PluginResults.h"
#include "raster/math/FixedMath.h"

namespace BrightnessContrast {

namespace {

// Byte widths of the record's fields in order: brightness at 0, contrast at 4, then the dialog's x
// at 8 and y at 10. The offsets used below depend on this layout, as does the byte swapping in
// bc_options.
constexpr std::array<uint8_t, 4> kFields{4, 4, 2, 2};
constexpr int32_t kOne = 65536;

// Zero for both values gives the identity table, so a new record leaves the colours unchanged.
void defaults(char* native) {
  builtin::write_native32(native, 0);
  builtin::write_native32(native + 4, 0);
  builtin::write_native16(native + 8, 100);
  builtin::write_native16(native + 10, 100);
}

// The working state of one render or one dialog: the values the sliders edit and the four
// tables (red, green, blue, alpha) of one block.
struct BCState {
  builtin::FrameState frame;
  // The sliders hold pointers to these two, so they must stay in place while the dialog is open.
  long brightness = 0, contrast = 0;
  // One block of 1024 bytes from the host's block suite, null while none is held.
  uint8_t* tables = nullptr;
};
BCState& bc() {
  static BCState s;
  return s;
}
builtin::FrameState& state() { return bc().frame; }

bool bc_options(void* layer, char** working, bool is_new, int32_t& result);

builtin::EffectSpec const kSpec{
    .identifier = kIdentifier,
    .ui_item_key = "Plugins|Brightness_and_Contrast",
    .pich_id = 15230,
    .name = {15230, 2},
    .undo = {15230, 2},
    .fields = kFields,
    .defaults = defaults,
    .traits = builtin::kSuitesPerCall | builtin::kWatchOnReload | builtin::kMenuHitAnswersZero,
    .update = builtin::UpdateKind::kIntersect,
    .compute = render_record,
    .dialog = bc_options,
};

builtin::BuiltinRegistration const plugin{ENTRYPOINT, builtin::kRankBrightnessContrast};

}  // namespace

// Turns the slider values into exponents, where 0 becomes 1.0 and changes nothing. Brightness is
// negated because a power below 1 raises values between 0 and 1. The product is taken in 64 bits:
// 2.0 times 2.0 is 131072 × 131072, too large for 32 bits before the division gives 262144, or
// 4.0.
Curve make_curve(int32_t brightness, int32_t contrast) {
  Curve c;
  c.con = FixExp(contrast);
  c.bri = FixExp(-brightness);
  c.bricon = int32_t(int64_t(c.bri) * c.con / kOne);
  return c;
}

// Applies the brightness power, then an S-curve with its centre at one half. With brightness
// neutral and a contrast exponent of 2, 0.25 becomes (2 × 0.25)² / 2 = 0.125, and 0.75 mirrors it
// to 0.875; 0.5 stays put.
int32_t bc_function(Curve const& c, int32_t x) {
  int32_t const y = FixedPower(x, c.bri);
  // Raising 2·x^bri to con and halving it equals 2^(con-1) · x^(bri·con), which skips the small
  // intermediate y. With both exponents at 2 and x at 0.125, y is 1024 and the result is 2 ×
  // 0.125⁴, or 32 in 16.16.
  if (x > 0 && y <= 1999 && c.bri > kOne)
    // Darkening: the value of the lower half of the S-curve, from x directly, where y has lost
    // its precision.
    return int32_t(int64_t(FixedPower(2 * kOne, c.con - kOne)) * FixedPower(x, c.bricon) / kOne);
  if (y <= 32767) return FixedPower(2 * y, c.con) / 2;
  return kOne - FixedPower(2 * (kOne - y), c.con) / 2;
}

void compute_transfer_table(std::array<uint8_t, 256>& table, int32_t brightness, int32_t contrast) {
  // Neutral settings copy the index, so no rounding in the power functions can alter a pixel.
  if (brightness == 0 && contrast == 0) {
    for (int i = 0; i < 256; ++i) table[size_t(i)] = uint8_t(i);
    return;
  }
  Curve const c = make_curve(brightness, contrast);
  // Black and white are fixed at every setting, which also keeps 0 away from the curve.
  table[0] = 0;
  table[255] = 255;
  for (int i = 1; i < 255; ++i) {
    // Multiplying by 257 spreads 0 to 255 over 0 to 65535, so 128 enters the curve as 32896.
    int32_t const f = bc_function(c, 257 * i);
    // f × 255 rounded half up; 16711680 is 255 × 65536.
    int64_t const scaled = int64_t(double(f) * 16711680.0 / 65536.0);
    // A curve value of 32768 scales to 8355840; adding 32768 gives 8388608, and the shift leaves
    // 128.
    table[size_t(i)] = uint8_t((scaled + 32768) >> 16);
  }
}

namespace {

// Recomputes the tables from the statics; also the sliders' change procedure.
void bc_changeproc() {
  BCState& b = bc();
  // Does nothing while no block is held, so setup_transfer_tables must store the block before it
  // calls this.
  if (!b.tables) return;
  std::array<uint8_t, 256> alpha;
  compute_transfer_table(alpha, int32_t(b.brightness), int32_t(b.contrast));
  // All four channels get the same curve, though apply_correction reads just the first three
  // tables.
  for (int t = 0; t < 4; ++t) std::copy(alpha.begin(), alpha.end(), b.tables + 256 * t);
}

// Expects the record in native byte order. On success the caller owes a call to
// dispose_transfer_tables; on failure the block suite's error is returned and no table is built.
int32_t setup_transfer_tables(const char* record) {
  BCState& b = bc();
  b.brightness = builtin::read_native32(record);
  b.contrast = builtin::read_native32(record + 4);
  void* block = nullptr;
  if (int32_t e = state().suites.block->kdwAllocateBlock(1024, &block)) return e;
  b.tables = static_cast<uint8_t*>(block);
  bc_changeproc();
  return 0;
}

void dispose_transfer_tables() {
  BCState& b = bc();
  if (b.tables) state().suites.block->kdwDisposeBlock(b.tables);
  // Cleared so that a second call frees nothing and bc_changeproc does not write to a freed block.
  b.tables = nullptr;
}

void apply_correction(void* layer) {
  uint8_t const* t = bc().tables;
  builtin::map_composite_rows(state(), layer, t, t + 256, t + 512);
}

// Items of the dialog that its loop acts on. An answer of 0 also ends the loop and is treated like
// Cancel.
constexpr int kOK = 1, kReset = 2, kContrast = 3, kBrightness = 4, kCancel = 6;

void apply_and_redraw(void* layer) {
  builtin::show_watch(state());
  apply_correction(layer);
  state().suites.floater->Redraw(layer, nullptr);
  builtin::show_arrow();
}

// The dialog's place goes with the record; true when it moved.
bool keep_position(platform::Dialog const& dialog, char* record) {
  platform::Rect const at = dialog.windowBounds();
  // An unmoved dialog must not count as a change to the record.
  if (builtin::read_native16(record + 8) == at.x && builtin::read_native16(record + 10) == at.y) return false;
  builtin::write_native16(record + 8, int16_t(at.x));
  builtin::write_native16(record + 10, int16_t(at.y));
  return true;
}

slider* make_bc_slider(platform::Dialog& dialog, int item, long* value) {
  platform::Rect const r = dialog.itemRect(item);
  // The bounds run top, left, bottom, right and lie one pixel inside the item: an item at x 10, y
  // 20, 100 wide and 16 high gives 21, 11, 35, 109.
  Rect bounds{short(r.y + 1), short(r.x + 1), short(r.y + r.height - 1), short(r.x + r.width - 1)};
  return palettes::make_slider(&bounds, -kSliderLimit, kSliderLimit, value, &dialog, bc_changeproc, nullptr,
                               nullptr, FixRatio(1, 50));
}

bool bc_options(void* layer, char** working, bool is_new, int32_t& result) {
  if (!working) {
    result = kPluginBadParameter;
    return false;
  }
  char* const record = *working;
  // The fields are read and written in native order from here on, and swapped back near the end.
  builtin::reverse_fields(record, kFields);
  builtin::show_watch(state());
  if (setup_transfer_tables(record) != 0) {
    result = kPluginCannot;
    return false;
  }
  BCState& b = bc();
  // Reset and Cancel both return to these values, not to the defaults.
  long const opening_brightness = b.brightness, opening_contrast = b.contrast;
  platform::DialogHost* host = platform::DialogHost::current();
  std::string error;
  std::unique_ptr<platform::Dialog> dialog = host ? platform::Dialog::load(*host, 15230, error) : nullptr;
  if (!dialog) {
    dispose_transfer_tables();
    result = kPluginNoMemory;
    return false;
  }
  // A new record has only the default place, so its dialog stays where it was loaded.
  if (!is_new) dialog->moveTo({builtin::read_native16(record + 8), builtin::read_native16(record + 10)});
  slider* contrast = make_bc_slider(*dialog, kContrast, &b.contrast);
  slider* brightness = make_bc_slider(*dialog, kBrightness, &b.brightness);
  auto draw = [](slider* s) {
    return [s](platform::Dialog&, int, cairo_t*) {
      if (s) palettes::draw_slider(s);
    };
  };
  dialog->setUserItemDraw(kContrast, draw(contrast));
  dialog->setUserItemDraw(kBrightness, draw(brightness));
  bool changed = false;
  if (is_new) {
    apply_correction(layer);
    state().suites.floater->Redraw(layer, nullptr);
  }
  builtin::show_arrow();
  AIKDWUserSuite const* user = state().suites.user;
  if (user) user->kdwEnterModalMenuState(false);
  dialog->show();
  // Where the last press went down, in the dialog's own coordinates, for the sliders to track.
  std::optional<Point> press;
  // Just notes the press and returns false, leaving the event to the dialog. Point takes the
  // vertical part first: a press at x 130, y 90 with the content at 100, 50 becomes 40, 30.
  platform::ModalFilter const watch_presses = [&press](platform::Dialog& d, platform::Event& e, int&) {
    if (e.type == platform::EventType::MouseDown) {
      platform::Rect const content = d.contentBounds();
      press = Point{short(e.where.y - content.y), short(e.where.x - content.x)};
    }
    return false;
  };
  // Keeps the state and the record in step but leaves the tables alone, so bc_changeproc has to
  // follow.
  auto set_both = [&](long bri, long con) {
    b.brightness = bri, b.contrast = con;
    builtin::write_native32(record, int32_t(bri));
    builtin::write_native32(record + 4, int32_t(con));
  };
  int item = 0;
  for (;;) {
    // Forgets the previous press, so that an item chosen without the mouse does not track a slider
    // from an old point.
    press.reset();
    item = dialog->modal(watch_presses);
    if (item == kOK || item == kCancel || item == 0) break;
    if (item == kReset) {
      set_both(opening_brightness, opening_contrast);
      if (contrast) palettes::set_slider(contrast, opening_contrast);
      if (brightness) palettes::set_slider(brightness, opening_brightness);
      bc_changeproc();
      apply_and_redraw(layer);
      changed = true;
    } else if (item == kContrast || item == kBrightness) {
      slider* s = item == kContrast ? contrast : brightness;
      if (s && press && palettes::pt_in_slider(*press, s)) palettes::track_slider(s, &*press);
      int const at = item == kContrast ? 4 : 0;
      long const now = item == kContrast ? b.contrast : b.brightness;
      // The record still holds the last value applied, so a click that moves nothing costs no
      // redraw and marks no change.
      if (now != builtin::read_native32(record + at)) {
        builtin::write_native32(record + at, int32_t(now));
        bc_changeproc();
        apply_and_redraw(layer);
        changed = true;
      }
    }
  }
  if (item != kOK) {
    // Cancelled: the layer shows its opening look again.
    set_both(opening_brightness, opening_contrast);
    bc_changeproc();
    apply_correction(layer);
    state().suites.floater->Redraw(layer, nullptr);
  }
  // The place is kept after Cancel too, and by itself counts as a change.
  if (keep_position(*dialog, record)) changed = true;
  // The sliders were made on this dialog, so they go before it does.
  if (contrast) palettes::dispose_slider(contrast);
  if (brightness) palettes::dispose_slider(brightness);
  dialog.reset();
  dispose_transfer_tables();
  // Follows keep_position, which writes its numbers in native order.
  builtin::reverse_fields(record, kFields);
  if (user) user->kdwExitModalMenuState();
  // The result tells how the dialog ended, while the return value tells separately whether a
  // change was noted along the way.
  result = item == kOK ? 0 : kPluginCancelled;
  return changed;
}

}  // namespace

int32_t render_record(void* layer, char* record) {
  // If the tables cannot be allocated, the layer is left untouched and the error passed on.
  if (int32_t e = setup_transfer_tables(record)) return e;
  apply_correction(layer);
  dispose_transfer_tables();
  return 0;
}

int32_t ENTRYPOINT(const char* selector, void* message) {
  return builtin::run_entry(kSpec, state(), selector, message);
}

}  // namespace BrightnessContrast
