/*
 * Gives each owned skin one slot in a drawer and slides that drawer by tweening the height of its
 * rectangle. SetUp runs at Start and again on each owned-skin event, adding just the slots still
 * missing. Opening starts a countdown whose end calls CloseAnimation, and the view hides only once
 * the closing slide has finished. The countdown is tracked by id and the slide by its target, so
 * starting either again replaces the running one.
 */
#include "game/ui/PopupSkinView.h"

#include "engine/anim/Tween.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/player/PlayerSkinManager.h"
#include "game/ui/ButtonSkinSlot.h"

namespace pellora {

void PopupSkinView::Inject(const engine::di::Container& c) {
  container = &c;
}

void PopupSkinView::Start() {
  skinManager = PlayerSkinManager::Find();
  if (skinManager == nullptr) engine::Log::Warning("[PopupSkinView] The character has no skins; the drawer stays empty");
  SetUp();
  engine::Ref<PopupSkinView> self(this);
  ownedToken = PlayerSkinManager::OnSkinOwnedEvent.Add([self] {
    // The weak reference turns a late event into a no-op once the view is gone.
    if (PopupSkinView* view = self.Get()) view->SetUp();
  });
}

void PopupSkinView::OnDestroy() {
  PlayerSkinManager::OnSkinOwnedEvent.Remove(ownedToken);
  runtime().System<engine::TweenManager>().Kill(kCountdownId);
  View<PopupSkinView>::OnDestroy();
}

void PopupSkinView::SetUp() {
  if (skinManager == nullptr || skinButtonSlotHolder == nullptr || slotTemplate == nullptr) return;
  for (const PlayerSkin& skin : skinManager->GetAllPlayerSkins()) {
    // The set of ids makes SetUp repeatable: a skin that already has a slot is skipped.
    if (skin.SkinLockState() != PlayerSkinLockState::Owned || skinsOwned.count(skin.GetSkinID()) != 0) continue;
    engine::GameObject* object =
        container != nullptr ? container->Instantiate(*slotTemplate, gameObject().scene(), skinButtonSlotHolder)
                             : gameObject().scene().Instantiate(*slotTemplate, skinButtonSlotHolder);
    ButtonSkinSlot* slot = object != nullptr ? object->GetComponent<ButtonSkinSlot>() : nullptr;
    if (slot == nullptr) {
      engine::Log::Error("[PopupSkinView] The slot template has no ButtonSkinSlot");
      return;
    }
    slot->SetUp(skin.GetSkinID(), *skinManager, *this);
    skinsOwned.insert(skin.GetSkinID());
  }
}

void PopupSkinView::Toggle() {
  // Hide waits for the end of the closing slide, so a press during that slide comes here again and
  // restarts the close instead of reopening.
  if (IsVisible()) {
    CloseAnimation();
  } else {
    Show();
    OpenAnimation();
  }
}

void PopupSkinView::OpenAnimation() {
  RestartCountdown();
  if (drawerRectTransform != nullptr) {
    // Each opening starts from the closed height, wherever an interrupted slide left the drawer.
    drawerRectTransform->SetSizeDelta({drawerRectTransform->sizeDelta().x, kClosedHeight});
  }
  // Three slots give 3 * 100 + 120 = 420 units; OutBack runs a little past that before settling.
  TweenHeight(static_cast<float>(skinsOwned.size()) * kSlotHeight + kClosedHeight, engine::Ease::OutBack, false);
}

void PopupSkinView::CloseAnimation() {
  // After a close by hand, the pending countdown must not trigger a second one.
  runtime().System<engine::TweenManager>().Kill(kCountdownId);
  TweenHeight(kClosedHeight, engine::Ease::InBack, true);
}

void PopupSkinView::RestartCountdown() {
  auto& tweens = runtime().System<engine::TweenManager>();
  tweens.Kill(kCountdownId);
  engine::Ref<PopupSkinView> self(this);
  tweens.DelayedCall(autoCloseCountdown, [self] {
          if (PopupSkinView* view = self.Get()) view->CloseAnimation();
        })
      .SetId(kCountdownId);
}

void PopupSkinView::TweenHeight(float height, engine::Ease ease, bool hideAfter) {
  engine::Ref<PopupSkinView> self(this);
  auto finish = [self, hideAfter] {
    if (PopupSkinView* view = self.Get(); view != nullptr && hideAfter) view->Hide();
  };
  engine::RectTransform* drawer = drawerRectTransform;
  // With no drawer there is nothing to slide, but a close must still hide the view.
  if (drawer == nullptr) {
    finish();
    return;
  }
  // Two slides at once would both write the height.
  runtime().System<engine::TweenManager>().KillTarget(drawer);
  engine::Tween::To([drawer] { return drawer->sizeDelta().y; },
                    [drawer](float y) { drawer->SetSizeDelta({drawer->sizeDelta().x, y}); }, height, kSlideSeconds)
      .SetEase(ease)
      .SetTarget(drawer)
      .SetLink(drawer)
      .OnComplete(finish);
}

}  // namespace pellora
