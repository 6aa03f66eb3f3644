// run_for_medians: runs the registered benchmarks and returns each one's median real time per
// iteration in seconds, by function name, and the median of each of its counters, as
// "function/counter", for the "name: value" lines every benchmark program ends with. The
// machine is shared; the median over repetitions shrugs off a noisy one.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace lf::bench {

class MedianRecorder : public benchmark::ConsoleReporter {
  public:
    MedianRecorder() : ConsoleReporter(OO_None) {}
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
                !run.error_occurred) {
                const std::string& name = run.run_name.function_name;
                const double per_iteration =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
                seconds[name] = per_iteration;
                // A benchmark over arguments also keeps each one: "function(args)".
                if (!run.run_name.args.empty())
                    seconds[name + "(" + run.run_name.args + ")"] = per_iteration;
                for (const auto& [counter, value] : run.counters)
                    seconds[name + "/" + counter] = value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// One figure as two lines: what it measures and its goal, then "name: value".
inline void print_figure(const char* name, double value, const char* measures) {
    std::printf("# %s: %s\n%s: %.3f\n", name, measures, name, value);
}

inline std::map<std::string, double> run_for_medians(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    return recorder.seconds;
}

}  // namespace lf::bench
