// The control-point path: the steps from the document down to one shape ("/" index through the
// layer tree, ":" index into a shape's sub-shapes), then ";" a "." b, two numbers of the caller's.
#include <string>
#include <string_view>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/Shape.h"
#include "shapes/selection/SelectionPath.h"

namespace {

constexpr char kEnd = '~';
// Writer and reader both count from 0 and give up only beyond this number, so they agree on at
// most 65 steps.
constexpr int kMaxSteps = 64;

bool FindInShape(shape const* s, shape const* target, std::string& out, int depth) {
  if (depth > kMaxSteps) return false;
  long index = 0;
  for (queue const* q = s->subshapes.next; q != &s->subshapes; q = q->next, ++index) {
    // The step is written before the search goes deeper and cut off again when nothing is found
    // there, so on success out holds exactly the steps to the target.
    std::size_t const mark = out.size();
    out += ':' + std::to_string(index);
    if (q == target || FindInShape(static_cast<shape const*>(q), target, out, depth + 1)) return true;
    out.resize(mark);
  }
  return false;
}

bool FindInList(queue const* list, shape const* target, std::string& out, int depth) {
  if (depth > kMaxSteps) return false;
  long index = 0;
  // The index counts every member of the list, whatever its kind. A shape that is second in a
  // group that is third in the document gets "/2/1", and its first sub-shape "/2/1:0".
  for (queue const* q = list->next; q != list; q = q->next, ++index) {
    auto const* item = static_cast<cruiser const*>(q);
    std::size_t const mark = out.size();
    out += '/' + std::to_string(index);
    if (q == target) return true;
    if (kind_of(item).shape_item && FindInShape(static_cast<shape const*>(item), target, out, depth + 1))
      return true;
    if (is_container(item) &&
        FindInList(&static_cast<cruiser_group const*>(item)->members, target, out, depth + 1))
      return true;
    out.resize(mark);
  }
  return false;
}

queue* nth_member(queue* head, long index) {
  long i = 0;
  for (queue* q = head->next; q != head; q = q->next, ++i)
    if (i == index) return q;
  return nullptr;
}

}  // namespace

std::string control_point_path(canvas* doc, shape const* s, int a, int b) {
  if (!doc || !s) return {};
  std::string text;
  if (!FindInList(&doc->members, s, text, 0)) return {};
  text += ';' + std::to_string(a) + '.' + std::to_string(b) + kEnd;
  // A second end mark makes the length even: "/2/1:0;5.0~" has 11 characters and gets one more.
  if (text.size() % 2 != 0) text += kEnd;
  return text;
}

bool interpret_control_point_path(canvas* doc, std::string_view text, shape*& s, int& a, int& b) {
  s = nullptr;
  // The results keep these values on every failure, since the real ones are stored only once the
  // whole text has been accepted.
  a = b = 0xffff;
  if (!doc) return false;
  std::size_t pos = 0;
  // Gives a null character past the end, so the comparisons below need no length check of their
  // own.
  auto peek = [&] { return pos < text.size() ? text[pos] : '\0'; };
  auto fail = [](short alert) {
    host_stop_alert(alert);
    return false;
  };
  auto number = [&](long& value) {
    if (peek() < '0' || peek() > '9') return false;
    value = 0;
    while (peek() >= '0' && peek() <= '9') {
      // Digits past this limit are consumed but not added, which keeps the value from overflowing;
      // numbers of up to seven digits are read exactly.
      if (value <= 1000000) value = value * 10 + (text[pos] - '0');
      ++pos;
    }
    return true;
  };
  queue* list = &doc->members;
  cruiser* item = nullptr;
  for (int steps = 0; peek() == '/' || peek() == ':'; ++steps) {
    char const step = text[pos++];
    long index = 0;
    if (steps > kMaxSteps || !number(index)) return fail(kAlertPathUnreadable);
    if (step == '/') {
      // Down the layer tree: from the document, or from the group reached so far.
      if (item) {
        if (!is_container(item)) return fail(kAlertPathNotInDocument);
        list = &as_group(item)->members;
      } else if (list != &doc->members) {
        return fail(kAlertPathUnreadable);
      }
    } else {
      // A sub-shape step needs a shape before it, so a path can't begin with one.
      if (!item || !kind_of(item).shape_item) return fail(kAlertPathNotInDocument);
      list = &static_cast<shape*>(item)->subshapes;
    }
    queue* q = nth_member(list, index);
    // Steps are resolved as they are read, so a missing member is reported before the rest of the
    // text is checked for form.
    if (!q) return fail(kAlertPathNotInDocument);
    item = static_cast<cruiser*>(q);
  }
  long first = 0, second = 0;
  if (!item || peek() != ';') return fail(kAlertPathUnreadable);
  ++pos;
  if (!number(first) || peek() != '.') return fail(kAlertPathUnreadable);
  ++pos;
  if (!number(second) || peek() != kEnd) return fail(kAlertPathUnreadable);
  ++pos;
  // The padding mark is optional when reading, but nothing may follow it.
  if (peek() == kEnd) ++pos;
  if (pos != text.size()) return fail(kAlertPathUnreadable);
  if (!kind_of(item).shape_item) return fail(kAlertPathNotInDocument);
  s = static_cast<shape*>(item);
  a = int(first);
  b = int(second);
  return true;
}
