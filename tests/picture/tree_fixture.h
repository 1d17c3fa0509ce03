// Small named layer trees for the walk and tree-operation tests.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "picture_test_support.h"

namespace picturetest {

// Builds small trees of named items and reads them back as text or by name. Members are linked
// after the current last one, so lists keep the order of the arguments, and the two readers walk
// them front to back, entering containers on the way. Nodes are plain heap objects that nothing
// here frees.
inline layer* leaf(char const* n, Rect bounds = {0, 0, 1, 1}) {
  auto* l = new layer;
  l->name = TKVStringUTF8(n);
  l->bounds = bounds;
  return l;
}

inline cruiser_group* group(char const* n, std::initializer_list<cruiser*> members, bool open = false) {
  auto* g = new cruiser_group;
  g->kind = kCruiserGroup;
  g->open = open;
  g->name = TKVStringUTF8(n);
  for (cruiser* m : members) insqueue(g->members.prev, m);
  return g;
}

// An image layer holding members of its own.
inline layer* holder(char const* n, std::initializer_list<cruiser*> members) {
  layer* l = leaf(n);
  for (cruiser* m : members) insqueue(l->members.prev, m);
  return l;
}

inline void fill(cruiser_group* root, std::initializer_list<cruiser*> members) {
  for (cruiser* m : members) insqueue(root->members.prev, m);
}

// The names of a list, in list order, members in brackets.
inline std::string shape_of(cruiser_group* g) {
  // A, a group W with L inside, and B give "A W(L) B"; an empty container still shows its
  // brackets.
  std::string s;
  for (queue* q = g->members.next; q != &g->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    if (!s.empty()) s += ' ';
    s += name_of(item);
    if (is_container(item)) {
      s += '(';
      s += shape_of(as_group(item));
      s += ')';
    }
  }
  return s;
}

// A container is searched before its next sibling, so with duplicate names the first in shape_of
// order wins. The root's own name isn't tried.
inline cruiser* find(cruiser_group* root, std::string const& n) {
  for (queue* q = root->members.next; q != &root->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    if (name_of(item) == n) return item;
    if (is_container(item)) {
      if (cruiser* f = find(as_group(item), n)) return f;
    }
  }
  return nullptr;
}

}  // namespace picturetest
