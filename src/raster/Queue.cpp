/*
 * Keeps a ring of elements linked through its head, which stands in as the neighbour at both ends,
 * so an empty list needs no special case.
 */
#include "raster/Queue.h"

queue* initqueue(queue* q) {
  q->next = q;
  q->prev = q;
  return q;
}

// With the head as where, elem becomes the first element; with head->prev, the last.
queue* insqueue(queue* where, queue* elem) {
  elem->next = where->next;
  elem->prev = where;
  where->next->prev = elem;
  where->next = elem;
  return where;
}

queue* remqueue(queue* elem) {
  queue* after = elem->next;
  elem->prev->next = elem->next;
  elem->next->prev = elem->prev;
  return after;
}

bool emptyqueue(queue const* q) { return q == nullptr || q->next == q; }

short countqueue(queue const* head) {
  short n = 0;
  for (queue const* e = head->next; e != head; e = e->next) ++n;
  return n;
}

void invertqueue(queue* head) {
  queue* e = head;
  do {
    queue* next = e->next;
    e->next = e->prev;
    e->prev = next;
    e = next;
  } while (e != head);
}
