/*
 * Looks texts up by key in authored order and reads entries from JSON, refusing one that lacks
 * "key" or "value".
 */
#include "game/device/LocalizationTable.h"

#include "engine/core/Log.h"

namespace pellora {

std::string LocalizationTable::Get(const std::string& key) const {
  // The first match wins, so a duplicate key further down is never returned.
  for (const LocalizationEntry& entry : entries) {
    if (entry.key == key) return entry.value;
  }
  engine::Log::Error("[LocalizationTable] " + tableName + " has no text for " + key + "; the key stands in");
  return key;
}

bool ReadValue(const engine::content::Json& j, LocalizationEntry& out, engine::content::ReadContext& ctx) {
  if (!j.is_object() || !j.contains("key") || !j.contains("value")) return false;
  return ReadValue(j["key"], out.key, ctx) && ReadValue(j["value"], out.value, ctx);
}

}  // namespace pellora
