#pragma once
// The game's save: named 32-bit integers and texts that outlive the process once flushed.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  /// True if the key holds a value of any type.
  virtual bool HasKey(const std::string& key) const = 0;
  /// The integer under the key; nothing if absent or not an integer (logged).
  virtual std::optional<int32_t> GetInt(const std::string& key) const = 0;
  /// Replaces whatever the key held, of either type.
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  /// The text under the key; nothing if absent or not a text (logged).
  virtual std::optional<std::string> GetString(const std::string& key) const = 0;
  /// Replaces whatever the key held, of either type.
  virtual void SetString(const std::string& key, std::string value) = 0;
  /// Removes the key; nothing happens if it is absent.
  virtual void DeleteKey(const std::string& key) = 0;
  /// Every key with its value as text, sorted by key (bytewise).
  virtual std::vector<std::pair<std::string, std::string>> AllEntries() const = 0;
  /// Makes every change so far durable. False (logged) if they could not be written.
  virtual bool Flush() = 0;

  /// The integer under the key, or `def` when it is absent or not an integer.
  int GetInt(const std::string& key, int def) const;
  /// The text under the key, or `def` when it is absent or not a text.
  std::string GetString(const std::string& key, const std::string& def) const;
};

}  // namespace engine
