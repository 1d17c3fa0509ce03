#pragma once
// TKVClassArray<T>: an array that owns its elements as objects, running their
// constructors and destructors. Elements are relocated bitwise when the
// storage moves, so T must not hold pointers into itself.

#include "kvcore/arrays/KVArrayBase.h"

template <typename T>
class TKVClassArray : public TKVArrayStorage<T, kvarray::ObjectElems<T>> {
 public:
  TKVClassArray() {
    this->ArrayAlloc(0, 0, 1);
    this->SetSmartGrow();
  }
};
