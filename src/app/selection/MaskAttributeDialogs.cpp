/*
 * Edits a mask channel's name, colour, opacity and display sense, or a layer mask's colour and
 * opacity, in modal dialogs. Both dialogs keep their working values in a Controls object and pass
 * them to the mask only when OK is accepted, so cancelling leaves it as it was. The commands take
 * their target from canvas::main_buffer: its selected mask or its current layer's mask. After an
 * accepted channel edit, do_this_mask_options brings the mask's own name into line, records the
 * step and refreshes the list, picture and menus.
 */
#include "app/selection/MaskAttributeDialogs.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <cairo.h>

#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "colour/ColourHooks.h"
#include "palettes/sliders/DialogSliderBounds.h"
#include "palettes/sliders/LegacySlider.h"
#include "palettes/sliders/SliderProcedures.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerMask.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "resources/ResourceIds.h"
#include "selection/masks/MaskAttributesToken.h"
#include "selection/masks/MaskList.h"

namespace {

enum ChannelItem {
  kOk = 1,
  kCancel = 2,
  kNameLabel = 3,
  kName = 4,
  kOpacity = 5,
  kSwatch = 7,
  kShowsSelected = 9,
  kShowsMasked = 10
};
enum LayerMaskItem { kLayerMaskOpacity = 3, kLayerMaskSwatch = 5 };
// The slider's title: entry 59 of string list 2; the colour picker's prompt: entry 11 of list 400.
constexpr short kSliderLabels = 2, kOpacityLabel = 59, kPromptList = 400, kColourPrompt = 11;
// The step is one percent in whole numbers: 65536 / 100 gives 655.
constexpr long kOpacityMax = 65536, kOpacityStep = 0x10000 / 100;

std::size_t Characters(const std::string& text) {
  return std::size_t(std::count_if(text.begin(), text.end(),
                                   [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The opacity slider and the colour swatch both dialogs share.
struct Controls {
  // The slider is given this field's address and the swatch's drawing captures `this`, so the
  // object must stay where it is once Make has run. Both dialogs declare it after the dialog, so
  // the slider is disposed of while its dialog still exists.
  long opacity = 0;
  // The low 24 bits are red, green and blue; the top byte is carried along unchanged.
  std::uint32_t colour = 0;
  slider* opacity_slider = nullptr;
  ~Controls() {
    if (opacity_slider) palettes::dispose_slider(opacity_slider);
  }

  bool Make(platform::Dialog& d, int slider_item, int swatch_item) {
    ::Rect bounds = palettes::dialog_slider_bounds(d, slider_item, kSliderLabels, kOpacityLabel);
    const std::string title = EntryText(kSliderLabels, kOpacityLabel);
    opacity_slider = palettes::make_slider(&bounds, 0, kOpacityMax, &opacity, &d, nullptr, title.c_str(),
                                           palettes::percent_report_proc, kOpacityStep);
    // Without a slider the callers give up before the dialog is shown.
    if (!opacity_slider) return false;
    d.setUserItemDraw(slider_item,
                      [s = opacity_slider](platform::Dialog&, int, cairo_t*) { palettes::draw_slider(s); });
    // Reads `colour` at drawing time, so a redraw after a new choice shows it.
    d.setUserItemDraw(swatch_item, [this](platform::Dialog& dialog, int item, cairo_t* cr) {
      const platform::Rect r = dialog.itemRect(item);
      // The colour inset by one, framed in black.
      cairo_set_source_rgb(cr, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                           (colour & 0xFF) / 255.0);
      cairo_rectangle(cr, r.x + 1, r.y + 1, r.width - 2, r.height - 2);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_set_line_width(cr, 1);
      // The half-pixel offsets centre the one-unit line on whole pixels and keep it inside the
      // item: x 10 with width 20 runs from 10.5 to 29.5, covering pixels 10 to 29.
      cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1);
      cairo_stroke(cr);
    });
    return true;
  }
  // A hit on the slider or the swatch; true when it was one of them.
  bool Hit(platform::Dialog& d, int hit, int slider_item, int swatch_item, Point press) {
    if (hit == slider_item) {
      // Tracking starts only when the press lies on the slider itself, but the hit counts as
      // handled either way.
      if (palettes::pt_in_slider(press, opacity_slider)) palettes::track_slider(opacity_slider, &press);
      return true;
    }
    if (hit != swatch_item) return false;
    std::uint32_t chosen = 0;
    // With no colour picker hooked up, or when it returns false, the colour stays and the swatch
    // hit is still used up.
    if (auto choose = colour_hooks().choose_local_color;
        choose && choose(colour & 0xFFFFFF, &chosen, nullptr)) {
      // Only the low three bytes are replaced: 0x80112233 with 0xFF0000 chosen becomes 0x80FF0000.
      colour = (colour & 0xFF000000u) | (chosen & 0xFFFFFF);
      d.drawItem(swatch_item);
    }
    return true;
  }
  // The slider runs to 65536, one more than 16 bits hold. Without the clamp full opacity would be
  // stored as 0; with it, it is 65535.
  std::uint16_t StoredOpacity() const { return std::uint16_t(std::clamp<long>(opacity, 0, 65535)); }
};

}  // namespace

// Accepts 1 to 31 characters, counted as UTF-8 characters and not as bytes.
bool mask_name_acceptable(const std::string& name) {
  const std::size_t n = Characters(name);
  return n >= 1 && n <= 31;
}

// `name` goes in and comes out with its length in byte 0. It is rewritten only when OK is
// accepted; the other ways out leave it untouched.
bool do_mask_attr_dialog(platform::DialogHost& host, unsigned char* name, user_mask* channel) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !name || !channel) return false;
  std::unique_ptr<platform::Dialog> d = GetCenterDialogNoShow(host, resources::kDlogChannelAttributes);
  if (!d) return false;
  Controls c;
  c.opacity = channel->opacity;
  c.colour = channel->color;
  if (!c.Make(*d, kOpacity, kSwatch)) return false;
  d->setItemText(kName, std::string(reinterpret_cast<const char*>(name + 1), name[0]));
  d->selectText(kName, 0, 32767);
  // `sense` holds the item number of the chosen button. Both buttons are set from it, here and
  // after a hit, so exactly one is on.
  int sense = channel->viewMasked ? kShowsMasked : kShowsSelected;
  d->setItemValue(kShowsSelected, sense == kShowsSelected);
  d->setItemValue(kShowsMasked, sense == kShowsMasked);
  d->show();
  // The filter is set up with `press`, and Hit uses that point to decide whether the slider is
  // tracked.
  Point press{0, 0};
  const platform::ModalFilter filter = PressNotingModalFilter(press);
  modal_menu_state(true);
  bool ok = false;
  for (;;) {
    // Set again on each pass, so OK follows what is typed.
    d->setItemEnabled(kOk, !d->itemText(kName).empty());
    const int hit = d->modal(filter);
    if (hit == kCancel || hit == 0) break;
    // The shared slider and swatch get the hit first; the tests below see what is left.
    if (c.Hit(*d, hit, kOpacity, kSwatch, press)) continue;
    if (hit == kNameLabel) {
      d->selectText(kName, 0, 32767);
    } else if (hit == kShowsSelected || hit == kShowsMasked) {
      sense = hit;
      d->setItemValue(kShowsSelected, sense == kShowsSelected);
      d->setItemValue(kShowsMasked, sense == kShowsMasked);
    } else if (hit == kOk) {
      const std::string text = d->itemText(kName);
      // OK stands disabled while the name is empty.
      if (text.empty()) continue;
      if (!mask_name_acceptable(text)) {
        stop_alrt(resources::kAlrtLayerNameTooLong);
        continue;
      }
      // The edited name is built apart from `name`, after the checks, so a refused one never
      // reaches the caller's buffer.
      unsigned char edited[256];
      edited[0] = static_cast<unsigned char>(std::min<std::size_t>(text.size(), 255));
      std::memcpy(edited + 1, text.data(), edited[0]);
      copy_mask_name(name, edited);
      set_channel_attributes(doc, channel, name, c.colour, c.StoredOpacity(), sense == kShowsMasked ? 1 : 0);
      ok = true;
      break;
    }
  }
  modal_menu_state(false);
  return ok;
}

// Works as the channel dialog does, but has no name to check, so OK is accepted at once.
bool do_layer_mask_attr_dialog(platform::DialogHost& host, layer_mask* mask) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !mask) return false;
  std::unique_ptr<platform::Dialog> d = GetCenterDialogNoShow(host, resources::kDlogLayerMaskAttributes);
  if (!d) return false;
  Controls c;
  c.opacity = mask->opacity;
  c.colour = mask->color;
  if (!c.Make(*d, kLayerMaskOpacity, kLayerMaskSwatch)) return false;
  d->show();
  Point press{0, 0};
  const platform::ModalFilter filter = PressNotingModalFilter(press);
  modal_menu_state(true);
  bool ok = false;
  for (;;) {
    const int hit = d->modal(filter);
    if (hit == kCancel || hit == 0) break;
    if (c.Hit(*d, hit, kLayerMaskOpacity, kLayerMaskSwatch, press)) continue;
    if (hit == kOk) {
      set_layer_mask_attributes(doc, mask, c.colour, c.StoredOpacity());
      ok = true;
      break;
    }
  }
  modal_menu_state(false);
  return ok;
}

