// Dialog 80 of Apply Marbling: a recipe of rake steps built one step at a time with seven sliders
// and four directions, stepped through, replaced, cleared, opened from and saved to the recipe
// library. The preview is the area sampled once with the edited step's rake drawn over it; it
// never runs the marbling itself.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "app/effects/EffectDialogsState.h"
#include "app/effects/esoterica/MarblingLibrary.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/RowBuffer.h"
#include "effects/esoterica/Marbling.h"
#include "effects/esoterica/MarblingPreview.h"
#include "picture/hooks/PictureHooks.h"
#include "platform/dialogs/Dialog.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kFirstDirection = 3, kPreview = 7, kFirstSlider = 8;
constexpr int kAdd = 15, kClear = 16, kPrevious = 17, kNext = 18, kIndexText = 19, kCountText = 20,
              kReplace = 21, kOpen = 22, kSave = 23;
constexpr int kPullItem = 13, kQualityItem = 14;
constexpr short kAlertDialogMissing = 217;
constexpr short kFirstTitle = 48;  // slider titles 48 to 54 of the slider labels

// The seven sliders in item order: range and step, 16.16.
struct SliderRow {
  long min, max, step;
};
// Rows stand in the order of items 8 to 14, and ValueOf lists the fields in that same order, so a
// reordering has to touch both. A step of 655 is about a hundredth (655 / 65536). Spacing starts
// at 0x100, 1/256, so the slider cannot bring the distance between rake lines to zero.
constexpr SliderRow kSliders[7] = {
    {0x100, 0x10000, 0x100},          // spacing
    {0, 0x10000, 655},                // offset
    {0, 10 * 0x10000, 655},           // waviness
    {0, 0x10000, 655},                // wavelength
    {0, 0x10000, 655},                // phase
    {0, 10 * 0x10000, 655},           // pull
    {0x10000, 4 * 0x10000, 0x10000},  // quality
};

using State = EffectDialogsState::Marbling;
using Edited = State::Edited;
// A reference to shared state, so the drawing callbacks reach the open dialog's values without
// capturing them. Each opening resets the whole object.
State& open_state = effect_dialogs_state().marbling;
int& pattern_index = effect_dialogs_state().marbling_pattern;  // kept between dialogs

// Gives the address a slider edits. Tracking a slider changes the field in place and nothing is
// copied back afterwards, so v and quality must keep their addresses while the sliders exist.
long* ValueOf(int slider) {
  Edited& v = open_state.v;
  long* values[7] = {&v.spacing, &v.offset, &v.waviness,        &v.wavelength,
                     &v.phase,   &v.pull,   &open_state.quality};
  return values[slider];
}

// Float to 16.16. For a positive field the added half rounds to nearest before the cast cuts the
// fraction: 0.01 gives 655.36, then 655.86, then 655.
long ToValue(float field) { return long(double(field) * 65536.0 + 0.5); }

// Splits the signed pull of a stored step into a magnitude and a reversed flag, because the pull
// slider runs from 0 upward. A pull of -2.0 loads as reversed with a positive value. Quality
// belongs to the whole recipe and is left alone.
void LoadValues(const marble_settings& s) {
  Edited& v = open_state.v;
  v.spacing = ToValue(s.spacing);
  v.offset = ToValue(s.offset);
  v.waviness = ToValue(s.waviness);
  v.wavelength = ToValue(s.wavelength);
  v.phase = ToValue(s.phase);
  v.pull = ToValue(s.pull);
  v.horizontal = s.horizontal != 0;
  // The sign has to be read before the next line removes it.
  v.reversed = v.pull < 0;
  if (v.reversed) v.pull = -v.pull;
}

