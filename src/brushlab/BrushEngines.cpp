/*
 * Makes new brush definitions by going through numbered attributes with Enumerator and writing
 * changes into out, which starts as a copy of a source definition. Whether an attribute may change
 * is asked of out as it stands, so an earlier change can open or close later ones. Both engines
 * keep references, so the definitions given to them must outlive them.
 */
#include "brushlab/BrushEngines.h"

#include <memory>
#include <numeric>

#include "brushlab/Enumerator.h"
#include "brushlibrary/BrushDefinition.h"
#include "raster/RandomStreams.h"

namespace {

// Values of different types, or a NaN, are less in neither direction and so count as equal.
bool differ(const EnumeratorValue& x, const EnumeratorValue& y) { return x.IsLess(y) || y.IsLess(x); }

}  // namespace

void TransposerEngine::DoTranspose(float t, BrushDefinition& out) const {
  // This runs before b is copied, so out must not be the definition b refers to.
  out = a;
  BrushDefinition a_copy = a;
  BrushDefinition b_copy = b;
  const Enumerator ea(a_copy);
  const Enumerator eb(b_copy);
  const Enumerator eo(out);
  // Setting one attribute can make another mutable, hence the repeated passes. Blends are made
  // from a and b, not from out, so passes don't add up, and one that sets nothing ends the loop.
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    bool changed = false;
    for (int32_t i = 0; i < eo.GetAttributeCount(); ++i) {
      if (!eo.IsAttributeMutable(i)) continue;
      auto va = ea.GetAttribute(i);
      auto vb = eb.GetAttribute(i);
      auto vo = eo.GetAttribute(i);
      if (!va || !vb || !vo) continue;
      std::unique_ptr<EnumeratorValue> blend;
      if (eo.IsAttributeEnumeration(i)) {
        blend = (t >= 0.5f ? vb : va)->clone();
      } else {
        // For integers 10 and 20 with t = 0.25, the difference 10 becomes 2.5, rounds to 3, and
        // gives 13.
        blend = vb->clone();
        blend->Sub(*va);
        blend->Mult(t);
        blend->Add(*va);
      }
      if (differ(*blend, *vo)) {
        eo.SetAttribute(i, *blend);
        changed = true;
      }
    }
    if (!changed) break;
  }
}

CRandom& RandomizerEngine::sRand() {
  static CRandom generator;  // CRandom seeds from the tick count, 19088743 when not positive
  return generator;
}

RandomizerEngine::RandomizerEngine(const BrushDefinition& source, int32_t count, float amount)
    : source(source), count(count), amount(amount) {
  // Without this-> the names would mean the parameters, and the members would stay 0.
  if (this->count == 0) this->count = 5 + int32_t(12.0f * sRand().URandom());
  if (this->amount == 0.0f) this->amount = 0.1f + 0.4f * sRand().URandom();
}

void RandomizerEngine::DoRandomize(BrushDefinition& out) const {
  out = source;
  const Enumerator eo(out);
  int32_t pool[Enumerator::sAttributeCount];
  std::iota(std::begin(pool), std::end(pool), 0);
  int32_t remaining = Enumerator::sAttributeCount;
  int32_t changed = 0;
  CRandom& rand = sRand();
  while (remaining >= 1 && changed < count) {
    const float r = rand.URandom();
    --remaining;
    const int32_t j = int32_t(float(remaining) * r);
    const int32_t candidate = pool[j];
    // The last free entry fills the gap, so no attribute is drawn twice. If the pool runs out
    // first, fewer than count have changed.
    pool[j] = pool[remaining];
    if (!eo.IsAttributeMutable(candidate)) continue;
    std::unique_ptr<EnumeratorValue> v, lo0, hi0;
    eo.ProcessAttribute(candidate, nullptr, nullptr, &lo0, &hi0, &v, nullptr);
    if (!v || !lo0 || !hi0) continue;
    auto step = hi0->clone();
    step->Sub(*lo0);
    step->Mult(amount);
    auto lo = v->clone();
    lo->Sub(*step);
    // Unsigned values wrap: 20 in 0..255 with a step of 64 would give 212, so the lower limit is
    // taken instead.
    if (lo->IsLess(*lo0) || v->IsLess(*step)) lo = lo0->clone();
    auto hi = v->clone();
    hi->Add(*step);
    if (hi0->IsLess(*hi) || hi->IsLess(*v)) hi = hi0->clone();
    // A step that rounds to 0 leaves no room to move, so the whole range is opened.
    if (!differ(*lo, *hi)) {
      lo = lo0->clone();
      hi = hi0->clone();
    }
    auto next = hi->clone();
    next->Sub(*lo);
    next->Mult(rand.URandom());
    next->Add(*lo);
    if (differ(*next, *v)) {
      eo.SetAttribute(candidate, *next);
      ++changed;
    }
  }
}
