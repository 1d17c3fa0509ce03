// CQueue: the intrusive, circular, doubly linked list element that links contours, fonts and
// cached glyph bitmaps. A list is a CQueue used as the head; an empty head points at itself.
#pragma once

class CQueue {
 public:
  CQueue() { Init(); }
  virtual ~CQueue() = default;
  virtual void Dummy() {}

  CQueue(CQueue const&) = delete;
  CQueue& operator=(CQueue const&) = delete;

  void Init() { next = prev = this; }
  bool Empty() const { return next == this; }
  CQueue* Begin() const { return next; }
  CQueue* End() { return this; }
  static CQueue* Next(CQueue* element) { return element->next; }
  static CQueue* Prev(CQueue* element) { return element->prev; }
  void PushBack(CQueue* element) { Insert(prev, element); }
  void PushFront(CQueue* element) { Insert(this, element); }
  // Links element directly after `after`.
  static void Insert(CQueue* after, CQueue* element) {
    element->prev = after;
    element->next = after->next;
    after->next->prev = element;
    after->next = element;
  }
  // Unlinks the element; its own links are left as they were, and it is not deleted.
  static void Remove(CQueue* element) {
    element->prev->next = element->next;
    element->next->prev = element->prev;
  }

  CQueue* next;
  CQueue* prev;
};
