// The Huemotive editor (dialog 1185): the program line (item 7) built from the five element lists
// (8, 11, 14, 17, 20, scrolled by 9, 12, 15, 18, 21), errors drawn under the line, Apply (6) running
// the line on the document, OK (1) handing it to the command. A click selects a list's element,
// with the option key it is appended to the line, dragged onto the line it is inserted there;
// Delete removes the selected line elements and Tab brings back the earlier lines.
#include <algorithm>
#include <cairo.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/DialogServices.h"
#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "app/effects/EffectDialogsState.h"
#include "app/effects/HuemotivePreview.h"
#include "base/Event.h"
#include "effects/huemotive/HuemotiveCommand.h"
#include "effects/huemotive/HuemotiveFiles.h"
#include "effects/huemotive/HuemotiveHistory.h"
#include "effects/huemotive/HuemotiveLists.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/Dialog.h"
#include "platform/surfaces/Surface.h"
#include "platform/surfaces/Text.h"
#include "platform/windows/WindowViews.h"

namespace {

constexpr short kEditorDialog = 1185;  // 185 is Page Setup's
constexpr int kOk = 1, kCancel = 2, kHelp = 3, kSave = 4, kOpen = 5, kApply = 6, kLine = 7;
constexpr int kPreviewItem = 25, kPreviewButton = 28;
constexpr short kOpenDialog = 189;
constexpr int kOpenRow = 16;
constexpr short kHelpDialog = 186, kHelpKinds = 14, kHelpTexts = 15, kLastHelp = 103;
constexpr int kListItems[kHuemotiveLists] = {8, 11, 14, 17, 20};
constexpr int kScrollItems[kHuemotiveLists] = {9, 12, 15, 18, 21};
constexpr int kTitleItems[6] = {10, 13, 16, 19, 22, 24};
// Each entry belongs to the item at the same place in kTitleItems; the last two numbers are not in
// ascending order.
constexpr short kTitleStrings[6] = {15, 16, 17, 18, 20, 19};
constexpr int kRowPitch = 12;
// These are the bits of last_modifiers, which the event filter in huemotive_edit_dialog builds
// from the platform's Alt and Shift flags.
constexpr uint16_t kOptionKey = 0x0800, kShiftKey = 0x0200;

const platform::FontSpec kLabelFont{9.0};

// The state that the draw callbacks, the mouse handlers and the error sink share. `dialog` is set
// only while the editor is open, and that also tells huemotive_edit_dialog whether one is already
// running.
struct Editor {
  platform::Dialog* dialog = nullptr;
  std::vector<element> line;
  std::array<std::vector<element>, kHuemotiveLists> lists;
  // For each list, the index of the entry in its top visible row.
  std::array<int, kHuemotiveLists> start{};
  // selected_row counts from the start of the list, not from the top visible row, so the selection
  // survives scrolling. -1 means none.
  int selected_list = -1, selected_row = -1;
  // The last click in a list, for double-clicks: its time (ticks), place, list and row.
  std::uint64_t press_when = 0, last_click_when = 0;
  Point last_click{-100, -100};
  int last_click_list = -1, last_click_row = -1;
  // One reported error: its number in the error strings, and its distance from the left edge of
  // the line item.
  struct Shown {
    short error, x;
  };
  std::vector<Shown> errors;
};
Editor& ED() {
  static Editor e;
  return e;
}

// Element names are length-prefixed: byte 0 holds the count and the text follows without a
// terminator.
std::string Name(const element& e) {
  return std::string(reinterpret_cast<const char*>(e.name + 1), e.name[0]);
}

// Also handed to the error sink, so that error positions are worked out with the same widths as
// the drawn elements.
short NameWidth(const unsigned char* name) {
  return short(
      platform::textWidth(std::string(reinterpret_cast<const char*>(name + 1), name[0]), kLabelFont));
}

void NameOf(short n, unsigned char out[32]) {
  const EffectDialogKit& host = effect_dialog_kit();
  const std::string s = host.string ? host.string(kHuemotiveNames, n) : std::to_string(n);
  // Longer names are cut to 31 characters, which with the length byte fill the 32 bytes exactly.
  out[0] = uint8_t(std::min<size_t>(s.size(), 31));
  std::copy_n(s.begin(), out[0], out + 1);
}

// Fills the lists anew and resets scrolling, selection and the remembered click, since those are
// indexes that would otherwise refer to the old contents.
void init_the_lists() {
  for (auto& l : ED().lists) l.clear();
  for (const ListEntry& entry : huemotive_list_entries())
    ED().lists[entry.list].push_back(make_element(entry, NameOf));
  ED().start.fill(0);
  ED().selected_list = ED().selected_row = -1;
  ED().last_click_list = -1;
}

int Rows(int list) {
  const platform::Rect r = ED().dialog->itemRect(kListItems[list]);
  // Counts whole rows only; the 1 is the pixel left free above the first row. A list 121 pixels
  // high holds 10 rows.
  return (r.height - 1) / kRowPitch;
}

// The left edge of each line element, and the position after the last.
std::vector<int> LineLefts(const platform::Rect& area) {
  // The result has one entry more than the line, so entry i + 1 exists for each element i. With
  // the area at 10 and names 20 and 30 wide, the entries are 14, 35 and 66, including a one-pixel
  // gap after each element.
  std::vector<int> lefts;
  int x = area.x + 4;
  for (const element& e : ED().line) {
    lefts.push_back(x);
    x += NameWidth(e.name) + 1;
  }
  lefts.push_back(x);
  return lefts;
}

// Where an element dropped at h goes: before the first element whose middle lies right of h.
size_t InsertionPoint(int h) {
  const platform::Rect area = ED().dialog->itemRect(kLine);
  const std::vector<int> lefts = LineLefts(area);
  // With left edges 14, 35 and 66, a drop at 20 gives 0, at 30 gives 1 and at 60 gives 2, the end
  // of the line.
  for (size_t i = 0; i + 1 < lefts.size(); ++i)
    if (h < lefts[i] + (lefts[i + 1] - lefts[i]) / 2 + 1) return i;
  return ED().line.size();
}

// The index of the element at h, or -1 beside them all. The one-pixel gap after an element counts
// as part of it.
int PickLine(int h) {
  const std::vector<int> lefts = LineLefts(ED().dialog->itemRect(kLine));
  for (size_t i = 0; i + 1 < lefts.size(); ++i)
    if (h >= lefts[i] && h < lefts[i + 1]) return int(i);
  return -1;
}

void DrawLine(cairo_t* cr, const platform::Rect& r) {
  cairo_save(cr);
  platform::setSourceArgb(cr, 0xFFE0E0E0);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_fill(cr);
  platform::setSourceArgb(cr, 0xFF000000);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1);
  cairo_stroke(cr);
  const std::vector<int> lefts = LineLefts(r);
  for (size_t i = 0; i < ED().line.size(); ++i) {
    const element& e = ED().line[i];
    // Takes off the gap that LineLefts adds, so neighbouring boxes stay apart.
    const int w = lefts[i + 1] - lefts[i] - 1;
    platform::setSourceArgb(cr, e.selected ? 0xFF9494D2 : 0xFFC6C6E8);
    cairo_rectangle(cr, lefts[i], r.y + 1, w, 14);
    cairo_fill(cr);
    platform::drawText(cr, Name(e), lefts[i] + 1, r.y + 15 - 3, kLabelFont, 0xFF000000);
  }
  const EffectDialogKit& host = effect_dialog_kit();
  // The errors share the bottom of the item, each at the offset reported for it.
  for (const Editor::Shown& s : ED().errors)
    platform::drawText(cr, host.string ? host.string(kHuemotiveErrors, s.error) : std::to_string(s.error),
                       r.x + s.x, r.y + r.height - 2, kLabelFont, 0xFF000000);
  cairo_restore(cr);
}

