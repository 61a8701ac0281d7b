// The skin drawer: a column of the skins the player owns, one slot each (created once per skin, never
// removed), that slides open under its button and closes on its own after `autoCloseCountdown` seconds
// without a press. Open, it is 120 units high plus 100 per slot.
#pragma once

#include <set>
#include <string>

#include "engine/anim/Ease.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "game/ui/View.h"

namespace engine {
class GameObject;
class ObjectTemplate;
class RectTransform;
}  // namespace engine

namespace pellora {

class PlayerSkinManager;

class PopupSkinView : public View<PopupSkinView>, public engine::di::Injectable {
 public:
  static constexpr float kClosedHeight = 120;
  static constexpr float kSlotHeight = 100;
  static constexpr float kSlideSeconds = 0.5f;
  static constexpr const char* kCountdownId = "popup_skin_view_auto_close_countdown";

  // Authored.
  float autoCloseCountdown = 4;
  engine::RectTransform* drawerRectTransform = nullptr;
  engine::GameObject* skinButtonSlotHolder = nullptr;
  const engine::ObjectTemplate* slotTemplate = nullptr;

  void Inject(const engine::di::Container& container) override;
  void Start() override;
  void OnDestroy() override;

  void Toggle();
  void OpenAnimation();
  void CloseAnimation();
  // Another auto-close countdown from now, replacing the running one.
  void RestartCountdown();
  void SetUp();

  std::size_t SlotCount() const { return skinsOwned.size(); }

 private:
  void TweenHeight(float height, engine::Ease ease, bool hideAfter);

  const engine::di::Container* container = nullptr;
  PlayerSkinManager* skinManager = nullptr;
  std::set<std::string> skinsOwned;
  engine::EventToken ownedToken = 0;
};

}  // namespace pellora
