/*
 * Counts references to shared objects and destroys an object with its last one.
 */
#include "kvcore/KVCounted.h"

KVResult TKVCountedObject::QueryInterface(KVGUID const&, void**) { return kKVErrNoInterface; }

std::int32_t TKVCountedObject::Release() {
  // Kept in a local because the member is gone after the delete.
  const std::int32_t left = --fRefCount;
  if (left == 0) delete this;
  return left;
}

// The pointer must have been made from an IKVUnknown pointer, since a cast from void adjusts
// nothing.
std::int32_t CallAddRef(void* obj) { return static_cast<IKVUnknown*>(obj)->AddRef(); }
std::int32_t CallRelease(void* obj) { return static_cast<IKVUnknown*>(obj)->Release(); }
