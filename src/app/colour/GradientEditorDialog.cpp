/*
 * Runs a modal dialog whose draw callbacks paint the gradient bar, its markers and the slope
 * slider from the shared eg_state, and whose event filter turns keys, clicks and drags into calls
 * on the gradient editor. edit_gradation loads the working gradient before the first sync and
 * show, handles the pop-up and the Straight box in its loop, and at the end either saves the
 * working gradient or cancels it. The open dialog is published through the_dialog just for that
 * loop, which lets ramp_editor_update push a new foreground colour into the selected point from
 * outside.
 */
#include "app/colour/GradientEditorDialog.h"

#include <cairo.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/colour/ColourCommandsState.h"
#include "app/dialogs/DialogServices.h"
#include "colour/CurrentColors.h"
#include "materials/gradients/GradientEditor.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/windows/Frame.h"
#include "platform/menus/Menu.h"

namespace {

constexpr int kOK = 1;
constexpr int kCancel = 2;
constexpr int kEditor = 3;
constexpr int kSlope = 4;
constexpr int kMixLabel = 5;
constexpr int kMix = 6;
constexpr int kStraight = 7;

constexpr std::uint32_t kBackground = 0xB0B0B0;
constexpr std::uint32_t kSelectedFill = 0x606060;
// The slope slider's track inside its item.
constexpr int kTrackLeft = 48, kTrackRight = 192, kTrackTop = 12;

// A reference to the slot in the shared state, not a copy, so setting it here shows to other users
// of that state. It does not own the dialog: edit_gradation's unique_ptr does.
platform::Dialog*& the_dialog = colour_commands_state().gradient_editor;

// Splits 0xRRGGBB into cairo's 0 to 1 channels: 0xB0B0B0 gives 176 / 255, about 0.69, for each.
void set_rgb(cairo_t* cr, std::uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

void fill(cairo_t* cr, int left, int top, int width, int height, std::uint32_t rgb) {
  set_rgb(cr, rgb);
  cairo_rectangle(cr, left, top, width, height);
  cairo_fill(cr);
}

// A 7 x 7 marker with its top left at (left, top): filled, white and light edges above and left,
// dark and black ones below and right.
void draw_marker(cairo_t* cr, int left, int top, bool selected) {
  // The order of the fills decides the corners: the black strips come last and cover the white
  // ones at the top right and bottom left.
  fill(cr, left, top, 7, 7, selected ? kSelectedFill : kBackground);
  fill(cr, left, top, 7, 1, 0xFFFFFF);
  fill(cr, left, top, 1, 7, 0xFFFFFF);
  fill(cr, left + 1, top + 1, 5, 1, 0xD2D2D2);
  fill(cr, left + 1, top + 5, 5, 1, 0x434343);
  fill(cr, left + 5, top + 1, 1, 5, 0x434343);
  fill(cr, left, top + 6, 7, 1, 0x000000);
  fill(cr, left + 6, top, 1, 7, 0x000000);
}

// The editor picture, drawn into an off-screen surface of the item's size and copied in.
void draw_grad_editor(platform::Dialog& dialog, int item, cairo_t* cr) {
  const platform::Rect r = dialog.itemRect(item);
  // Leaving before the surface exists means there is nothing to release; the item stays unpainted.
  if (eg_state.points.size() < 2) return;
  test_update_ramp();
  cairo_surface_t* offscreen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, r.width, r.height);
  cairo_t* off = cairo_create(offscreen);
  fill(off, 0, 0, r.width, r.height, kBackground);
  for (int x = kRampRect.left; x < kRampRect.right; ++x)
    fill(off, x, kRampRect.top, 1, kRampRect.bottom - kRampRect.top,
         orderless_new_ramp_from_frac(eg_position_of(short(x))) & 0xFFFFFF);
  for (size_t i = 0; i < eg_state.points.size(); ++i) {
    // Markers are 7 wide, so starting 3 to the left centres them on the column: column 40 covers
    // 37 to 43.
    const int column = eg_column_of(eg_state.points[i].position);
    fill(off, column, kRampRect.top - 10, 1, 5, 0x000000);
    draw_marker(off, column - 3, kRampRect.bottom - 4, eg_state.point_selected == i);
  }
  // There is one transition between each pair of neighbouring points, so n points give n - 1
  // markers, drawn above the bar. Writing the test as i + 1 < size keeps the unsigned arithmetic
  // from wrapping.
  for (size_t i = 0; i + 1 < eg_state.points.size(); ++i)
    draw_marker(off, eg_marker_column(int(i)) - 3, kRampRect.top - 14, eg_state.interp_selected == i);
  cairo_destroy(off);
  // The off-screen surface has to live until it is painted; the destroy below then drops this
  // function's own reference.
  cairo_set_source_surface(cr, offscreen, r.x, r.y);
  cairo_paint(cr);
  cairo_surface_destroy(offscreen);
}

void draw_slope(platform::Dialog& dialog, int item, cairo_t* cr) {
  const platform::Rect r = dialog.itemRect(item);
  fill(cr, r.x, r.y, r.width, r.height, 0xECECEC);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 11);
  set_rgb(cr, 0x000000);
  cairo_move_to(cr, r.x, r.y + kTrackTop + 4);
  cairo_show_text(cr, "Slope");
  fill(cr, r.x + kTrackLeft, r.y + kTrackTop, kTrackRight - kTrackLeft, 4, 0x8D8D8D);
  // Widened to 64 bits before multiplying, so a large slider value cannot overflow. Half of
  // kSliderFull lands at 48 + 72 = 120, midway along the track; the filter does the reverse
  // mapping.
  const int thumb =
      kTrackLeft + int(std::int64_t(eg_state.slider_value) * (kTrackRight - kTrackLeft) / kSliderFull);
  fill(cr, r.x + thumb - 3, r.y + kTrackTop - 4, 7, 12, 0x3875D7);
  const std::string percent = std::to_string(eg_state.slider_value * 100 / kSliderFull) + "%";
  set_rgb(cr, 0x000000);
  cairo_move_to(cr, r.x + kTrackLeft, r.y + kTrackTop + 16);
  cairo_show_text(cr, percent.c_str());
}

