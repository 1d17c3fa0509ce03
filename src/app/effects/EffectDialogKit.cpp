/*
 * Supplies the working functions behind the effect dialogs' table of entries, and the event filter
 * their modal loop runs. An event goes first to whoever follows the document window, then to the
 * preview pane if it is a press, then to the standard keys and the dialog's own items. The filter
 * notes where a press in the dialog fell, and slider and press tracking start from that note once
 * the loop has returned an item. Callbacks, press flags and the table itself sit in one shared
 * state, which the two scoped classes fill on construction and clear on destruction.
 */
#include "app/effects/EffectDialogKit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/core/DialogPopups.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/NumberText.h"
#include "app/dialogs/NumericFields.h"
#include "app/effects/EffectDialogsState.h"
#include "app/effects/PreviewPane.h"
#include "colour/ColourPicker.h"
#include "colour/CurrentColors.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/PictureComposites.h"
#include "raster/colour/ColourModel.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "palettes/WindowObjects.h"
#include "palettes/sliders/LegacySlider.h"
#include "palettes/sliders/SliderProcedures.h"
#include "platform/dialogs/Dialog.h"
#include "platform/backends/Backend.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/windows/Frame.h"
#include "workspace/WorkspaceHost.h"

namespace {

// Point takes the vertical coordinate first, so the two change places: a press noted as x 30, y 12
// becomes Point{12, 30}.
Point LastPress() {
  const platform::Point at = effect_dialogs_state().last_press;
  return Point{short(at.y), short(at.x)};
}

// Ownership passes to the caller through release(). The error text is dropped here, so a failed
// load shows only as null, the same answer as having no dialog host.
platform::Dialog* LoadDialog(short id) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return nullptr;
  std::string error;
  return platform::Dialog::load(*host, id, error, platform::Dialog::Showing::Hidden).release();
}

// The current document's edit area when global point `at` lies in its window's content, with the
// point in that content's coordinates.
TsryEditArea* DocumentWindowAt(platform::Point at, platform::Point* local) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  canvas* doc = canvas::main_buffer;
  // The edit area must show the canvas that is the current document; otherwise the point would be
  // measured in another document's window.
  if (!area || !doc || area->GetCanvas() != doc || !area->GetWindow()) return nullptr;
  const platform::Rect content = platform::contentRect(*area->GetWindow());
  if (!content.contains(at)) return nullptr;
  // A palette or another window in front of it takes the press itself.
  if (platform::Backend* b = window_object_hooks().backend;
      b && b->screen().windowAt(at) != area->GetWindow())
    return nullptr;
  if (local) *local = platform::Point{at.x - content.x, at.y - content.y};
  return area;
}

// A press in the content of the document's window, its drag and its release go to the dialog's
// follower of presses.
bool FollowDocumentPress(platform::Dialog& d, const platform::Event& e) {
  EffectDialogsState& s = effect_dialogs_state();
  if (!s.document_press) return false;
  TsryEditArea* area = TsryEditArea::GetCurrent();
  platform::Point local{};
  switch (e.type) {
    case platform::EventType::MouseDown:
      // Only the press is tested against the window. Once pressing is set, moves and the release
      // are followed wherever the pointer goes, so with the content's left edge at 200 a move to
      // 190 is handed on as x -10.
      if (d.contentBounds().contains(e.where) || !DocumentWindowAt(e.where, &local)) return false;
      s.pressing = true;
      s.document_press(DocumentPress::Down, local);
      return true;
    case platform::EventType::MouseMoved:
    case platform::EventType::MouseUp: {
      if (!s.pressing) return false;
      if (area && area->GetWindow()) {
        const platform::Rect content = platform::contentRect(*area->GetWindow());
        local = platform::Point{e.where.x - content.x, e.where.y - content.y};
      }
      const bool up = e.type == platform::EventType::MouseUp;
      // The flag drops before the follower hears of the release, so later moves are no longer
      // claimed.
      if (up) s.pressing = false;
      s.document_press(up ? DocumentPress::Up : DocumentPress::Moved, local);
      return true;
    }
    default:
      return false;
  }
}