// The reverse of LoadValues: puts the sign back on pull and converts 16.16 to float. It writes
// settings and no list links, so it serves both a new step and one already in the recipe.
void FillStep(marble_settings* s) {
  const Edited& v = open_state.v;
  s->horizontal = v.horizontal ? 1 : 0;
  s->spacing = float(v.spacing / 65536.0);
  s->offset = float(v.offset / 65536.0);
  s->waviness = float(v.waviness / 65536.0);
  s->wavelength = float(v.wavelength / 65536.0);
  s->phase = float(v.phase / 65536.0);
  s->pull = float((v.reversed ? -v.pull : v.pull) / 65536.0);
  // The step carries no tables after its values change, so none made for the earlier values stays
  // attached.
  s->pull_table = nullptr;
  s->wave_table = nullptr;
}

void ShowIndex() {
  if (!open_state.dialog) return;
  open_state.dialog->setItemText(kIndexText, std::to_string(open_state.index));
  open_state.dialog->setItemText(kCountText, std::to_string(open_state.count));
}

// Maps the two flags to items 3 to 6: horizontal is 3 or 4, vertical 5 or 6, the reversed one
// second. Vertical and reversed gives 3 + 2 + 1 = 6. The item loop in collect_marbling undoes this
// mapping.
int DirectionItem() {
  const Edited& v = open_state.v;
  return kFirstDirection + (v.horizontal ? 0 : 2) + (v.reversed ? 1 : 0);
}

void SetDirectionButtons() {
  for (int item = kFirstDirection; item < kFirstDirection + 4; ++item)
    open_state.dialog->setItemValue(item, item == DirectionItem() ? 1 : 0);
}

// Needed after the values change other than through a slider or a direction button; the controls
// are not redrawn by the assignment itself.
void RedrawAll() {
  platform::Dialog* d = open_state.dialog;
  SetDirectionButtons();
  for (int i = 0; i < 7; ++i) d->drawItem(kFirstSlider + i);
  d->drawItem(kPreview);
}

// The recipe emptied and the defaults taken.
void TakeDefaults() {
  // Assigned in place, so the sliders' addresses into v stay good. Quality lies outside Edited and
  // keeps its value.
  open_state.v = Edited{};
  open_state.index = open_state.count = 0;
  open_state.current = nullptr;
}

// Makes the first step of the local list the current one, or takes the defaults for an empty list.
// It draws nothing: at opening the controls do not exist yet, and the Open branch redraws for
// itself.
void SetFromRecipe() {
  queue& local = open_state.local;
  open_state.count = countqueue(&local);
  if (open_state.count == 0) {
    TakeDefaults();
    return;
  }
  open_state.current = static_cast<marble_settings*>(local.next);
  open_state.index = 1;
  LoadValues(*open_state.current);
}

// Appends the edited values at the end, whichever step is showing: with step 1 of 3 shown, the new
// step becomes 4 of 4. On failure the recipe and the index are unchanged.
bool AddStep() {
  marble_settings blank;
  marble_settings* step = new_marble_step(blank);
  if (!step) return false;
  FillStep(step);
  // The list is circular with local as its head, so prev is the last step, or the head itself
  // while the list is empty.
  insqueue(open_state.local.prev, step);
  open_state.current = step;
  open_state.count = countqueue(&open_state.local);
  open_state.index = open_state.count;
  ShowIndex();
  return true;
}

// Needs at least one step, since the clamp requires 1 <= count; the caller skips an empty recipe.
// Edits not stored with Replace are overwritten when another step is loaded.
void GoTo(int index) {
  State& s = open_state;
  index = std::clamp(index, 1, s.count);
  s.index = index;
  // The head's next is step 1, so index 3 takes two moves.
  queue* q = s.local.next;
  for (int i = 1; i < index; ++i) q = q->next;
  ShowIndex();
  auto* step = static_cast<marble_settings*>(q);
  // Reloading the step already shown would discard its unsaved edits.
  if (step == s.current) return;
  LoadValues(*step);
  s.current = step;
  RedrawAll();
}

