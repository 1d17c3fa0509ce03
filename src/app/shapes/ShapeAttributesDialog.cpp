/*
 * Runs the modal dialog that edits shape attributes, either of the selected shapes or of the
 * defaults for new ones. The shared shape_working() values are filled by a scan; a control then
 * stores its new value there, marks it as no longer mixed, and Session::apply gives it to the
 * selected shapes at once. The undo step is therefore opened before the scan, and Cancel takes it
 * back. For the defaults, changes stay in the working values until OK. Meanwhile the palette is
 * tied to the focused swatch until the loop ends.
 */
#include "app/shapes/ShapeAttributesDialog.h"

#include <cairo.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "app/shapes/PaletteFollowsSwatches.h"
#include "app/shapes/SwatchPresses.h"
#include "colour/ColourHooks.h"
#include "framework/IndexString.h"
#include "palettes/sliders/LegacySlider.h"
#include "palettes/sliders/SliderProcedures.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "selection/hooks/SelectionViewHooks.h"
#include "shapes/ShapeAttrTokens.h"
#include "shapes/ShapeAttributes.h"
#include "shapes/ShapePrefs.h"
#include "shapes/ShapePropertyBar.h"
#include "shapes/ShapesState.h"

namespace {

// Item numbers shared by both dialogs. The caps are items 6 to 8 and the joins 9 to 11, in the
// order of their stored values, so item minus the group's first item is the value.
enum Item : int {
  kOk = 1,
  kCancel = 2,
  kStrokeSwatch = 3,
  kStrokeBox = 4,
  kStrokeOpacity = 5,
  kFirstCap = 6,
  kFirstJoin = 9,
  kWidth = 12,
  kMiter = 13,
  kFillSwatch = 14,
  kFillBox = 15,
  kFillOpacity = 16,
  kNonZero = 17,
  kEvenOdd = 18,
  kFlatness = 19,
  kName = 20,
  kSetAsDefaults = 21,
};

constexpr short kTitles = 1, kDefaultsTitle = 555, kShapesTitle = 556, kMixedName = 6;
constexpr short kSliderLabels = 2, kFirstSliderLabel = 130;
// Entries of string list 1: what the colour chooser asks for each swatch.
constexpr short kStrokePrompt = 535, kFillPrompt = 536;
// Red, green and blue from 0 to 1; the green is 46260 on a 16-bit scale, about 0.706.
constexpr double kFocusOrange[3] = {1.0, 46260 / 65535.0, 0.0};

// The attributes the dialog can change, in the order of the changed marks.
enum Attribute {
  kHasStroke,
  kStroke,
  kStrokeOp,
  kCap,
  kJoin,
  kStrokeWidth,
  kMiterLimit,
  kHasFill,
  kFill,
  kFillOp,
  kWinding,
  kFlat,
  kNameMark,
  kAttributeCount
};

// A row's place in kSliders is also its index in Session's values and sliders and the number the
// dialog's default case tests, so moving a row means changing all of them.
struct SliderRow {
  Item item;
  long min, max, step;
  palettes::slider_report_proc report;
};

// Opacities 0 to 1.0 in percent, width 0 to 50 in hundredths, miter limit 0 to 50 in tenths,
// flatness 0 to 100 in whole steps.
SliderRow const kSliders[] = {
    {kStrokeOpacity, 0, 65536, 256, palettes::percent_report_proc},
    {kWidth, 0, 50 << 16, 655, palettes::f42_report_proc},
    {kMiter, 0, 50 << 16, 6554, palettes::f41_report_proc},
    {kFillOpacity, 0, 65536, 256, palettes::percent_report_proc},
    {kFlatness, 0, 100 << 16, 1 << 16, palettes::integer_pixels_report_proc},
};

std::string Text(short list, short index) {
  std::wstring text;
  GetIndexString(text, list, index);
  TKVStringUTF8 utf8(text);
  return utf8.ToUTF8();
}

// Turns x, y, width and height into top, left, bottom and right, one pixel in on each side: x 10,
// y 20, width 100, height 16 gives 21, 11, 35, 109.
Rect Inset(platform::Rect const& r) {
  return Rect{short(r.y + 1), short(r.x + 1), short(r.y + r.height - 1), short(r.x + r.width - 1)};
}

// One run of the dialog: the slider values it shows, what changed, where the focus is.
struct Session {
  bool defaults = false;
  canvas* doc = nullptr;
  // Each slider is made with a pointer to its entry here, so the Session must stay in place while
  // the sliders exist.
  std::array<long, 5> values{};
  std::array<slider*, 5> sliders{};
  std::array<bool, kAttributeCount> changed{};
  int focus = kFillSwatch;
  platform::Point press{};
  SwatchPresses presses;

