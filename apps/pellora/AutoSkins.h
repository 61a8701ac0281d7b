// The bot's taste in clothes: when the player comes to own a skin it has not worn yet, it opens the skin
// drawer with its button and presses the new skin's slot, on the screen as a finger would.
#pragma once

#include <set>
#include <string>

namespace engine {
class UiInput;
}

namespace pellora::app {

class AutoSkins {
 public:
  // One look at the interface; presses at most one button.
  void Tick(engine::UiInput& ui);

 private:
  std::set<std::string> tried;
};

}  // namespace pellora::app