// Copies the sampled pixels row by row, because the surface's stride may be wider than the row.
// With pw 100, the pixel at x 5, y 2 comes from entry 205. Without a source, or with an empty
// preview, a grey box is drawn.
void PaintPixmap(cairo_t* cr) {
  const State& s = open_state;
  const int pw = s.preview.right - s.preview.left, ph = s.preview.bottom - s.preview.top;
  if (!s.has_source || pw <= 0 || ph <= 0) {
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_rectangle(cr, s.preview.left, s.preview.top, pw, ph);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    return;
  }
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pw, ph);
  auto* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < ph; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < pw; ++x) row[x] = s.pixmap[std::size_t(y * pw + x)] & 0x00FFFFFFu;
  }
  // Cairo must be told that the pixels were written directly, or it may use stale contents.
  cairo_surface_mark_dirty(image);
  cairo_set_source_surface(cr, image, s.preview.left, s.preview.top);
  cairo_paint(cr);
  cairo_surface_destroy(image);
}

int Direction() {
  const Edited& v = open_state.v;
  if (v.horizontal) return v.reversed ? kMarbleRightToLeft : kMarbleLeftToRight;
  return v.reversed ? kMarbleBottomToTop : kMarbleTopToBottom;
}

// Draws each rake line as a connected path through one point per pixel of its length, filled from
// a repeating black and white tile.
void draw_rake(cairo_t* cr, int index) {
  const State& s = open_state;
  const Edited& v = s.v;
  const int pw = s.preview.right - s.preview.left, ph = s.preview.bottom - s.preview.top;
  // L runs along the lines and A across them. In a 200 by 100 preview a horizontal rake has L 200
  // and A 100, a vertical one the reverse.
  const int L = v.horizontal ? pw : ph, A = v.horizontal ? ph : pw;
  const MarbleRake rake = marble_rake(v.spacing, v.offset, v.waviness, v.wavelength, v.phase, L, A);
  // The dash pattern as an 8 x 8 repeating image: black where its bit is set, white elsewhere.
  cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  auto* data = cairo_image_surface_get_data(tile);
  const int stride = cairo_image_surface_get_stride(tile);
  const MarblePattern& bits = marble_dash_pattern(Direction(), index);
  // The highest bit is the leftmost pixel: x 0 tests bit 7 and x 7 tests bit 0.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      reinterpret_cast<std::uint32_t*>(data + y * stride)[x] =
          (bits[std::size_t(y)] >> (7 - x) & 1) ? 0xFF000000u : 0xFFFFFFFFu;
  cairo_surface_mark_dirty(tile);
  cairo_save(cr);
  cairo_rectangle(cr, s.preview.left, s.preview.top, pw, ph);
  // The offsets can carry a line past the preview's edge; the clip keeps it off the rest of the
  // dialog.
  cairo_clip(cr);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_set_source(cr, pattern);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, 1.0);
  for (std::int64_t p : rake.lines) {
    for (int i = 0; i < L; ++i) {
      // Offset and line position are summed before rounding, so their fractions count together:
      // 10.3 plus 0.3 lands on pixel 11, where rounding each first would give 10.
      const double across = double((rake.offsets[std::size_t(i)] + p + 0x8000) >> 16);
      const double x = v.horizontal ? s.preview.left + i : s.preview.left + across;
      const double y = v.horizontal ? s.preview.top + across : s.preview.top + i;
      if (i == 0) cairo_move_to(cr, x + 0.5, y + 0.5);
      else cairo_line_to(cr, x + 0.5, y + 0.5);
    }
    // A path of one point has no length to stroke, so a one pixel segment is added.
    if (L == 1) cairo_rel_line_to(cr, v.horizontal ? 1 : 0, v.horizontal ? 0 : 1);
    cairo_stroke(cr);
  }
  // The context holds its own reference to the pattern until the restore below, so dropping this
  // one here is fine.
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(tile);
  cairo_restore(cr);
}

