// The window kinds of the template's screen layer. Each animates its widget when it opens and closes;
// every tween runs under the window's scene object as its id, and a window kills its running tweens
// before it starts new ones, so a close during the opening slide turns the widget round at once.
//   CurrencyWindow      slides its currency counter in from x = 350 (0.35 s) and out to 300 (0.2 s)
//   LevelWindow         the same with the level progress, on y
//   WinWindow/LoseWindow the panel rises from y = 700 and the button pops in (0.35 s, back-out ease)
//   TutoWindow          shows the tutorial hand under an orthographic camera covering the screen
//   TransitionScreenWindow fades its splash in, holds it, fades it out, then closes itself
#pragma once

#include "engine/core/Event.h"
#include "game/ui/WindowImpl.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace pellora {

class ButtonUI;
class CurrencySOImpl;
class CurrencyUI;
class ILevel;
class ITutoUI;
class LevelProgressUI;
class SplashImageUI;

class CurrencyWindow : public WindowImpl {
 public:
  // Authored.
  CurrencyUI* currencyUI = nullptr;
  CurrencySOImpl* currency = nullptr;

  void Init() override;

 protected:
  void OpenInternal() override;
  void CloseInternal() override;
};

class LevelWindow : public WindowImpl {
 public:
  // Authored.
  LevelProgressUI* levelProgressUI = nullptr;

  void Init() override;
  // Binds the widget to `level`, which must outlive the window.
  void SetLevel(ILevel& level);

 protected:
  void OpenInternal() override;
  void CloseInternal() override;
};

class WinWindow : public WindowImpl {
 public:
  // Authored: the panel that rises and the button that closes the window (next, or retry).
  engine::RectTransform* panel = nullptr;
  ButtonUI* button = nullptr;

  void Init() override;

 protected:
  void OpenInternal() override;
  void CloseInternal() override;
};

class LoseWindow : public WinWindow {};

class TutoWindow : public WindowImpl {
 public:
  // Authored.
  engine::Camera* tutoCamera = nullptr;

  void Init() override;
  ITutoUI* Hand() const { return hand; }

 protected:
  void OpenInternal() override;
  void CloseInternal() override;

 private:
  ITutoUI* hand = nullptr;
};

class TransitionScreenWindow : public WindowImpl {
 public:
  // Authored.
  SplashImageUI* splashImage = nullptr;
  float showSplashTime = 1.0f;
  float fullScreenWaitTime = 0.1f;
  float hideSplashTime = 1.0f;

  engine::Event<> OnFullSplashScreen;
  engine::Event<> OnClosedSplashScreen;

 protected:
  void OpenInternal() override;
  void CloseInternal() override;
};

}  // namespace pellora
