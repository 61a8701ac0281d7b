/*
 * Gives each kind of window its way in and out on top of the WindowImpl steps. Init places the
 * widgets in their hidden pose, OpenInternal starts tweens towards the shown pose, and
 * CloseInternal sends them back or resets them. The status only moves on when WindowOpened or
 * WindowClosed is reached, so each branch that has nothing to animate calls it directly. The
 * splash window is the exception: its opening sequence ends in Close, so it goes from Opening to
 * Closing without being Opened.
 */
#include "game/ui/WindowKinds.h"

#include "engine/anim/Tween.h"
#include "engine/anim/TweenSequence.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/save/CurrencySOImpl.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/CurrencyUI.h"
#include "game/ui/ITutoUI.h"
#include "game/ui/LevelProgressUI.h"
#include "game/ui/SplashImageUI.h"

namespace pellora {

namespace {

engine::RectTransform* RectOf(engine::Component* widget) {
  return widget != nullptr ? widget->GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

void CurrencyWindow::Init() {
  WindowImpl::Init();
  if (currencyUI != nullptr && currency != nullptr) currencyUI->Bind(*currency);
  // Parks the counter at x = 350 for the first opening. A finished close leaves it at 300, so
  // later openings slide from there.
  if (auto* rect = RectOf(currencyUI)) rect->SetAnchoredPosition({350, rect->anchoredPosition().y});
}

void CurrencyWindow::OpenInternal() {
  auto* rect = RectOf(currencyUI);
  const auto* id = KillTweens();
  // With nothing to slide, the step ends here; otherwise the status would stay at Opening.
  if (rect == nullptr) return WindowOpened();
  engine::UiTweens::AnchorPosX(*rect, 0, 0.35f).SetId(id).OnComplete(WhenOpened());
}

void CurrencyWindow::CloseInternal() {
  auto* rect = RectOf(currencyUI);
  const auto* id = KillTweens();
  if (rect == nullptr) return WindowClosed();
  engine::UiTweens::AnchorPosX(*rect, 300, 0.2f).SetId(id).OnComplete(WhenClosed());
}

void LevelWindow::Init() {
  WindowImpl::Init();
  if (auto* rect = RectOf(levelProgressUI)) rect->SetAnchoredPosition({rect->anchoredPosition().x, 350});
}

void LevelWindow::SetLevel(ILevel& level) {
  if (levelProgressUI != nullptr) levelProgressUI->Bind(level);
}

void LevelWindow::OpenInternal() {
  auto* rect = RectOf(levelProgressUI);
  const auto* id = KillTweens();
  // As in CurrencyWindow, a missing widget finishes the step at once.
  if (rect == nullptr) return WindowOpened();
  engine::UiTweens::AnchorPosY(*rect, 0, 0.35f).SetId(id).OnComplete(WhenOpened());
}

void LevelWindow::CloseInternal() {
  auto* rect = RectOf(levelProgressUI);
  const auto* id = KillTweens();
  if (rect == nullptr) return WindowClosed();
  engine::UiTweens::AnchorPosY(*rect, 300, 0.2f).SetId(id).OnComplete(WhenClosed());
}

void WinWindow::Init() {
  WindowImpl::Init();
  if (button != nullptr) {
    button->Init([self = engine::Ref<WindowImpl>(this)] {
      // Close ignores calls outside Opening and Opened, so a second press during the closing
      // animation does nothing.
      if (WindowImpl* w = self.Get()) w->Close();
    });
    button->transform().SetLocalScale(glm::vec3(0));
  }
  if (panel != nullptr) panel->SetAnchoredPosition({panel->anchoredPosition().x, 700});
}

void WinWindow::OpenInternal() {
  const auto* id = KillTweens();
  // The panel's tween carries no callback: the button's tween, of the same 0.35 s, reports the end
  // for both. Without a button the window counts as opened while the panel is still rising.
  if (panel != nullptr) engine::UiTweens::AnchorPosY(*panel, 0, 0.35f).SetId(id);
  if (button == nullptr) return WindowOpened();
  engine::Tween::Scale(button->transform(), 1.0f, 0.35f)
      .SetEase(engine::Ease::OutBack)
      .SetId(id)
      .OnComplete(WhenOpened());
}

void WinWindow::CloseInternal() {
  const auto* id = KillTweens();
  if (panel != nullptr) engine::UiTweens::AnchorPosY(*panel, 700, 0.2f).SetId(id);
  if (button == nullptr) return WindowClosed();
  engine::Tween::Scale(button->transform(), 0.0f, 0.2f).SetId(id).OnComplete(WhenClosed());
}

void TutoWindow::Init() {
  WindowImpl::Init();
  hand = nullptr;
  for (engine::Component* c : gameObject().GetComponentsInChildren<engine::Component>(true)) {
    // ITutoUI is not looked up as a component type, so each component below is cast in turn. The
    // first match stops the loop; with no match the last failed cast leaves the hand null.
    if ((hand = dynamic_cast<ITutoUI*>(c)) != nullptr) break;
  }
  if (hand == nullptr) engine::Log::Warning("[TutoWindow] No tutorial hand under " + name());
}

void TutoWindow::OpenInternal() {
  if (tutoCamera != nullptr) {
    engine::Transform& t = tutoCamera->transform();
    const glm::vec3 p = t.position();
    // Centres the camera so that one world unit matches one pixel: on a 1080 x 1920 screen it
    // stands at (540, 960) with a half-height of 960, covering y from 0 to 1920. Its depth is
    // kept.
    t.SetPosition({engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f, p.z});
    tutoCamera->orthographic = true;
    tutoCamera->orthographicSize = engine::Screen::height() * 0.5f;
    tutoCamera->SetEnabled(true);
  }
  if (hand != nullptr) hand->Show();
  WindowOpened();
}

void TutoWindow::CloseInternal() {
  if (tutoCamera != nullptr) tutoCamera->SetEnabled(false);
  if (hand != nullptr) hand->Hide();
  WindowClosed();
}

void TransitionScreenWindow::OpenInternal() {
  engine::Image* image = splashImage != nullptr ? splashImage->SplashImage : nullptr;
  const auto* id = KillTweens();
  if (image == nullptr) {
    OnFullSplashScreen.Invoke();
    // Accepted because the status is already Opening. Without an image both splash events fire
    // before Open returns, so listeners waiting for the full screen still get their turn.
    Close();
    return;
  }
  engine::Ref<TransitionScreenWindow> self(this);
  // With the default times the cover is full at 1.0 s, is held until 1.1 s and has faded at 2.1 s,
  // when the window closes itself. The authored alphas run from 0 to 255 and are scaled to 0 to 1,
  // so 51 becomes 0.2.
  engine::Tween::NewSequence()
      .Append(engine::UiTweens::Fade(*image, static_cast<float>(splashImage->FullSplashAlpha) / 255.0f, showSplashTime))
      .AppendCallback([self] {
        if (auto* w = self.Get()) w->OnFullSplashScreen.Invoke();
      })
      .AppendInterval(fullScreenWaitTime)
      .Append(engine::UiTweens::Fade(*image, static_cast<float>(splashImage->EndSplashAlpha) / 255.0f, hideSplashTime))
      .AppendCallback([self] {
        if (auto* w = self.Get()) w->Close();
      })
      .SetId(id);
}

void TransitionScreenWindow::CloseInternal() {
  if (splashImage != nullptr && splashImage->SplashImage != nullptr) {
    glm::vec4 colour = splashImage->SplashImage->color();
    // Cleared whatever the end alpha was, so the next opening fades in from transparent.
    colour.a = 0;
    splashImage->SplashImage->SetColor(colour);
  }
  WindowClosed();
  // Sent after WindowClosed, so listeners find the status Closed and may open the window again.
  OnClosedSplashScreen.Invoke();
}

}  // namespace pellora