void mb_draw_preview(cairo_t* cr) {
  PaintPixmap(cr);
  draw_rake(cr, pattern_index);
  // Runs 0 to 7 and wraps: 7 + 1 = 8, masked to 0.
  pattern_index = (pattern_index + 1) & 7;
}

// The sliders' bounds: the widest title reserved on the left, a readout of "99.00" on the right.
::Rect SliderBounds(const platform::Dialog& d, int item) {
  // All seven titles are passed for every slider, so the bars line up whatever their own title's
  // length.
  std::array<short, 7> titles{};
  for (short t = 0; t < 7; ++t) titles[size_t(t)] = short(kFirstTitle + t);
  return effect_slider_bounds(d, item, titles, "99.00");
}

// Ends every route out once the local list is filled, including a failure halfway through the
// sliders. The sliders go first, as they point into the state; clearing dialog then makes the
// drawing callbacks do nothing.
void Close() {
  EffectDialogKit& host = effect_dialog_kit();
  dispose_sliders(open_state.sliders);
  free_marble_steps(&open_state.local);
  open_state.pixmap.clear();
  open_state.dialog = nullptr;
  open_state.current = nullptr;
  if (host.modal_menu_state) host.modal_menu_state(false);
}

}  // namespace

int& marbling_pattern_index() { return pattern_index; }

