/*
 * Keeps a fixed table of release procedures that DSMFreeMemory walks, and a countdown that decides
 * which allocations are forced to fail.
 */
#include "kvcore/memory/KVMemorySaver.h"

namespace {
constexpr int kMaxReleases = 16;
KVCacheRelease releases[kMaxReleases] = {};
int releaseCount = 0;
long failCountdown = -1;  // -1: not failing
}  // namespace

void KVAddCacheRelease(KVCacheRelease release) {
  for (int i = 0; i < releaseCount; ++i)
    if (releases[i] == release) return;
  // A null procedure, or one beyond the sixteenth, is dropped without telling the caller.
  if (release && releaseCount < kMaxReleases) releases[releaseCount++] = release;
}

void KVRemoveCacheRelease(KVCacheRelease release) {
  for (int i = 0; i < releaseCount; ++i)
    if (releases[i] == release) {
      // Closing the gap this way keeps the remaining procedures in their order.
      for (int j = i + 1; j < releaseCount; ++j) releases[j - 1] = releases[j];
      --releaseCount;
      return;
    }
}

bool DSMFreeMemory() {
  for (int i = 0; i < releaseCount; ++i)
    if (releases[i]()) return true;
  return false;
}

void KVFailAllocationsAfter(long after) { failCountdown = after < 0 ? 0 : after; }
void KVStopFailingAllocations() { failCountdown = -1; }

bool KVAllocationMustFail() {
  // With a countdown of 2, two calls pass and later ones fail.
  if (failCountdown < 0) return false;
  if (failCountdown == 0) return true;
  --failCountdown;
  return false;
}
