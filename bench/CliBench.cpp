// The command-line tool on the generated folder of 10,000 items: a dump of
// every item with its names, and the listing, each against the floor pass;
// a batch edit of every item against writing them once in place, one sync;
// the same batch setting descriptions against it setting prices.
#include "BenchData.h"
#include "SharedBenchmarks.h"
#include "Targets.h"

#include "cli/Commands.h"
#include "common/FileIo.h"
#include "item/ItemListing.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <streambuf>

namespace pw::bench {
namespace {

// The I/O that any pass over the folder cannot avoid (SharedBenchmarks.h).
BENCHMARK(FloorPass)->Unit(benchmark::kMillisecond);

// The text files besides pro_item.msg, small as the game's are.
const std::string& filesFolder() {
    static const std::string folder = [] {
        const auto& data = benchData();
        std::string stats, lines;
        for (int i = 100; i <= 137; ++i)
            stats += "{" + std::to_string(i) + "}{}{Statistic " + std::to_string(i) + "}\r\n";
        for (int i = 0; i < 500; ++i)
            lines += "picture" + std::to_string(i) + ".frm\r\n";
        writeFileSafely(data.root + "/proto.msg",
                        "{100}{}{Glass}\r\n{101}{}{Metal}\r\n{250}{}{Normal}\r\n{300}{}{None}\r\n");
        writeFileSafely(data.root + "/stat.msg", stats);
        writeFileSafely(data.root + "/pro_crit.msg", "{100}{}{Bolt}\r\n");
        writeFileSafely(data.root + "/pro_misc.msg", "{100}{}{Spark}\r\n");
        for (const char* list : {"items.lst", "inven.lst", "critters.lst"})
            writeFileSafely(data.root + "/" + list, lines);
        return data.root;
    }();
    return folder;
}

int runTool(const std::vector<std::string>& args, const std::string& files = filesFolder()) {
    std::vector<const char*> argv = {"protowright-cli", "--files", files.c_str()};
    for (const auto& a : args)
        argv.push_back(a.c_str());
    // The output is counted and dropped, as a file or pipe would take it.
    struct Counting : std::streambuf {
        std::size_t bytes = 0;
        std::streamsize xsputn(const char*, std::streamsize n) override {
            bytes += static_cast<std::size_t>(n);
            return n;
        }
        int overflow(int c) override {
            ++bytes;
            return c;
        }
    } sink;
    std::ostream out(&sink);
    std::ostringstream err;
    int code = cli::runCli(static_cast<int>(argv.size()), argv.data(), out, err);
    benchmark::DoNotOptimize(sink.bytes);
    return code;
}

void CliDumpWithNames(benchmark::State& state) {
    const auto& data = benchData();
    std::vector<std::string> args = {"dump"};
    for (const auto& name : itemFileNames(data.items))
        args.push_back(joinPath(data.items, name));
    for (auto _ : state)
        if (runTool(args) != 0)
            state.SkipWithError("dump failed");
}
BENCHMARK(CliDumpWithNames)->Unit(benchmark::kMillisecond);

void CliList(benchmark::State& state) {
    const auto& data = benchData();
    for (auto _ : state)
        if (runTool({"list", data.items}) != 0)
            state.SkipWithError("list failed");
}
BENCHMARK(CliList)->Unit(benchmark::kMillisecond);

// A copy of the generated items that the batch edits, so that the other
// benchmarks read the items as generated.
const std::vector<std::string>& editedItems() {
    static const std::vector<std::string> paths = [] {
        const auto& data = benchData();
        const std::string folder = data.root + "/edited";
        std::filesystem::create_directories(folder);
        std::vector<std::string> written;
        for (const auto& name : itemFileNames(data.items)) {
            const std::string path = joinPath(folder, name);
            writeFileSafely(path, readFile(joinPath(data.items, name)));
            written.push_back(path);
        }
        return written;
    }();
    return paths;
}

// One batch edit of every item: each read, checked, written to a temporary
// file and renamed, with one sync of the disk for the batch.
void CliSetPriceOverAll(benchmark::State& state) {
    std::vector<std::string> args = {"set", "price+=1"};
    for (const auto& path : editedItems())
        args.push_back(path);
    for (auto _ : state)
        if (runTool(args) != 0)
            state.SkipWithError("set failed");
}
BENCHMARK(CliSetPriceOverAll)->Unit(benchmark::kMillisecond);

// The text files of filesFolder() copied, so that the batch that edits
// descriptions leaves the names the other benchmarks read as generated.
const std::string& editedFilesFolder() {
    static const std::string folder = [] {
        const std::string source = filesFolder();
        const std::string copy = benchData().root + "/edited-files";
        std::filesystem::create_directories(copy);
        for (const char* name : {"pro_item.msg", "proto.msg", "stat.msg", "pro_crit.msg",
                                 "pro_misc.msg", "items.lst", "inven.lst", "critters.lst"})
            writeFileSafely(joinPath(copy, name), readFile(joinPath(source, name)));
        return copy;
    }();
    return folder;
}

// The same batch setting every item's description: one rewrite of
// pro_item.msg for all of them. The text alternates, so that every run
// changes every entry.
void CliSetDescriptionOverAll(benchmark::State& state) {
    const std::string texts[] = {"Worn by use, and sold cheap.", "Polished, and sold dear."};
    std::vector<std::string> args = {"set", ""};
    for (const auto& path : editedItems())
        args.push_back(path);
    static std::size_t run = 0; // across the framework's calls of the benchmark
    for (auto _ : state) {
        args[1] = "description=" + texts[run++ % 2];
        if (runTool(args, editedFilesFolder()) != 0)
            state.SkipWithError("set failed");
    }
}
BENCHMARK(CliSetDescriptionOverAll)->Unit(benchmark::kMillisecond);

// The floor of any batch edit: the same files written once, in place, with
// one sync at the end. Putting new bytes in a file that exists frees its old
// blocks however it is done, which costs more than writing new files on a
// file system that discards freed blocks as it goes (this machine's does).
void WriteAllOneSync(benchmark::State& state) {
    const auto& paths = editedItems();
    const std::string folder = benchData().root + "/written";
    std::vector<std::string> targets, contents;
    std::filesystem::create_directories(folder);
    for (const auto& path : paths) {
        targets.push_back(joinPath(folder, std::filesystem::path(path).filename().string()));
        contents.push_back(readFile(path));
        writeFileSafely(targets.back(), contents.back());
    }
    syncFileSystems({targets.front()});
    for (auto _ : state) {
        for (std::size_t i = 0; i < targets.size(); ++i) {
            std::ofstream file(targets[i], std::ios::binary | std::ios::trunc);
            file.write(contents[i].data(), static_cast<std::streamsize>(contents[i].size()));
            if (!file)
                state.SkipWithError("write failed");
        }
        syncFileSystems({targets.front()});
    }
}
BENCHMARK(WriteAllOneSync)->Unit(benchmark::kMillisecond);

std::vector<Target> targets(const RecordingReporter& t) {
    return {
        {"cli dump with names / floor pass", t.ratio("CliDumpWithNames", "FloorPass"), 1.5, ""},
        {"cli list / floor pass", t.ratio("CliList", "FloorPass"), 1.5, ""},
        {"cli set price+=1 over 10,000 items / writing them once, one sync",
         t.ratio("CliSetPriceOverAll", "WriteAllOneSync"), 2.0, ""},
        {"cli set description=... over 10,000 items / the same batch of price+=1",
         t.ratio("CliSetDescriptionOverAll", "CliSetPriceOverAll"), 3.0, ""},
    };
}

} // namespace
} // namespace pw::bench

int main(int argc, char** argv) {
    return pw::bench::runWithTargets(argc, argv, pw::bench::targets);
}
