// Listing items packed in a data archive against listing the same items
// unpacked in a folder: the generated 10,000 items and their pro_item.msg,
// packed compressed into master.dat as the game packs them.
#include "BenchData.h"
#include "Targets.h"

#include "common/ArchiveWriter.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"
#include "item/ItemListing.h"

#include <filesystem>

namespace pw::bench {
namespace {

struct PackedData {
    std::string archive;
    std::string items;   // the items folder inside it
    std::string msgFile; // pro_item.msg inside it
};

const PackedData& packedData() {
    static const PackedData packed = [] {
        const auto& data = benchData();
        ArchiveWriter archive;
        for (const auto& name : itemFileNames(data.items))
            archive.compressed("PROTO\\ITEMS\\" + name, readFile(joinPath(data.items, name)));
        archive.compressed("TEXT\\ENGLISH\\GAME\\PRO_ITEM.MSG", readFile(data.msgFile));
        PackedData p;
        p.archive = data.root + "/master.dat";
        writeFileSafely(p.archive, archive.bytes());
        p.items = p.archive + "/proto/items";
        p.msgFile = p.archive + "/text/english/game/pro_item.msg";
        return p;
    }();
    return packed;
}

std::size_t g_listingRuns = 0;
std::size_t g_directoryReads = 0;

void UnpackedListing(benchmark::State& state) {
    const auto& data = benchData();
    for (auto _ : state)
        benchmark::DoNotOptimize(listItemFiles(data.items, data.msgFile, false));
}
BENCHMARK(UnpackedListing)->Unit(benchmark::kMillisecond);

// The names come from the archive's pro_item.msg too. The directory cache
// starts empty: the first listing of the run reads it, every other one of all
// the benchmark's rounds finds it kept.
void ArchivedListing(benchmark::State& state) {
    const auto& packed = packedData();
    static const bool cleared = (clearArchiveCache(), true); // once for the whole run
    (void)cleared;
    const std::size_t before = archiveDirectoryReads();
    for (auto _ : state) {
        auto entries = listItemFiles(packed.items, packed.msgFile, false);
        if (entries.size() != benchData().itemCount)
            state.SkipWithError("the archive lists another number of items");
        benchmark::DoNotOptimize(entries);
        ++g_listingRuns;
    }
    g_directoryReads += archiveDirectoryReads() - before;
}
BENCHMARK(ArchivedListing)->Unit(benchmark::kMillisecond);

std::vector<Target> targets(const RecordingReporter& t) {
    double ratio = t.seconds("UnpackedListing") > 0
                       ? t.seconds("ArchivedListing") / t.seconds("UnpackedListing")
                       : 0.0;
    // Once for the whole run, however many listings it made.
    double reads = g_listingRuns > 0 ? static_cast<double>(g_directoryReads) : 0.0;
    return {
        {"archived listing / unpacked listing", ratio, 1.5, ""},
        {"archive directory reads in all archived listings", reads, 1.0, ""},
    };
}

} // namespace
} // namespace pw::bench

int main(int argc, char** argv) {
    return pw::bench::runWithTargets(argc, argv, pw::bench::targets);
}
