// Dialog 156 of Custom Tile: the preview pane (3), the grout source pop-up (4) with the document's
// masks after its nine sources, the radius (5), passes (6) and thickness (12) sliders, the grout
// colour box (7) and swatch (8), and on items 13 and 14 the sliders of the source's group: brick
// sizes, a motif's angle and scale, or an image source's threshold. Every change goes straight to
// the settings so the pane follows; Cancel, and the program's quitting, puts them all back.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "app/effects/DialogSwatch.h"
#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "colour/ColourHooks.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsState.h"
#include "effects/esoterica/CustomTile.h"
#include "effects/esoterica/CustomTileCommand.h"
#include "effects/esoterica/CustomTileSettings.h"
#include "picture/hooks/PictureHooks.h"
#include "platform/dialogs/Dialog.h"
#include "platform/menus/Menu.h"
#include "selection/masks/MaskList.h"

using namespace effects;

namespace {

constexpr int kOk = 1, kCancel = 2, kPane = 3, kUsingItem = 4, kRadiusItem = 5, kPassesItem = 6,
              kGroutBox = 7, kSwatchItem = 8, kThicknessItem = 12, kGroupItem = 13;
constexpr short kRadiusLabel = 142, kPassesLabel = 138, kThicknessLabel = 108, kBrickWidthLabel = 139,
                kBrickHeightLabel = 140, kAngleLabel = 102, kScaleLabel = 25, kThresholdLabel = 116;
constexpr short kColourPrompts = 500, kGroutPrompt = 1;
// Source 10 is the separator line, and a mask's index is its source less 10, so source 11 is mask
// 1.
constexpr short kFirstMaskSource = 10;
constexpr int kArrowCursor = -1;

// Names which sliders a source needs. Mask, clone and paper share the same threshold slider but
// stay distinct values, so going from one to another still rebuilds it.
enum Slider_group_type : short {
  kGroupNone = 0,
  kGroupBricks = 1,
  kGroupMotif = 2,
  kGroupSquares = 3,
  kGroupMask = 4,
  kGroupClone = 5,
  kGroupPaper = 6,
};

// Everything outside 1 to 9 counts as a mask, which is how the sources added to the menu at run
// time get their threshold slider.
Slider_group_type GroupOf(short source) {
  switch (source) {
    case 1:
      return kGroupBricks;
    case 2:
    case 4:
    case 5:
    case 6:
    case 7:
      return kGroupMotif;
    case 3:
      return kGroupSquares;
    case 8:
      return kGroupClone;
    case 9:
      return kGroupPaper;
    default:
      return kGroupMask;
  }
}

// The dialog's copies of the settings, which the sliders move.
struct Locals {
  // All are 16.16 fixed point. They are long because the sliders write through long pointers,
  // while the settings are int32_t; ct_local_to_global carries them across.
  long radius, passes, thickness, brick_width, brick_height, angle, scale, threshold;
};

// The value pointer leads into Open().locals, so that storage has to outlive the slider made from
// the row.
struct GroupSlider {
  long* value;
  long min, max, step;
  short label, readout;
};

// State of the one open dialog. A non-null dialog pointer marks it as open, and custom_tile_dialog
// refuses to start while it is set.
struct OpenDialog {
  platform::Dialog* dialog = nullptr;
  Locals locals{};
  std::array<slider*, 3> fixed{};  // radius, passes, thickness
  std::array<slider*, 2> group{};  // items 13 and 14
  Slider_group_type shown = kGroupNone;
  short labels = 0, readout = 0;
};
// The slider callback takes no arguments, so it can reach the open dialog only through state with
// static lifetime like this.
OpenDialog& Open() {
  static OpenDialog o;
  return o;
}

void ct_local_to_global() {
  ct_radius = int32_t(Open().locals.radius);
  ct_passes = int32_t(Open().locals.passes);
  ct_thickness = int32_t(Open().locals.thickness);
  ct_brick_width = int32_t(Open().locals.brick_width);
  ct_brick_height = int32_t(Open().locals.brick_height);
  ct_angle = int32_t(Open().locals.angle);
  ct_scale = int32_t(Open().locals.scale);
  ct_threshold = int32_t(Open().locals.threshold);
  // The threshold is kept twice: in fixed point for the slider, and here as a whole number held to
  // 1..255, so it never reaches 0.
  custom_tile_mask_threshold = std::clamp(ct_round(ct_threshold), 1, 255);
}

// Handed to each slider as its change callback. The settings are stored before the pane is
// invalidated, since the redraw tiles from them.
void Changed() {
  ct_local_to_global();
  if (effect_dialog_kit().preview_inval) effect_dialog_kit().preview_inval();
}

// Fits a slider between its label and its readout. With labels 60 and readout 30, an item from 10
// to 210 gives a slider from 70 to 180, so both widths must be set in Open() before the first
// call. Returns null when the host cannot make one.
slider* ct_add_slider(int item, const GroupSlider& s) {
  EffectDialogKit& host = effect_dialog_kit();
  Rect bounds = legacy_rect(Open().dialog->itemRect(item));
  bounds.top = short(bounds.top + 1);
  bounds.bottom = short(bounds.bottom - 1);
  bounds.left = short(bounds.left + Open().labels);
  bounds.right = short(bounds.right - Open().readout);
  const std::string title = host.string ? host.string(kSliderLabels, s.label) : std::string();
  if (!host.make_slider_readout) return nullptr;
  return host.make_slider_readout(&bounds, s.min, s.max, s.value, Open().dialog, Changed, title.c_str(),
                                  s.step, s.readout);
}

// The slot is nulled before the item is redrawn: the draw procedure then finds no slider there and
// leaves the item blank instead of using a disposed one.
void ct_undraw_slider(int index) {
  slider*& s = Open().group[size_t(index)];
  if (s && effect_dialog_kit().dispose_slider) effect_dialog_kit().dispose_slider(s);
  s = nullptr;
  Open().dialog->drawItem(kGroupItem + index);
}

// The group's sliders, in table order on items 13 and 14; false when one cannot be made.
bool ct_set_slider_group(Slider_group_type group) {
  // Both items are cleared even if the new group fills only one, or item 14 would keep the old
  // group's second slider.
  for (int i = 0; i < 2; ++i) ct_undraw_slider(i);
  Open().shown = group;
  Locals& l = Open().locals;
  constexpr long kOne = 0x10000;
  std::array<GroupSlider, 2> rows{};
  int count = 0;
  switch (group) {
    case kGroupNone:
      break;
    case kGroupBricks:
      // Brick sizes run from 2 to 100 in whole steps.
      rows = {GroupSlider{&l.brick_width, 2 * kOne, 100 * kOne, kOne, kBrickWidthLabel, kReadoutWhole},
              GroupSlider{&l.brick_height, 2 * kOne, 100 * kOne, kOne, kBrickHeightLabel, kReadoutWhole}};
      count = 2;
      break;
    case kGroupMotif:
    case kGroupSquares:
      // The two groups differ only in scale: motifs move in tenths (65536 / 10 = 6553) and show
      // one decimal, squares move in whole steps.
      rows = {GroupSlider{&l.angle, 0, 180 * kOne, kOne, kAngleLabel, kReadoutWhole},
              GroupSlider{&l.scale, kOne, 100 * kOne, group == kGroupMotif ? kOne / 10 : kOne, kScaleLabel,
                          group == kGroupMotif ? kReadoutOneDecimal : kReadoutWhole}};
      count = 2;
      break;
    default:
      // Mask, clone and paper sources land here. The second row stays empty and count keeps it
      // from being used.
      rows[0] = GroupSlider{&l.threshold, kOne, 255 * kOne, kOne, kThresholdLabel, kReadoutWhole};
      count = 1;
  }
  for (int i = 0; i < count; ++i) {
    Open().group[size_t(i)] = ct_add_slider(kGroupItem + i, rows[size_t(i)]);
    // On failure a slider made earlier in the loop stays in its slot; the caller has to cancel,
    // which disposes of it.
    if (!Open().group[size_t(i)]) return false;
    Open().dialog->drawItem(kGroupItem + i);
  }
  return true;
}

// Null means the item carries no slider now, as item 14 does under a threshold group. The drawing
// and the event loop both rely on that.
slider* SliderOn(int item) {
  if (item == kRadiusItem) return Open().fixed[0];
  if (item == kPassesItem) return Open().fixed[1];
  if (item == kThicknessItem) return Open().fixed[2];
  if (item == kGroupItem || item == kGroupItem + 1) return Open().group[size_t(item - kGroupItem)];
  return nullptr;
}

void ct_useritemproc(platform::Dialog& d, int item, cairo_t* cr) {
  EffectDialogKit& host = effect_dialog_kit();
  if (item == kPane) {
    // The effect is run into the preview's picture for the clip rectangle first, and only then is
    // the pane drawn from it. Without a picture the pane is drawn as it stands.
    if (host.preview_clip_rect) {
      picture* pic = nullptr;
      Rect r{0, 0, 0, 0};
      host.preview_clip_rect(&pic, &r, false);
      if (pic) perform_custom_tile(pic, r, true);
    }
    host_set_cursor(kArrowCursor);
    if (host.draw_preview) host.draw_preview(cr);
  } else if (item == kSwatchItem) {
    draw_dialog_swatch(d, kSwatchItem, cr, ct_grout_color);
  } else if (slider* s = SliderOn(item); s && host.draw_slider) {
    host.draw_slider(s);
  }
}

void DisposeSliders() {
  dispose_sliders(Open().fixed);
  dispose_sliders(Open().group);
}

}  // namespace

