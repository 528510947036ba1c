// The open window's listing by name of 10,000 items, offscreen, against the
// core listing of the same folder in the same run.
#include "BenchData.h"
#include "SharedBenchmarks.h"
#include "Targets.h"

#include "item/ItemListing.h"
#include "settings/Registry.h"
#include "ui/Codepage.h"
#include "ui/Program.h"
#include "ui/ProgramWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

#include <cstdlib>
#include <fstream>

namespace pw::bench {

struct Windows {
    ui::Program program;
    ui::ProgramWindows windows;
    Windows() : program(makeUserRegistry()), windows(program) {
        program.setProItemMsgFile(benchData().msgFile);
        windows.config.setFileNamesOnly(false);
        windows.open.setDirectory(ui::pathToUi(benchData().items));
    }
};

// Never destroyed: the windows must not outlive the application object, which
// main() owns.
Windows& windows() {
    static Windows* w = new Windows;
    return *w;
}

// From the request to the end of the listing, as the window runs it.
void listInWindow() {
    auto& open = windows().windows.open;
    open.requestListing();
    open._readList();
    open.TimerTimer();
}

void WindowListingByName(benchmark::State& state) {
    for (auto _ : state) {
        listInWindow();
        if (windows().windows.open.findChild<QListWidget*>("itemList")->count() !=
            static_cast<int>(benchData().itemCount))
            state.SkipWithError("the window did not list every item");
    }
}
BENCHMARK(WindowListingByName)->Unit(benchmark::kMillisecond);

// The core's listing by name (SharedBenchmarks.h), for the ratio.
BENCHMARK(CoreListingByName)->Unit(benchmark::kMillisecond);

long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::string(field).size());
    return 0;
}

// Peak memory the window's first listing adds over what the process held
// before it; measured before the benchmarks run, so no freed memory is reused.
double windowListingPeakMiB() {
    long before = statusKiB("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5"; // resets the peak to the current size
    listInWindow();
    long peak = statusKiB("VmHWM:");
    return static_cast<double>(peak - before) / 1024.0;
}

double g_peakMiB = 0;

std::vector<Target> targets(const RecordingReporter& t) {
    double core = t.seconds("CoreListingByName");
    // What the listing must hold: its entries and one copy of the message file.
    std::ifstream msg(benchData().msgFile, std::ios::ate | std::ios::binary);
    double msgMiB = static_cast<double>(msg.tellg()) / (1 << 20);
    return {
        {"window listing by name / core listing",
         core > 0 ? t.seconds("WindowListingByName") / core : 0, 1.3, ""},
        {"window listing peak memory", g_peakMiB, 4 * msgMiB + 8, " MiB"},
    };
}

} // namespace pw::bench

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    pw::bench::benchData();
    pw::bench::windows();
    pw::bench::g_peakMiB = pw::bench::windowListingPeakMiB();
    return pw::bench::runWithTargets(argc, argv, pw::bench::targets);
}