void DrawList(cairo_t* cr, int list, const platform::Rect& r) {
  cairo_save(cr);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  // The last row may be cut off by the bottom edge; the clip keeps it from painting outside the
  // item.
  cairo_clip(cr);
  const auto& items = ED().lists[size_t(list)];
  // Runs over the height of the item and not over the entries, so rows past the end of the list
  // still get their background and separator.
  for (int row = 0; row * kRowPitch < r.height; ++row) {
    const int index = ED().start[size_t(list)] + row;
    const bool selected = ED().selected_list == list && ED().selected_row == index;
    const double top = r.y + 1 + row * kRowPitch;
    platform::setSourceArgb(cr, selected ? 0xFFC0C0C0 : 0xFFE0E0E0);
    cairo_rectangle(cr, r.x, top, r.width, kRowPitch);
    cairo_fill(cr);
    if (row > 0) {
      platform::setSourceArgb(cr, 0xFFA0A0A0);
      cairo_rectangle(cr, r.x, top, r.width, 1);
      cairo_fill(cr);
    }
    if (index < int(items.size())) {
      // Leaves 4 pixels at the left and 2 at the right of the name.
      const std::string name = platform::truncateEnd(Name(items[size_t(index)]), r.width - 6, kLabelFont);
      platform::drawText(cr, name, r.x + 4, top + kRowPitch - 3, kLabelFont, 0xFF000000);
    }
  }
  cairo_restore(cr);
}

