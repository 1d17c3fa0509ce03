#pragma once
// The memory saver: owners of cached memory register a release procedure, and an allocation that
// fails asks DSMFreeMemory to dispose of one cached block before it tries once more.
//
// Tests can also make allocations fail on purpose, to see what callers do when memory is short.

// Returns true when it freed something.
using KVCacheRelease = bool (*)();

void KVAddCacheRelease(KVCacheRelease release);
void KVRemoveCacheRelease(KVCacheRelease release);
// Asks the registered releases in the order they were added until one frees something; true then.
bool DSMFreeMemory();

// After `after` more allocations succeed, every allocation of the foundation allocator and of the
// raster engine's allocator fails until KVStopFailingAllocations. Single-threaded, for tests.
void KVFailAllocationsAfter(long after);
void KVStopFailingAllocations();
// Asked by the allocators before each allocation: true when this one must fail.
bool KVAllocationMustFail();
