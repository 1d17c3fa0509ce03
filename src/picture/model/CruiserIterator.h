// Walks over a layer tree in stacking order: forwards (bottom to top) with next_item, backwards
// (top to bottom) with prev_item, entering groups and image layers that hold members, at most
// 16 levels deep.
#pragma once

#include "picture/model/Cruiser.h"

class CruiserIterator {
 public:
  static constexpr int kLevels = 16;

  CruiserIterator() = default;
  CruiserIterator(queue* list, bool return_groups, bool from_front) {
    Start(list, return_groups, from_front);
  }

  void Start(queue* list, bool return_groups, bool from_front);
  cruiser* next_item();
  cruiser* prev_item();
  cruiser* prev_real_picture();
  cruiser_group* find_enclosing_closed_group(cruiser_group* otherwise) const;
  cruiser_group* find_enclosing_group(cruiser_group* otherwise) const;

  short current_level() const { return level; }
  // The container whose list the walk is in at `lvl` (none at level 0).
  cruiser_group* container_at(int lvl) const { return lvl > 0 && lvl <= level ? containers[lvl] : nullptr; }
  bool last_selected_value() const { return last_selected; }
  bool inside_closed_group() const { return in_closed; }

 private:
  void note_selected(cruiser* item);
  void enter(cruiser* item, bool from_front);
  cruiser* reach_container(cruiser* item, bool forward);
  bool climb();

  short level = 0;
  queue* lists[kLevels] = {};
  queue* cursor[kLevels] = {};
  bool closed_saved[kLevels] = {};
  cruiser_group* containers[kLevels] = {};  // the item whose members are walked at each level
  bool return_groups = false;
  bool last_selected = false;
  bool in_closed = false;
};