  // Also covers the early returns: when a slider cannot be made, the ones before it are disposed
  // of here and the rest are still null.
  ~Session() {
    for (slider*& s : sliders)
      if (s) palettes::dispose_slider(s);
  }

  // Gives the working value of one attribute to the selected shapes at once (shape mode only).
  void apply(Attribute a, void (*set)(cruiser*)) {
    // Marked for the defaults too, since the swatches read the marks when they are drawn; the
    // shapes are touched only past the next line.
    changed[std::size_t(a)] = true;
    if (defaults || !doc) return;
    // The static carries the setter into a lambda that captures nothing and so can convert to a
    // plain function pointer. It is assigned on every call, as an initialiser would run only the
    // first time.
    static void (*setter)(cruiser*);
    setter = set;
    for_each_selected_shape_item(doc, [](cruiser* item) {
      // The item is invalidated on both sides of the setter, because a new stroke width, for one,
      // can change the area it covers.
      shape_inval_proc(item);
      setter(item);
      shape_inval_bounds_proc(item);
    });
  }
};

// The dialog's changes as the attribute step, in the step's order of attributes.
void RecordChanges(std::array<bool, kAttributeCount> const& changed) {
  // The step's order differs from the enum's: the stroke width is changed[5] but present[2], so
  // the marks cannot be copied across as they are.
  static constexpr Attribute kOrder[kShapeAttrCount] = {
      kHasStroke, kStroke, kStrokeWidth, kStrokeOp, kCap,  kJoin,    kMiterLimit,
      kHasFill,   kFill,   kFillOp,      kWinding,  kFlat, kNameMark};
  bool present[kShapeAttrCount] = {};
  bool any = false;
  // Sets present[i] and gathers it into any in one go; with no mark set, nothing is recorded.
  for (int i = 0; i < kShapeAttrCount; ++i) any |= present[i] = changed[std::size_t(kOrder[i])];
  if (any) rec_set_shape_attributes(present);
}

// Scans the template of new shapes as if it were the one selected shape, so the dialog reads its
// values the same way in both modes. Without a template the values stay as begin_shape_scan leaves
// them.
void LoadDefaults() {
  shape_working_values& w = shape_working();
  begin_shape_scan();
  if (shape_defaults) shape_common_features_scan(shape_defaults);
  short const tool = view_current_tool();
  // With tool 9 or 10 current, the preferences decide fill and stroke instead of the template;
  // either of the two flags is enough to turn one on.
  if (tool == 9 || tool == 10) {
    w.sn_has_fill = (shapes_preferences.tool_flags & (kPenShapesFill | kClosingFills)) ? 1 : 0;
    w.sn_has_stroke = (shapes_preferences.tool_flags & (kPenShapesStroke | kClosingStrokes)) ? 1 : 0;
  }
}

void DrawSwatch(cairo_t* cr, platform::Rect r, std::uint32_t colour, bool mixed, bool focused) {
  cairo_save(cr);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgb(cr, 0, 0, 0);
  // The half pixels put the one-pixel line on whole pixels. In a swatch 20 wide it runs from 3.5
  // to 16.5, the colour fills 4 to 16, and the two-pixel outer frame covers 0 to 2 and 18 to 20.
  cairo_rectangle(cr, r.x + 3.5, r.y + 3.5, r.width - 7, r.height - 7);
  cairo_stroke(cr);
  // Shapes that differ in colour have no one colour to show, so the swatch is white with a black
  // cross.
  if (mixed) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, r.x + 4, r.y + 4, r.width - 8, r.height - 8);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, r.x + 4, r.y + 4);
    cairo_line_to(cr, r.x + r.width - 4, r.y + r.height - 4);
    cairo_move_to(cr, r.x + r.width - 4, r.y + 4);
    cairo_line_to(cr, r.x + 4, r.y + r.height - 4);
    cairo_stroke(cr);
  } else {
    cairo_set_source_rgb(cr, ((colour >> 16) & 255) / 255.0, ((colour >> 8) & 255) / 255.0,
                         (colour & 255) / 255.0);
    cairo_rectangle(cr, r.x + 4, r.y + 4, r.width - 8, r.height - 8);
    cairo_fill(cr);
  }
  // The focused swatch takes the palette's colours: a dashed orange frame around it.
  cairo_set_line_width(cr, 2);
  if (focused) {
    double const dash[] = {2, 2};
    cairo_set_source_rgb(cr, kFocusOrange[0], kFocusOrange[1], kFocusOrange[2]);
    cairo_set_dash(cr, dash, 2, 0);
  } else {
    // An unfocused swatch still gets a solid frame, which paints over the dashes left from when it
    // had the focus.
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
  }
  cairo_rectangle(cr, r.x + 1, r.y + 1, r.width - 2, r.height - 2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A mixed attribute leaves its whole group of buttons off, and a mixed box shows as off. A cap of
// 1 shared by all shapes turns on item 7 alone.
void ShowChoices(platform::Dialog& d) {
  shape_working_values const& w = shape_working();
  d.setItemValue(kStrokeBox, w.sn_has_stroke && w.sn_is_single_has_stroke ? 1 : 0);
  d.setItemValue(kFillBox, w.sn_has_fill && w.sn_is_single_has_fill ? 1 : 0);
  for (int i = 0; i < 3; ++i) {
    d.setItemValue(kFirstCap + i, w.sn_is_single_cap && w.sn_cap == i ? 1 : 0);
    d.setItemValue(kFirstJoin + i, w.sn_is_single_join && w.sn_join == i ? 1 : 0);
  }
  d.setItemValue(kNonZero, w.sn_is_single_even_odd_fill && !w.sn_even_odd_fill ? 1 : 0);
  d.setItemValue(kEvenOdd, w.sn_is_single_even_odd_fill && w.sn_even_odd_fill ? 1 : 0);
}

}  // namespace

