// The layer path of one item: "^~" names the document itself, "@~" the head of its layer list,
// and "(" index [ "*(" ... ")" ] ")~" an item, each index counted from 0 at the bottom of its list
// and "*" descending into that item's members. The text ends with "~", and with a second "~" when
// that makes its length even.
#pragma once

#include <string>
#include <string_view>

class canvas;
class shape;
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

// The full path: the selected layers and the picked points of shapes. Each list is "(" entries ")"
// joined by ",", an entry an index, "*" when the item is only marked (something in it is selected),
// then a group's list or a shape's "{" one digit per record (1 anchor, 2 wings, 3 both) "}" ("all+"
// when every record has both) and "[" its sub-shapes' entries "]". Nothing selected gives "~~".
std::string create_full_selection_path(canvas* doc);
// Deselects every layer and point, then selects what the path names; false (after stop alert 551
// or 552, and with nothing left selected) when it does not follow the form or fit the document.
bool interpret_full_selection_path(canvas* doc, std::string_view text);

// The item path: the selected layers alone, open groups entered, plug-in layers left out, "#"
// marking the current layer.
std::string create_item_selection_path(canvas* doc);
// Selects the layers the path names (with `all_points`, every point of each selected shape) and
// makes the marked or else the first selected one current; false as above.
bool interpret_item_selection_path(canvas* doc, std::string_view text, bool all_points);

// The steps from the document down to `s` ("/" index through the layer tree, ":" index into
// sub-shapes) and ";" a "." b; empty when the shape is not in the document.
std::string control_point_path(canvas* doc, shape const* s, int a, int b);
// Reads such a path: `s` (none), `a` and `b` (0xffff) are set first; false after stop alert 551
// or 552 when it does not follow the form or names no shape of the document.
bool interpret_control_point_path(canvas* doc, std::string_view text, shape*& s, int& a, int& b);
