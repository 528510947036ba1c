// The command-line tool on the generated folder of 10,000 items: a dump of
// every item with its names, and the listing, each against the floor pass.
#include "BenchData.h"
#include "SharedBenchmarks.h"
#include "Targets.h"

#include "cli/Commands.h"
#include "common/FileIo.h"
#include "item/ItemListing.h"

#include <filesystem>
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

int runTool(std::vector<std::string> args) {
    std::vector<const char*> argv = {"protowright-cli", "--files", filesFolder().c_str()};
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

std::vector<Target> targets(const RecordingReporter& t) {
    return {
        {"cli dump with names / floor pass", t.ratio("CliDumpWithNames", "FloorPass"), 2.0, ""},
        {"cli list / floor pass", t.ratio("CliList", "FloorPass"), 1.5, ""},
    };
}

} // namespace
} // namespace pw::bench

int main(int argc, char** argv) {
    return pw::bench::runWithTargets(argc, argv, pw::bench::targets);
}