// The controls shown for what is selected.
void sync_controls(platform::Dialog& dialog) {
  dialog.setItemHidden(kSlope, !eg_state.slider_visible);
  dialog.setItemHidden(kMixLabel, !eg_state.popup_visible);
  dialog.setItemHidden(kMix, !eg_state.popup_visible);
  // kNoneSelected is a marker and not an index, so it must be ruled out before interps is read.
  if (eg_state.interp_selected != kNoneSelected)
    dialog.setItemValue(kMix, eg_state.interps[eg_state.interp_selected].mix);
  dialog.setItemValue(kStraight, eg_state.global_linear ? 1 : 0);
  dialog.draw();
}

// Screen to item coordinates: the content area's origin comes off first, then the item's offset
// within it. Screen x 300 with content at 100 and the item at 20 gives 180.
platform::Point local_point(platform::Dialog& dialog, int item, platform::Point screen) {
  const platform::Rect content = dialog.contentBounds(), r = dialog.itemRect(item);
  return {screen.x - content.x - r.x, screen.y - content.y - r.y};
}

// An event used here returns true with itemHit 0, which is no item's number; false leaves the
// event to the dialog's own handling. State changes are shown before returning, since the loop in
// edit_gradation reacts to just a few item numbers.
bool filter(platform::Dialog& dialog, platform::Event& event, int& itemHit) {
  if (event.type == platform::EventType::KeyDown || event.type == platform::EventType::AutoKey) {
    // The closing keys are passed on before the editor is offered the key, so a selected point
    // cannot swallow them.
    if (platform::isCancelKey(event) || event.keyCode == platform::kKeyReturn ||
        event.keyCode == platform::kKeyEnter)
      return false;
    if (!grad_editor_key(event.keyCode)) return false;
    sync_controls(dialog);
    itemHit = 0;
    return true;
  }
  if (event.type != platform::EventType::MouseDown) return false;
  platform::Backend& backend = dialog.host().backend();
  const platform::Rect editor = dialog.itemRect(kEditor);
  platform::Point p = local_point(dialog, kEditor, event.where);
  if (p.x >= 0 && p.y >= 0 && p.x < editor.width && p.y < editor.height) {
    int drag = -1;
    // This Point takes the vertical coordinate first, unlike platform::Point. drag stays -1 unless
    // the hit lands on something that can be dragged.
    grad_editor_hit(Point{short(p.y), short(p.x)}, (event.modifiers & platform::kAlt) != 0, drag);
    sync_controls(dialog);
    if (drag >= 0)
      platform::trackMouse(backend, event.where, [&](platform::Point at) {
        // The returned index replaces drag, so the next movement continues with whatever this call
        // handed back. Only the bar is redrawn during the drag.
        drag = grad_editor_drag(drag, short(local_point(dialog, kEditor, at).x));
        dialog.drawItem(kEditor);
      });
    itemHit = 0;
    return true;
  }
  const platform::Rect slope = dialog.itemRect(kSlope);
  p = local_point(dialog, kSlope, event.where);
  // The slider keeps its rectangle while hidden, so visibility is tested too; otherwise clicks on
  // the empty space would change the slope.
  if (!dialog.itemHidden(kSlope) && p.x >= 0 && p.y >= 0 && p.x < slope.width && p.y < slope.height) {
    auto set = [&](platform::Point at) {
      // Clamping keeps the value within 0 to kSliderFull when the pointer leaves the track: x 30
      // counts as 48 and gives 0, x 250 counts as 192 and gives the full value.
      const int x = std::clamp(local_point(dialog, kSlope, at).x, kTrackLeft, kTrackRight);
      slope_update(std::int32_t(std::int64_t(x - kTrackLeft) * kSliderFull / (kTrackRight - kTrackLeft)));
      dialog.drawItem(kSlope);
      dialog.drawItem(kEditor);
    };
    set(event.where);
    platform::trackMouse(backend, event.where, set);
    itemHit = 0;
    return true;
  }
  return false;
}

}  // namespace

