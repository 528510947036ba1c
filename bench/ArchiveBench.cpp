// Listing items packed in a data archive against listing the same items
// unpacked in a folder: the generated 10,000 items and their pro_item.msg,
// packed compressed into master.dat as the game packs them. Then the same
// items spread over a game's three layers: a loose data folder over a patch
// archive over the main archive, with a tenth of the items overridden.
#include "BenchData.h"
#include "Targets.h"

#include "common/ArchiveWriter.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"
#include "item/ItemListing.h"
#include "item/LayeredListing.h"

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

// 10,000 items over three layers: data/ holds every fifth item, patch000.dat
// every other one of the rest, master.dat what is left plus a copy of each
// item of data/, which data/ hides.
struct LayeredData {
    GameLayers layers;
    std::string msgFile;
};

const LayeredData& layeredData() {
    static const LayeredData layered = [] {
        const auto& data = benchData();
        const std::string game = data.root + "/layered";
        const std::string loose = game + "/data/proto/items";
        std::filesystem::create_directories(toFsPath(loose));
        ArchiveWriter patch, master;
        std::size_t i = 0;
        for (const auto& name : itemFileNames(data.items)) {
            const std::string bytes = readFile(joinPath(data.items, name));
            if (i % 5 == 0) {
                writeFileSafely(joinPath(loose, name), bytes);
                master.compressed("PROTO\\ITEMS\\" + name, bytes);
            } else if (i % 2 == 0) {
                patch.compressed("proto\\items\\" + name, bytes);
            } else {
                master.compressed("PROTO\\ITEMS\\" + name, bytes);
            }
            ++i;
        }
        master.compressed("TEXT\\ENGLISH\\GAME\\PRO_ITEM.MSG", readFile(data.msgFile));
        writeFileSafely(game + "/patch000.dat", patch.bytes());
        writeFileSafely(game + "/master.dat", master.bytes());
        LayeredData l{gameLayersOf(game), {}};
        l.msgFile = l.layers.find("text/english/game/pro_item.msg")->path;
        return l;
    }();
    return layered;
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

// Names from master.dat's pro_item.msg, each item from its top layer.
void LayeredListing(benchmark::State& state) {
    const auto& layered = layeredData();
    for (auto _ : state) {
        auto entries = listLayeredItemFiles(layered.layers, "proto/items", layered.msgFile, false);
        if (entries.size() != benchData().itemCount)
            state.SkipWithError("the layers list another number of items");
        benchmark::DoNotOptimize(entries);
    }
}
BENCHMARK(LayeredListing)->Unit(benchmark::kMillisecond);

std::vector<Target> targets(const RecordingReporter& t) {
    double ratio = t.seconds("UnpackedListing") > 0
                       ? t.seconds("ArchivedListing") / t.seconds("UnpackedListing")
                       : 0.0;
    double layeredRatio = t.ratio("LayeredListing", "UnpackedListing");
    // Once for the whole run, however many listings it made.
    double reads = g_listingRuns > 0 ? static_cast<double>(g_directoryReads) : 0.0;
    return {
        {"archived listing / unpacked listing", ratio, 1.5, ""},
        {"archive directory reads in all archived listings", reads, 1.0, ""},
        {"listing over three layers / unpacked listing", layeredRatio, 1.5, ""},
    };
}

} // namespace
} // namespace pw::bench

int main(int argc, char** argv) {
    return pw::bench::runWithTargets(argc, argv, pw::bench::targets);
}
