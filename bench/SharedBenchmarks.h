#pragma once

#include <benchmark/benchmark.h>

namespace pw::bench {

// Benchmarks that more than one program runs, for a ratio against its own
// measurements. Each program registers the ones it needs under these names:
//   BENCHMARK(FloorPass)->Unit(benchmark::kMillisecond);

// The I/O that listing by name, or any pass over the folder, cannot avoid:
// enumerate and read 56 bytes of each item file.
void FloorPass(benchmark::State& state);

// The core's listing of the generated folder by name.
void CoreListingByName(benchmark::State& state);

} // namespace pw::bench
