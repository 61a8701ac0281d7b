/*
 * Creates a swerve controller on Start and slides the object from its input event; the three touch
 * phases are only logged.
 */
#include "game/player/ExampleSwerveMovementScript.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace pellora::PrototypeTemplate {

void ExampleSwerveMovementScript::Start() {
  // std::clamp in the handler below has undefined behaviour when its lower bound is above the
  // upper one, so the limits are put in order first.
  if (_minX > _maxX) {
    engine::Log::Error("[ExampleSwerveMovementScript] _minX is above _maxX; swapping them");
    std::swap(_minX, _maxX);
  }
  controller_ = std::make_unique<SwerveControllerImpl>(this);
  engine::Ref<ExampleSwerveMovementScript> self(this);
  controller_->OnSwerveInputReceived.Add([self](float delta) {
    ExampleSwerveMovementScript* s = self.Get();
    if (s == nullptr) return;
    engine::Transform& t = s->transform();
    // The movement is a share of the whole range: with sensitivity 2 and limits -2 and 2, a delta
    // of 0.1 moves 0.8. The clamp afterwards cuts off what passes a limit.
    t.Translate({s->_sensitivity * (s->_maxX - s->_minX) * delta, 0.0f, 0.0f});
    glm::vec3 p = t.position();
    p.x = std::clamp(p.x, s->_minX, s->_maxX);
    t.SetPosition(p);
  });
  controller_->OnTouchStart.Add([] { engine::Log::Info("Touch Start"); });
  controller_->OnTouching.Add([] { engine::Log::Info("Touching"); });
  controller_->OnTouchEnd.Add([] { engine::Log::Info("Touch End"); });
}

}  // namespace pellora::PrototypeTemplate