// Built on the first call and kept for the life of the program, so the raw pointer handed to the
// dialog stays valid. The order of the entries matters: the pop-up's item value is passed
// unchanged to and from the editor as the mix number.
platform::Menu& colour_mix_menu() {
  static platform::Menu menu = [] {
    platform::Menu m(kColourMixMenu, "Color Mix");
    for (const char* name : {"RGB", "HSV Rising", "HSV Falling"}) m.appendItem(name);
    return m;
  }();
  return menu;
}

std::unique_ptr<platform::Dialog> make_grad_editor_dialog(platform::DialogHost& host) {
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kEditGradientDialog);
  if (!dialog) return nullptr;
  platform::Menu& mixes = colour_mix_menu();
  dialog->setItemMenu(kMix, &mixes, kColourMixMenu);
  dialog->setItemMaximum(kMix, mixes.itemCount());
  dialog->setUserItemDraw(kEditor, draw_grad_editor);
  dialog->setUserItemDraw(kSlope, draw_slope);
  return dialog;
}

void sync_grad_editor_dialog(platform::Dialog& dialog) { sync_controls(dialog); }

bool edit_gradation() {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return false;
  std::unique_ptr<platform::Dialog> dialog = make_grad_editor_dialog(*host);
  if (!dialog) return false;
  load_new_ramp();
  the_dialog = dialog.get();
  sync_controls(*dialog);
  dialog->show();
  int hit = 0;
  do {
    // Taken afresh on each pass, so the comparison below sees just a colour change made during
    // this one modal call and leaves the point alone otherwise.
    const std::uint32_t colourBefore = fore_rgb_color;
    hit = dialog->modal(filter);
    if (hit == kMix) set_eg_mix(std::int16_t(dialog->itemValue(kMix)));
    if (hit == kStraight) toggle_eg_straight();
    // A colour changed elsewhere (the picker) flows into the selected point.
    if (fore_rgb_color != colourBefore) set_eg_point_colour(fore_rgb_color);
    if (hit != kOK && hit != kCancel) sync_controls(*dialog);
  } while (hit != kOK && hit != kCancel && hit > 0);
  // Cleared before the gradient is saved or put back, and before the dialog is destroyed on
  // return, so ramp_editor_update never draws into a closed dialog.
  the_dialog = nullptr;
  // Every ending other than OK, including a hit of 0 or below, puts the old gradient back.
  if (hit == kOK) save_new_ramp_definition();
  else grad_editor_cancel();
  // True means the dialog ran, not that the gradient was kept.
  return true;
}

// Does nothing without an open dialog or a selected point, so callers need not check either.
void ramp_editor_update() {
  if (!the_dialog || eg_state.point_selected == kNoneSelected) return;
  set_eg_point_colour(fore_rgb_color);
  the_dialog->drawItem(kEditor);
}

void CMDEditGradient(const CMDParams&) { edit_gradation(); }
