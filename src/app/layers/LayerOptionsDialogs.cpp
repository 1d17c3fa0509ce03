/*
 * Runs the options dialogs for ordinary, watercolour and liquid-ink layers and the document
 * information dialog. A layer dialog is filled by open_layer_dialog, loops until OK or Cancel, and
 * is read by read_common into a LayerOptionsResult, which apply then puts into the layer with an
 * undo frame and a script record. Map flags, and the mask mode of ordinary layers, are set inside
 * the dialog functions on OK, before apply runs. The overloads without a host use the current one
 * and return false when there is none.
 */
#include "app/layers/LayerOptionsDialogs.h"

#include <cstring>
#include <memory>

#include "app/core/CommandsGeneric.h"
#include "app/commands/CommandsMenuState.h"
#include "app/core/SmallUtilities.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/NumericFields.h"
#include "picture/commands/FloaterAttributes.h"
#include "picture/commands/LayerBounds.h"
#include "picture/commands/LayerOpTokens.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "palettes/sliders/DialogSliderBounds.h"
#include "palettes/sliders/LegacySlider.h"
#include "palettes/sliders/SliderProcedures.h"
#include "strokes/MediaLayers.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "resources/ResourceIds.h"

namespace {

constexpr std::uint32_t kMapRegion = 0x400, kMapRect = 0x800, kMapOval = 0x1000, kMapPolygon = 0x2000;
// The same value as kMapRect, but tested in the canvas's flags and not in a layer's.
constexpr std::uint32_t kMapDefault = 0x800;  // on the document
constexpr std::uint32_t kMapShapes = kMapRect | kMapOval | kMapPolygon;
constexpr short kMenuTextLayerOptions = 91;
constexpr short kLabelList = 25, kNoteLabel = 9, kLinkLabel = 10;

enum CommonItem { kOk = 1, kCancel = 2, kName = 3, kTop = 4, kLeft = 5, kNote = 6 };
enum LayerItem { kRegion = 7, kRect = 8, kOval = 9, kPolygon = 10, kFirstLabel = 11, kNoteLabelItem = 14 };
// Masking radio buttons and the modes they choose.
constexpr int kMaskItems[3] = {18, 19, 20};
// Paired with kMaskItems by index and not in numeric order: item 19 chooses mode 2 and item 20
// mode 1.
constexpr short kMaskModes[3] = {0, 2, 1};
constexpr int kWaterFirstLabel = 7;
// The liquid-ink dialog's sliders (user items) and their labels in string list 2.
enum InkItem { kThresholdItem = 7, kAmountItem = 8, kInkFirstLabel = 9 };
constexpr short kSliderLabels = 2, kThresholdLabel = 171, kAmountLabel = 172;
// Slider values are fixed point with 65536 as 1.0: the range is -0.5 to 2.0, and the step 65536 /
// 100 = 655 is just under 0.01.
constexpr long kThresholdMin = -32768, kThresholdMax = 131072, kThresholdStep = 0x10000 / 100;
// 655360 / 65536 gives a top of 10.0; the step of 6553 is just under 0.1.
constexpr long kAmountMax = 655360, kAmountStep = 0x10000 / 10;
enum InfoItem { kInfoNote = 3, kInfoFile = 4, kInfoDefault = 5 };

// The first byte of a note is its length and the text follows; no note reads as empty text.
std::string note_text(const unsigned char* note) {
  return note ? std::string(reinterpret_cast<const char*>(note + 1), note[0]) : std::string();
}

// A length-prefixed copy of at most 255 bytes, never cutting a character.
void to_pascal(const std::string& text, unsigned char out[256]) {
  // text[n] is the first byte left out; while it continues a character, the cut moves back. With
  // 254 plain letters and a two-byte character, n goes from 255 to 254 and the whole character is
  // dropped.
  std::size_t n = std::min<std::size_t>(text.size(), 255);
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  out[0] = static_cast<unsigned char>(n);
  std::memcpy(out + 1, text.data(), n);
}

// The dialog opened as the three layer dialogs open: fields filled, the name selected.
std::unique_ptr<platform::Dialog> open_layer_dialog(platform::DialogHost& host, short id, cruiser* item) {
  // The cast to layer is made only for a kind with its own planes that is not a group; apply and
  // method_of keep the same rule.
  if (kind_of(item).own_planes && !kind_of(item).group)
    recompute_mask_bounds(static_cast<layer*>(item), false);
  std::unique_ptr<platform::Dialog> d = GetCenterDialogNoShow(host, id);
  if (!d) return nullptr;
  d->setItemText(kName, item->name.ToUTF8());
  d->setItemText(kTop, std::to_string(item->bounds.top));
  d->setItemText(kLeft, std::to_string(item->bounds.left));
  d->setItemText(kNote, note_text(item->note));
  d->selectText(kName, 0, 32767);
  set_arrow_cursor();
  d->show();
  return d;
}

// OK with a name that is not too long and a position of whole numbers in range; a bad field
// keeps the dialog open (its message already shown).
bool read_common(platform::Dialog& d, LayerOptionsResult& out) {
  const std::string name = d.itemText(kName);
  // The limit counts characters, not bytes, so accented letters do not shorten the name allowed.
  if (utf8_characters(name) > std::size_t(kLayerNameCharacters)) {
    stop_alrt(resources::kAlrtLayerNameTooLong);
    return false;
  }
  DialogEditText top(d, kTop), left(d, kLeft);
  // A bad top skips the check of left, so one field is reported at a time. Name and note reach
  // `out` only after both numbers pass.
  if (!GetShortIText(top, &out.top, -32768, 32767) || !GetShortIText(left, &out.left, -32768, 32767))
    return false;
  out.name = name;
  unsigned char note[256];
  // Going through the length-prefixed form cuts the note to 255 bytes here, so the result holds
  // just what the layer will be given.
  to_pascal(d.itemText(kNote), note);
  out.note = note_text(note);
  return true;
}

// A hit on a label selects its field's text.
void select_labelled(platform::Dialog& d, int hit, int first_label) {
  // The four labels follow the order of the fields from kName to kNote: with first label 11, a hit
  // on 13 selects item 3 + 2 = 5, the left position.
  if (hit >= first_label && hit < first_label + 4) d.selectText(kName + (hit - first_label), 0, 32767);
}

// The shape buttons can be used only while the region is on, and the polygon only for a shape
// layer. The note field's label changes as well, because the same field then holds a link.
void show_region(platform::Dialog& d, bool on, bool shape) {
  d.setItemValue(kRegion, on ? 1 : 0);
  d.setItemEnabled(kRect, on);
  d.setItemEnabled(kOval, on);
  d.setItemEnabled(kPolygon, on && shape);
  d.setItemText(kNoteLabelItem, EntryText(kLabelList, on ? kLinkLabel : kNoteLabel));
}

void choose(platform::Dialog& d, const int* items, int count, int chosen) {
  for (int i = 0; i < count; ++i) d.setItemValue(items[i], items[i] == chosen ? 1 : 0);
}

// Puts the change into a kind-16 frame and the layer, and records it. The frame keeps the note
// from before the change, so that undoing restores it.
void apply(cruiser* item, const LayerOptionsResult& r, short method) {
  canvas* doc = canvas::main_buffer;
  // The position is handled as an offset: a layer at top 100 given 130 moves by 30. Frame, layer
  // and script record all get these same two numbers.
  const short dv = short(r.top - item->bounds.top), dh = short(r.left - item->bounds.left);
  undo_stack_entry* frame = nullptr;
  // Without a document or a frame the change is still made, but it cannot be undone.
  if (doc && init_other_undo(doc, kUndoLayerOptions, kMenuTextLayerOptions, false)) {
    frame = top_undo_frame(doc);
    frame->layer_b = item;
    if (kind_of(item).own_planes && !kind_of(item).group) {
      auto* l = static_cast<layer*>(item);
      frame->saved_mask_flags[0] = l->use_mask ? 1 : 0;
      frame->saved_mask_flags[1] = l->mask_inverted ? 1 : 0;
    }
    // Taken before change_float_item runs, as afterwards the old name is gone.
    frame->saved_name = item->name;
    frame->saved_height = dv;
    frame->saved_width = dh;
  }
  TKVStringUTF8 name;
  name.Initialize(r.name.c_str(), true);
  const bool had_note = item->note != nullptr;
  // Zeroed, so a layer that had no note is saved in the frame as a note of length 0.
  unsigned char old_note[256] = {0};
  if (had_note) std::memcpy(old_note, item->note, std::size_t(item->note[0]) + 1);
  change_float_item(item, name, dv, dh, method);
  // An emptied note must still be passed on to replace the old one; only a layer with no note
  // before and none now is skipped.
  if (!r.note.empty() || had_note) {
    unsigned char note[256];
    to_pascal(r.note, note);
    item->AddNote(note);
    // A note already held by the frame is not overwritten. If the allocation fails, the change
    // stands and the frame simply has no note.
    if (frame && !frame->saved_note) {
      frame->saved_note = new (std::nothrow) unsigned char[256];
      if (frame->saved_note) std::memcpy(frame->saved_note, old_note, 256);
    }
  }
  unsigned char recorded[256];
  // When the name cannot be converted, its UTF-8 bytes are recorded instead, cut to 255.
  if (!name.ToPPtr(recorded)) to_pascal(r.name, recorded);
  rec_float_name(nullptr, recorded, dv, dh, method);
}

short method_of(cruiser* item) {
  return kind_of(item).own_planes && !kind_of(item).group ? static_cast<layer*>(item)->layer_composite_method
                                                          : 0;
}

}  // namespace

