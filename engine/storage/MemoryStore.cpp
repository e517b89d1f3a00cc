/*
 * Holds typed values in a sorted map. The getters find the key and leave the type check to
 * StoreValue; a missing key gives nothing. No data leaves the process, and Flush only counts.
 */
#include "engine/storage/MemoryStore.h"

namespace engine {

bool MemoryStore::HasKey(const std::string& key) const { return values.contains(key); }

std::optional<int32_t> MemoryStore::GetInt(const std::string& key) const {
  auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  return it->second.ReadInt(key);
}

void MemoryStore::SetInt(const std::string& key, int32_t value) {
  // The whole value is replaced, so a key that held a text becomes an integer.
  values.insert_or_assign(key, StoreValue::Integer(value));
}

std::optional<std::string> MemoryStore::GetString(const std::string& key) const {
  auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  return it->second.ReadString(key);
}

void MemoryStore::SetString(const std::string& key, std::string value) {
  values.insert_or_assign(key, StoreValue::Text(std::move(value)));
}

void MemoryStore::DeleteKey(const std::string& key) { values.erase(key); }

std::vector<std::pair<std::string, std::string>> MemoryStore::AllEntries() const {
  std::vector<std::pair<std::string, std::string>> entries;
  entries.reserve(values.size());
  // The map's order is std::string's own, which compares bytes as unsigned, so the entries come
  // out sorted as promised without a sort.
  for (const auto& [key, value] : values) entries.emplace_back(key, value.ToText());
  return entries;
}

bool MemoryStore::Flush() {
  ++flushCount;
  return true;
}

}  // namespace engine
