#include "game/ui/WorldChangeCover.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/VirtualCamera.h"
#include "game/world/MapManager.h"

namespace pellora {

bool WorldChangeCover::Travel(MapManager& mapManager, std::int32_t worldID) {
  if (travelling) return false;
  travelling = true;
  StartSequence(Run(this, &mapManager, worldID));
  return true;
}

engine::Sequence WorldChangeCover::Run(WorldChangeCover* self, MapManager* mapManager, std::int32_t worldID) {
  self->Show();
  // The cover takes every touch from the start: the old world is only watched now.
  if (self->Group() != nullptr) self->Group()->blocksRaycasts = true;
  co_await engine::WaitUntil([self] { return !self->InTransition(); });
  // The frame that ended the fade is drawn whole; the load comes in the next one.
  self->covering = true;
  co_await engine::NextFrame();
  mapManager->LoadWorld(worldID);
  for (int i = 0; i < self->m_SettleFrames; ++i) co_await engine::NextFrame();
  // The player stands on the new world now. The cameras that follow it with damping would sweep there
  // across the sea from the old world's place: they are put there at once, and a blend between two of
  // them (a profile switched back) ends behind the cover too, within a short while.
  for (engine::VirtualCamera* camera : self->runtime().System<engine::RenderRegistry>().virtualCameras()) camera->Snap();
  const engine::Ref<engine::CameraBrain> brain(self->runtime().FindObjectOfType<engine::CameraBrain>());
  const engine::Ref<engine::CameraBrain>* view = &brain;
  const double giveUpAt = engine::Time::TimeSinceStart() + self->m_MaxSettleSeconds;
  co_await engine::WaitUntil([view, giveUpAt] {
    return view->Get() == nullptr || !view->Get()->isBlending() || engine::Time::TimeSinceStart() >= giveUpAt;
  });
  self->covering = false;
  self->Hide();
  co_await engine::WaitUntil([self] { return !self->InTransition(); });
  self->travelling = false;
}

}  // namespace pellora
