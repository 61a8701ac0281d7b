// The small world-space bubble over a resource (or a zipline) that shows which tool it needs: the tool's
// picture alone, or the picture with "LVL n". Pooled; plays its appearance animations and calls back once
// when the last of them ends.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "game/player/ToolSO.h"

namespace engine {
class Canvas;
class Image;
class Text;
}  // namespace engine

namespace pellora {

class FXAnim;

class MissingToolBubble : public engine::Component {
 public:
  // Authored.
  engine::Canvas* canvas = nullptr;
  engine::Image* toolImageWithMessage = nullptr;
  engine::Image* toolImageNoMessage = nullptr;
  engine::Text* message = nullptr;
  std::vector<FXAnim*> fxAnims;

  // Level 0 or below: the picture alone; otherwise the picture with "LVL <level>".
  void Configure(const ToolSO::Upgrade& toolUpgrade, int level);
  // Plays every animation; the callback runs once, when the last has ended (never without animations).
  void Play(std::function<void()> callback);
  void Play(const ToolSO::Upgrade& toolUpgrade, int level, std::function<void()> callback);
};

}  // namespace pellora
