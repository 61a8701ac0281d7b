// The loading screen's spinner: turns its object about its local axes until stopped.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace pellora {

class AutoRotation : public engine::Component {
 public:
  float speed_x = 0;  // degrees per second about each local axis
  float speed_y = 0;
  float speed_z = 0;

  void Awake() override;
  void StopRotation();
  bool IsRotating() const { return rotation_.IsRunning(); }

 private:
  static engine::Sequence Rotate(AutoRotation* self);
  engine::SequenceHandle rotation_;
};

}  // namespace pellora
