// A strip of water that fills across a tile, segment after segment, when an editor-bound callback calls
// Flow. Each segment starts filling slightly before the previous one is full (`blending`), so the water
// seems to run along the strip.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace pellora {

class RiverElement;

class River : public engine::Component {
 public:
  // Restoring fills the river at once; in play it fills over time.
  void Flow(bool isInitializing);
  bool InvokeOperation(const std::string& name) override;
  // Sets every segment's weight from `completion`.
  void UpdateElements();

  // Authored.
  float completionSpeed = 50;  // percent per second
  float blending = 6;
  std::vector<RiverElement*> elements;
  // Run time.
  float completion = 0;

 protected:
  void Awake() override;

 private:
  static engine::Sequence Filling(River* self, bool onOff);

  float completionStep = 100;
  engine::SequenceHandle filling;
};

}  // namespace pellora
