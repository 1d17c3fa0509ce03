// The layer path of one item: "^~" names the document itself, "@~" the head of its layer list,
// and "(" index [ "*(" ... ")" ] ")~" an item, each index counted from 0 at the bottom of its list
// and "*" descending into that item's members. The text ends with "~", and with a second "~" when
// that makes its length even.
#pragma once

#include <string>
#include <string_view>

class canvas;
struct queue;

// Stop alerts of a path that cannot be read: not in the path form, or naming nothing the
// document has.
constexpr short kAlertPathUnreadable = 551;
constexpr short kAlertPathNotInDocument = 552;

// The path of `element`; empty when the element is not the document, its list head or an item
// of its tree.
std::string create_specific_selection_path(canvas* doc, queue const* element);
// What the path names; none (after stop alert 551 or 552) when it does not follow the form,
// names an index the document lacks, or names no item or more than one.
queue* interpret_single_selection_path(canvas* doc, std::string_view text);