std::size_t utf8_characters(const std::string& text) {
  std::size_t n = 0;
  // Bytes of the form 10xxxxxx continue a character and are not counted: C3 A9 is two bytes but
  // one character.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

bool floating_picture_name_dialog(platform::DialogHost& host, cruiser* item, LayerOptionsResult& out) {
  if (!item) return false;
  std::unique_ptr<platform::Dialog> d = open_layer_dialog(host, resources::kDlogLayerOptions, item);
  if (!d) return false;
  // Set only once no early return is left; every way out of the loop below is a break, so the
  // matching call with false is always reached.
  modal_menu_state(true);
  const bool shape = kind_of(item).shape_item;
  bool region = (item->flags & kMapRegion) != 0;
  // If several shape bits are set, the first in this order wins; with none set the rectangle is
  // shown.
  int shape_item = (item->flags & kMapRect)      ? kRect
                   : (item->flags & kMapOval)    ? kOval
                   : (item->flags & kMapPolygon) ? kPolygon
                                                 : kRect;
  const int shapes[3] = {kRect, kOval, kPolygon};
  choose(*d, shapes, 3, shape_item);
  show_region(*d, region, shape);
  // Kept to tell on OK whether the mode changed. A mode not in kMaskModes shows the first button.
  const short start_mode = get_item_mask_value();
  int mask_item = kMaskItems[0];
  for (int i = 0; i < 3; ++i)
    if (kMaskModes[i] == start_mode) mask_item = kMaskItems[i];
  choose(*d, kMaskItems, 3, mask_item);
  bool ok = false;
  for (;;) {
    // Checked again on every pass, so OK is disabled as long as the name is empty.
    d->setItemEnabled(kOk, !d->itemText(kName).empty());
    const int hit = d->modal(StandardModalFilter());
    if (hit == kCancel) break;
    if (hit == kRegion) {
      region = !region;
      show_region(*d, region, shape);
    } else if (hit == kRect || hit == kOval || hit == kPolygon) {
      shape_item = hit;
      choose(*d, shapes, 3, shape_item);
    } else if (hit == kMaskItems[0] || hit == kMaskItems[1] || hit == kMaskItems[2]) {
      mask_item = hit;
      choose(*d, kMaskItems, 3, mask_item);
    } else if (hit == kOk) {
      if (!read_common(*d, out)) continue;
      if (region) {
        // The old shape bits are cleared first so that exactly one remains: 0x1400 (region, oval)
        // with the rectangle chosen becomes 0xC00.
        item->flags = (item->flags & ~kMapShapes) | kMapRegion;
        item->flags |= shape_item == kRect ? kMapRect : shape_item == kOval ? kMapOval : kMapPolygon;
      } else {
        // The shape bits stay as they were, so the dialog shows the same shape the next time it
        // opens.
        item->flags &= ~kMapRegion;
      }
      short mode = start_mode;
      for (int i = 0; i < 3; ++i)
        if (kMaskItems[i] == mask_item) mode = kMaskModes[i];
      // Called only for a real change; OK with the same button leaves the mask mode alone.
      if (mode != start_mode) external_set_item_mask(mode);
      ok = true;
      break;
    } else {
      select_labelled(*d, hit, kFirstLabel);
    }
  }
  modal_menu_state(false);
  return ok;
}

bool water_color_layer_name_dialog(platform::DialogHost& host, cruiser* item, LayerOptionsResult& out) {
  if (!item) return false;
  std::unique_ptr<platform::Dialog> d =
      open_layer_dialog(host, resources::kDlogWatercolourLayerOptions, item);
  if (!d) return false;
  for (;;) {
    d->setItemEnabled(kOk, !d->itemText(kName).empty());
    const int hit = d->modal(StandardModalFilter());
    if (hit == kCancel) return false;
    if (hit == kOk && read_common(*d, out)) {
      item->flags &= ~kMapRegion;
      return true;
    }
    // Also reached after OK with a bad field; item 1 lies below the first label, so nothing is
    // selected and the dialog goes on.
    select_labelled(*d, hit, kWaterFirstLabel);
  }
}

namespace {

// The ink sliders: the user item less a pixel at top and bottom, after its title and before a
// readout as wide as "99.00".
::Rect ink_slider_bounds(platform::Dialog& d, int item, short label) {
  return palettes::dialog_slider_bounds(d, item, kSliderLabels, label);
}

// Holds the slider values and owns the sliders. make_slider is given the addresses of `threshold`
// and `amount`, so the object must stay in place while the sliders live. The destructor copes with
// only one slider having been made.
struct InkSliders {
  long threshold = 0, amount = 0;
  slider* threshold_slider = nullptr;
  slider* amount_slider = nullptr;
  ~InkSliders() {
    if (threshold_slider) palettes::dispose_slider(threshold_slider);
    if (amount_slider) palettes::dispose_slider(amount_slider);
  }
};

}  // namespace

bool liquid_ink_layer_name_dialog(platform::DialogHost& host, cruiser* item, LayerOptionsResult& out,
                                  float& threshold, float& amount) {
  if (!item) return false;
  std::unique_ptr<platform::Dialog> d = open_layer_dialog(host, resources::kDlogLiquidInkLayerOptions, item);
  if (!d) return false;
  // Declared after the dialog, so it is destroyed first and the sliders are disposed of while
  // their dialog still exists.
  InkSliders ink;
  // Scaled to the sliders' fixed point, the half rounding to the nearest unit: 0.25 becomes 16384.
  ink.threshold = long(threshold * 65536.0f + 0.5f);
  ink.amount = long(amount * 65536.0f + 0.5f);
  ::Rect tb = ink_slider_bounds(*d, kThresholdItem, kThresholdLabel);
  ::Rect ab = ink_slider_bounds(*d, kAmountItem, kAmountLabel);
  const std::string threshold_title = EntryText(kSliderLabels, kThresholdLabel);
  const std::string amount_title = EntryText(kSliderLabels, kAmountLabel);
  ink.threshold_slider =
      palettes::make_slider(&tb, kThresholdMin, kThresholdMax, &ink.threshold, d.get(), nullptr,
                            threshold_title.c_str(), palettes::percent_report_proc, kThresholdStep);
  ink.amount_slider = palettes::make_slider(&ab, 0, kAmountMax, &ink.amount, d.get(), nullptr,
                                            amount_title.c_str(), palettes::percent_report_proc, kAmountStep);
  if (!ink.threshold_slider || !ink.amount_slider) return false;
  // Indexed by item number less kThresholdItem, which relies on the two slider items being
  // consecutive.
  slider* const by_item[2] = {ink.threshold_slider, ink.amount_slider};
  for (int i = 0; i < 2; ++i)
    d->setUserItemDraw(kThresholdItem + i,
                       [s = by_item[i]](platform::Dialog&, int, cairo_t*) { palettes::draw_slider(s); });
  // A press on a slider is tracked from where it landed.
  Point press{0, 0};
  const platform::ModalFilter filter = PressNotingModalFilter(press);
  modal_menu_state(true);
  bool ok = false;
  for (;;) {
    d->setItemEnabled(kOk, !d->itemText(kName).empty());
    const int hit = d->modal(filter);
    // A hit of 0 ends the dialog like Cancel, leaving the caller's threshold and amount unchanged.
    if (hit == kCancel || hit == 0) break;
    if (hit == kThresholdItem || hit == kAmountItem) {
      slider* s = by_item[hit - kThresholdItem];
      if (palettes::pt_in_slider(press, s)) palettes::track_slider(s, &press);
    } else if (hit == kOk) {
      if (!read_common(*d, out)) continue;
      item->flags &= ~kMapRegion;
      // Scaled back only on an accepted OK: 98304 becomes 1.5.
      threshold = float(ink.threshold) / 65536.0f;
      amount = float(ink.amount) / 65536.0f;
      ok = true;
      break;
    } else {
      select_labelled(*d, hit, kInkFirstLabel);
    }
  }
  modal_menu_state(false);
  return ok;
}

bool do_liquid_ink_layer_options(platform::DialogHost& host, cruiser* item) {
  // The cast gives null for no item or another kind of layer, and the function then returns false.
  auto* ink = dynamic_cast<liquid_ink_layer*>(item);
  if (!ink) return false;
  LayerOptionsResult r;
  // The dialog works on copies, so cancelling leaves the layer's own values alone.
  float threshold = ink->threshold, amount = ink->amount;
  if (!liquid_ink_layer_name_dialog(host, item, r, threshold, amount)) return false;
  // OK here leaves the layer with composite method 0.
  apply(item, r, 0);
  ink->threshold = threshold;
  ink->amount = amount;
  // Both values must be in the layer before it is drawn again.
  ink->m2d_draw_R(nullptr);
  rec_liquid_ink_options(nullptr, threshold, amount);
  if (canvas* doc = canvas::main_buffer) doc->Invalidate();
  return true;
}
bool do_liquid_ink_layer_options(cruiser* item) {
  platform::DialogHost* host = platform::DialogHost::current();
  return host && do_liquid_ink_layer_options(*host, item);
}

bool do_floater_options(platform::DialogHost& host, cruiser* item) {
  LayerOptionsResult r;
  if (!floating_picture_name_dialog(host, item, r)) return false;
  apply(item, r, method_of(item));
  return true;
}

bool do_water_color_layer_options(platform::DialogHost& host, cruiser* item) {
  LayerOptionsResult r;
  if (!water_color_layer_name_dialog(host, item, r)) return false;
  apply(item, r, method_of(item));
  if (canvas* doc = canvas::main_buffer) doc->Invalidate();
  return true;
}

// True means that the dialog was shown, even if the user cancelled; false means no document or no
// dialog.
bool get_picture_info(platform::DialogHost& host) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return false;
  std::unique_ptr<platform::Dialog> d = GetCenterDialogNoShow(host, resources::kDlogDocumentInformation);
  if (!d) return false;
  d->setItemText(kInfoNote, note_text(doc->note));
  unsigned char file[256];
  filename2mac(doc->getFileName().ToUTF8(), file);
  // The converted file name is length-prefixed, so its text starts at the second byte.
  d->setItemText(kInfoFile, std::string(reinterpret_cast<char*>(file + 1), file[0]));
  d->setItemValue(kInfoDefault, (doc->flags & kMapDefault) ? 1 : 0);
  d->selectText(kInfoNote, 0, 32767);
  set_arrow_cursor();
  d->show();
  modal_menu_state(true);
  for (;;) {
    const int hit = d->modal(StandardModalFilter());
    if (hit == kCancel) break;
    if (hit == kOk) {
      unsigned char note[256];
      to_pascal(d->itemText(kInfoNote), note);
      doc->AddNote(note);
      if (d->itemValue(kInfoDefault)) doc->flags |= kMapDefault;
      else doc->flags &= ~kMapDefault;
      // OK marks the document changed even when nothing was edited.
      doc->changed = true;
      break;
    }
  }
  modal_menu_state(false);
  return true;
}

bool do_floater_options(cruiser* item) {
  platform::DialogHost* host = platform::DialogHost::current();
  return host && do_floater_options(*host, item);
}
bool do_water_color_layer_options(cruiser* item) {
  platform::DialogHost* host = platform::DialogHost::current();
  return host && do_water_color_layer_options(*host, item);
}
bool get_picture_info() {
  platform::DialogHost* host = platform::DialogHost::current();
  return host && get_picture_info(*host);
}

void CMDGetInfo(const CMDParams&) { get_picture_info(); }

void CMDFloaterAttributes(const CMDParams&) {
  canvas* doc = canvas::main_buffer;
  cruiser* item = doc ? doc->current_layer : nullptr;
  if (!item) return;
  const LayerKind& kind = kind_of(item);
  // Watercolour layers have their own dialog. Liquid-ink, plug-in and shape layers are left to
  // CMDPluginFloaterOptions, text layers get no dialog here, and the remaining kinds, groups among
  // them, use the general one.
  if (kind.medium == LayerMedium::kWatercolour) do_water_color_layer_options(item);
  else if (kind.medium == LayerMedium::kLiquidInk || kind.plugin_item || kind.text_item || kind.shape_item)
    return;
  else do_floater_options(item);
}
