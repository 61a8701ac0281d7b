/*
 * Makes the game's content usable in two separate steps. Register tells a type registry about the
 * component types of each game area and of the composition itself, and Load reads a folder's JSON
 * files into a content database. Neither step calls the other or keeps any state, so their order
 * is up to the caller.
 */
#include "game/compose/GameContent.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "game/compose/GameInstaller.h"
#include "game/compose/GameLauncher.h"
#include "game/player/CameraManager.h"
#include "game/resources/PoolManager.h"
#include "game/app/SaveManager.h"
#include "game/device/DeviceContent.h"
#include "game/device/LocalizationTable.h"
#include "game/fx/FxContent.h"
#include "game/facilities/FacilitiesContent.h"
#include "game/fx/RenderContent.h"
#include "game/player/CameraContent.h"
#include "game/player/PlayerContent.h"
#include "game/powerups/PowerupManager.h"
#include "game/powerups/PowerupSpawner.h"
#include "game/powerups/PowerupUIManager.h"
#include "game/powerups/PowerupsContent.h"
#include "game/progression/GoalsContent.h"
#include "game/progression/ProgressionContent.h"
#include "game/resources/ResourcesContent.h"
#include "game/transport/RidesContent.h"
#include "game/ui/RewardPopupsContent.h"
#include "game/ui/CongratulationsView.h"
#include "game/ui/UiContent.h"
#include "game/transport/TransportContent.h"
#include "game/ui/StationPopupContent.h"
#include "game/unlock/UnlockContent.h"
#include "game/save/CurrencySOImpl.h"
#include "game/transport/TravellersContent.h"
#include "game/world/BiomeInfoSo.h"
#include "game/world/WorldContent.h"
#include "game/world/WorldData.h"

namespace pellora {

// An area with types of its own joins by one more call here; the three components registered below
// are named directly.
void GameContent::Register(engine::content::TypeRegistry& registry) {
  RegisterWorldContent(registry);
  RegisterRenderContent(registry);
  RegisterFxContent(registry);
  RegisterPlayerContent(registry);
  RegisterCameraContent(registry);
  RegisterResourcesContent(registry);
  RegisterUnlockContent(registry);
  RegisterRidesContent(registry);
  RegisterTravellersContent(registry);
  RegisterUiContent(registry);
  RegisterDeviceContent(registry);
  RegisterFacilitiesContent(registry);
  RegisterTransportContent(registry);
  RegisterStationPopupContent(registry);
  RegisterPowerupsContent(registry);
  RegisterRewardPopupsContent(registry);
  RegisterGoalsContent(registry);
  RegisterProgressionContent(registry);

  // The quoted strings are what the registry is given, so a member can be renamed in C++ while its
  // string stays the same.
  registry.RegisterComponent<GameInstaller>("GameInstaller", [](engine::content::FieldSet<GameInstaller>& f) {
    f.Field("currencies", &GameInstaller::currencies)
        .Optional("tileSize", &GameInstaller::tileSize)
        .Optional("radiusDetection", &GameInstaller::radiusDetection)
        .Field("worlds", &GameInstaller::worlds)
        .Optional("host", &GameInstaller::host)
        .Optional("biomeInfoSo", &GameInstaller::biomeInfoSo)
        .Field("poolManager", &GameInstaller::poolManager)
        .Field("powerupManager", &GameInstaller::powerupManager)
        .Field("powerupSpawner", &GameInstaller::powerupSpawner)
        .Optional("powerupUIManager", &GameInstaller::powerupUIManager)
        .Optional("congratulationsView", &GameInstaller::congratulationsView)
        .Field("cameraManager", &GameInstaller::cameraManager)
        .Optional("localNotifLocalization", &GameInstaller::localNotifLocalization);
  });
  registry.RegisterComponent<GameLauncher>("GameLauncher");
  registry.RegisterComponent<SaveManager>("SaveManager");
}

}  // namespace pellora

namespace pellora {

bool GameContent::Load(engine::content::ContentDatabase& database, const std::string& folder,
                       std::string* error) {
  namespace fs = std::filesystem;
  // With an error code the folder test gives false for a missing or unreadable path instead of
  // throwing, and the caller gets the message below.
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    if (error != nullptr) *error = folder + ": no such content folder";
    return false;
  }
  const fs::path config = fs::path(folder) / ConfigFolder;
  std::vector<std::string> files;
  for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (ec) break;
    // The iterator builds its paths from the folder as it was passed in, as config does, so the
    // two compare equal. Only the folder at exactly this path is left out; one of the same name
    // deeper down is still read.
    if (it->is_directory() && it->path() == config) {
      // Without this the walk would go down into the folder on the next step, as skipping the
      // entry alone does not keep its files out.
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path().string());
  }
  // The shared templates first: assets read their links when they load (a currency its pickup icon),
  // while templates read theirs only when they are built.
  const std::string templates = (fs::path(folder) / TemplatesFolder).string() + "/";
  // Directory order is unspecified, so sorting by path within each group gives the same load order
  // on every run. With b.json and a.json in the folder and z.json among the templates, the order
  // is z, a, b. The slash at the end of the prefix keeps a sibling folder whose name merely begins
  // the same from counting as shared.
  std::sort(files.begin(), files.end(), [&templates](const std::string& a, const std::string& b) {
    const bool aShared = a.rfind(templates, 0) == 0;
    const bool bShared = b.rfind(templates, 0) == 0;
    // When just one of the two is shared, that one goes first; otherwise the paths decide. Equal
    // paths give false, as std::sort requires.
    return aShared != bShared ? aShared : a < b;
  });
  for (const std::string& file : files) {
    // The first file that fails ends the load, with error passed on as it came, null included.
    // Files loaded before it are not taken back here, so after false the database may be partly
    // filled.
    if (!database.LoadFile(file, error)) return false;
  }
  // A folder with no JSON files also ends here and counts as loaded.
  return true;
}

}  // namespace pellora