// A list's scroll bar: an arrow at each end (squares as wide as the bar), the track between them
// and the thumb in it, sized by the rows shown.
struct ScrollParts {
  int arrow, track_top, track_bottom, thumb_top, thumb_bottom;
};
// Used for drawing and for hit testing alike, so a click meets the parts where they are seen.
ScrollParts ScrollGeometry(int list, const platform::Rect& r) {
  const int total = int(ED().lists[size_t(list)].size()), rows = Rows(list);
  ScrollParts p{};
  // An arrow takes at most a third of the height, so a short, wide bar still keeps a track.
  p.arrow = std::min(r.width, r.height / 3);
  p.track_top = r.y + p.arrow;
  p.track_bottom = r.y + r.height - p.arrow;
  const int span = p.track_bottom - p.track_top;
  // With 40 entries, 10 rows shown, the top row at 20 and a track of 120 pixels, the thumb begins
  // 60 pixels down the track and is 30 high.
  p.thumb_top = p.track_top + (total > 0 ? span * ED().start[size_t(list)] / total : 0);
  // A long list would shrink the thumb to almost nothing, so it keeps at least 4 pixels; the next
  // line then holds it inside the track. An empty list gets a thumb as long as the track.
  p.thumb_bottom = p.thumb_top + (total > 0 ? std::max(4, span * std::min(rows, total) / total) : span);
  p.thumb_bottom = std::min(p.thumb_bottom, p.track_bottom);
  return p;
}

