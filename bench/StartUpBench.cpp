// The editor's start-up, offscreen: from starting the program to the end of
// its main window's first paint, its settings read and its lists filled from
// the demo's text files; against the same for an empty window of the same
// size in an application set up as the editor's (EmptyWindow.cpp). Each run
// is a process of its own, ended by FirstPaintExit.cpp once painted; the
// ratio is the median of editor starts each over the empty window's start
// just before it.
#include "Targets.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pw::bench {
namespace {

// A game folder laid out as ./scripts/run lays out the demo: the working
// directory holds files/ (the demo's text files) and items/, the settings
// live in config/ there. Removed at exit.
struct DemoFolder {
    std::filesystem::path root;
    DemoFolder() {
        std::random_device random;
        root = std::filesystem::temp_directory_path() /
               ("pw-startup-bench-" + std::to_string(random()));
        std::filesystem::create_directories(root / "items");
        std::filesystem::copy(PW_DEMO_FILES, root / "files");
        std::filesystem::current_path(root);
    }
    ~DemoFolder() {
        std::error_code ec;
        std::filesystem::current_path(root.parent_path(), ec);
        std::filesystem::remove_all(root, ec);
    }
};

const DemoFolder& demoFolder() {
    static const DemoFolder folder;
    return folder;
}

// Runs `program` to the end of its first paint; false when it ended any
// other way.
bool startAndPaint(const char* program, const char* window) {
    const std::string config = "XDG_CONFIG_HOME=" + (demoFolder().root / "config").string();
    const std::string expected = std::string("PW_FIRST_PAINT=") + window;
    std::vector<std::string> settings = {"QT_QPA_PLATFORM=offscreen",
                                         "LD_PRELOAD=" PW_FIRST_PAINT_EXIT, config, expected};
    std::vector<char*> env;
    for (auto& setting : settings)
        env.push_back(setting.data());
    for (char** inherited = environ; *inherited; ++inherited) {
        const std::string_view name(*inherited);
        bool overridden = false;
        for (const auto& setting : settings)
            overridden |= name.substr(0, name.find('=')) == setting.substr(0, setting.find('='));
        if (!overridden)
            env.push_back(*inherited);
    }
    env.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program), nullptr};

    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program, &quiet, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (failed)
        return false;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

using Clock = std::chrono::steady_clock;

double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The empty window and the editor start in turns, and each editor start is
// set against the empty window's just before it: this shared machine speeds
// up and slows down over seconds, which would otherwise tilt the ratio
// towards whichever side ran in the faster second. The iteration's time is
// the editor's.
void StartUps(benchmark::State& state) {
    demoFolder();
    std::vector<double> editor, empty, ratios;
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool emptyPainted = startAndPaint(PW_EMPTY_WINDOW, "emptyWindow");
        const auto between = Clock::now();
        const bool editorPainted = startAndPaint(PW_EDITOR, "mainWindow");
        const auto end = Clock::now();
        if (!emptyPainted || !editorPainted) {
            state.SkipWithError(emptyPainted ? "the editor did not paint its main window first"
                                             : "the empty window was not painted");
            return;
        }
        empty.push_back(std::chrono::duration<double>(between - start).count());
        editor.push_back(std::chrono::duration<double>(end - between).count());
        ratios.push_back(editor.back() / empty.back());
        state.SetIterationTime(editor.back());
    }
    state.counters["editor_ms"] = medianOf(editor) * 1e3;
    state.counters["empty_ms"] = medianOf(empty) * 1e3;
    state.counters["ratio"] = medianOf(ratios);
}
BENCHMARK(StartUps)->Unit(benchmark::kMillisecond)->UseManualTime();

std::vector<Target> targets(const RecordingReporter& t) {
    return {
        {"editor start-up to its main window painted / empty window's",
         t.lowestCounter("StartUps", "ratio"), 1.6, ""},
    };
}

} // namespace
} // namespace pw::bench

int main(int argc, char** argv) {
    return pw::bench::runWithTargets(argc, argv, pw::bench::targets);
}
