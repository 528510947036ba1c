#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pw::bench {

// Prints the usual console report and keeps each benchmark's time per
// iteration (the fastest repetition's, when repeated), so that a program can
// compare benchmarks of the same run.
class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    RecordingReporter() : ConsoleReporter(OO_Tabular) {} // plain text: the output goes to files
    void ReportRuns(const std::vector<Run>& runs) override;
    double seconds(const std::string& function) const; // 0 when it did not run
    // The time of one over that of the other; 0 when either did not run.
    double ratio(const std::string& function, const std::string& over) const;
    // A counter the benchmark set, its lowest over the repetitions; 0 when none.
    double lowestCounter(const std::string& function, const std::string& counter) const;

  private:
    std::map<std::string, double> m_seconds;
    std::map<std::pair<std::string, std::string>, double> m_counters;
};

struct Target {
    std::string name;
    double value;
    double limit;
    std::string unit; // empty for a ratio
};

// Prints "<name>: <value> (limit <limit>)" per target; returns the process's
// exit code: 1 when a target is missed or could not be measured.
int reportTargets(const std::vector<Target>& targets);

// Runs the registered benchmarks, then checks the targets built from their times.
int runWithTargets(int argc, char** argv,
                   std::vector<Target> (*targets)(const RecordingReporter& times));

} // namespace pw::bench
