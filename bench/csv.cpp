// The CSV grid reader on the two table shapes the game reads at start-up: a string table of about 300
// lines of keys and quoted texts, and an AI name list of one short name a line.

#include <benchmark/benchmark.h>

#include <string>

#include "game/progression/CSVReader.h"

namespace {

// Keys with texts that need quoting: commas, doubled quotes, "##" line breaks, CR LF endings.
std::string StringTable(int lines) {
  std::string text = "Key,Text\r\n";
  for (int i = 0; i < lines - 1; ++i) {
    text += "STRING_KEY_" + std::to_string(i) + ",";
    switch (i % 3) {
      case 0: text += "\"Well played, [name]! You scored \"\"" + std::to_string(i) + "\"\" points.\""; break;
      case 1: text += "\"Unlock a new hoop##for only [price] diamonds, today\""; break;
      default: text += "Tap the left or right half of the screen to jump"; break;
    }
    text += "\r\n";
  }
  return text;
}

std::string NameList(int names) {
  std::string text;
  for (int i = 0; i < names; ++i) text += "Rival" + std::to_string(i) + "\n";
  return text;
}

void RunSplit(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    game::CSVReader::Grid grid = game::CSVReader::SplitCsvGrid(text);
    benchmark::DoNotOptimize(grid);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_SplitCsvGridStringTable(benchmark::State& state) { RunSplit(state, StringTable(300)); }
BENCHMARK(BM_SplitCsvGridStringTable);

// The shipped list holds 45 names.
void BM_SplitCsvGridAiNames(benchmark::State& state) { RunSplit(state, NameList(45)); }
BENCHMARK(BM_SplitCsvGridAiNames);

}  // namespace

BENCHMARK_MAIN();
