#include "shapes/selection/SelectionPath.h"

#include <vector>

#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/SelectionPathHooks.h"
#include "scripting/tokens/DataBlocks.h"

namespace {

constexpr char kEnd = '~';

// The positions from the document's list down to the item, bottom-most first at each level.
bool find_indices(queue const* head, queue const* element, std::vector<int>& indices) {
  int index = 0;
  for (queue const* q = head->next; q != head; q = q->next, ++index) {
    indices.push_back(index);
    if (q == element) return true;
    auto const* item = static_cast<cruiser const*>(q);
    if (is_container(item) &&
        find_indices(&static_cast<cruiser_group const*>(item)->members, element, indices))
      return true;
    indices.pop_back();
  }
  return false;
}

std::string finished(std::string text) {
  text += kEnd;
  if (text.size() % 2 != 0) text += kEnd;
  return text;
}

queue* nth_member(queue* head, long index) {
  queue* q = head->next;
  for (long i = 0; q != head; q = q->next, ++i)
    if (i == index) return q;
  return nullptr;
}

// The parse of a path: the position and what it found so far; the first fault decides the alert.
class PathReader {
 public:
  PathReader(canvas* doc, std::string_view text) : doc_(doc), text_(text) {}

  queue* read() {
    queue* named = nullptr;
    if (peek() == '^') {
      ++pos_;
      named = doc_;
    } else if (peek() == '@') {
      ++pos_;
      named = &doc_->members;
    } else {
      named = read_lists();
    }
    if (!named) return nullptr;
    if (peek() != kEnd) return fail(kAlertPathUnreadable);
    ++pos_;
    if (peek() == kEnd) ++pos_;  // the even-length pad
    if (pos_ != text_.size()) return fail(kAlertPathUnreadable);
    return named;
  }

 private:
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  bool take(char c) {
    if (peek() != c) return false;
    ++pos_;
    return true;
  }
  queue* fail(short alert) {
    host_stop_alert(alert);
    return nullptr;
  }

  // "(" entry { "," entry } ")", where an entry descending into an item opens the item's list with
  // "*(" and the lists close in turn. Kept iterative: a deep path must not exhaust the stack.
  queue* read_lists() {
    if (!take('(')) return fail(kAlertPathUnreadable);
    std::vector<queue*> lists{&doc_->members};
    queue* named = nullptr;
    int named_count = 0;
    while (!lists.empty()) {
      if (peek() < '0' || peek() > '9') return fail(kAlertPathUnreadable);
      long index = 0;
      while (peek() >= '0' && peek() <= '9') {
        if (index <= 1000000) index = index * 10 + (text_[pos_] - '0');
        ++pos_;
      }
      queue* item = nth_member(lists.back(), index);
      if (!item) return fail(kAlertPathNotInDocument);
      if (take('*')) {
        if (!take('(')) return fail(kAlertPathUnreadable);
        if (!is_container(static_cast<cruiser*>(item))) return fail(kAlertPathNotInDocument);
        lists.push_back(&as_group(static_cast<cruiser*>(item))->members);
        continue;
      }
      named = item;
      ++named_count;
      for (;;) {
        if (take(',')) break;
        if (!take(')')) return fail(kAlertPathUnreadable);
        lists.pop_back();
        if (lists.empty()) break;
      }
    }
    if (named_count != 1) return fail(kAlertPathUnreadable);
    return named;
  }

  canvas* doc_;
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string create_specific_selection_path(canvas* doc, queue const* element) {
  if (!doc || !element) return {};
  if (element == doc) return finished("^");
  if (element == &doc->members) return finished("@");
  std::vector<int> indices;
  if (!find_indices(&doc->members, element, indices)) return {};
  std::string text = "(";
  for (std::size_t level = 0; level < indices.size(); ++level) {
    if (level > 0) text += "*(";
    text += std::to_string(indices[level]);
  }
  text.append(indices.size(), ')');
  text = finished(std::move(text));
  // A path that could not travel in a token is not made.
  if (text.size() > kDataBlockLimit) return {};
  return text;
}

queue* interpret_single_selection_path(canvas* doc, std::string_view text) {
  if (!doc) return nullptr;
  return PathReader(doc, text).read();
}