void DrawScroll(cairo_t* cr, int list, const platform::Rect& r) {
  cairo_save(cr);
  platform::setSourceArgb(cr, 0xFFF0F0F0);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_fill(cr);
  const int total = int(ED().lists[size_t(list)].size()), rows = Rows(list);
  const ScrollParts p = ScrollGeometry(list, r);
  // Inactive when everything fits: grey arrows and no thumb.
  platform::setSourceArgb(cr, total > rows ? 0xFF404040 : 0xFFB0B0B0);
  const double mid = r.x + r.width / 2.0, a = p.arrow;
  // Both triangles go into one path, so the single fill below paints them in the same colour.
  cairo_move_to(cr, mid, r.y + a * 0.25);
  cairo_line_to(cr, r.x + r.width * 0.8, r.y + a * 0.75);
  cairo_line_to(cr, r.x + r.width * 0.2, r.y + a * 0.75);
  cairo_close_path(cr);
  cairo_move_to(cr, mid, r.y + r.height - a * 0.25);
  cairo_line_to(cr, r.x + r.width * 0.8, r.y + r.height - a * 0.75);
  cairo_line_to(cr, r.x + r.width * 0.2, r.y + r.height - a * 0.75);
  cairo_close_path(cr);
  cairo_fill(cr);
  if (total > rows) {
    platform::setSourceArgb(cr, 0xFF909090);
    cairo_rectangle(cr, r.x + 2, p.thumb_top, r.width - 4, p.thumb_bottom - p.thumb_top);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void DrawTitle(cairo_t* cr, int k, const platform::Rect& r) {
  const EffectDialogKit& host = effect_dialog_kit();
  // The column titles come from the same string list as the error messages.
  const std::string text = host.string ? host.string(kHuemotiveErrors, kTitleStrings[k]) : std::string();
  const double w = platform::textWidth(text, kLabelFont);
  platform::drawText(cr, text, r.x + (r.width - w) / 2, r.y + r.height - 2, kLabelFont, 0xFF000000);
}

void Redraw() {
  if (ED().dialog) ED().dialog->draw();
}

// Checks the line after an edit and replaces the errors shown under it. The old ones are cleared
// first, because the sink only appends. Unlike CompileLine, it hands no code back.
void SyntaxCheck() {
  ED().errors.clear();
  huemotive_error_sink() = HuemotiveErrorSink{[](short n, short x) {
                                                ED().errors.push_back({n, x});
                                              },
                                              NameWidth};
  line_syntax_check(ED().line);
  // The sink is global; emptying it again keeps later reports from landing in the editor's errors.
  huemotive_error_sink() = HuemotiveErrorSink{};
  Redraw();
}

// Compiles the line, its errors drawn under it; the code on success.
bool CompileLine(const channel_operation** code, short* count) {
  ED().errors.clear();
  huemotive_error_sink() = HuemotiveErrorSink{[](short n, short x) {
                                                ED().errors.push_back({n, x});
                                              },
                                              NameWidth};
  const bool ok = parse2(ED().line, code, count);
  huemotive_error_sink() = HuemotiveErrorSink{};
  // Redraws after a failure too, since that is when the new errors have to appear.
  Redraw();
  return ok;
}

// The inserted element becomes the only selected one. `e` is taken by value, so it may come from
// the line itself even though the insertion moves the elements there.
void InsertAt(size_t at, element e) {
  for (element& x : ED().line) x.selected = 0;
  e.selected = 1;
  ED().line.insert(ED().line.begin() + long(std::min(at, ED().line.size())), e);
  SyntaxCheck();
}

// The right and bottom edges lie outside. A Point holds v before h.
bool Inside(const platform::Rect& r, Point p) {
  return p.h >= r.x && p.h < r.x + r.width && p.v >= r.y && p.v < r.y + r.height;
}

// Whether a click on `row` of `list` at `press` is the second of a double-click; remembered as the
// last click otherwise.
bool DoubleClicked(int list, int row, Point press) {
  Editor& ed = ED();
  // press_when is set by the event filter at the mouse-down, so the interval is measured between
  // presses and not between calls to this function.
  const bool doubled = ed.last_click_list == list && ed.last_click_row == row &&
                       ed.press_when - ed.last_click_when <= platform::kDoubleClickTicks &&
                       std::abs(press.h - ed.last_click.h) < 3 && std::abs(press.v - ed.last_click.v) < 3;
  ed.last_click_when = ed.press_when;
  ed.last_click = press;
  // Forgetting the list after a double-click makes a third quick click start a new pair instead of
  // completing another one.
  ed.last_click_list = doubled ? -1 : list;
  ed.last_click_row = row;
  return doubled;
}

short NameIndex(const element& e);

void ListPress(platform::Dialog& d, int list, Point press, uint16_t modifiers) {
  const platform::Rect r = d.itemRect(kListItems[list]);
  // With 5 as the top entry, a press 30 pixels below the list's edge falls in row (30 - 1) / 12 =
  // 2 and picks entry 7.
  const int index = ED().start[size_t(list)] + (press.v - r.y - 1) / kRowPitch;
  if (index < 0 || index >= int(ED().lists[size_t(list)].size())) return;
  ED().selected_list = list;
  ED().selected_row = index;
  Redraw();
  const element e = ED().lists[size_t(list)][size_t(index)];
  if (DoubleClicked(list, index, press)) return element_help_dialog(NameIndex(e));
  if (modifiers & kOptionKey) return InsertAt(ED().line.size(), e);
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.track_press) return;
  // `last` follows the pointer until the button is released. It starts at the press, which lies in
  // the list, so a click without a drag inserts nothing.
  Point last = press;
  host.track_press(&d, [&](Point where) { last = where; });
  if (Inside(d.itemRect(kLine), last)) InsertAt(InsertionPoint(last.h), e);
}

void LinePress(platform::Dialog& d, Point press, uint16_t modifiers) {
  const int hit = PickLine(press.h);
  if (modifiers & kShiftKey) {
    // With the shift key an element is switched on its own; the others keep their state and no
    // drag begins.
    if (hit >= 0) ED().line[size_t(hit)].selected ^= 1;
    return Redraw();
  }
  for (element& e : ED().line) e.selected = 0;
  if (hit < 0) return Redraw();
  ED().line[size_t(hit)].selected = 1;
  Redraw();
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.track_press) return;
  Point last = press;
  host.track_press(&d, [&](Point where) { last = where; });
  if (!Inside(d.itemRect(kLine), last)) return;
  const size_t at = InsertionPoint(last.h);
  // Copied before the erase below, which would remove the original.
  element e = ED().line[size_t(hit)];
  // With the option key the drag makes a copy and the original stays where it is.
  if (modifiers & kOptionKey) return InsertAt(at, e);
  // Onto its own place or the gap just after it: nothing moves.
  if (at == size_t(hit) || at == size_t(hit) + 1) return;
  ED().line.erase(ED().line.begin() + hit);
  // Erasing moves everything after `hit` down by one, so a target beyond it moves too: element 1
  // dropped at 4 goes in at 3.
  InsertAt(at > size_t(hit) ? at - 1 : at, e);
}

