// The full and item selection paths: texts that name the selected layers (and, for the full path,
// the selected points of shapes) by position, so that a played script selects the same things.
#include <string>
#include <string_view>
#include <vector>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/Shape.h"
#include "shapes/selection/ControlPointSelection.h"
#include "shapes/selection/SelectionPath.h"

namespace {

constexpr char kEnd = '~';
// A segment whose wings show counts as picked even when its anchor is not selected.
constexpr std::uint32_t kPicked = kAnchorSelected | kWingsShown;
// Deeper trees are refused, so that a hostile text cannot exhaust the stack.
constexpr int kMaxDepth = 64;

// Pads to an even length: "(0)" becomes "(0)~", "(10)" becomes "(10)~~", and an empty selection
// becomes "~~".
std::string finished(std::string text) {
  text += kEnd;
  if (text.size() % 2 != 0) text += kEnd;
  return text;
}

bool IsShape(cruiser const* c) { return kind_of(c).shape_item; }

// The list is circular and `head` is its sentinel, not a member, so an index past the end gives
// null.
queue* nth_member(queue* head, long index) {
  long i = 0;
  for (queue* q = head->next; q != head; q = q->next, ++i)
    if (i == index) return q;
  return nullptr;
}

// ---- writing ----

// The shape's own text ("{...}" and "[...]"); false when nothing of it is picked.
bool ShapeText(shape const* s, std::string& out, int depth) {
  bool marked = false;
  // The closing copy at record point_count is left out; the reader restores it from record 0.
  int const n = s->has_points() ? s->point_count : 0;
  bool any = false, all = n > 0;
  for (int i = 0; i < n; ++i) {
    std::uint32_t const bits = s->points[std::size_t(i)].flags & kPicked;
    any |= bits != 0;
    all &= bits == kPicked;
  }
  if (any) {
    marked = true;
    out += '{';
    if (all) {
      // The short form needs both bits on every point; a shape with all anchors selected but some
      // wings hidden is written digit by digit.
      out += "all+";
    } else {
      for (int i = 0; i < n; ++i) {
        std::uint32_t const bits = s->points[std::size_t(i)].flags;
        // One digit per point: 1 for the anchor, 2 for the wings, 3 for both. Three points with
        // the anchor, nothing and both picked give "{103}".
        out += char('0' + ((bits & kAnchorSelected) ? 1 : 0) + ((bits & kWingsShown) ? 2 : 0));
      }
    }
    out += '}';
  }
  if (depth >= kMaxDepth) return marked;
  std::string inner;
  bool first = true;
  long index = 0;
  // The index advances over unpicked members too, because nth_member counts them when the text is
  // read.
  for (queue const* q = s->subshapes.next; q != &s->subshapes; q = q->next, ++index) {
    auto const* sub = static_cast<shape const*>(q);
    std::string text;
    bool const sub_marked = ShapeText(sub, text, depth + 1);
    if (!sub->selected && !sub_marked) continue;
    if (!first) inner += ',';
    first = false;
    inner += std::to_string(index);
    // The star marks a member named only for what is picked inside it, so reading the text does
    // not select the member itself.
    if (!sub->selected) inner += '*';
    inner += text;
  }
  if (!first) {
    marked = true;
    out += '[' + inner + ']';
  }
  return marked;
}

struct Writer {
  canvas* doc;
  bool items_only;  // the item path: layers alone, open groups entered, no plug-in layers

