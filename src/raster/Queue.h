// The intrusive, circular, doubly linked list element. A list is a head whose next is the first
// element and prev the last; an empty list's head points at itself both ways.
#pragma once

struct queue {
  queue* next;
  queue* prev;
};

queue* initqueue(queue* q);
queue* insqueue(queue* where, queue* elem);  // links elem right after where; returns where
queue* remqueue(queue* elem);                // unlinks elem; returns the element that followed it
bool emptyqueue(queue const* q);
short countqueue(queue const* head);
void invertqueue(queue* head);