// The arrows scroll by a row, the track beside the thumb by two, the thumb to where it is dropped.
void ScrollPress(platform::Dialog& d, int list, Point press) {
  const platform::Rect r = d.itemRect(kScrollItems[list]);
  const int total = int(ED().lists[size_t(list)].size());
  // The highest top row that still leaves the list filled; 0 means everything fits and there is
  // nothing to scroll.
  const int most = std::max(0, total - Rows(list));
  if (most == 0) return;
  int& start = ED().start[size_t(list)];
  const ScrollParts p = ScrollGeometry(list, r);
  if (press.v < p.track_top) start = std::max(start - 1, 0);
  else if (press.v >= p.track_bottom) start = std::min(start + 1, most);
  else if (press.v < p.thumb_top) start = std::max(start - 2, 0);
  else if (press.v >= p.thumb_bottom) start = std::min(start + 2, most);
  else {
    EffectDialogKit& host = effect_dialog_kit();
    if (!host.track_press) return;
    Point dropped = press;
    // The drag only records the pointer; the list jumps once, after the release.
    host.track_press(&d, [&](Point where) { dropped = where; });
    const int span = std::max(1, p.track_bottom - p.track_top);
    const int moved = (dropped.v - press.v) * total;
    // Converts the distance from pixels to rows and rounds to the nearest. With 40 entries on a
    // track of 120, 10 pixels give (400 + 60) / 120 = 3 rows. Integer division cuts toward zero,
    // so an upward drag needs the half subtracted to round the same way.
    start = std::clamp(start + (moved + (moved < 0 ? -span / 2 : span / 2)) / span, 0, most);
  }
  Redraw();
}

// Removes all selected elements at once. With none selected the line stays the same and is merely
// checked again.
void DeleteSelected() {
  std::erase_if(ED().line, [](const element& e) { return e.selected; });
  SyntaxCheck();
}

// The name index of a list element.
short NameIndex(const element& e) {
  // A line element does not carry its entry's number, so the entry is found again by list, token
  // and value.
  for (const ListEntry& entry : huemotive_list_entries()) {
    if (entry.list != e.list || entry.token != e.token || entry.value != e.value) continue;
    // The nine variables share their token: the name tells them apart.
    if (e.token == kTokenVariable && std::memcmp(make_element(entry, NameOf).name, e.name, 32) != 0) continue;
    return entry.name;
  }
  // Without a match the answer is 1, the lowest number that element_help_dialog shows.
  return 1;
}

}  // namespace

void element_help_dialog(short n) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog) return;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kHelpDialog));
  if (!dialog) return;
  platform::Dialog& d = *dialog;
  // The same number picks the name, the kind and the text from three string lists, so it has to
  // stay within 1 to kLastHelp.
  n = std::clamp<short>(n, 1, kLastHelp);
  const auto show = [&] {
    if (!host.string) return;
    d.setItemText(2, host.string(kHuemotiveNames, n));
    d.setItemText(3, host.string(kHelpKinds, n));
    d.setItemText(4, host.string(kHelpTexts, n));
  };
  show();
  d.show();
  for (;;) {
    const int item = host.modal_dialog(&d);
    if (item == 0 || item == 1) break;
    // Items 5 and 6 step to the previous and the next entry and stop at the ends without wrapping
    // round.
    if (item == 5) n = std::max<short>(1, short(n - 1));
    if (item == 6) n = std::min<short>(kLastHelp, short(n + 1));
    show();
    d.draw();
  }
}

