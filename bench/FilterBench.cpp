// The table's filter and sort over 10,000 records held in memory, as a window
// holds them: one keystroke's filter (compiled and run over every record) and
// one click's sort.
#include "BenchData.h"
#include "Targets.h"

#include "common/FileIo.h"
#include "item/FolderListing.h"
#include "item/RecordFilter.h"
#include "item/RecordSort.h"

#include <vector>

namespace pw::bench {
namespace {

// Measures filtering and sorting apart from disk access. The first call to records() lists the
// generated folder and reads each file; later calls return the same static object, which filterAll
// and sortAll fetch before their timed loops. The registered benchmarks only supply an expression
// or a key to those two, and targets() turns the recorded times into limits checked after the run.
struct Records {
    std::vector<ListedItem> listed;
    std::vector<std::string> bytes;
    std::vector<RecordView> views;
};

// The generated folder's items read whole, with their names.
const Records& records() {
    static const Records held = [] {
        const auto& data = benchData();
        Records r;
        ListingOptions options;
        options.proItemMsgFile = data.msgFile;
        r.listed = listFolder(data.items, options);
        for (const auto& item : r.listed)
            r.bytes.push_back(readFile(joinPath(data.items, item.fileName)));
        // Runs once bytes has its final size, so no later push_back reallocates it. Index i pairs
        // each file's bytes with its listing entry, because the loop above kept the listing's
        // order.
        for (std::size_t i = 0; i < r.listed.size(); ++i)
            r.views.push_back({r.bytes[i], r.listed[i].fileName, r.listed[i].name, {}});
        return r;
    }();
    return held;
}

void filterAll(benchmark::State& state, const char* expression) {
    const auto& views = records().views;
    std::size_t passed = 0;
    for (auto _ : state) {
        // Parsed inside the timed loop, so compiling the expression counts towards each
        // keystroke's cost.
        const auto filter = RecordFilter::parse(kItemRecord, expression);
        // Reset on each iteration, so the counter reports one pass's matches and not a sum over
        // the iterations.
        passed = 0;
        for (const auto& view : views)
            passed += filter.matches(view, nullptr) ? 1 : 0;
        benchmark::DoNotOptimize(passed);
    }
    // What the filter left, to show it selects some and not all.
    state.counters["passed"] = static_cast<double>(passed);
}

void FilterByNumbers(benchmark::State& state) {
    filterAll(state, "kind=weapon weight>10");
}
BENCHMARK(FilterByNumbers)->Unit(benchmark::kMillisecond);

void FilterByNameAndNumber(benchmark::State& state) {
    filterAll(state, "name~\"number 12\" price>1000");
}
BENCHMARK(FilterByNameAndNumber)->Unit(benchmark::kMillisecond);

void sortAll(benchmark::State& state, const char* key) {
    const auto& views = records().views;
    // Parsed before the loop, unlike the filter's expression, so only the ordering is timed.
    const auto parsed = parseSortKey(kItemRecord, key);
    for (auto _ : state)
        benchmark::DoNotOptimize(sortOrder(views, parsed));
}

void SortByPrice(benchmark::State& state) {
    sortAll(state, "-price");
}
BENCHMARK(SortByPrice)->Unit(benchmark::kMillisecond);

void SortByName(benchmark::State& state) {
    sortAll(state, "name");
}
BENCHMARK(SortByName)->Unit(benchmark::kMillisecond);

std::vector<Target> targets(const RecordingReporter& t) {
    // Seconds become milliseconds to match the limits: 0.02 s gives 20, under 50.
    return {
        {"filter of 10,000 records, two numbers", t.seconds("FilterByNumbers") * 1e3, 50, " ms"},
        {"filter of 10,000 records, name and number", t.seconds("FilterByNameAndNumber") * 1e3, 50,
         " ms"},
        {"sort of 10,000 records by price", t.seconds("SortByPrice") * 1e3, 50, " ms"},
        {"sort of 10,000 records by name", t.seconds("SortByName") * 1e3, 50, " ms"},
    };
}

} // namespace
} // namespace pw::bench

int main(int argc, char** argv) {
    return pw::bench::runWithTargets(argc, argv, pw::bench::targets);
}
