/*
 * Ties the field names used in content files to the members of the localisation table and the
 * review trigger, so renaming a string here breaks existing content.
 */
#include "game/device/DeviceContent.h"

#include "engine/content/FieldSet.h"
#include "game/device/AppReviewTrigger.h"
#include "game/device/LocalizationTable.h"

namespace pellora {

void RegisterDeviceContent(engine::content::TypeRegistry& registry) {
  using engine::content::FieldSet;
  registry.RegisterAsset<LocalizationTable>("LocalizationTable", [](FieldSet<LocalizationTable>& f) {
    f.Field("tableName", &LocalizationTable::tableName).Field("entries", &LocalizationTable::entries);
  });
  registry.RegisterComponent<AppReviewTrigger>("AppReviewTrigger", [](FieldSet<AppReviewTrigger>& f) {
    // Both may be left out; the class's own values, false and 0, mean asking at once.
    f.Optional("useDelay", &AppReviewTrigger::useDelay).Optional("delay", &AppReviewTrigger::delay);
  });
}

}  // namespace pellora