bool custom_tile_dialog(picture* target, const Rect& rect) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog || !target || Open().dialog) return false;
  platform::MenuList& menus = platform::MenuList::instance();
  // Any copy still in the list is dropped before loading, so the names of the present masks are
  // not added after those of an earlier opening.
  menus.remove(kCustomTileSourceMenu);
  if (platform::Menu* menu = menus.load(kCustomTileSourceMenu, platform::MenuList::Placement::Off))
    stuff_mask_menu(menu);
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kCustomTileDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  // The remembered mask may be gone by now, so the source falls back to 1. This happens before the
  // settings are copied, so Cancel keeps the fallback too.
  if (ct_using >= kFirstMaskSource && !get_indexed_mask(ct_using - kFirstMaskSource, false)) ct_using = 1;
  // Copied before the pop-up and the sliders can write to the settings; cancel() puts this copy
  // back.
  const EffectsState::Tile kept = effects_state().tile;
  Open() = OpenDialog();
  Open().dialog = &d;
  Open().locals = Locals{ct_radius,       ct_passes, ct_thickness, ct_brick_width,
                         ct_brick_height, ct_angle,  ct_scale,     ct_threshold};
  d.setItemValue(kGroutBox, ct_use_grout ? 1 : 0);
  for (int item : {kPane, kSwatchItem, kRadiusItem, kPassesItem, kThicknessItem, kGroupItem, kGroupItem + 1})
    d.setUserItemDraw(item, [](platform::Dialog& dd, int it, cairo_t* cr) { ct_useritemproc(dd, it, cr); });
  popup_record source{};
  // The pop-up works on ct_using itself, so a choice is already in the settings when the loop
  // looks at the group.
  if (host.popup_install) host.popup_install(&source, &d, kUsingItem, kCustomTileSourceMenu, &ct_using);
  if (host.resize_popup) host.resize_popup(&source);

  // Shared by OK and Cancel. The state is reset last because DisposeSliders still needs the slider
  // pointers in it, and the reset is what lets the dialog be opened again.
  auto close = [&] {
    if (host.preview_term) host.preview_term();
    DisposeSliders();
    if (host.popup_terminate) host.popup_terminate(&d);
    menus.remove(kCustomTileSourceMenu);
    if (host.modal_menu_state) host.modal_menu_state(false);
    Open() = OpenDialog();
  };
  // Returns false so that a failure or Cancel can leave with a single return statement.
  auto cancel = [&] {
    close();
    effects_state().tile = kept;
    return false;
  };

  const Rect pane = legacy_rect(d.itemRect(kPane));
  Rect area = rect;
  // Nothing but the pop-up and the menu has been set up yet, so only these are undone, without
  // preview_term.
  if (host.preview_init && !host.preview_init(&d, target, &area, &pane, false, false, false)) {
    if (host.popup_terminate) host.popup_terminate(&d);
    menus.remove(kCustomTileSourceMenu);
    Open() = OpenDialog();
    return false;
  }
  // The label space of every slider is that of the widest label, the brick height's.
  Open().labels = host.slider_title_width ? host.slider_title_width(kSliderLabels, kBrickHeightLabel) : 0;
  // The widest readout is measured once and its room is kept free on every slider.
  Open().readout = host.slider_readout_width ? host.slider_readout_width("100.0") : 0;
  constexpr long kOne = 0x10000;
  // Only passes may go down to 0; radius and thickness start at 1.
  const GroupSlider fixed[] = {
      {&Open().locals.radius, kOne, 20 * kOne, kOne, kRadiusLabel, kReadoutWhole},
      {&Open().locals.passes, 0, 5 * kOne, kOne, kPassesLabel, kReadoutWhole},
      {&Open().locals.thickness, kOne, 20 * kOne, kOne, kThicknessLabel, kReadoutWhole},
  };
  const int fixedItems[] = {kRadiusItem, kPassesItem, kThicknessItem};
  for (size_t i = 0; i < 3; ++i) {
    Open().fixed[i] = ct_add_slider(fixedItems[i], fixed[i]);
    if (!Open().fixed[i]) {
      host_stop_alert(kAlertEffectOutOfMemory);
      return cancel();
    }
  }
  if (!ct_set_slider_group(GroupOf(ct_using))) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return cancel();
  }
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  for (;;) {
    // 0: the program must end, which closes the dialog as Cancel does.
    const int item = host.modal_dialog(&d);
    if (item == 0 || item == kCancel) return cancel();
    if (item == kOk) {
      ct_local_to_global();
      close();
      return true;
    }
    switch (item) {
      case kUsingItem:
        if (host.popup_respond) host.popup_respond(&source);
        if (ct_using == kFirstMaskSource) ct_using = 1;  // the separator
        // Sliders are rebuilt only when the group differs: going from source 2 to 5 keeps the
        // angle and scale sliders, going from 2 to 3 replaces them.
        if (GroupOf(ct_using) != Open().shown && !ct_set_slider_group(GroupOf(ct_using))) {
          host_stop_alert(kAlertEffectOutOfMemory);
          return cancel();
        }
        break;
      case kGroutBox:
        // The click does not change the box by itself; the setting is flipped and the box is set
        // from it.
        ct_use_grout = !ct_use_grout;
        d.setItemValue(kGroutBox, ct_use_grout ? 1 : 0);
        break;
      case kSwatchItem: {
        uint32_t chosen = 0;
        const std::string prompt = host.string ? host.string(kColourPrompts, kGroutPrompt) : std::string();
        if (auto choose = colour_hooks().choose_local_color;
            choose && choose(ct_grout_color, &chosen, prompt.c_str())) {
          // The top byte is dropped, leaving a 24-bit colour. When the chooser returns false the
          // old colour stays.
          ct_grout_color = chosen & 0x00FFFFFFu;
          d.drawItem(kSwatchItem);
        }
        break;
      }
      default:
        if (slider* s = SliderOn(item)) {
          if (host.track_slider) host.track_slider(s, nullptr);
          ct_local_to_global();
        } else {
          // Leaves the switch and goes straight to the next event, so an item that changes nothing
          // does not cause the tile to be computed again.
          continue;
        }
    }
    if (host.preview_inval) host.preview_inval();
  }
}