void do_this_mask_options(platform::DialogHost& host, mask_entry* row) {
  canvas* doc = canvas::main_buffer;
  // Only the two user mask types are edited here, and the row must have a mask attached.
  if (!doc || !row || !row->mask || (row->type != kMaskUser && row->type != kMaskFloaterUser)) return;
  if (!do_mask_attr_dialog(host, row->name, row->mask)) return;
  // The dialog wrote the new name into the row; the mask keeps a copy of its own, which has to
  // match.
  copy_mask_name(row->mask->name, row->name);
  rec_mask_attributes(row);
  mask_list_reset();
  // Rect takes top, left, bottom, right, so the height comes before the width. The whole picture
  // is redrawn, not just a part of it.
  Rect all{0, 0, doc->height, doc->width};
  inval_picture_rect(doc, &all);
  doc->changed = true;
  host_menu_update();
}

void do_mask_options(platform::DialogHost& host) {
  canvas* doc = canvas::main_buffer;
  if (doc && doc->selected_mask) do_this_mask_options(host, doc->selected_mask);
}

// Without a document, a current layer or a mask on that layer, nothing opens.
void layer_mask_options(platform::DialogHost& host) {
  canvas* doc = canvas::main_buffer;
  cruiser* item = doc ? doc->current_layer : nullptr;
  if (item && item->layer_mask) do_layer_mask_attr_dialog(host, item->layer_mask);
}

void CMDMaskAttributes(const CMDParams&) {
  if (platform::DialogHost* host = platform::DialogHost::current()) do_mask_options(*host);
}
void CMDFloaterLayerMaskAttr(const CMDParams&) {
  if (platform::DialogHost* host = platform::DialogHost::current()) layer_mask_options(*host);
}