namespace {

// The saved programs to choose from (dialog 189); the chosen one becomes the line, the line
// before it going into the history.
void open_program() {
  EffectDialogKit& host = effect_dialog_kit();
  const std::vector<SavedProgramName> names = saved_program_names();
  if (!host.load_dialog || !host.modal_dialog) return;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kOpenDialog));
  if (!dialog) return host_stop_alert(217);
  platform::Dialog& d = *dialog;
  int chosen = -1;
  const platform::Rect list = d.itemRect(4);
  // `chosen` and `names` are captured by reference, so each redraw shows the current choice.
  d.setUserItemDraw(4, [&, list](platform::Dialog&, int, cairo_t* cr) {
    cairo_save(cr);
    platform::setSourceArgb(cr, 0xFFFFFFFF);
    cairo_rectangle(cr, list.x, list.y, list.width, list.height);
    cairo_fill(cr);
    // Draws only rows that fit completely: a list 100 pixels high shows 6 rows of 16.
    for (size_t i = 0; i < names.size() && int(i + 1) * kOpenRow <= list.height; ++i) {
      if (int(i) == chosen) {
        platform::setSourceArgb(cr, 0xFFC0C0C0);
        cairo_rectangle(cr, list.x, list.y + int(i) * kOpenRow, list.width, kOpenRow);
        cairo_fill(cr);
      }
      platform::drawText(cr, names[i].shown, list.x + 4, list.y + int(i + 1) * kOpenRow - 4, kLabelFont,
                         0xFF000000);
    }
    platform::setSourceArgb(cr, 0xFF000000);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, list.x - 0.5, list.y - 0.5, list.width + 1, list.height + 1);
    cairo_stroke(cr);
    cairo_restore(cr);
  });
  d.show();
  for (;;) {
    const int item = host.modal_dialog(&d);
    if (item == 0 || item == 2 || item == 3) return;
    // Item 1 is ignored until a row has been chosen, so `chosen` is a valid index after the loop.
    if (item == 1 && chosen >= 0) break;
    if (item == 4) {
      // A press 40 pixels below the top of the list falls in row 2. Presses below the last name
      // keep the earlier choice.
      const int row = (effect_dialogs_state().last_press.y - list.y) / kOpenRow;
      if (row >= 0 && row < int(names.size())) chosen = row;
      d.setItemEnabled(1, chosen >= 0);
      d.setItemEnabled(3, chosen >= 0);
      d.draw();
    }
  }
  std::vector<element> loaded;
  // Loads into a separate vector, so a program that cannot be read leaves the current line and the
  // history as they were.
  if (!load_program(names[size_t(chosen)].key, loaded)) return;
  // The old line must go into the history before the next line overwrites it.
  save_line_elts(ED().line);
  ED().line = loaded;
  init_saved_line();
  SyntaxCheck();
}

// The preview item: white, framed, the cache over it where there is one, drawn through the
// control into the editor's own surface (inside the frame) so that its panning stays.
platform::Surface& PreviewSurface() {
  // Static, because the preview control is given a pointer to this surface and needs its address
  // to stay the same.
  static platform::Surface surface;
  return surface;
}

