// The open window's listing by name of 10,000 items, offscreen, against the
// core listing of the same folder in the same run; the table of the same
// folder against listing it and reading its columns' fields in the core, and
// the table's sort and filter.
#include "BenchData.h"
#include "SharedBenchmarks.h"
#include "Targets.h"

#include "item/FolderListing.h"
#include "item/ItemBytes.h"
#include "item/ItemFile.h"
#include "item/ItemListing.h"
#include "item/RecordType.h"
#include "settings/Registry.h"
#include "ui/Codepage.h"
#include "ui/Program.h"
#include "ui/ProgramWindows.h"
#include "ui/RecordTable.h"
#include "ui/TableWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>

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

// The table window's rows for the folder, ten columns (file, ID, name and the
// seven first shown), as Ctrl+T makes them.
void TableOfTheFolder(benchmark::State& state) {
    auto& table = windows().windows.table();
    for (auto _ : state) {
        table.showFolder(ui::pathToUi(benchData().items));
        if (table.table().rowCount() != static_cast<int>(benchData().itemCount))
            state.SkipWithError("the table did not show every item");
    }
}
BENCHMARK(TableOfTheFolder)->Unit(benchmark::kMillisecond);

// Its floor: the core's listing, then each file read whole and the seven
// fields and the name read from it.
void CoreListingWithFields(benchmark::State& state) {
    const auto& data = benchData();
    const char* names[] = {"kind",       "weight",        "price",     "damage.min",
                           "damage.max", "attack1.range", "attack1.ap"};
    std::vector<const FieldSpec*> fields;
    for (const char* name : names)
        fields.push_back(kItemRecord.findField(name));
    for (auto _ : state) {
        ListingOptions options;
        options.proItemMsgFile = data.msgFile;
        std::int64_t sum = 0;
        for (const ListedItem& item : listFolder(data.items, options)) {
            const std::string bytes = readItemFile(joinPath(data.items, item.fileName));
            for (const FieldSpec* field : fields)
                if (kItemRecord.has(bytes, *field))
                    sum += readFieldValue(bytes, *field);
            sum += static_cast<std::int64_t>(item.name.size());
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(CoreListingWithFields)->Unit(benchmark::kMillisecond);

// A click on a number column's header of the table of 10,000 rows.
void TableSortByPrice(benchmark::State& state) {
    auto& table = windows().windows.table();
    table.showFolder(ui::pathToUi(benchData().items));
    auto* view = table.findChild<QTableView*>("recordTable");
    int price = -1;
    for (int c = 0; c < table.table().columnCount(); ++c)
        if (table.table().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == "price")
            price = c;
    bool descending = false;
    for (auto _ : state) {
        view->sortByColumn(price, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        descending = !descending;
    }
}
BENCHMARK(TableSortByPrice)->Unit(benchmark::kMillisecond);

// One keystroke in the filter line over 10,000 rows: the filter compiled and
// every record tested.
void TableFilterKeystroke(benchmark::State& state) {
    auto& table = windows().windows.table();
    table.showFolder(ui::pathToUi(benchData().items));
    auto* filter = table.findChild<QLineEdit*>("filterField");
    bool longer = false;
    for (auto _ : state) {
        filter->setText(longer ? "price>100 kind=weapon" : "price>10 kind=weapon");
        longer = !longer;
    }
    filter->clear();
}
BENCHMARK(TableFilterKeystroke)->Unit(benchmark::kMillisecond);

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
double g_tablePeakMiB = 0;

// Peak memory the table of the folder adds over what the process held before.
double tablePeakMiB() {
    long before = statusKiB("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5";
    windows().windows.table().showFolder(ui::pathToUi(benchData().items));
    long peak = statusKiB("VmHWM:");
    return static_cast<double>(peak - before) / 1024.0;
}

std::vector<Target> targets(const RecordingReporter& t) {
    double core = t.seconds("CoreListingByName");
    // What the listing must hold: its entries and one copy of the message file.
    std::ifstream msg(benchData().msgFile, std::ios::ate | std::ios::binary);
    double msgMiB = static_cast<double>(msg.tellg()) / (1 << 20);
    return {
        {"window listing by name / core listing",
         core > 0 ? t.seconds("WindowListingByName") / core : 0, 1.3, ""},
        {"window listing peak memory", g_peakMiB, 4 * msgMiB + 8, " MiB"},
        {"table of the folder / core listing with its fields",
         t.ratio("TableOfTheFolder", "CoreListingWithFields"), 1.5, ""},
        {"table sort of 10,000 rows by price", t.seconds("TableSortByPrice") * 1000, 50, " ms"},
        {"table filter keystroke on 10,000 rows", t.seconds("TableFilterKeystroke") * 1000, 50,
         " ms"},
        {"table of 10,000 rows peak memory", g_tablePeakMiB, 60, " MiB"},
    };
}

} // namespace pw::bench

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    pw::bench::benchData();
    pw::bench::windows();
    pw::bench::g_peakMiB = pw::bench::windowListingPeakMiB();
    pw::bench::g_tablePeakMiB = pw::bench::tablePeakMiB();
    return pw::bench::runWithTargets(argc, argv, pw::bench::targets);
}
