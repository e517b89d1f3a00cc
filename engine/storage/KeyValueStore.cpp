/*
 * The getters with a default build on the optional ones, so each store implements only those.
 */
#include "engine/storage/KeyValueStore.h"

namespace engine {

int KeyValueStore::GetInt(const std::string& key, int def) const { return GetInt(key).value_or(def); }

std::string KeyValueStore::GetString(const std::string& key, const std::string& def) const {
  return GetString(key).value_or(def);
}

}  // namespace engine
