#pragma once
// The base of random generators whose sequence restarts from a seed, and the
// registry that lists every live one. Generators are reset by their owners;
// the registry is only kept current. Main thread only.

#include <cstdint>
#include <vector>

class IRandomInitializer {
 public:
  IRandomInitializer();  // enters this generator into the registry
  IRandomInitializer(IRandomInitializer const&);
  IRandomInitializer& operator=(IRandomInitializer const&) { return *this; }
  virtual ~IRandomInitializer();  // and takes it out again

  // Restarts the sequence from the seed.
  virtual void Reset(int seed) = 0;
};

class RandomResetController {
 public:
  // The one registry, made on first use and never destroyed.
  static RandomResetController* instance();

  void RegisterInitializer(IRandomInitializer* p);
  // Removes the first entry equal to p; nothing when p is not listed.
  void UnregisterInitializer(IRandomInitializer* p);

  // The live generators in the order they were made.
  std::vector<IRandomInitializer*> const& Initializers() const { return fInitializers; }

 private:
  RandomResetController() = default;

  std::vector<IRandomInitializer*> fInitializers;
  static RandomResetController* sInstance;
};

// The library's linear congruential step: seed * 1103515245 + 12345, modulo 2^32.
std::int32_t KVRandomStep(std::int32_t seed);
