/*
 * Links and unlinks nodes of a circular list; as the head is itself a node, neither end needs a
 * null check.
 */
#include "palettes/TQueue.h"

namespace palettes {

void TQueue::Insert(TQueue* position, TQueue* node) {
  node->prev = position;
  node->next = position->next;
  position->next->prev = node;
  position->next = node;
}

void TQueue::Remove(TQueue* node) {
  node->prev->next = node->next;
  node->next->prev = node->prev;
}

short TQueue::Count() const {
  short count = 0;
  for (const TQueue* q = next; q != this; q = q->next) ++count;
  return count;
}

}  // namespace palettes
