#pragma once
// The main of benchmark programs whose cases report different counters, and their repeats. The library's own
// CSV output takes its columns from the first case and stops the program at a case with other counters; this
// one waits for the last case and gives every row the union of the columns, empty where a case does not
// measure one.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace bench {

class CsvOfAllCounters : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& context) override {
    PrintBasicContext(&GetErrorStream(), context);
    return true;
  }
  void ReportRuns(const std::vector<Run>& runs) override {
    kept.insert(kept.end(), runs.begin(), runs.end());
  }
  void Finalize() override {
    std::set<std::string> names;
    for (const Run& r : kept)
      for (const auto& counter : r.counters) names.insert(counter.first);
    std::ostream& out = GetOutputStream();
    out << "name,iterations,real_time,cpu_time,time_unit,error_message";
    for (const std::string& n : names) out << "," << Quoted(n);
    out << "\n";
    for (const Run& r : kept) {
      out << Quoted(r.benchmark_name()) << "," << r.iterations << "," << r.GetAdjustedRealTime() << ","
          << r.GetAdjustedCPUTime() << "," << benchmark::GetTimeUnitString(r.time_unit) << ","
          << (r.error_occurred ? Quoted(r.error_message) : "");
      for (const std::string& n : names) {
        out << ",";
        if (auto it = r.counters.find(n); it != r.counters.end()) out << it->second.value;
      }
      out << "\n";
    }
  }

 private:
  static std::string Quoted(const std::string& text) {
    std::string q = "\"";
    for (char c : text) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
  }
  std::vector<Run> kept;
};

// Runs a case five times and follows the runs with the min, median and max of each figure:
// BENCHMARK(Case)->Apply(bench::Repeats).
inline void Repeats(benchmark::internal::Benchmark* b) {
  b->Repetitions(5)
      ->ComputeStatistics("min",
                          [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->ComputeStatistics("max",
                          [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

inline bool AskedFor(int argc, char** argv, const char* flag) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], flag) == 0) return true;
  return false;
}

inline int Main(int argc, char** argv) {
  const bool csv = AskedFor(argc, argv, "--benchmark_format=csv");
  const bool csvFile = AskedFor(argc, argv, "--benchmark_out_format=csv");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CsvOfAllCounters display, file;
  if (csvFile)
    benchmark::RunSpecifiedBenchmarks(csv ? &display : nullptr, &file);
  else if (csv)
    benchmark::RunSpecifiedBenchmarks(&display);
  else
    benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
