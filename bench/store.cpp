// The SQLite save store: a setter with a durable flush (median and p99 as counters, in microseconds),
// a flush while another process holds the write lock (it must give up within a few milliseconds, the
// frame goes on), a setter alone, and opening a save of 100 keys and reading every one.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

// A data folder of its own under the system temp dir, removed afterwards.
class BenchFolder {
 public:
  explicit BenchFolder(const std::string& name)
      : path(fs::temp_directory_path() / ("rr-bench-store-" + std::to_string(getpid()) + "-" + name)) {
    fs::remove_all(path);
  }
  ~BenchFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  const fs::path& Path() const { return path; }

 private:
  fs::path path;
};

void PublishPercentiles(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))]; };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
}

// Times one setter plus its flush per iteration, in a fresh store, and publishes the percentiles.
template <typename Setter>
void TimeSetAndFlush(benchmark::State& state, const char* folderName, Setter set) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warn);
  BenchFolder folder(folderName);
  engine::SqliteStore store(engine::SqliteStoreDef{folder.Path()});
  std::vector<double> micros;
  micros.reserve(static_cast<size_t>(state.max_iterations));
  int i = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    set(store, ++i);
    bool ok = store.Flush();
    auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok) {
      state.SkipWithError("Flush failed");
      break;
    }
    state.SetIterationTime(elapsed);
    micros.push_back(elapsed * 1e6);
  }
  PublishPercentiles(state, micros);
}

void BM_SetIntAndFlush(benchmark::State& state) {
  TimeSetAndFlush(state, "flush", [](engine::SqliteStore& store, int i) { store.SetInt("Coins", i); });
}
BENCHMARK(BM_SetIntAndFlush)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

void BM_SetStringAndFlush(benchmark::State& state) {
  TimeSetAndFlush(state, "flush-text", [](engine::SqliteStore& store, int i) {
    // A changed value each time: SQLite skips writing a row rewritten with the same bytes.
    store.SetString("Character" + std::to_string(i % 16), "Unlocked at " + std::to_string(i));
  });
}
BENCHMARK(BM_SetStringAndFlush)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

void BM_FlushWhileLocked(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  BenchFolder folder("locked");
  engine::SqliteStoreDef def{folder.Path()};
  def.retryIntervalMs = 0;  // every flush goes to the disk and meets the lock
  engine::SqliteStore store(def);
  sqlite3* other = nullptr;
  sqlite3_open((folder.Path() / engine::SqliteStore::FILE_NAME).c_str(), &other);
  sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  std::vector<double> micros;
  int i = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    store.SetInt("Coins", ++i);
    benchmark::DoNotOptimize(store.Flush());
    auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(elapsed);
    micros.push_back(elapsed * 1e6);
  }
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  PublishPercentiles(state, micros);
}
BENCHMARK(BM_FlushWhileLocked)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

void BM_SetIntWithoutFlush(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warn);
  BenchFolder folder("noflush");
  engine::SqliteStore store(engine::SqliteStoreDef{folder.Path()});
  int32_t value = 0;
  for (auto _ : state) store.SetInt("Coins", ++value);
}
BENCHMARK(BM_SetIntWithoutFlush);

void BM_OpenAndRead100Keys(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warn);
  BenchFolder folder("load");
  {
    engine::SqliteStore store(engine::SqliteStoreDef{folder.Path()});
    for (int i = 0; i < 100; ++i) {
      if (i % 2) {
        store.SetInt("Key" + std::to_string(i), i);
      } else {
        store.SetString("Key" + std::to_string(i), "Value" + std::to_string(i));
      }
    }
    store.Flush();
  }
  std::vector<std::string> keys;
  for (int i = 0; i < 100; ++i) keys.push_back("Key" + std::to_string(i));
  for (auto _ : state) {
    engine::SqliteStore store(engine::SqliteStoreDef{folder.Path()});
    int64_t sum = 0;
    for (int i = 0; i < 100; ++i) {
      sum += (i % 2) ? store.GetInt(keys[static_cast<size_t>(i)], 0)
                     : static_cast<int64_t>(store.GetString(keys[static_cast<size_t>(i)], "").size());
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_OpenAndRead100Keys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
