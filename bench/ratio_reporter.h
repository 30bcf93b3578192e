// The console report, plus each row's time kept by name, so that a
// benchmark can print its rows as ratios to their floors or peers measured
// in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // By the row's function name; with_arguments: by its whole name, for
    // benchmarks that register one function at several arguments.
    explicit RatioReporter(bool with_arguments = false) : with_arguments_(with_arguments) {}

    std::map<std::string, double> ns;

    void ReportRuns(const std::vector<Run> &runs) override {
        // With repetitions, the median stands for the row.
        for (const Run &r : runs)
            if (r.iterations && (r.run_type == Run::RT_Iteration || r.aggregate_name == "median"))
                ns[with_arguments_ ? r.benchmark_name() : r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

private:
    bool with_arguments_;
};
