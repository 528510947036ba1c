/*
 * Times a bare read of the item files' heads and the full listing by name over one folder, fetched
 * before the timed loop so that generating it is not counted.
 */
#include "SharedBenchmarks.h"

#include "BenchData.h"

#include "common/FileIo.h"
#include "item/ItemListing.h"

namespace pw::bench {

void FloorPass(benchmark::State& state) {
    const auto& data = benchData();
    for (auto _ : state)
        for (const auto& name : itemFileNames(data.items))
            benchmark::DoNotOptimize(readFileHead(joinPath(data.items, name), kListingHeadSize));
}

void CoreListingByName(benchmark::State& state) {
    const auto& data = benchData();
    for (auto _ : state)
        benchmark::DoNotOptimize(listItemFiles(data.items, data.msgFile, false));
}

} // namespace pw::bench
