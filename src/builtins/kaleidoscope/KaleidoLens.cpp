/*
 * Fills a square layer row by row from the composite beneath its top-left quarter, and runs the
 * size dialog for new and existing layers. ENTRYPOINT handles the options, render and menu-hit
 * selectors itself and passes the rest to the builtin frame with kSpec. One FrameState is shared
 * by these paths: it holds the suites, acquired before a handler runs and released after it, and
 * the in_dialog flag, which keeps go_render from filling the layer while the dialog is up. A new
 * layer's size travels from the dialog to the menu hit through first_time_size.
 */
#include "builtins/kaleidoscope/KaleidoLens.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <string>

#include "builtins/frame/BuiltinFrame.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "plugins/ModalSuites.h"
#include "picture/model/Picture.h"
#include "plugins/BlockSuite.h"
#include "plugins/FloaterSuite.h"
#include "plugins/PictureSuite.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginResults.h"

namespace KaleidoLens {

namespace {

constexpr std::array<uint8_t, 0> kNoFields{};

void no_defaults(char*) {}
int32_t compute(void* layer, char*) {
  fill_floater(layer);
  return 0;
}

builtin::FrameState& state() {
  static builtin::FrameState s;
  return s;
}

// The dialog entry is null because ENTRYPOINT answers the options selector before run_entry is
// reached.
builtin::EffectSpec const kSpec{
    .identifier = kIdentifier,
    .ui_item_key = "Plugins|Kaleidoscope",
    .pich_id = 15300,
    .name = {15300, 1},
    .undo = {0, 0},
    .fields = kNoFields,
    .defaults = no_defaults,
    .traits = builtin::kSuitesPerCall | builtin::kWatchOnReload,
    .update = builtin::UpdateKind::kWhole,
    .compute = compute,
    .dialog = nullptr,
};

builtin::BuiltinRegistration const plugin{ENTRYPOINT, builtin::kRankKaleidoscope};

constexpr int kOK = 1, kCancel = 2, kSelectAll = 3, kSizeText = 4, kSizeEcho = 7;

// The side of the next new layer; the dialog always opens at 100 for a new one all the same.
short& first_time_size() {
  static short size = 100;
  return size;
}

// The whole text as a number; 0 for anything else.
short number_of(std::string const& text) {
  int n = 0;
  // from_chars skips no blanks and stops at the first character it cannot use, so the end is
  // checked too: "120" gives 120, while "12a", " 12", an empty text and "40000" give 0, which
  // size_allowed then refuses.
  auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  return error == std::errc() && end == text.data() + text.size() && n > 0 && n < 32768 ? short(n) : 0;
}

// The size dialog: answers whether the user confirmed a size; an existing layer is resized to it,
// a new layer's is kept for the menu hit. `result` says why nothing was asked.
bool kaleidoscope_options(void* layer, bool is_new, int32_t& result) {
  builtin::FrameSuites const& s = state().suites;
  result = 0;
  canvas* doc = nullptr;
  if (is_new) {
    if (s.picture->GetCurrentCanvas(&doc) != 0 || !doc) {
      result = kPluginNoDocument;
      return false;
    }
  } else {
    void* parent = nullptr;
    if (!layer || s.floater->GetParentCanvas(layer, &parent) != 0 || !parent) {
      result = kPluginBadParameter;
      return false;
    }
    doc = static_cast<canvas*>(parent);
  }
  short rows = 0, columns = 0;
  s.picture->GetPictureSize(doc, &rows, &columns);
  short opening = 100;
  if (!is_new) {
    Rect r{0, 0, 0, 0};
    s.floater->GetSize(layer, &r);
    // The layer is square, so its width alone gives the opening size.
    opening = short(r.right - r.left);
  }
  platform::DialogHost* host = platform::DialogHost::current();
  std::string error;
  std::unique_ptr<platform::Dialog> dialog = host ? platform::Dialog::load(*host, 15300, error) : nullptr;
  if (!dialog) {
    result = kPluginNoMemory;
    return false;
  }
  // The returns above come before this call, and the breaks below all lead to the matching exit
  // call, so the menu state is entered and left in pairs. The user suite may be absent.
  if (s.user) s.user->kdwEnterModalMenuState(false);
  std::string const text = std::to_string(opening);
  dialog->setItemText(kSizeText, text);
  dialog->setItemText(kSizeEcho, text);
  dialog->show();
  dialog->setFocus(kSizeText);
  bool confirmed = false;
  for (;;) {
    int const item = dialog->modal();
    if (item == 0 || item == kCancel) break;
    // Parsed again at each item, so OK is judged by the text as it stands at that moment.
    short const n = number_of(dialog->itemText(kSizeText));
    bool const valid = size_allowed(n, rows, columns);
    if (item == kOK) {
      if (!valid) {
        // Refused: the text stays for the user to mend, OK stays off.
        dialog->setItemEnabled(kOK, false);
        // Answered by a script that has run out, nobody is left to mend it.
        if (host->answersAutomatically() && host->script().empty()) break;
        continue;
      }
      if (is_new) {
        first_time_size() = n;
      } else {
        builtin::show_watch(state());
        goResize(layer, n);
        builtin::show_arrow();
      }
      confirmed = true;
      break;
    }
    if (item == kSelectAll) dialog->setFocus(kSizeText);
    if (item == kSizeText) {
      // The echo follows allowed sizes only; it keeps its earlier text while the field holds a
      // refused one.
      if (valid) dialog->setItemText(kSizeEcho, dialog->itemText(kSizeText));
      dialog->setItemEnabled(kOK, valid);
    }
  }
  dialog.reset();
  if (s.user) s.user->kdwExitModalMenuState();
  return confirmed;
}

int32_t go_options(PFloaterMessage* m) {
  if (!m->layer) return kPluginBadParameter;
  int32_t result = 0;
  // goResize runs inside this span, so a render message that arrives during the resize leaves the
  // pixels alone.
  state().in_dialog = true;
  kaleidoscope_options(m->layer, false, result);
  state().in_dialog = false;
  return 0;
}

int32_t go_menu_item_hit(PFloaterMessage* m) {
  builtin::FrameSuites const& s = state().suites;
  int32_t result = 0;
  state().in_dialog = true;
  bool const confirmed = kaleidoscope_options(nullptr, true, result);
  state().in_dialog = false;
  // Only a missing document is reported as such; a cancel and a dialog that could not be loaded
  // both answer kPluginCancelled.
  if (!confirmed) return result == kPluginNoDocument ? result : kPluginCancelled;
  TKVStringUTF8 name;
  GetIndexString(name, 15300, 1);
  short const side = first_time_size();
  void* layer = nullptr;
  // A lens of fixed size (flags 12): the canvas-size command leaves it alone.
  if (int32_t e = s.floater->NewFloater(m->d.plugin, &layer, name, kPluginIsLens | kPluginResizing, side,
                                        side, nullptr))
    return e;
  // Only changes beneath the top-left quarter change the layer.
  Rect interest{0, 0, short(side / 2 + 1), short(side / 2 + 1)};
  // The extra 1 takes in row and column side / 2, because fill_floater reads column side / 2 for
  // the middle row: a side of 100 needs 0 to 50, so the open end is 51.
  s.floater->SetInterestRect(layer, &interest);
  fill_floater(layer);
  return 0;
}

int32_t go_render(PFloaterMessage* m) {
  if (!state().in_dialog) fill_floater(m->layer);
  return 0;
}

}  // namespace

// Folds the position into the quarter, then across the diagonal by ordering the two indices. With
// side 8, (6, 1) folds to i = 2, j = 1 and so takes row 1, column 2. fill_floater does not call
// this but follows the same mapping a row at a time, so the two must change together.
void source_of(int side, int y, int x, int& row, int& column) {
  int const i = y <= side / 2 ? y : side - y;
  int j = x < side / 2 ? x : side - 1 - x;
  if (side % 2 == 1 && x == side / 2) j = side / 2 - 1;
  row = std::min(i, j);
  column = std::max(i, j);
}

bool size_allowed(short size, short canvas_height, short canvas_width) {
  return size >= kMinSide && size <= std::min(canvas_height, canvas_width);
}

int32_t fill_floater(void* layer) {
  builtin::FrameSuites const& s = state().suites;
  Rect r{0, 0, 0, 0};
  s.floater->GetSize(layer, &r);
  picture* result = nullptr;
  s.picture->GetFloaterResultPicture(layer, &result);
  int const w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return 0;
  void* block = nullptr;
  if (s.block->kdwAllocateBlock(long(w) * 4, &block) != 0 || !block) return kPluginNoMemory;
  auto* row = static_cast<uint32_t*>(block);
  int const half = w / 2;
  // Each built row is put at v and at h - v. Row 0 has no partner, as h - 0 lies outside the
  // layer; with h = 8, rows 1 to 3 pair with 7 to 5 and row 4 is its own partner.
  for (int v = 0; v <= h / 2; ++v) {
    // The composite row supplies the part from the diagonal rightwards. With w = 8 and v = 2,
    // row[2] and row[3] come from row 2, and the column read below puts (0, 2) and (1, 2) into
    // row[0] and row[1].
    if (half - v > 0) s.picture->GetCompositeRow(layer, short(v), short(v), short(half - v), row + v);
    // Positions left of the diagonal take the column: the reflection across it.
    if (v > 0) s.picture->GetCompositeColumn(layer, 0, short(v), short(v), row);
    // Columns fold between pixels, unlike the rows: with w = 8, column 0 goes to 7 and 3 to 4. An
    // odd width leaves a middle column, which copies its left neighbour.
    for (int k = 0; k < half; ++k) row[w - 1 - k] = row[k];
    if (w % 2 == 1 && half > 0) row[half] = row[half - 1];
    for (int k = 0; k < w; ++k) row[k] &= 0x00FFFFFFu;
    s.picture->PutPictureRow(result, kColourPlane, short(v), 0, short(w), row);
    if (v > 0) s.picture->PutPictureRow(result, kColourPlane, short(h - v), 0, short(w), row);
  }
  s.block->kdwDisposeBlock(block);
  return 0;
}

int32_t goResize(void* layer, short size) {
  builtin::FrameSuites const& s = state().suites;
  if (!layer || size <= 0) return kPluginBadParameter;
  Rect r{0, 0, 0, 0};
  s.floater->GetSize(layer, &r);
  short const width = short(r.right - r.left);
  if (size == width) return kPluginBadParameter;
  // Only the bottom and right margins move, so the wedge's origin stays put: from 100 to 120 gives
  // 20, from 100 to 80 gives -20.
  short const d = short(size - width);
  Rect margins{0, 0, d, d};
  if (int32_t e = s.floater->SetSize(layer, &margins)) return e;
  Rect interest{0, 0, size, size};
  return s.floater->SetInterestRect(layer, &interest);
}

int32_t ENTRYPOINT(const char* selector, void* message) {
  builtin::Selector const which = builtin::match_selector(selector);
  // No shutdown here: it is answered as an unknown selector.
  if (which != builtin::Selector::kOptions && which != builtin::Selector::kRender &&
      which != builtin::Selector::kMenuHit)
    return builtin::run_entry(kSpec, state(), which == builtin::Selector::kShutdown ? "" : selector, message);
  auto* m = static_cast<PFloaterMessage*>(message);
  // When the suites cannot be had, no handler runs and there is nothing to release here; past this
  // point each path reaches release_suites.
  if (int32_t e = builtin::acquire_suites(m->d.basic, state().suites)) return e;
  int32_t result = 0;
  if (which == builtin::Selector::kOptions) result = go_options(m);
  else if (which == builtin::Selector::kRender) result = go_render(m);
  else result = go_menu_item_hit(m);
  builtin::release_suites(m->d.basic, state().suites, false);
  return result;
}

}  // namespace KaleidoLens