void DrawPreviewItem(cairo_t* cr, const platform::Rect& r) {
  cairo_save(cr);
  platform::setSourceArgb(cr, 0xFFFFFFFF);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_fill(cr);
  CHuemotivePreviewCtrl& preview = huemotive_preview();
  platform::Surface& shown = PreviewSurface();
  if (preview.HasCache() && !shown.empty()) {
    // Whitened before each update, so that nothing of the previous drawing remains where the new
    // one does not reach.
    for (int y = 0; y < shown.height(); ++y) std::fill_n(shown.row(y), shown.width(), 0xFFFFFFFFu);
    preview.UpdatePreview();
    // The surface is 2 pixels smaller than the item each way; the offset of 1 places it inside the
    // frame.
    cairo_set_source_surface(cr, shown.cairoSurface(), r.x + 1, r.y + 1);
    cairo_paint(cr);
  }
  platform::setSourceArgb(cr, 0xFF000000);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A press in the preview pans it with the hand when the image is larger than the item.
void PreviewPress(platform::Dialog& d, Point press) {
  CHuemotivePreviewCtrl& preview = huemotive_preview();
  EffectDialogKit& host = effect_dialog_kit();
  const platform::Rect r = d.itemRect(kPreviewItem);
  // The control works in the coordinates of its surface, so the item's origin and the frame pixel
  // are subtracted. If it declines the press, there is no panning and no OnMouseUp.
  if (!preview.HasCache() || !host.track_press || !preview.OnMouseDown(press.h - r.x - 1, press.v - r.y - 1))
    return;
  host.track_press(&d, [&](Point where) {
    preview.OnMouseMove(where.h - r.x - 1, where.v - r.y - 1);
    d.drawItem(kPreviewItem);
  });
  preview.OnMouseUp();
  d.drawItem(kPreviewItem);
}

// The compiled line run into the preview's cache over the target the command would take: the
// image is not changed.
void UpdatePreviewFrom(const channel_operation* code, short count) {
  preview_program(code, count);
  if (ED().dialog) ED().dialog->drawItem(kPreviewItem);
}

void Preview() {
  const channel_operation* code = nullptr;
  short count = 0;
  // A line with errors goes neither into the history nor into the preview; CompileLine has already
  // shown what is wrong.
  if (!CompileLine(&code, &count)) return;
  save_line_elts(ED().line);
  UpdatePreviewFrom(code, count);
}

// Runs the line on the document in one undo step; the dialog stays open.
void Apply() {
  const channel_operation* code = nullptr;
  short count = 0;
  if (!CompileLine(&code, &count)) return;
  // The preview is computed before the command runs, while the document is still unchanged.
  UpdatePreviewFrom(code, count);
  const std::vector<element> kept = ED().line;
  // The lambda has the same form as huemotive_edit_dialog: it supplies the line and returns true,
  // so the command runs without opening a second editor.
  huemotive([](std::vector<element>& line) {
    line = ED().line;
    return true;
  });
  // Puts the line back as it was, whatever the command did to the editor's state meanwhile.
  ED().line = kept;
  Redraw();
}

}  // namespace

