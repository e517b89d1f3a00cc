#pragma once
// A KeyValueStore that lives in memory only: for tests and headless scene runs.

#include <map>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StoreValue.h"

namespace engine {

class MemoryStore final : public KeyValueStore {
 public:
  using KeyValueStore::GetInt;
  using KeyValueStore::GetString;

  bool HasKey(const std::string& key) const override;
  std::optional<int32_t> GetInt(const std::string& key) const override;
  void SetInt(const std::string& key, int32_t value) override;
  std::optional<std::string> GetString(const std::string& key) const override;
  void SetString(const std::string& key, std::string value) override;
  void DeleteKey(const std::string& key) override;
  std::vector<std::pair<std::string, std::string>> AllEntries() const override;
  /// Always succeeds; counts the calls so tests can check that the game saves.
  bool Flush() override;

  /// How many times Flush was called.
  int GetFlushCount() const { return flushCount; }

 private:
  std::map<std::string, StoreValue, std::less<>> values;
  int flushCount = 0;
};

}  // namespace engine
