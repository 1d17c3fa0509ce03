// Wall-clock seconds of one pass, its writes kept from being optimised away: for benchmarks that
// time two sides of a comparison inside one iteration.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

template <class F>
double Seconds(F&& pass) {
  auto const start = std::chrono::steady_clock::now();
  pass();
  benchmark::ClobberMemory();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