bool huemotive_edit_dialog(std::vector<element>& result) {
  EffectDialogKit& host = effect_dialog_kit();
  // There is a single Editor, so a second call while it is open is refused. The loop below uses
  // Dialog::modal itself, which is why modal_dialog is not required here.
  if (!host.load_dialog || ED().dialog) return false;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kEditorDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  Editor& ed = ED();
  // Set before the callbacks are installed, because Rows, Redraw and the hit tests reach the
  // dialog through this pointer.
  ed.dialog = &d;
  ed.line.clear();
  ed.errors.clear();
  init_saved_line();
  init_the_lists();
  const platform::Rect lineRect = d.itemRect(kLine);
  d.setUserItemDraw(kLine, [lineRect](platform::Dialog&, int, cairo_t* cr) { DrawLine(cr, lineRect); });
  for (int k = 0; k < kHuemotiveLists; ++k) {
    const platform::Rect lr = d.itemRect(kListItems[k]), sr = d.itemRect(kScrollItems[k]);
    d.setUserItemDraw(kListItems[k], [k, lr](platform::Dialog&, int, cairo_t* cr) { DrawList(cr, k, lr); });
    d.setUserItemDraw(kScrollItems[k],
                      [k, sr](platform::Dialog&, int, cairo_t* cr) { DrawScroll(cr, k, sr); });
  }
  for (int k = 0; k < 6; ++k) {
    const platform::Rect tr = d.itemRect(kTitleItems[k]);
    d.setUserItemDraw(kTitleItems[k], [k, tr](platform::Dialog&, int, cairo_t* cr) { DrawTitle(cr, k, tr); });
  }
  const platform::Rect previewRect = d.itemRect(kPreviewItem);
  d.setUserItemDraw(kPreviewItem,
                    [previewRect](platform::Dialog&, int, cairo_t* cr) { DrawPreviewItem(cr, previewRect); });
  huemotive_preview().CleanUp();
  PreviewSurface() =
      platform::Surface(std::max(previewRect.width - 2, 1), std::max(previewRect.height - 2, 1));
  huemotive_preview().SetSurface(&PreviewSurface());
  huemotive_preview().SetPicture(canvas::main_buffer);
  d.setItemEnabled(kPreviewButton, true);
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  const platform::ModalFilter keys = StandardModalFilter();
  bool ok = false;
  for (;;) {
    const int item = d.modal([&keys](platform::Dialog& dd, platform::Event& e, int& hit) {
      if (e.type == platform::EventType::MouseDown) {
        const platform::Rect content = dd.contentBounds();
        // The time, place and modifiers of a press are recorded before the standard filter sees
        // the event; the loop below reads them once the item is known.
        ED().press_when = e.when;
        // Stored relative to the dialog's content, the coordinates that itemRect is compared with.
        effect_dialogs_state().last_press = platform::Point{e.where.x - content.x, e.where.y - content.y};
        effect_dialogs_state().last_modifiers = uint16_t(((e.modifiers & platform::kShift) ? kShiftKey : 0) |
                                                         ((e.modifiers & platform::kAlt) ? kOptionKey : 0));
      }
      if (e.type == platform::EventType::KeyDown) {
        // Both deleting keys and Tab are handled here and return before the standard filter could
        // act on them.
        if (e.keyCode == platform::kKeyBackspace || e.keyCode == platform::kKeyDelete) {
          DeleteSelected();
          hit = 0;
          return true;
        }
        if (e.keyCode == platform::kKeyTab) {
          // Swaps in an earlier line from the history; the check then replaces the errors that
          // belonged to the line before it.
          next_saved_line(ED().line);
          SyntaxCheck();
          hit = 0;
          return true;
        }
      }
      return keys(dd, e, hit);
    });
    if (item == 0 || item == kCancel) break;
    if (item == kOk) {
      ok = true;
      break;
    }
    const platform::Point at = effect_dialogs_state().last_press;
    // A Point takes v first, so y comes before x here.
    const Point press{short(at.y), short(at.x)};
    const uint16_t modifiers = effect_dialogs_state().last_modifiers;
    if (item == kLine) LinePress(d, press, modifiers);
    else if (item == kApply) Apply();
    else if (item == kPreviewButton) Preview();
    else if (item == kPreviewItem) PreviewPress(d, press);
    else if (item == kSave) save_program(ED().line);
    else if (item == kOpen) open_program();
    else if (item == kHelp && ED().selected_list >= 0)
      element_help_dialog(NameIndex(ED().lists[size_t(ED().selected_list)][size_t(ED().selected_row)]));
    // List and scroll bar items are matched by their place in the two tables, which gives the
    // list's index.
    for (int k = 0; k < kHuemotiveLists; ++k) {
      if (item == kListItems[k]) ListPress(d, k, press, modifiers);
      if (item == kScrollItems[k]) ScrollPress(d, k, press);
    }
  }
  if (host.modal_menu_state) host.modal_menu_state(false);
  // `result` is written only on OK; after Cancel the caller's line is as it was.
  if (ok) {
    // The line ends with the end-of-program element.
    if (ed.line.empty() || ed.line.back().token != kTokenEnd) {
      // Added only where it is lacking, so a line that already ends with it does not get a second
      // one; an empty line becomes a program of this element alone.
      element end;
      end.list = 1;
      ed.line.push_back(end);
    }
    result = ed.line;
  }
  // Cleared before the dialog is destroyed on return; from here Redraw does nothing and the editor
  // can be opened again.
  ed.dialog = nullptr;
  huemotive_preview().CleanUp();
  huemotive_preview().SetPicture(nullptr);
  // The control must let go of the surface before the next line replaces its pixels with an empty
  // one.
  huemotive_preview().SetSurface(nullptr);
  PreviewSurface() = platform::Surface();
  for (auto& l : ed.lists) l.clear();
  host_menu_update();
  return ok;
}
