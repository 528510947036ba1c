// Listing and lookup costs of the core on a generated folder of 10,000 items.
#include "BenchData.h"
#include "SharedBenchmarks.h"
#include "Targets.h"

#include "common/FileIo.h"
#include "common/NumberText.h"
#include "item/ItemImage.h"
#include "item/ItemListing.h"
#include "text/MessageFile.h"

namespace pw::bench {
namespace {

// The floor pass and the core's listing by name, in SharedBenchmarks.h.
BENCHMARK(FloorPass)->Unit(benchmark::kMillisecond);
BENCHMARK(CoreListingByName)->Unit(benchmark::kMillisecond);

// One full scan of the message file per item, for comparison; run once.
void NaiveListingByName(benchmark::State& state) {
    const auto& data = benchData();
    for (auto _ : state) {
        for (const auto& name : itemFileNames(data.items)) {
            std::string head = readFileHead(joinPath(data.items, name), kListingHeadSize);
            auto b = [&](int i) {
                return static_cast<std::uint8_t>(head[static_cast<std::size_t>(i)]);
            };
            benchmark::DoNotOptimize(
                getMsgText(data.msgFile, intToStr(bytesToInt(b(4), b(5), b(6), b(7)))));
        }
    }
}
BENCHMARK(NaiveListingByName)->Unit(benchmark::kMillisecond)->Iterations(1);

void ReadMessageFile(benchmark::State& state) {
    const auto& data = benchData();
    for (auto _ : state)
        benchmark::DoNotOptimize(readFile(data.msgFile));
}
BENCHMARK(ReadMessageFile)->Unit(benchmark::kMicrosecond);

void LookUpAbsentKey(benchmark::State& state) {
    const auto& data = benchData();
    for (auto _ : state)
        benchmark::DoNotOptimize(getMsgText(data.msgFile, "999999999"));
}
BENCHMARK(LookUpAbsentKey)->Unit(benchmark::kMicrosecond);

std::vector<Target> targets(const RecordingReporter& t) {
    return {
        {"core listing by name / floor pass", t.ratio("CoreListingByName", "FloorPass"), 1.5, ""},
        {"absent-key lookup / reading the file", t.ratio("LookUpAbsentKey", "ReadMessageFile"), 1.3,
         ""},
    };
}

} // namespace
} // namespace pw::bench

int main(int argc, char** argv) {
    return pw::bench::runWithTargets(argc, argv, pw::bench::targets);
}
