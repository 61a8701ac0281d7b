/*
 * Fills one type registry by passing it to each of the game's content registration functions in
 * turn, so types from a new subsystem need their call added here.
 */
#include "ContentTypes.h"

#include "game/app/GameContent.h"
#include "game/fx/FxContent.h"
#include "game/player/CameraContent.h"
#include "game/player/PlayerContent.h"
#include "game/resources/ResourcesContent.h"
#include "game/unlock/UnlockContent.h"

namespace pellora::app {

void RegisterContentTypes(engine::content::TypeRegistry& registry) {
  GameContent::Register(registry);
  RegisterFxContent(registry);
  RegisterPlayerContent(registry);
  RegisterCameraContent(registry);
  RegisterResourcesContent(registry);
  RegisterUnlockContent(registry);
}

}  // namespace pellora::app
