// An authored table of texts by key (the reminders' titles and bodies): a data asset of the content.
#pragma once

#include <string>
#include <vector>

#include "engine/content/DataAsset.h"
#include "engine/content/FieldReaders.h"

namespace pellora {

struct LocalizationEntry {
  std::string key;
  std::string value;
};

class LocalizationTable : public engine::DataAsset {
 public:
  std::string tableName;
  std::vector<LocalizationEntry> entries;

  // The text of `key`; the key itself (logged once per key) when the table has none.
  std::string Get(const std::string& key) const;
};

// {"key": "Notif_24h_Title", "value": "..."}
bool ReadValue(const engine::content::Json& j, LocalizationEntry& out, engine::content::ReadContext& ctx);

}  // namespace pellora