// Works on a copy of the recipe: steps and quality change on OK alone, and each false return
// leaves them as they were.
bool collect_marbling(picture* source, picture*, Rect* area, queue* steps, short* quality) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog || !steps || !quality) return false;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kMarblingDialog));
  if (!dialog) {
    host_stop_alert(kAlertDialogMissing);
    return false;
  }
  platform::Dialog& d = *dialog;
  State& s = open_state;
  s = State{};
  // Must follow the reset above, which would overwrite the head's links.
  initqueue(&s.local);
  s.dialog = &d;
  const Rect box = legacy_rect(d.itemRect(kPreview));
  s.has_source = source && area && area->right > area->left && area->bottom > area->top;
  if (s.has_source) {
    const int w = area->right - area->left, h = area->bottom - area->top;
    s.preview = marble_preview_rect(box, w, h);
  } else {
    s.preview = box;
  }
  // The rake's offsets along the box's longer side and the preview's pixels: without them the
  // dialog does not open.
  const int pw = s.preview.right - s.preview.left, ph = s.preview.bottom - s.preview.top;
  bool had = false;
  {
    // Both buffers last to the end of this block and serve as a trial of the memory; the sampling
    // below fills storage of its own.
    const effects::RowBuffer rake(std::size_t(std::max(box.right - box.left, box.bottom - box.top)));
    const effects::RowBuffer pixels(s.has_source ? std::size_t(pw) * std::size_t(ph) : 1);
    had = rake && pixels;
  }
  if (had && s.has_source) {
    try {
      s.pixmap = mb_sample_pixmap(source, *area, pw, ph);
    } catch (const std::bad_alloc&) {
      had = false;
    }
  }
  if (!had) {
    s = State{};
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  copy_marble_steps(steps, &s.local);
  // A whole quality of 1 to 4 becomes 16.16 for the slider: 3 is held as 0x30000.
  s.quality = long(std::clamp<short>(*quality, 1, 4)) << 16;
  SetFromRecipe();

  for (int i = 0; i < 7; ++i) {
    const int item = kFirstSlider + i;
    ::Rect bounds = SliderBounds(d, item);
    const std::string title = effect_slider_title(short(kFirstTitle + i));
    if (host.make_slider_readout)
      s.sliders[std::size_t(i)] =
          host.make_slider_readout(&bounds, kSliders[i].min, kSliders[i].max, ValueOf(i), &d, nullptr,
                                   title.c_str(), kSliders[i].step, kReadoutTwoDecimals);
    // Also reached when the host has no slider maker, since the slot is still null from the reset.
    if (!s.sliders[std::size_t(i)]) {
      host_stop_alert(kAlertEffectOutOfMemory);
      Close();
      return false;
    }
    // Captures the index and looks the slider up at drawing time, so no callback keeps a pointer
    // to a disposed one.
    d.setUserItemDraw(item, [i](platform::Dialog&, int, cairo_t*) {
      slider* sl = open_state.sliders[std::size_t(i)];
      if (sl && open_state.dialog && effect_dialog_kit().draw_slider) effect_dialog_kit().draw_slider(sl);
    });
  }
  d.setUserItemDraw(kPreview, [](platform::Dialog&, int, cairo_t* cr) {
    if (open_state.dialog && cr) mb_draw_preview(cr);
  });
  SetDirectionButtons();
  ShowIndex();
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  for (;;) {
    const int item = host.modal_dialog(&d);
    if (item == 0 || item == kCancel) {
      Close();
      return false;
    }
    if (item >= kFirstDirection && item < kFirstDirection + 4) {
      // Item 6 is not below 5, so it is vertical, and (6 - 3) % 2 = 1 makes it reversed.
      s.v.horizontal = item < kFirstDirection + 2;
      s.v.reversed = (item - kFirstDirection) % 2 == 1;
      SetDirectionButtons();
      d.drawItem(kPreview);
    } else if (item >= kFirstSlider && item <= kQualityItem) {
      slider* sl = s.sliders[std::size_t(item - kFirstSlider)];
      if (host.track_slider) host.track_slider(sl, nullptr);
      // Pull and quality leave the rake as it is.
      if (item < kPullItem) d.drawItem(kPreview);
    } else if (item == kAdd) {
      AddStep();
    } else if (item == kClear) {
      // The edited values stay, so the next Add starts from what the sliders show.
      free_marble_steps(&s.local);
      s.index = s.count = 0;
      s.current = nullptr;
      ShowIndex();
    } else if (item == kPrevious || item == kNext) {
      // Stops at both ends without wrapping, and keeps GoTo from being called on an empty recipe.
      if (s.count == 0 || (item == kPrevious && s.index == 1) || (item == kNext && s.index == s.count))
        continue;
      GoTo(s.index + (item == kNext ? 1 : -1));
    } else if (item == kReplace) {
      if (s.current) FillStep(s.current);
    } else if (item == kOpen) {
      // Loaded into a separate list, so a cancelled or failed opening leaves the current recipe
      // whole.
      queue opened;
      initqueue(&opened);
      short opened_quality = 1;
      if (!open_recipe(&opened, &opened_quality)) {
        free_marble_steps(&opened);
        continue;
      }
      free_marble_steps(&s.local);
      // Moves the nodes instead of copying them. Each is unlinked before it is linked again,
      // having one pair of links, and inserting after prev keeps the order. The opened list ends
      // empty, with nothing left to free.
      while (!emptyqueue(&opened)) {
        queue* q = opened.next;
        remqueue(q);
        insqueue(s.local.prev, q);
      }
      s.quality = long(std::clamp<short>(opened_quality, 1, 4)) << 16;
      SetFromRecipe();
      ShowIndex();
      RedrawAll();
    } else if (item == kSave) {
      save_recipe(&s.local, short((s.quality + 0x8000) >> 16));
    } else if (item == kOk) {
      // OK on an empty recipe stores the shown values as its single step. If that step cannot be
      // made, the dialog stays open.
      if (emptyqueue(&s.local) && !AddStep()) continue;
      *quality = short((s.quality + 0x8000) >> 16);
      // The caller's old steps are freed once nothing more can fail: what follows relinks nodes
      // and allocates none. Close then finds the local list empty.
      free_marble_steps(steps);
      while (!emptyqueue(&s.local)) {
        queue* q = s.local.next;
        remqueue(q);
        insqueue(steps->prev, q);
      }
      Close();
      return true;
    }
  }
}
