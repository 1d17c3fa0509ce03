/*
 * Serves small requests from the manager's pools and those above kKVMemPoolLimit from system
 * blocks that carry their own header. Freeing and reallocating first ask the manager to classify
 * the pointer, which decides the route. For that, a system block is noted with the manager before
 * it is handed out and forgotten before its memory is released.
 */
#include "kvcore/memory/KVMemory.h"
#include "kvcore/memory/KVMemorySaver.h"

#include <algorithm>

#include "kvcore/memory/KVMemoryManager.h"

namespace {

std::uint8_t* sysHeaderOf(void* payload) { return static_cast<std::uint8_t*>(payload) - kKVMemSysHeader; }

void* allocSystemBlock(unsigned long size) {
  // Adding the header to a size near the type's maximum would wrap to a tiny request, so such
  // sizes are refused first.
  if (size > static_cast<unsigned long>(-1) - 2 * kKVMemSysHeader) {
    KVMemSetLastError(kKVErrOutOfMemory);
    return nullptr;
  }
  auto* header = static_cast<std::uint8_t*>(KVCheckAlloc(size + kKVMemSysHeader));
  if (!header) {
    KVMemSetLastError(kKVErrOutOfMemory);
    return nullptr;
  }
  // The marker fills the header's last 4 bytes, directly before the payload.
  std::uint8_t* marker = header + kKVMemSysHeader - 4;
  marker[0] = kKVMarkSysUsed;
  marker[1] = marker[2] = marker[3] = 0;
  void* payload = header + kKVMemSysHeader;
  if (!KVTheMemMgr().NoteSysBlock(payload)) {
    SysDepFree(header);
    KVMemSetLastError(kKVErrOutOfMemory);
    return nullptr;
  }
  return payload;
}

// The manager's note and the marker are updated first, because the header must not be touched
// after SysDepFree.
void freeSystemBlock(void* payload) {
  KVTheMemMgr().ForgetSysBlock(payload);
  std::uint8_t* header = sysHeaderOf(payload);
  header[kKVMemSysHeader - 4] = kKVMarkSysFree;
  SysDepFree(header);
}

}  // namespace

void* KVmallocPool(unsigned long size) {
  KVMemMgr& mgr = KVTheMemMgr();
  // Tested before the forced-failure check, so a zero size never sets an error.
  if (size == 0) return nullptr;
  if (KVAllocationMustFail()) {
    KVMemSetLastError(kKVErrOutOfMemory);
    return nullptr;
  }
  if (size > kKVMemPoolLimit) return allocSystemBlock(size);
  KVMemMgrData* chunk = mgr.AllocForSize(size);
  if (!chunk) {
    KVMemSetLastError(kKVErrOutOfMemory);
    return nullptr;
  }
  return chunk->Payload();
}

void KVfreePool(void* p) {
  if (!p) return;
  KVMemMgr& mgr = KVTheMemMgr();
  switch (mgr.Classify(p)) {
    case KVMemMgr::Kind::PoolUsed:
      mgr.FreeChunk(KVMemMgrData::FromPayload(p));
      break;
    case KVMemMgr::Kind::SysUsed:
      freeSystemBlock(p);
      break;
    case KVMemMgr::Kind::PoolFree:
    case KVMemMgr::Kind::SysFree:
      KVMemSetLastError(kKVErrAlreadyFreed);
      break;
    case KVMemMgr::Kind::Unknown:
      KVMemSetLastError(kKVErrOutOfMemory);
      break;
  }
}

void* KVreallocPool(void* p, unsigned long size) {
  if (size == 0) {
    KVfreePool(p);
    return nullptr;
  }
  if (!p) return KVmallocPool(size);
  // Find the old block's usable size before allocating, so that a pointer
  // the manager does not know costs no new block.
  KVMemMgr& mgr = KVTheMemMgr();
  unsigned long oldSize = 0;
  switch (mgr.Classify(p)) {
    case KVMemMgr::Kind::PoolUsed:
      // This is the size of the chunk's pool, not the size once requested, so the copy can include
      // bytes beyond the original request.
      oldSize = static_cast<unsigned long>(mgr.GetPoolSize(KVMemMgrData::FromPayload(p)->poolID));
      break;
    case KVMemMgr::Kind::SysUsed:
      oldSize = SysDepGetSize(sysHeaderOf(p)) - kKVMemSysHeader;
      break;
    default:
      KVMemSetLastError(kKVErrOutOfMemory);
      return nullptr;
  }
  void* fresh = KVmallocPool(size);
  // The old block is released only after the copy, so a failure here leaves p usable.
  if (!fresh) return nullptr;
  // Shrinking a 6000-byte block to 100 copies 100 bytes; growing it to 9000 copies 6000 and leaves
  // the other 3000 unset.
  const unsigned long n = std::min(oldSize, size);
  if (n) KVmemcpy(fresh, p, static_cast<long>(n));
  KVfreePool(p);
  return fresh;
}

void* KVmalloc(unsigned long size) { return KVmallocPool(size); }
void KVfree(void* p) { KVfreePool(p); }
void* KVrealloc(void* p, unsigned long size) { return KVreallocPool(p, size); }
