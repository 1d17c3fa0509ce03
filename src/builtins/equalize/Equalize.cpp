/*
 * Remaps the picture beneath a layer through a tone curve set by a black point, a white point and
 * a gamma slider. run_entry receives kSpec, which leads to render_record for drawing and
 * eq_selection for the dialog. Both put their values into the shared state and call
 * apply_equalization, which builds the tables from it, so the state must be set before that call.
 * The readers and writers of record fields here expect native byte order; eq_selection converts
 * the record itself.
 */
#include "builtins/equalize/Equalize.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>

#include <memory>
#include <optional>

#include <cairo.h>

#include "builtins/frame/BuiltinFrame.h"
#include "builtins/frame/LensRows.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "palettes/sliders/LegacySlider.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/windows/Frame.h"
#include "plugins/BlockSuite.h"
#include "plugins/FloaterSuite.h"
#include "plugins/ModalSuites.h"
#include "plugins/PictureSuite.h"
#include "plugins/PluginResults.h"

namespace Equalize {

namespace {

// The last two bytes are not reversed: they stand as two single bytes.
constexpr std::array<uint8_t, 8> kReversed{2, 2, 4, 2, 2, 2, 1, 1};

void defaults(char* native) {
  std::memset(native, 0, kRecordSize);
  builtin::write_native16(native, 0);
  builtin::write_native16(native + 2, 255);
  // Gamma is a fraction of 65536, so this is the middle of the slider.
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
  short gamma_width = kDefaultGammaWidth;  // the last dialog's gamma slider travel
  // The dialog's working state.
  short marker1 = 0, marker2 = 255;
  // The slider's value from 0 to 65536, which the slider updates through a pointer; gammaval is
  // the same setting as a position along its travel, and the curve is computed from that.
  long fixed_gamma = 32768;
  short gammaval = 86;
  std::array<uint32_t, 256> popularity{};
  // The levels the text items last showed; -1 matches no level and so forces both texts to be set.
  short drawn_marker1 = -1, drawn_marker2 = -1;
};
// One instance serves all layers, so a render during a dialog must put back what it changes.
EqualizeState& state() {
  static EqualizeState s;
  return s;
}

bool eq_selection(void* layer, char** working, bool is_new, int32_t& result);

builtin::EffectSpec const kSpec{
    .identifier = kIdentifier,
    .ui_item_key = "Plugins|Equalize",
    .pich_id = 15270,
    .name = {15270, 1},
    .undo = {15270, 1},
    .fields = kReversed,
    .defaults = defaults,
    .traits = builtin::kReloadCopiesSuites | builtin::kWatchOnReload | builtin::kRevertFailedCreate,
    .update = builtin::UpdateKind::kIntersect,
    .compute = render_record,
    .dialog = eq_selection,
    .copy = copy,
};

builtin::BuiltinRegistration const plugin{ENTRYPOINT, builtin::kRankEqualize};

}  // namespace

// Levels up to black become 0, those from white up become 255, and a power curve joins them. The
// black point must lie below the white point.
void compute_equalize_table(std::array<uint8_t, 256>& table, Points const& p) {
  int const b = p.black, w = p.white, r = w - b;
  double e = 1.0;
  // When the points are adjacent no level lies between them, and the exponent is never used.
  if (r != 1) {
    int const width = std::max<int>(p.gamma_width, 2);
    // Turns the slider position into a level, rounded to nearest. With points 0 and 255, travel
    // 173 and position 86, it is (254 * 86 + 86) / 172 = 127.
    int m = b + ((r - 1) * p.gamma_position + (width - 1) / 2) / (width - 1);
    // The middle level must lie strictly between the points: at black the logarithm below would be
    // infinite, and at white it would be 0 and the division would fail.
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
  // The weights add up to 100 and 50 rounds to nearest, so the result stays within 0 to 255 and
  // can index the histogram. Pure red gives 77.
  return (red * 30 + green * 59 + blue * 11 + 50) / 100;
}

// Walks in from each end until more than 1 percent of the pixels have been passed. With 10000
// pixels the 101st decides; below 100 pixels the first level in use does. An empty histogram
// passes no threshold, so the caller's values reach the checks below.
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
  // A picture of a single level still needs two points: level 120 gives 119 and 120, level 0 gives
  // 0 and 1.
  if (black == white) {
    if (white != 0) black = short(white - 1);
    else white = 1;
  }
  if (white <= black) black = 0, white = 255;
}

// Takes tenths of a percent, not negative, and pads to a fixed width of six characters up to 1000:
// 5 gives "  0.5%" and 1000 gives "100.0%".
std::string gamma_to_string(int n, char decimal_point) {
  std::string whole = std::to_string(n / 10);
  std::string out(3 - std::min<size_t>(3, whole.size()), ' ');
  out += whole;
  out += decimal_point;
  out += char('0' + n % 10);
  out += '%';
  return out;
}

namespace {

// The tables from the statics into the four tables of `tables`.
void compute_tables(uint8_t* tables) {
  EqualizeState const& e = state();
  std::array<uint8_t, 256> red;
  compute_equalize_table(red, {e.marker1, e.marker2, e.gammaval, e.gamma_width});
  // Each channel gets the same curve, so equal red, green and blue stay equal.
  for (int t = 0; t < 4; ++t) std::copy(red.begin(), red.end(), tables + 256 * t);
}

int32_t apply_equalization(void* layer) {
  builtin::FrameState const& s = state().frame;
  void* block = nullptr;
  // The block holds four tables of 256 bytes. If it cannot be had, the error goes back to the
  // caller and the layer is left alone.
  if (int32_t e = s.suites.block->kdwAllocateBlock(1024, &block)) return e;
  auto* tables = static_cast<uint8_t*>(block);
  compute_tables(tables);
  builtin::map_composite_rows(s, layer, tables, tables + 256, tables + 512);
  s.suites.block->kdwDisposeBlock(block);
  return 0;
}

// The luminance histogram of what lies beneath the layer, and the markers at its 1 percent levels.
void compute_histogram(void* layer) {
  EqualizeState& e = state();
  builtin::FrameSuites const& s = e.frame.suites;
  e.popularity.fill(0);
  Rect r{0, 0, 0, 0};
  s.floater->GetSize(layer, &r);
  short const width = short(r.right - r.left);
  void* block = nullptr;
  // With no width or no row buffer, the histogram stays empty and the markers keep their values.
  if (width <= 0 || s.block->kdwAllocateBlock(long(width) * 4, &block) != 0 || !block) return;
  auto* row = static_cast<uint32_t*>(block);
  for (short v = r.top; v < r.bottom; ++v) {
    s.picture->GetCompositeRow(layer, v, r.left, width, row);
    for (short h = 0; h < width; ++h) ++e.popularity[size_t(luminance_of(row[h]))];
  }
  s.block->kdwDisposeBlock(block);
  // This overwrites the state's markers, so eq_selection sets them again from the record for a
  // layer that already exists.
  markers_of(e.popularity, e.marker1, e.marker2);
}

// The user's decimal separator, fetched once; "." when the locale names none.
char decimal_point() {
  static char const point = [] {
    std::lconv const* l = std::localeconv();
    return l && l->decimal_point && l->decimal_point[0] ? l->decimal_point[0] : '.';
  }();
  return point;
}

constexpr int kOK = 1, kReset = 2, kHistogram = 3, kGamma = 4, kBlackText = 5, kWhiteText = 6, kCancel = 10;

void marker_texts(platform::Dialog& d) {
  EqualizeState& e = state();
  if (e.marker1 != e.drawn_marker1) {
    // Shown as darkness: level 0 reads 100.0%, level 128 reads 49.8% and level 255 reads 0.0%.
    // Texts are set again just when their level has changed.
    d.setItemText(kBlackText, gamma_to_string((255 - e.marker1) * 1000 / 255, decimal_point()));
    e.drawn_marker1 = e.marker1;
  }
  if (e.marker2 != e.drawn_marker2) {
    d.setItemText(kWhiteText, gamma_to_string((255 - e.marker2) * 1000 / 255, decimal_point()));
    e.drawn_marker2 = e.marker2;
  }
}

// The histogram in black on white above a strip of 8 pixels that holds the two markers.
void draw_histogram(platform::Dialog& d, cairo_t* cr) {
  EqualizeState const& e = state();
  platform::Rect const r = d.itemRect(kHistogram);
  double const top = r.y, left = r.x, bottom = r.y + r.height - 8, right = r.x + r.width;
  cairo_save(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, left, top, right - left, r.height);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, left + 0.5, top + 0.5, right - left - 1, bottom - top - 1);
  cairo_stroke(cr);
  // Leaves out the frame's two lines and 5 pixels of space above the tallest bar.
  int const inner_bottom = int(bottom) - 1, height = int(bottom - top) - 2 - 5;
  uint32_t const most = *std::max_element(e.popularity.begin(), e.popularity.end());
  for (int i = 0; i < 256 && most > 0; ++i) {
    // Scales by the tallest bar in 16.16 fixed point: a count of 250 against 1000 in a height of
    // 80 gives 20. Bars under one pixel are skipped.
    int const bar = int((int64_t(double(e.popularity[size_t(i)]) / most * 65536) * height) >> 16);
    if (bar <= 0) continue;
    // Level i stands in column left + 1 + i, the same origin eq_selection uses for presses. The
    // half pixel centres the line on that column so that it is drawn sharp.
    cairo_move_to(cr, left + 1 + i + 0.5, inner_bottom - 0.5);
    cairo_line_to(cr, left + 1 + i + 0.5, inner_bottom - bar + 0.5);
  }
  cairo_stroke(cr);
  // Stepped arrows pointing up at their levels' columns: black for the black point, white framed
  // in black for the white point.
  for (int m = 0; m < 2; ++m) {
    // The arrow's tip covers offsets 1 to 2, which puts it under its level's column in the
    // histogram.
    double const x = left + (m == 0 ? e.marker1 : e.marker2), y = r.y + r.height;
    static constexpr int kCorners[12][2] = {{1, -9}, {2, -9},  {2, -7},  {3, -7}, {3, -4}, {4, -4},
                                            {4, -1}, {-1, -1}, {-1, -4}, {0, -4}, {0, -7}, {1, -7}};
    cairo_move_to(cr, x + kCorners[0][0], y + kCorners[0][1]);
    for (auto const& c : kCorners) cairo_line_to(cr, x + c[0], y + c[1]);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, m == 0 ? 0 : 1, m == 0 ? 0 : 1, m == 0 ? 0 : 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void gamma_report_proc(long value, unsigned char* out, bool) {
  // Rounds to tenths of a percent: 32768 gives 500, shown as 50.0%. The text goes out with its
  // length in the first byte.
  int const n = int((int64_t(double(value) * 65536000.0 / 65536) + 32768) >> 16);
  std::string const text = gamma_to_string(n, decimal_point());
  out[0] = uint8_t(text.size());
  std::memcpy(out + 1, text.data(), text.size());
}

void store_statics(char* record) {
  EqualizeState const& e = state();
  builtin::write_native16(record, e.marker1);
  builtin::write_native16(record + 2, e.marker2);
  builtin::write_native32(record + 4, int32_t(e.fixed_gamma));
  builtin::write_native16(record + 8, e.gammaval);
}

// Runs the dialog on the record at *working and returns whether something changed, with the
// outcome in result. Edits show on the layer while the dialog is open; markers and gamma are
// compared with the record to tell whether a new render is needed.
bool eq_selection(void* layer, char** working, bool is_new, int32_t& result) {
  if (!working) {
    result = kPluginBadParameter;
    return false;
  }
  EqualizeState& e = state();
  char* const record = *working;
  // From here the record is read and written in native order; the matching call near the end turns
  // it back.
  builtin::reverse_fields(record, kReversed);
  builtin::show_watch(e.frame);
  compute_histogram(layer);
  std::array<uint32_t, 256> const kept = e.popularity;
  // The values to go back to on reset or cancel. For a new layer they are the record's own, not
  // the levels just found in the histogram.
  short const open_black = builtin::read_native16(record), open_white = builtin::read_native16(record + 2);
  int32_t const open_gamma = builtin::read_native32(record + 4);
  // A new layer keeps the markers compute_histogram found.
  if (!is_new) e.marker1 = open_black, e.marker2 = open_white;
  e.fixed_gamma = open_gamma;
  platform::DialogHost* host = platform::DialogHost::current();
  std::string error;
  std::unique_ptr<platform::Dialog> dialog = host ? platform::Dialog::load(*host, 15270, error) : nullptr;
  if (!dialog) {
    result = kPluginNoMemory;
    return false;
  }
  if (!is_new) dialog->moveTo({builtin::read_native16(record + 10), builtin::read_native16(record + 12)});
  platform::Rect const g = dialog->itemRect(kGamma);
  Rect bounds{short(g.y + 1), short(g.x + 1), short(g.y + g.height - 1), short(g.x + g.width - 1)};
  TKVStringUTF8 format;
  GetIndexString(format, 15270, 2);
  std::string const title = format.ToUTF8();
  slider* gamma = palettes::make_slider(&bounds, 0, 65536, &e.fixed_gamma, dialog.get(), nullptr,
                                        title.c_str(), gamma_report_proc, 256);
  // The travel must be known before the first render, since the curve divides the gamma position
  // by it.
  if (gamma) e.gamma_width = gamma->length;
  dialog->setUserItemDraw(kHistogram, [](platform::Dialog& d, int, cairo_t* cr) { draw_histogram(d, cr); });
  dialog->setUserItemDraw(kGamma, [gamma](platform::Dialog&, int, cairo_t*) {
    if (gamma) palettes::draw_slider(gamma);
  });
  e.drawn_marker1 = e.drawn_marker2 = -1;
  marker_texts(*dialog);
  e.gammaval = gamma ? gamma->position : short(e.gamma_width / 2);
  builtin::write_native16(record + 8, e.gammaval);
  apply_equalization(layer);
  bool changed = false;
  // A new layer already shows the markers taken from its histogram, which the record does not
  // hold, so it counts as changed before any input.
  if (is_new) {
    e.frame.suites.floater->Redraw(layer, nullptr);
    changed = true;
  }
  AIKDWUserSuite const* user = e.frame.suites.user;
  if (user) user->kdwEnterModalMenuState(false);
  builtin::show_arrow();
  dialog->show();
  std::optional<Point> press;
  platform::ModalFilter const watch_presses = [&press](platform::Dialog& d, platform::Event& ev, int&) {
    // Notes where a press fell, relative to the dialog's content, for the histogram and slider
    // branches below.
    if (ev.type == platform::EventType::MouseDown) {
      platform::Rect const content = d.contentBounds();
      press = Point{short(ev.where.y - content.y), short(ev.where.x - content.x)};
    }
    return false;
  };
  auto apply_and_redraw = [&] {
    builtin::show_watch(e.frame);
    apply_equalization(layer);
    e.frame.suites.floater->Redraw(layer, nullptr);
    builtin::show_arrow();
    changed = true;
  };
  auto put_back = [&] {
    e.marker1 = open_black, e.marker2 = open_white, e.fixed_gamma = open_gamma;
    e.popularity = kept;
    // The slider is moved first because gammaval is then read from its position.
    if (gamma) palettes::set_slider(gamma, open_gamma);
    e.gammaval = gamma ? gamma->position : e.gammaval;
    store_statics(record);
    marker_texts(*dialog);
    dialog->drawItem(kHistogram);
  };
  int item = 0;
  for (;;) {
    // Clearing the point keeps an item chosen without a mouse press from using an earlier one.
    press.reset();
    item = dialog->modal(watch_presses);
    if (item == kOK || item == kCancel || item == 0) break;
    if (item == kReset) {
      put_back();
      apply_and_redraw();
    } else if (item == kHistogram && press) {
      platform::Rect const h = dialog->itemRect(kHistogram);
      int const x0 = h.x + 1;
      int const x = press->h - x0;
      // The nearer marker is picked once, at the press, and a tie takes the white one: with
      // markers at 100 and 200, a press at 150 moves white. The drag then stays with that marker.
      bool const white = std::abs(x - e.marker1) >= std::abs(x - e.marker2);
      auto follow = [&](int at) {
        // Each marker stops one level short of the other, which keeps black below white as the
        // curve requires.
        if (white) e.marker2 = short(std::clamp(at, e.marker1 + 1, 255));
        else e.marker1 = short(std::clamp(at, 0, e.marker2 - 1));
        marker_texts(*dialog);
        dialog->drawItem(kHistogram);
      };
      follow(x);
      platform::Rect const content = dialog->contentBounds();
      // Screen positions are turned into levels with the same origin as the press. The dialog
      // follows during the drag, while the layer is rendered once, after release, and only if the
      // level differs from the record.
      platform::trackMouse(host->backend(), {content.x + press->h, content.y + press->v},
                           [&](platform::Point screen) { follow(screen.x - content.x - x0); });
      short const stored = builtin::read_native16(record + (white ? 2 : 0));
      short const now = white ? e.marker2 : e.marker1;
      if (now != stored) {
        builtin::write_native16(record + (white ? 2 : 0), now);
        apply_and_redraw();
      }
    } else if (item == kGamma) {
      if (gamma && press && palettes::pt_in_slider(*press, gamma)) palettes::track_slider(gamma, &*press);
      // Tracking changes fixed_gamma through the slider's pointer, so comparing it with the record
      // shows whether the drag had an effect.
      if (e.fixed_gamma != builtin::read_native32(record + 4)) {
        builtin::write_native32(record + 4, int32_t(e.fixed_gamma));
        e.gammaval = gamma ? gamma->position : e.gammaval;
        builtin::write_native16(record + 8, e.gammaval);
        apply_and_redraw();
      }
    }
  }
  if (item == kOK) {
    platform::Rect const at = dialog->windowBounds();
    // The window's position is kept in the record, so moving the dialog alone counts as a change.
    if (builtin::read_native16(record + 10) != at.x || builtin::read_native16(record + 12) != at.y) {
      builtin::write_native16(record + 10, int16_t(at.x));
      builtin::write_native16(record + 12, int16_t(at.y));
      changed = true;
    }
    store_statics(record);
    result = 0;
  } else {
    // Cancelling on an existing layer restores the opening values and renders again, because edits
    // were already drawn on it.
    if (!is_new) {
      put_back();
      apply_equalization(layer);
      e.frame.suites.floater->Redraw(layer, nullptr);
    }
    result = kPluginCancelled;
    changed = false;
  }
  if (gamma) palettes::dispose_slider(gamma);
  dialog.reset();
  // Must follow the last native write to the record, including store_statics above.
  builtin::reverse_fields(record, kReversed);
  if (user) user->kdwExitModalMenuState();
  return changed;
}

}  // namespace

int32_t render_record(void* layer, char* record) {
  EqualizeState& e = state();
  // A render works from the record alone; the dialog's statics are put back afterwards.
  short const m1 = e.marker1, m2 = e.marker2, gv = e.gammaval;
  e.marker1 = builtin::read_native16(record);
  e.marker2 = builtin::read_native16(record + 2);
  // This position is measured along the slider's travel, so the curve depends on gamma_width,
  // which comes from the last dialog or the default.
  e.gammaval = builtin::read_native16(record + 8);
  // A damaged record with its points out of order or out of range shows the defaults.
  if (e.marker1 < 0 || e.marker2 > 255 || e.marker1 >= e.marker2)
    e.marker1 = 0, e.marker2 = 255, e.gammaval = short(e.gamma_width / 2);
  int32_t const result = apply_equalization(layer);
  e.marker1 = m1, e.marker2 = m2, e.gammaval = gv;
  return result;
}

int32_t ENTRYPOINT(const char* selector, void* message) {
  return builtin::run_entry(kSpec, state().frame, selector, message);
}

}  // namespace Equalize
