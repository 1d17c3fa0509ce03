// KVmalloc/KVfree against the system's malloc/free on the same work, timed
// side by side in each iteration so that their ratio comes from one run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kvcore/memory/KVMemory.h"

namespace {

using Clock = std::chrono::steady_clock;

// The two allocator types offer the same static functions, so the templates below pick one at
// compile time and add no indirect call to the timing.
struct KVAllocator {
  static void* Alloc(unsigned long n) { return KVmalloc(n); }
  static void Free(void* p) { KVfree(p); }
};

struct SystemAllocator {
  static void* Alloc(unsigned long n) { return std::malloc(n); }
  static void Free(void* p) { std::free(p); }
};

// Also the number of live blocks in the churn test and the bound of the indexes from churnOrder,
// so the three have to change together.
constexpr std::size_t kBatch = 1000;

// Deterministic sizes: mostly small, as strings and arrays are.
std::vector<unsigned> mixedSizes(std::size_t n) {
  std::vector<unsigned> sizes(n);
  // The start value is fixed and unsigned arithmetic wraps by definition, so every run gets the
  // same sizes.
  std::uint32_t x = 12345;
  for (unsigned& s : sizes) {
    x = x * 1103515245u + 12345u;
    // The lowest bits of such a generator repeat after short periods, so they are skipped. The
    // result, 0..99, picks small blocks 70 times in a hundred, medium 25 and large 5.
    const unsigned r = (x >> 8) % 100;
    const unsigned v = (x >> 16) & 0xFFFF;
    if (r < 70) s = 4 + v % 61;         // 4..64
    else if (r < 95) s = 65 + v % 448;  // 65..512
    else s = 513 + v % 3584;            // 513..4096
  }
  return sizes;
}

// Deterministic order in which a churn step replaces live blocks.
std::vector<std::size_t> churnOrder(std::size_t n) {
  std::vector<std::size_t> order(n);
  std::uint32_t x = 777;
  for (std::size_t& i : order) {
    x = x * 1103515245u + 12345u;
    // An index may turn up more than once, which does no harm: each step frees whatever block the
    // slot holds at that moment.
    i = (x >> 8) % kBatch;
  }
  return order;
}

// Allocates a batch, touches each block, frees it in allocation order.
template <class A>
double batchNs(std::vector<void*>& slots, std::vector<unsigned> const& sizes) {
  // The clock is read only twice for the whole batch, which spreads its cost over all the pairs.
  const auto start = Clock::now();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // The sizes must be at least as many as the slots.
    slots[i] = A::Alloc(sizes[i]);
    *static_cast<volatile char*>(slots[i]) = 1;
  }
  benchmark::ClobberMemory();
  // The slots keep their old pointers afterwards; the next batch fills every slot before it reads
  // any.
  for (void* p : slots) A::Free(p);
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// Replaces blocks of a live set in scattered order, as a long session does.
template <class A>
double churnNs(std::vector<void*>& live, std::vector<unsigned> const& sizes,
               std::vector<std::size_t> const& order) {
  const auto start = Clock::now();
  for (std::size_t k = 0; k < order.size(); ++k) {
    // The order picks the slot, while the size follows the step number, so sizes needs an entry
    // for every step.
    const std::size_t i = order[k];
    // Freeing first keeps the live set from growing past kBatch and lets the allocator reuse the
    // block just returned.
    A::Free(live[i]);
    live[i] = A::Alloc(sizes[k]);
    *static_cast<volatile char*>(live[i]) = 1;
  }
  benchmark::ClobberMemory();
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// Below 1, KV_over_malloc means that KVmalloc was faster: 20 ns against 40 ns a pair gives 0.5.
void report(benchmark::State& state, double kvNs, double sysNs, double pairs) {
  state.counters["KV_ns_per_pair"] = kvNs / pairs;
  state.counters["malloc_ns_per_pair"] = sysNs / pairs;
  state.counters["KV_over_malloc"] = kvNs / sysNs;
}

void BM_Batch(benchmark::State& state) {
  const auto size = static_cast<unsigned>(state.range(0));
  // An argument of 0 stands for the mixed sizes; any other value is the size of every block in
  // bytes.
  std::vector<unsigned> sizes = size ? std::vector<unsigned>(kBatch, size) : mixedSizes(kBatch);
  std::vector<void*> slots(kBatch);
  double kvNs = 0, sysNs = 0;
  bool kvFirst = true;
  for (auto _ : state) {
    // Alternate which allocator goes first so neither always finds the caches warm.
    if (kvFirst) {
      kvNs += batchNs<KVAllocator>(slots, sizes);
      sysNs += batchNs<SystemAllocator>(slots, sizes);
    } else {
      sysNs += batchNs<SystemAllocator>(slots, sizes);
      kvNs += batchNs<KVAllocator>(slots, sizes);
    }
    kvFirst = !kvFirst;
  }
  // Each iteration gives each allocator one batch, so ten iterations make 10,000 pairs a side.
  report(state, kvNs, sysNs, double(state.iterations()) * kBatch);
  state.SetLabel(size ? "fixed size, batch of 1000" : "mixed sizes 4..4096, batch of 1000");
}
BENCHMARK(BM_Batch)->Arg(8)->Arg(32)->Arg(100)->Arg(1000)->Arg(4096)->Arg(0);

// Uses the first kBatch sizes only, so the list may be longer but not shorter.
template <class A>
std::vector<void*> fill(std::vector<unsigned> const& sizes) {
  std::vector<void*> live(kBatch);
  for (std::size_t i = 0; i < kBatch; ++i) live[i] = A::Alloc(sizes[i]);
  return live;
}

// Must be called with the same allocator that filled the set, since a block can go back only to
// the one it came from.
template <class A>
void drain(std::vector<void*>& live) {
  for (void* p : live) A::Free(p);
}

void BM_Churn(benchmark::State& state) {
  const auto size = static_cast<unsigned>(state.range(0));
  // With 1000 slots, each block is replaced about four times in a pass on average.
  constexpr std::size_t kSteps = 4000;
  std::vector<unsigned> sizes = size ? std::vector<unsigned>(kSteps, size) : mixedSizes(kSteps);
  const std::vector<std::size_t> order = churnOrder(kSteps);
  // Both live sets are filled before the loop and carry over from one iteration to the next, so
  // later passes work on a heap already scattered by earlier ones.
  std::vector<void*> kvLive = fill<KVAllocator>(sizes);
  std::vector<void*> sysLive = fill<SystemAllocator>(sizes);
  double kvNs = 0, sysNs = 0;
  for (auto _ : state) {
    kvNs += churnNs<KVAllocator>(kvLive, sizes, order);
    sysNs += churnNs<SystemAllocator>(sysLive, sizes, order);
  }
  // Frees the blocks the last pass left live, outside the measured time.
  drain<KVAllocator>(kvLive);
  drain<SystemAllocator>(sysLive);
  report(state, kvNs, sysNs, double(state.iterations()) * kSteps);
  state.SetLabel(size ? "fixed size, 1000 live, scattered replacement"
                      : "mixed sizes, 1000 live, scattered replacement");
}
BENCHMARK(BM_Churn)->Arg(32)->Arg(0);

}  // namespace