  // The list's text "(...)"; false when nothing in it is selected or marked.
  bool ListText(queue const* list, std::string& out, int depth) {
    std::string inner;
    bool first = true;
    long index = 0;
    for (queue const* q = list->next; q != list; q = q->next, ++index) {
      auto const* item = static_cast<cruiser const*>(q);
      // A skipped plug-in layer still uses up its position, so the indices stay true to the whole
      // list.
      if (items_only && kind_of(item).plugin_item) continue;
      std::string text;
      bool marked = false;
      if (depth < kMaxDepth) {
        if (is_container(item)) {
          // The item path does not look inside a closed group, so layers selected in there are not
          // recorded; containers of other kinds are always entered.
          if (!items_only || !kind_of(item).group || item->open)
            marked = ListText(&static_cast<cruiser_group const*>(item)->members, text, depth + 1);
        } else if (!items_only && IsShape(item)) {
          marked = ShapeText(static_cast<shape const*>(item), text, 0);
        }
      }
      if (!item->selected && !marked) continue;
      if (!first) inner += ',';
      first = false;
      inner += std::to_string(index);
      // An unselected layer 1 holding the selected members 0 and 2 is written "1*(0,2)". The star
      // comes before '#', the order in which read_list takes them.
      if (!item->selected) inner += '*';
      if (items_only && item == doc->current_layer) inner += '#';
      inner += text;
    }
    if (first) return false;
    out += '(' + inner + ')';
    return true;
  }
};

std::string Create(canvas* doc, bool items_only) {
  if (!doc) return {};
  std::string text;
  // The result can be ignored: with nothing selected the text stays empty and only the end marks
  // are written.
  Writer{doc, items_only}.ListText(&doc->members, text, 0);
  return finished(std::move(text));
}

// ---- reading ----

void DeselectShape(shape* s) {
  s->selected = false;
  for (queue* q = s->subshapes.next; q != &s->subshapes; q = q->next) DeselectShape(static_cast<shape*>(q));
}

// With `points` false only the layer and member flags are cleared, and the anchor and wing bits
// stay as they are.
void DeselectList(queue* list, bool points) {
  for (queue* q = list->next; q != list; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    item->selected = false;
    if (points) deselect_all_control_points_of(item);
    if (IsShape(item)) DeselectShape(static_cast<shape*>(item));
    if (is_container(item)) DeselectList(&as_group(item)->members, points);
  }
}

// The closing copy of a closed shape follows its first record.
void CopyClosing(shape* s) {
  if (s->has_points() && !s->is_open_path()) s->points[std::size_t(s->point_count)] = s->points[0];
}

// A recursive descent over the text that sets flags as it goes. It only adds to the selection,
// apart from the "all" form, which clears wings, so the callers deselect first and deselect again
// when read() fails halfway. The text is only viewed and must outlive the reader.
class Reader {
 public:
  Reader(canvas* doc, std::string_view text, bool items_only, bool all_points)
      : doc_(doc), text_(text), items_only_(items_only), all_points_(all_points) {}

  bool read() {
    if (peek() != kEnd && !read_list(&doc_->members, 0)) return false;
    if (!take(kEnd)) return fail(kAlertPathUnreadable);
    take(kEnd);  // the even-length pad
    if (pos_ != text_.size()) return fail(kAlertPathUnreadable);
    return true;
  }

  cruiser* first_selected = nullptr;
  cruiser* marked_current = nullptr;

 private:
  // Past the end this gives '\0', which matches no mark of the syntax, so a text cut short fails
  // as unreadable.
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  bool take(char c) {
    if (peek() != c) return false;
    ++pos_;
    return true;
  }
  bool take_word(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }
  bool fail(short alert) {
    if (!failed_) host_stop_alert(alert);
    failed_ = true;
    return false;
  }
  bool number(long& value) {
    if (peek() < '0' || peek() > '9') return fail(kAlertPathUnreadable);
    value = 0;
    while (peek() >= '0' && peek() <= '9') {
      // Digits after the value passes 1000000 are consumed but not added, so it cannot overflow:
      // "123456789" stops at 1234567.
      if (value <= 1000000) value = value * 10 + (text_[pos_] - '0');
      ++pos_;
    }
    return true;
  }

  bool read_list(queue* list, int depth) {
    if (depth > kMaxDepth) return fail(kAlertPathUnreadable);
    if (!take('(')) return fail(kAlertPathUnreadable);
    for (;;) {
      long index = 0;
      if (!number(index)) return false;
      queue* q = nth_member(list, index);
      if (!q) return fail(kAlertPathNotInDocument);
      auto* item = static_cast<cruiser*>(q);
      bool const selected = !take('*');
      // If several layers carry '#', the last one read wins, while first_selected keeps the first.
      if (items_only_ && take('#')) marked_current = item;
      if (selected) {
        item->selected = true;
        if (!first_selected) first_selected = item;
        if (items_only_ && all_points_) select_all_control_points_of(item);
      }
      if (peek() == '(') {
        if (!is_container(item)) return fail(kAlertPathNotInDocument);
        if (!read_list(&as_group(item)->members, depth + 1)) return false;
      } else if (!items_only_ && IsShape(item)) {
        if (!read_shape(static_cast<shape*>(item), depth)) return false;
      }
      if (take(')')) return true;
      // The item path also accepts a space between entries, though the writer puts only commas.
      if (take(',') || (items_only_ && take(' '))) continue;
      return fail(kAlertPathUnreadable);
    }
  }

