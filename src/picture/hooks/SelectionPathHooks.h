// Layer paths: short texts that name one item of a document's layer tree by its position, so a
// recorded script finds the same item again. The shape code makes and reads them and installs
// these hooks at start-up; without them no path is made and none is understood.
#pragma once

#include <string>
#include <string_view>

class canvas;
class cruiser;
struct queue;

struct SelectionPathHooks {
  // The path of `element`: the document itself, the head of its layer list, or an item of its
  // tree. Empty when the element is not in the document.
  std::string (*create_specific_selection_path)(canvas* doc, queue const* element) = nullptr;
  // What a path names (the document, the head of its layer list or an item), or none after
  // showing why.
  queue* (*interpret_single_selection_path)(canvas* doc, std::string_view text) = nullptr;
  // Control points of a shape (a group: of its shapes), as selection of layers changes.
  void (*select_all_control_points_in)(cruiser* item) = nullptr;
  void (*deselect_all_control_points_in)(cruiser* item) = nullptr;
};

// The one record of the process.
SelectionPathHooks& selection_path_hooks();

// Senders: an empty path and no item while the hooks are not installed.
std::string layer_path_of(canvas* doc, queue const* element);
queue* item_of_layer_path(canvas* doc, std::string_view text);
void select_all_control_points_in(cruiser* item);
void deselect_all_control_points_in(cruiser* item);
