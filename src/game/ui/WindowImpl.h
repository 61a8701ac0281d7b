// The state machine of a window: Closed -> Opening -> Opened -> Closing -> Closed. Open() is heard only
// from Closed and Close() only from Opening or Opened, so opening an open window or closing a closed one
// does nothing. Kinds animate between the steps by overriding OpenInternal / CloseInternal and calling
// WindowOpened / WindowClosed when their animation ends; the defaults finish at once. Init (on Awake)
// captures the group's authored interactivity and closes the window at once.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/ui/IWindow.h"

namespace engine {
class Canvas;
class CanvasGroup;
}  // namespace engine

namespace pellora {

class WindowImpl : public engine::Component, public IWindow {
 public:
  // Authored; found on the window's object when not set.
  engine::Canvas* canvas = nullptr;
  engine::CanvasGroup* canvasGroup = nullptr;

  engine::Event<IWindow*>& OnVisibilityStatusChanged() override { return onVisibilityStatusChanged; }
  WindowVisibilityStatus VisibilityStatus() const override { return status; }
  void Init() override;
  void Open() override;
  void Close() override;

  void Awake() override { Init(); }

 protected:
  virtual void OpenInternal() { WindowOpened(); }
  virtual void CloseInternal() { WindowClosed(); }
  void WindowOpened();
  void WindowClosed();
  // The id under which the window's tweens run: its scene object. Kills the running ones.
  const engine::GameObject* KillTweens();
  // For the end of an animation: WindowOpened / WindowClosed, unless the window is gone by then.
  std::function<void()> WhenOpened();
  std::function<void()> WhenClosed();

 private:
  void SetStatus(WindowVisibilityStatus next);

  engine::Event<IWindow*> onVisibilityStatusChanged;
  WindowVisibilityStatus status = WindowVisibilityStatus::Closed;
  bool interactable = true;
};

}  // namespace pellora
