// The Brush Creator's two ways of making variants: blending one definition into another, and
// moving a random selection of one definition's attributes to random values near their own.
// Both touch only attributes that are mutable for the definition as it stands (Enumerator.h).
#pragma once

#include <cstdint>

class CRandom;
struct BrushDefinition;

class TransposerEngine {
 public:
  TransposerEngine(const BrushDefinition& a, const BrushDefinition& b) : a(a), b(b) {}

  // out := a blended towards b by t (0 gives a, 1 gives b). Neither t nor the results are
  // clamped; enumerations switch to b's choice at t >= 0.5.
  void DoTranspose(float t, BrushDefinition& out) const;

  static constexpr int kMaxPasses = 4;

 private:
  const BrushDefinition& a;
  const BrushDefinition& b;
};

class RandomizerEngine {
 public:
  // A count of 0 draws 5..16; then an amount of exactly 0 draws [0.1, 0.5).
  RandomizerEngine(const BrushDefinition& source, int32_t count, float amount);

  // out := one variation of the source, changing at most `count` attributes.
  void DoRandomize(BrushDefinition& out) const;

  int32_t GetCount() const { return count; }
  float GetAmount() const { return amount; }

  // The generator every engine shares, seeded from the tick clock on first use; its sequence
  // runs on through every engine and call of the program's run.
  static CRandom& sRand();

 private:
  const BrushDefinition& source;
  int32_t count;
  float amount;
};
