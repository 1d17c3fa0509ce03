// The intrusive list node of the palette toolkit: as a head, a circular list whose lone head
// points to itself both ways. Palette objects, palettes and palette states are made of it.
#pragma once

namespace palettes {

class TQueue {
 public:
  TQueue() { Init(); }
  // Does not unlink: whoever owns the list takes the node out first.
  virtual ~TQueue() = default;
  virtual void Dummy() {}

  TQueue(const TQueue&) = delete;
  TQueue& operator=(const TQueue&) = delete;

  void Init() { next = prev = this; }
  TQueue* Begin() const { return next; }
  TQueue* RBegin() const { return prev; }
  const TQueue* End() const { return this; }
  const TQueue* REnd() const { return this; }
  static TQueue* Next(const TQueue* node) { return node->next; }
  static TQueue* Prev(const TQueue* node) { return node->prev; }

  // Links `node` in directly after `position`.
  static void Insert(TQueue* position, TQueue* node);
  // Unlinks `node` from its neighbours; its own links are left as they were.
  static void Remove(TQueue* node);
  void PushFront(TQueue* node) { Insert(this, node); }
  void PushBack(TQueue* node) { Insert(prev, node); }
  short Count() const;
  bool Empty() const { return next == this; }

  TQueue* next;
  TQueue* prev;
};

}  // namespace palettes

using palettes::TQueue;
