#pragma once
// The test engine with an in-memory store, recording measurement services and, on request, the
// tuning values and the player state started as the main scene starts them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/storage/KeyValueStore.h"
#include "game/progression/GameStateManager.h"
#include "game/progression/GameTuningValues.h"
#include "game/services/AnalyticsManager.h"
#include "tests/support/TestEngine.h"

namespace game::testing {

/// A resource folder of its own, removed afterwards; `Write("CSVs/AINames.csv", text)` adds a file.
class TempResources {
 public:
  TempResources() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // One folder per process: another build's tests may run the same test at the same time.
    root = std::filesystem::temp_directory_path() / ("rimrivals-progression-" + std::to_string(::getpid()) +
                                                     "-" + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
  }
  ~TempResources() { std::filesystem::remove_all(root); }
  void Write(const std::string& relative, const std::string& text) const {
    const auto path = root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  std::filesystem::path root;
};

class ProgressionWorld : public engine::test::TestEngine {
 public:
  /// The in-memory store, or `storeOverride` (a file store under test) when given.
  explicit ProgressionWorld(engine::KeyValueStore* storeOverride = nullptr, uint32_t seed = 7)
      : TestEngine(Setup(storeOverride, seed)) {
    engine.GetScene().CreateNode("Services")->AddComponent<AnalyticsManager>();
  }

  /// Creates the state before the tuning values on purpose: their execution orders, not the
  /// creation order, must make the tuning values start first. Runs one frame.
  void Boot() {
    state = engine.GetScene().CreateNode("GameStateManager")->AddComponent<GameStateManager>();
    tuning = engine.GetScene().CreateNode("GameTuningValues")->AddComponent<GameTuningValues>();
    Frame();
  }
  /// Only the tuning values, started.
  GameTuningValues& BootTuning() {
    tuning = engine.GetScene().CreateNode("GameTuningValues")->AddComponent<GameTuningValues>();
    Frame();
    return *tuning;
  }
  void Frame() { RunFrames(1); }

  /// The in-memory store, whether or not the game sees it (GetStore() is the one it sees).
  engine::MemoryStore& memoryStore = store;
  GameStateManager* state = nullptr;
  GameTuningValues* tuning = nullptr;

 private:
  static engine::test::TestEngineOptions Setup(engine::KeyValueStore* storeOverride, uint32_t seed) {
    engine::test::TestEngineOptions setup;
    setup.Seed(seed).WithMeasurements();
    if (storeOverride)
      setup.WithStore(*storeOverride);
    else
      setup.WithStore();
    return setup;
  }
};

}  // namespace game::testing