// Once the undo step is open, each way out other than OK must go through undo(true), or the step
// and the changes already applied would stay behind. The check for an active modal menu state
// keeps a second run from starting over the first, as both would share the working values.
bool shape_name_dialog(bool defaults) {
  if (in_modal_menu_state) return false;
  platform::DialogHost* host = platform::DialogHost::current();
  canvas* doc = canvas::main_buffer;
  if (!host || (!defaults && !doc)) return false;
  Session s;
  s.defaults = defaults;
  s.doc = doc;
  shape_working_values& w = shape_working();
  if (defaults) {
    LoadDefaults();
  } else {
    // Without its undo step Cancel could not put the shapes back, nor would it find this step to
    // take back: the dialog is not opened.
    if (!init_other_undo(doc, kUndoShapeAttributes, kUndoTextShapeAttributes, false)) return false;
    // The shapes' attributes are saved before anything can change them; the scan that follows
    // finds what they share and what is mixed.
    for_each_selected_shape_item(doc, shape_attr_undo_proc);
    begin_shape_scan();
    for_each_selected_shape_item(doc, shape_common_features_scan);
  }
  std::unique_ptr<platform::Dialog> dialog =
      GetCenterDialogNoShow(*host, defaults ? kShapeDefaultsDialog : kShapeAttributesDialog);
  if (!dialog) {
    // No shape has changed yet, but the undo step is already open and has to go.
    if (!defaults) undo(true);
    return false;
  }
  platform::Dialog& d = *dialog;
  d.setTitle(Text(kTitles, defaults ? kDefaultsTitle : kShapesTitle));
  d.setItemHidden(kSetAsDefaults, defaults);
  // A mixed value starts its slider at 0.
  s.values = {w.sn_is_single_stroke_opacity ? long(w.sn_stroke_opacity) + (w.sn_stroke_opacity == 0xFFFF) : 0,
              w.sn_is_single_stroke_width ? long(w.sn_stroke_width) : 0,
              w.sn_is_single_miter_limit ? long(w.sn_miter_limit) : 0,
              w.sn_is_single_fill_opacity ? long(w.sn_fill_opacity) + (w.sn_fill_opacity == 0xFFFF) : 0,
              w.sn_is_single_flatness ? long(w.sn_flatness) : 0};
  for (std::size_t i = 0; i < std::size(kSliders); ++i) {
    Rect bounds = Inset(d.itemRect(kSliders[i].item));
    std::string const title = Text(kSliderLabels, short(kFirstSliderLabel + i));
    s.sliders[i] = palettes::make_slider(&bounds, kSliders[i].min, kSliders[i].max, &s.values[i], &d, nullptr,
                                         title.c_str(), kSliders[i].report, kSliders[i].step);
    if (!s.sliders[i]) {
      host_stop_alert(11);
      if (!defaults) undo(true);
      return false;
    }
    d.setUserItemDraw(kSliders[i].item,
                      [&s, i](platform::Dialog&, int, cairo_t*) { palettes::draw_slider(s.sliders[i]); });
  }
  // The stroke gets the focus when all the shapes have a stroke of some width and the fill is
  // absent or mixed; in other cases it is the fill.
  s.focus = w.sn_has_stroke && w.sn_is_single_has_stroke && w.sn_stroke_width > 0 &&
                    (!w.sn_has_fill || !w.sn_is_single_has_fill)
                ? kStrokeSwatch
                : kFillSwatch;
  // A colour picked in the palette goes to the focused swatch.
  std::optional<PaletteFollowsSwatches> palette;
  // The callback holds references to the session, the working values and the dialog, so the
  // palette has to be released before the dialog is. It looks up the focus at the time of the
  // pick, not of its creation.
  palette.emplace(w.sn_stroke, w.sn_fill, s.focus == kStrokeSwatch, [&](std::uint32_t rgb) {
    bool const stroke = s.focus == kStrokeSwatch;
    (stroke ? w.sn_stroke : w.sn_fill) = rgb;
    (stroke ? w.sn_is_single_stroke : w.sn_is_single_fill) = true;
    s.apply(stroke ? kStroke : kFill, stroke ? set_stroke_proc : set_fill_proc);
    d.drawItem(s.focus);
  });
  for (int item : {kStrokeSwatch, kFillSwatch})
    d.setUserItemDraw(item, [&s](platform::Dialog& dd, int it, cairo_t* cr) {
      shape_working_values const& v = shape_working();
      bool const stroke = it == kStrokeSwatch;
      DrawSwatch(
          cr, dd.itemRect(it), stroke ? v.sn_stroke : v.sn_fill,
          !(stroke ? v.sn_is_single_stroke : v.sn_is_single_fill) && !s.changed[stroke ? kStroke : kFill],
          s.focus == it);
    });
  ShowChoices(d);
  // The stored name is a length byte followed by its characters. The text shown first is kept, so
  // that on OK a name typed over the mixed-name text can be told from that text left alone.
  std::string const initial_name =
      w.sn_is_single_name ? std::string(reinterpret_cast<char const*>(w.sn_name + 1), w.sn_name[0])
                          : Text(kTitles, kMixedName);
  d.setItemText(kName, initial_name);
  d.show();
  modal_menu_state(true);
  platform::ModalFilter const keys = StandardModalFilter();
  auto const filter = [&](platform::Dialog& dd, platform::Event& e, int& hit) {
    // modal() returns just the item number, but a slider needs the place of the press. It is kept
    // here relative to the dialog's content, the system the item rectangles use.
    if (e.type == platform::EventType::MouseDown) {
      platform::Rect const content = dd.contentBounds();
      s.press = platform::Point{e.where.x - content.x, e.where.y - content.y};
    }
    // Sees each event before the standard filter, so that the double-click test does not depend on
    // what that filter does with it.
    s.presses.see(e);
    return keys(dd, e, hit);
  };
  bool accepted = false;
  for (;;) {
    int const item = d.modal(filter);
    // Item 0 leaves the dialog the same way as Cancel.
    if (item == 0 || item == kCancel) break;
    if (item == kOk) {
      accepted = true;
      break;
    }
    // The setters are given no value, so an attribute's case must store the new one in the working
    // values, and mark it as shared, before it calls apply.
    switch (item) {
      case kStrokeBox:
        // The box has toggled itself.
        w.sn_has_stroke = d.itemValue(kStrokeBox) ? 1 : 0;
        w.sn_is_single_has_stroke = true;
        s.apply(kHasStroke, set_has_stroke_proc);
        break;
      case kFillBox:
        // The box has toggled itself.
        w.sn_has_fill = d.itemValue(kFillBox) ? 1 : 0;
        w.sn_is_single_has_fill = true;
        s.apply(kHasFill, set_has_fill_proc);
        break;
      case kFirstCap:
      case kFirstCap + 1:
      case kFirstCap + 2:
        // Item 7, for example, gives cap 1. The buttons do not switch each other off, so
        // ShowChoices then sets the whole group.
        w.sn_cap = std::uint16_t(item - kFirstCap);
        w.sn_is_single_cap = true;
        s.apply(kCap, set_cap_proc);
        ShowChoices(d);
        break;
      case kFirstJoin:
      case kFirstJoin + 1:
      case kFirstJoin + 2:
        w.sn_join = std::uint16_t(item - kFirstJoin);
        w.sn_is_single_join = true;
        s.apply(kJoin, set_join_proc);
        ShowChoices(d);
        break;
      case kNonZero:
      case kEvenOdd:
        w.sn_even_odd_fill = item == kEvenOdd ? 1 : 0;
        w.sn_is_single_even_odd_fill = true;
        s.apply(kWinding, set_even_odd_fill_proc);
        ShowChoices(d);
        break;
      case kStrokeSwatch:
      case kFillSwatch: {
        bool const stroke = item == kStrokeSwatch;
        int const was = s.focus;
        s.focus = item;
        palette->focus(stroke);
        // The focus has already moved, so this draws the old swatch without its orange frame.
        if (was != item) d.drawItem(was);
        // One press focuses the swatch; the chooser waits for a double click on it.
        if (was != item || !s.presses.doubled()) {
          d.drawItem(item);
          break;
        }
        // The chooser writes to a copy; when it is cancelled or not installed, the working colour
        // and the shapes stay as they are.
        std::uint32_t& colour = stroke ? w.sn_stroke : w.sn_fill;
        std::uint32_t chosen = colour;
        std::string const prompt = EntryText(1, stroke ? kStrokePrompt : kFillPrompt);
        if (auto choose = colour_hooks().choose_local_color;
            choose && choose(colour, &chosen, prompt.c_str())) {
          // Keeps red, green and blue and clears the top byte: 0xFF336699 is stored as 0x00336699.
          colour = chosen & 0x00FFFFFFu;
          (stroke ? w.sn_is_single_stroke : w.sn_is_single_fill) = true;
          s.apply(stroke ? kStroke : kFill, stroke ? set_stroke_proc : set_fill_proc);
          // This colour did not come from the palette, which has to be told to show it.
          palette->show(stroke, colour);
        }
        d.drawItem(item);
        break;
      }
      case kSetAsDefaults:
        // Takes effect at once and leaves the dialog open. The palette's keep mark is not cleared
        // again, so the palette keeps the swatches' colours even when Cancel follows.
        set_shape_defaults();
        rec_set_default_shape_attributes();
        palette->keep_colours();
        break;
      default:
        for (std::size_t i = 0; i < std::size(kSliders); ++i) {
          if (item != kSliders[i].item) continue;
          // The point takes the vertical coordinate first. Tracking writes the result through the
          // pointer the slider was made with, so it is read from s.values afterwards.
          Point where{short(s.press.y), short(s.press.x)};
          palettes::track_slider(s.sliders[i], &where);
          long const v = s.values[i];
          if (i == 0 || i == 3) {
            // The slider's full 65536 does not fit in 16 bits and the cast alone would make it 0,
            // so it is held at 0xFFFF. On opening, 0xFFFF is raised by one again so that the
            // slider reaches its end.
            auto const opacity = std::uint16_t(std::min<long>(v, 0xFFFF));
            (i == 0 ? w.sn_stroke_opacity : w.sn_fill_opacity) = opacity;
            (i == 0 ? w.sn_is_single_stroke_opacity : w.sn_is_single_fill_opacity) = true;
            s.apply(i == 0 ? kStrokeOp : kFillOp, i == 0 ? set_stroke_opacity_proc : set_fill_opacity_proc);
          } else if (i == 1) {
            w.sn_stroke_width = std::int32_t(v);
            w.sn_is_single_stroke_width = true;
            s.apply(kStrokeWidth, set_stroke_width_proc);
          } else if (i == 2) {
            w.sn_miter_limit = std::int32_t(v);
            w.sn_is_single_miter_limit = true;
            s.apply(kMiterLimit, set_miter_limit_proc);
          } else {
            w.sn_flatness = std::int32_t(v);
            w.sn_is_single_flatness = true;
            s.apply(kFlat, set_flatness_proc);
          }
        }
        break;
    }
  }
  modal_menu_state(false);
  // The palette is itself again before the defaults hand it their colours.
  palette.reset();
  // The name is read once, on leaving, and has to be fetched while the dialog still exists.
  std::string const name = d.itemText(kName);
  dialog.reset();
  if (accepted) {
    // A name typed over a mixed one is applied too.
    if (w.sn_is_single_name || name != initial_name) {
      // The length byte allows 255 bytes, and the cut must not split a UTF-8 character. With a
      // two-byte character at 254 and 255, n starts at 255, finds a continuation byte there and
      // steps back to 254, dropping the character whole.
      std::size_t n = std::min<std::size_t>(name.size(), 255);
      while (n > 0 && n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
      w.sn_name[0] = static_cast<unsigned char>(n);
      std::copy_n(name.data(), n, w.sn_name + 1);
      w.sn_is_single_name = true;
      s.apply(kNameMark, set_name_proc);
    }
    if (defaults) {
      set_shape_defaults();
      rec_set_default_shape_attributes();
    } else {
      // The shapes already have their new values from apply; what remains is to record which
      // attributes changed.
      RecordChanges(s.changed);
      doc->changed = true;
      host_flo_reset(true);
      host_menu_update();
    }
  } else if (!defaults) {
    undo(true);
  }
  // Redraws the whole picture after OK and Cancel alike; the defaults can be edited with no
  // document open.
  if (doc) {
    Rect all{0, 0, doc->height, doc->width};
    inval_picture_rect(doc, &all);
  }
  return accepted;
}