  bool read_shape(shape* s, int depth) {
    if (depth > kMaxDepth) return fail(kAlertPathUnreadable);
    if (take('{')) {
      int const n = s->has_points() ? s->point_count : 0;
      // "all+" is tried first, since "all" would match its beginning and leave the '+' unread.
      // Plain "all" selects the anchors and hides the wings; ShapeText does not write it.
      if (take_word("all+") || take_word("all")) {
        bool const wings = text_[pos_ - 1] == '+';
        // The loop includes record n, so the closing copy gets its bits here and this branch needs
        // no CopyClosing.
        for (int i = 0; i <= n && s->has_points(); ++i) {
          std::uint32_t& f = s->points[std::size_t(i)].flags;
          f = wings ? (f | kPicked) : ((f | kAnchorSelected) & ~kWingsShown);
        }
      } else {
        int i = 0;
        while (peek() >= '0' && peek() <= '9') {
          int const digit = text_[pos_++] - '0';
          // More digits than the shape has points means the text was made for another shape. Fewer
          // are accepted, and the remaining points keep the bits they had.
          if (digit > 3 || i >= n) return fail(kAlertPathNotInDocument);
          std::uint32_t& f = s->points[std::size_t(i++)].flags;
          if (digit & 1) f |= kAnchorSelected;
          if (digit & 2) f |= kWingsShown;
        }
        CopyClosing(s);
      }
      if (!take('}')) return fail(kAlertPathUnreadable);
    }
    if (take('[')) {
      for (;;) {
        long index = 0;
        if (!number(index)) return false;
        queue* q = nth_member(&s->subshapes, index);
        if (!q) return fail(kAlertPathNotInDocument);
        auto* sub = static_cast<shape*>(q);
        // A member without a star is selected before its own text is read, so its points and inner
        // members follow from the recursion.
        if (!take('*')) sub->selected = true;
        if (!read_shape(sub, depth + 1)) return false;
        if (take(']')) break;
        if (!take(',')) return fail(kAlertPathUnreadable);
      }
    }
    return true;
  }

  canvas* doc_;
  std::string_view text_;
  bool items_only_;
  bool all_points_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace

std::string create_full_selection_path(canvas* doc) { return Create(doc, false); }

// The old selection is given up before the text is read, so a failed read leaves nothing selected
// instead of bringing it back. This function itself sets no current layer and refreshes no menus.
bool interpret_full_selection_path(canvas* doc, std::string_view text) {
  if (!doc) return false;
  DeselectList(&doc->members, true);
  if (Reader(doc, text, false, false).read()) return true;
  DeselectList(&doc->members, true);
  return false;
}

std::string create_item_selection_path(canvas* doc) { return Create(doc, true); }

// The current layer is dropped first and chosen again only after the whole text is read: the layer
// marked '#', else the first one selected, else none. With `all_points` the anchors of the named
// layers are selected too, and the points of all others are deselected.
bool interpret_item_selection_path(canvas* doc, std::string_view text, bool all_points) {
  if (!doc) return false;
  doc->current_layer = nullptr;
  DeselectList(&doc->members, all_points);
  Reader reader(doc, text, true, all_points);
  if (!reader.read()) {
    DeselectList(&doc->members, all_points);
    set_floating_picture(doc, nullptr);
    return false;
  }
  cruiser* current = reader.marked_current ? reader.marked_current : reader.first_selected;
  // Saved before set_floating_picture, so that whatever that call does to the flag can be undone.
  bool const was_selected = current && current->selected;
  set_floating_picture(doc, current);
  // The current layer the text marked but did not select stays unselected.
  if (current) current->selected = was_selected;
  host_mask_list_reset();
  host_flo_reset(true);
  host_menu_update();
  return true;
}
