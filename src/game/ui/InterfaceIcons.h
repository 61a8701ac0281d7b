// The pictures of the interface's own buttons, painted by the program: the settings gear and the shirt of
// the skin drawer's button, each on a round badge, and the quests' star.
#pragma once

namespace engine {
class SpriteRegistry;
}

namespace pellora {

class InterfaceIcons {
 public:
  static constexpr const char* kSettings = "SettingsIcon";
  static constexpr const char* kSkins = "SkinsIcon";
  static constexpr const char* kQuest = "Quest_Curved";

  static void Register(engine::SpriteRegistry& sprites);
};

}  // namespace pellora