// A press in the document's window, and its drag, go to the dialog's taker of colours.
bool DocumentPick(platform::Dialog& d, const platform::Event& e) {
  EffectDialogsState& s = effect_dialogs_state();
  // The follower of presses has first claim: an event it takes reaches neither the cursor change
  // nor the colour callbacks below.
  if (FollowDocumentPress(d, e)) return true;
  if (!s.document_pick && !s.document_drag) return false;
  const bool in_dialog = d.contentBounds().contains(e.where);
  Point at{0, 0};
  // Asked through the kit's entry rather than by calling ProgramDocumentPoint, so a replaced entry
  // decides here too. A point inside the dialog never counts as over the document, even with the
  // picture behind it.
  const bool over = !in_dialog && s.kit.document_point && s.kit.document_point(e.where, &at);
  // The cursor is set only when the pointer crosses the picture's edge, not on each move;
  // pick_cursor remembers which side it was on.
  if (e.type == platform::EventType::MouseMoved && over != s.pick_cursor) {
    s.pick_cursor = over;
    host_set_cursor(over ? s.pick_cursor_id : -1);
  }
  // A drag callback takes precedence and hears all three phases. The plain pick gets phases 0 and
  // 1 alike and nothing for the release; the test at the top ensures that one of the two is set.
  auto hand = [&](int phase) {
    if (s.document_drag) s.document_drag(at, phase);
    else if (phase < 2) s.document_pick(at);
  };
  switch (e.type) {
    case platform::EventType::MouseDown:
      if (!over) return false;
      s.picking = true;
      hand(0);
      return true;
    case platform::EventType::MouseMoved:
      if (!s.picking) return false;
      // A drag that strays off the picture is still claimed, but hands on no point until it is
      // over the picture again.
      if (over) hand(1);
      return true;
    case platform::EventType::MouseUp:
      if (!s.picking) return false;
      s.picking = false;
      hand(2);
      return true;
    default:
      return false;
  }
}

// The program's document: its edit area under the point, the point on its picture.
bool ProgramDocumentPoint(platform::Point global, Point* picture) {
  TsryEditArea* area = TsryEditArea::GetFromPoint(Point{short(global.y), short(global.x)});
  canvas* doc = canvas::main_buffer;
  if (!area || !doc || area->GetCanvas() != doc || !area->GetWindow()) return false;
  const platform::Rect content = platform::contentRect(*area->GetWindow());
  const DocPoint p =
      area->window_point_to_picture_point(WinPoint(global.x - content.x, global.y - content.y));
  // The far edges are outside: on a picture 100 wide, x 99 is accepted and x 100 refused.
  if (p.x < 0 || p.y < 0 || p.x >= doc->width || p.y >= doc->height) return false;
  if (picture) *picture = Point{short(p.y), short(p.x)};
  return true;
}

int ModalDialog(platform::Dialog* dialog) {
  if (!dialog) return 0;
  const platform::ModalFilter keys = StandardModalFilter();
  // The filter holds keys by reference, which works because modal() runs to its end before this
  // function returns.
  return dialog->modal([&keys](platform::Dialog& d, platform::Event& e, int& hit) {
    if (DocumentPick(d, e)) {
      hit = 0;
      return true;
    }
    if (e.type == platform::EventType::MouseDown) {
      const platform::Rect content = d.contentBounds();
      // Noted before the pane tests below, which read it back through LastPress(), and kept for
      // the tracking calls that follow the loop's return. A press claimed by DocumentPick does not
      // reach this, so the note keeps the last press offered to the dialog.
      effect_dialogs_state().last_press = platform::Point{e.where.x - content.x, e.where.y - content.y};
      // The modifier bits are combined into one word: Shift with Control gives 0x0300, and no
      // modifier gives 0.
      effect_dialogs_state().last_modifiers = uint16_t(((e.modifiers & platform::kShift) ? 0x0200 : 0) |
                                                       ((e.modifiers & platform::kAlt) ? 0x0800 : 0) |
                                                       ((e.modifiers & platform::kControl) ? 0x0100 : 0));
      // With Control held a pane that takes colours is a dropper: the press goes to the dialog.
      if (preview_gets_dropper && (e.modifiers & platform::kControl) && preview_hit(LastPress())) {
        // Item 3 is the pane, so the dialog's own code receives the press. This test has to stand
        // before the plain pane test, which would turn the same press into a scroll.
        hit = 3;
        return true;
      }
      if (preview_hit(LastPress())) {
        preview_drag(e.where);
        hit = 0;
        return true;
      }
    }
    if (keys(d, e, hit)) return true;
    // The open effect dialog follows what the windows behind it did with an event it passed on.
    EffectDialogsState::EffectCommandDialog& open = effect_dialogs_state().effect_command;
    // The hook serves only the dialog it was set for; with any other dialog the event is left to
    // the modal loop.
    if (!open.passed_event || open.dialog != &d) return false;
    // The event is dispatched here to learn whether the dialog used it. The filter then answers
    // true either way, because handling has already taken place and hit holds its result.
    if (!d.handleEvent(e, hit)) open.passed_event(d);
    return true;
  });
}

// The menus follow the dialog through the workspace's host (nothing before start-up set it).
void ModalMenuState(bool on) {
  if (workspace_host_hooks().modal_menu_state) workspace_host_hooks().modal_menu_state(on);
}

