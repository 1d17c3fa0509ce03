// The Layers menu's commands on the current document's layers: new, delete, group, ungroup,
// collapse, deselect, the four stacking moves, lock and the kind's own options, with the update
// rules that enable them from the menu update categories.
#pragma once

#include <span>

#include "app/commands/CommandsTypes.h"

// One enabling rule: a condition on a category's value. `equal` true: the value is `value`;
// false: the value is anything else (2, no value, counts as not 0).
struct CategoryCondition {
  short category = -1;  // -1: no condition
  short value = 0;
  bool equal = false;
};

// An update function as data: enabled only when every `needs` holds and no `disables` does.
struct LayerUpdateRule {
  const char* name;
  CategoryCondition needs[3];
  CategoryCondition disables[3];
};
std::span<const LayerUpdateRule> layer_update_rules();
// Whether the rule lets its command run, the category values read through `value_of`.
bool layer_rule_enables(const LayerUpdateRule& rule, short (*value_of)(short category));

// Flips the current layer's lock (a group's members follow) and redraws the list; nothing
// without a document or a current layer.
void CMDToggleFloaterLock(const CMDParams& params);
// "Unlock" while the current layer is locked, else "Lock".
const char* lock_item_text();

void bind_layer_commands();
