/*
 * Runs the registered benchmarks, keeps the lowest figures and turns a table of limits into the
 * exit code. The reporter gathers times and counters during the run, so the table is built from it
 * only afterwards. A figure of 0 stands for not measured, from the lookups to the printed verdict.
 */
#include "Targets.h"

#include <cstdio>

namespace pw::bench {

void RecordingReporter::ReportRuns(const std::vector<Run>& runs) {
    // With repetitions, the fastest one counts, for every benchmark alike: what
    // the machine adds to a run (other processes, cache misses) only slows it.
    for (const auto& run : runs) {
        // Aggregate rows carry the same function name, and a standard deviation among them would
        // pass for a very fast run.
        if (run.error_occurred || run.iterations <= 0 || run.run_type == Run::RT_Aggregate)
            continue;
        const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
        auto [at, added] = m_seconds.try_emplace(run.run_name.function_name, seconds);
        if (!added && seconds < at->second)
            at->second = seconds;
        // A counter keeps its own lowest value, which may come from another repetition than the
        // fastest time.
        for (const auto& [name, counter] : run.counters) {
            auto [kept, first] =
                m_counters.try_emplace({run.run_name.function_name, name}, counter.value);
            if (!first && counter.value < kept->second)
                kept->second = counter.value;
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

double RecordingReporter::seconds(const std::string& function) const {
    auto found = m_seconds.find(function);
    return found == m_seconds.end() ? 0.0 : found->second;
}

double RecordingReporter::ratio(const std::string& function, const std::string& over) const {
    return seconds(over) > 0 ? seconds(function) / seconds(over) : 0.0;
}

double RecordingReporter::lowestCounter(const std::string& function,
                                        const std::string& counter) const {
    auto found = m_counters.find({function, counter});
    return found == m_counters.end() ? 0.0 : found->second;
}

int reportTargets(const std::vector<Target>& targets) {
    int exitCode = 0;
    for (const auto& t : targets) {
        bool measured = t.value > 0;
        // A value equal to the limit passes. The unrounded value is compared: 1.504 against 1.5
        // prints as 1.50 and is still missed.
        bool met = measured && t.value <= t.limit;
        std::printf("%s: %.2f%s (limit %.2f%s)%s\n", t.name.c_str(), t.value, t.unit.c_str(),
                    t.limit, t.unit.c_str(),
                    met        ? ""
                    : measured ? "  MISSED"
                               : "  NOT MEASURED");
        if (!met)
            exitCode = 1;
    }
    return exitCode;
}

int runWithTargets(int argc, char** argv,
                   std::vector<Target> (*targets)(const RecordingReporter& times)) {
    // Takes the library's own flags out of argv. When a filter leaves out a benchmark that a
    // target needs, that target reads 0 and the exit code is 1.
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fflush(stdout);
    return reportTargets(targets(reporter));
}

} // namespace pw::bench
