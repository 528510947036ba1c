// Listing and lookup costs of the core on a generated folder of 10,000 items.
#include "BenchData.h"
#include "Targets.h"

#include "common/FileIo.h"
#include "common/NumberText.h"
#include "item/ItemImage.h"
#include "item/ItemListing.h"
#include "text/MessageFile.h"

namespace pw::bench {
namespace {

// The I/O that listing by name cannot avoid: enumerate and read 56 bytes each.
void FloorPass(benchmark::State& state) {
    const auto& data = benchData();
    for (auto _ : state)
        for (const auto& name : itemFileNames(data.items))
            benchmark::DoNotOptimize(readFileHead(joinPath(data.items, name), kListingHeadSize));
}
BENCHMARK(FloorPass)->Unit(benchmark::kMillisecond);

void CoreListingByName(benchmark::State& state) {
    const auto& data = benchData();
    for (auto _ : state)
        benchmark::DoNotOptimize(listItemFiles(data.items, data.msgFile, false));
}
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
    auto ratio = [&](const char* a, const char* b) {
        return t.seconds(b) > 0 ? t.seconds(a) / t.seconds(b) : 0.0;
    };
    return {
        {"core listing by name / floor pass", ratio("CoreListingByName", "FloorPass"), 1.5, ""},
        {"absent-key lookup / reading the file", ratio("LookUpAbsentKey", "ReadMessageFile"), 2.0,
         ""},
    };
}

} // namespace
} // namespace pw::bench

int main(int argc, char** argv) {
    return pw::bench::runWithTargets(argc, argv, pw::bench::targets);
}
