/*
 * Keeps a registry of live generators through their base class: constructing one lists it and
 * destroying it takes it out, so the list holds no pointer to a dead generator. The registry is
 * made on first need, and both steps are skipped when it cannot be had.
 */
#include "kvcore/KVRandom.h"

#include <algorithm>
#include <new>

RandomResetController* RandomResetController::sInstance = nullptr;

RandomResetController* RandomResetController::instance() {
  if (!sInstance) sInstance = new (std::nothrow) RandomResetController;
  return sInstance;
}

void RandomResetController::RegisterInitializer(IRandomInitializer* p) {
  try {
    fInitializers.push_back(p);
  } catch (...) {
    // Unlisted for want of memory; the generator itself still works.
  }
}

void RandomResetController::UnregisterInitializer(IRandomInitializer* p) {
  auto it = std::find(fInitializers.begin(), fInitializers.end(), p);
  if (it != fInitializers.end()) fInitializers.erase(it);
}

IRandomInitializer::IRandomInitializer() {
  if (RandomResetController* registry = RandomResetController::instance())
    registry->RegisterInitializer(this);
}

// A copy is a generator of its own and is listed as one.
IRandomInitializer::IRandomInitializer(IRandomInitializer const&) : IRandomInitializer() {}

IRandomInitializer::~IRandomInitializer() {
  if (RandomResetController* registry = RandomResetController::instance())
    registry->UnregisterInitializer(this);
}

// Computed unsigned because signed overflow is undefined: seed 2 gives 2207042835, which comes
// back as -2087924461.
std::int32_t KVRandomStep(std::int32_t seed) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) * 1103515245u + 12345u);
}