bool GetDoubleText(platform::Dialog* dialog, int item, double* value, double min, double max, bool alert) {
  if (!dialog) return false;
  DialogEditText field(*dialog, item);
  return GetDoubleIText(field, value, min, max, alert);
}

void PutDoubleText(platform::Dialog* dialog, int item, double value, short decimals) {
  if (!dialog) return;
  DialogEditText field(*dialog, item);
  PutDoubleITextPrec(field, value, decimals);
}

slider* MakeSlider(Rect* bounds, long min, long max, long* value, platform::Dialog* dialog, void (*change)(),
                   const char* title, long step) {
  return palettes::make_slider(bounds, min, max, value, dialog, change, title, palettes::percent_report_proc,
                               step);
}

// A 16.16 angle in radians, shown in whole degrees.
void AngleReportProc(long value, unsigned char* text, bool) {
  // The text is a counted string, with its length in byte 0 and no closing zero. An angle of
  // 102944 is about 1.5708 radians and reads 90; a formatting error gives length 0.
  char line[16];
  const int n = std::snprintf(line, sizeof line, "%ld",
                              std::lround(double(value) / 65536.0 * 180.0 / 3.14159265358979));
  text[0] = static_cast<unsigned char>(std::max(n, 0));
  std::copy_n(line, text[0], text + 1);
}

// A 16.16 value rounded to a whole number.
void WholeReportProc(long value, unsigned char* text, bool) {
  char line[16];
  // Adding half a unit before the shift rounds to the nearest whole number, with halves going up:
  // 1.5 (0x18000) reads 2, and -1.5 reads -1.
  const int n = std::snprintf(line, sizeof line, "%ld", long((value + 0x8000) >> 16));
  text[0] = static_cast<unsigned char>(std::max(n, 0));
  std::copy_n(line, text[0], text + 1);
}

// A readout value outside the SliderReadout list falls through to percent, the same as
// kReadoutPercent.
slider* MakeSliderReadout(Rect* bounds, long min, long max, long* value, platform::Dialog* dialog,
                          void (*change)(), const char* title, long step, short readout) {
  const palettes::slider_report_proc report = readout == kReadoutTwoDecimals  ? palettes::f42_report_proc
                                              : readout == kReadoutDegrees    ? AngleReportProc
                                              : readout == kReadoutWhole      ? WholeReportProc
                                              : readout == kReadoutOneDecimal ? palettes::f41_report_proc
                                                                              : palettes::percent_report_proc;
  return palettes::make_slider(bounds, min, max, value, dialog, change, title, report, step);
}

void TrackSlider(slider* s, Point* where) {
  // A local copy gives the tracker a Point to use when the caller passes null, without handing out
  // the shared note itself.
  Point from = LastPress();
  palettes::track_slider(s, where ? where : &from);
}

void TrackPress(platform::Dialog* d, const std::function<void(Point)>& moved) {
  if (!d) return;
  // The press itself is reported before tracking starts, so a click without any movement still
  // reaches the callback once.
  moved(LastPress());
  const platform::Point press = effect_dialogs_state().last_press;
  const platform::Rect content = d->contentBounds();
  // Tracking works in screen coordinates, so the content's origin is added to the start and taken
  // off each position: content at 100, 80 and a press at 30, 12 start from 130, 92. The origin is
  // read once, before the drag.
  platform::trackMouse(d->host().backend(), platform::Point{content.x + press.x, content.y + press.y},
                       [&](platform::Point at) {
                         moved(Point{short(at.y - content.y), short(at.x - content.x)});
                       });
}

short SliderTitleWidth(short list, short index) {
  // The width comes back in a variable shared with the slider code, so it is zeroed first to keep
  // an earlier measurement out of this one.
  palettes::slider_space = 0;
  palettes::slider_space_ind(list, index, 3, 9);
  return palettes::slider_space;
}

short SliderReadoutWidth(const char* text) {
  unsigned char p[256] = {};
  const std::string t = text ? text : "";
  // One byte holds the length, so a longer text is measured by its first 255 characters; null is
  // measured as an empty text.
  p[0] = static_cast<unsigned char>(std::min<size_t>(t.size(), 255));
  std::copy_n(t.begin(), p[0], p + 1);
  return palettes::slider_space_string(p, 4, 9);
}

void PopupInstall(popup_record* popup, platform::Dialog* dialog, short item, short menu_id,
                  short* selection) {
  dialog_popup::popup_install(popup, dialog, item, dialog_popup::kNoItem, menu_id, nullptr, selection, {},
                              true);
}

}  // namespace

