// A text label in the 3D world (on a world-space canvas) that appears through its authored appearance
// animations: Play sets the text and plays them all, and its callback runs once, when the last one has
// ended. With no animations nothing plays and the callback never runs. Before its first play the label
// stands as its animations end (an authored hide), so a tooltip is not seen until it is played.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace pellora {

class FXAnim;

class WorldTooltip : public engine::Component {
 public:
  // Authored.
  engine::Text* label = nullptr;
  std::vector<FXAnim*> fxAnims;

  void Start() override;

  void Play(const std::string& text, std::function<void()> callback = {});
  // Whether a play has animations still running.
  bool IsPlaying() const;
  int PlayCount() const { return plays_; }

 private:
  int plays_ = 0;
  std::shared_ptr<int> run_;  // the current play; an older play's callbacks see that it was replaced
};

}  // namespace pellora