EffectDialogKit program_effect_dialog_kit() {
  // Designated initialisers must keep the order in which the struct declares its fields. An entry
  // left out would be null, which some callers test for and others call without a test.
  return EffectDialogKit{
      .load_dialog = LoadDialog,
      .modal_dialog = ModalDialog,
      .modal_menu_state = ModalMenuState,
      .get_double_text = GetDoubleText,
      .put_double_text = PutDoubleText,
      .string = EntryText,
      .preview_init = preview_init,
      .preview_clip_rect = preview_clip_rect,
      .preview_write_start = preview_write_start,
      .preview_write_next_scan = preview_write_next_scan,
      .preview_write_end = preview_write_end,
      .draw_preview = draw_preview,
      .preview_inval = preview_inval,
      .preview_term = preview_term,
      .make_slider = MakeSlider,
      .make_slider_readout = MakeSliderReadout,
      .draw_slider = palettes::draw_slider,
      .pt_in_slider = palettes::pt_in_slider,
      .track_slider = TrackSlider,
      .dispose_slider = palettes::dispose_slider,
      .track_press = TrackPress,
      .slider_title_width = SliderTitleWidth,
      .slider_readout_width = SliderReadoutWidth,
      .popup_install = PopupInstall,
      .resize_popup = dialog_popup::resize_popup,
      .popup_respond = dialog_popup::popup_respond,
      .popup_terminate = dialog_popup::popup_terminate,
      .document_point = ProgramDocumentPoint,
  };
}

uint32_t pick_document_colour(Point at) {
  canvas* doc = canvas::main_buffer;
  // Without a document nothing is changed or announced; the present foreground colour is simply
  // returned.
  if (!doc) return current_colour();
  // The mask drops the top byte, so 0xFF336699 becomes 0x336699.
  const uint32_t colour = load_pixel_composited(doc, at.h, at.v) & 0x00FFFFFFu;
  // The RGB and HSV forms are set together, and before the change is announced, so that listeners
  // find them in agreement.
  fore_rgb_color = colour;
  fore_hsv_color = rgb2hsv(colour);
  total_rgb_change(kForegroundColour);
  return colour;
}

uint32_t current_colour() { return fore_rgb_color & 0x00FFFFFFu; }

// The callbacks live in shared state, not in the object, so only one DocumentPicking should exist
// at a time: a second would write over the first, and its end would clear both callbacks.
DocumentPicking::DocumentPicking(std::function<void(Point picture)> pick) {
  EffectDialogsState& s = effect_dialogs_state();
  s.document_pick = std::move(pick);
  s.picking = s.pick_cursor = false;
}

DocumentPicking::DocumentPicking(std::function<void(Point picture, int phase)> drag, short cursor) {
  EffectDialogsState& s = effect_dialogs_state();
  s.document_drag = std::move(drag);
  s.pick_cursor_id = cursor;
  s.picking = s.pick_cursor = false;
}

DocumentPicking::~DocumentPicking() {
  EffectDialogsState& s = effect_dialogs_state();
  // The cursor is reset only if the picking one is showing now, which leaves a cursor set by other
  // code alone.
  if (s.pick_cursor) host_set_cursor(-1);
  s.document_pick = nullptr;
  s.document_drag = nullptr;
  // The plain pick constructor does not set a cursor, so the default has to be put back after a
  // drag that used its own.
  s.pick_cursor_id = kPickColourCursor;
  s.picking = s.pick_cursor = false;
}

DocumentPressing::DocumentPressing(std::function<void(DocumentPress what, platform::Point window)> follow) {
  EffectDialogsState& s = effect_dialogs_state();
  s.document_press = std::move(follow);
  s.pressing = false;
}

// Clearing pressing as well as the callback means that a dialog closed in mid-drag leaves no
// half-finished press for the next follower.
DocumentPressing::~DocumentPressing() {
  EffectDialogsState& s = effect_dialogs_state();
  s.document_press = nullptr;
  s.pressing = false;
}

bool document_window_to_picture(platform::Point window, Point* picture) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  if (!area || !picture) return false;
  // Unlike ProgramDocumentPoint, this does not test against the picture's size, so a drag can be
  // followed past its edges.
  const DocPoint p = area->window_point_to_picture_point(WinPoint(window.x, window.y));
  *picture = Point{short(p.y), short(p.x)};
  return true;
}

int32_t document_one_pixel() {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  // 65536 is 1.0 in 16.16, so without an edit area one window pixel counts as one picture pixel.
  return area ? area->one_pixel() : 65536;
}

// Handed out by reference, so an entry replaced through it takes effect for every later caller
// until it is put back.
EffectDialogKit& effect_dialog_kit() { return effect_dialogs_state().kit; }
