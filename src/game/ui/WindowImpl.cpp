/*
 * Drives a window through its visibility steps, switching the canvas and the group's input flags
 * along with the status. Open and Close move to the passing status and hand over to the virtual
 * step, which ends in WindowOpened or WindowClosed, at once or from a tween's callback. Each
 * status change is announced through the one event.
 */
#include "game/ui/WindowImpl.h"

#include "engine/core/GameObject.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace pellora {

void WindowImpl::Init() {
  if (canvas == nullptr) canvas = GetComponent<engine::Canvas>();
  if (canvasGroup == nullptr) canvasGroup = GetComponent<engine::CanvasGroup>();
  // Must be read before WindowClosed clears the group's flag, or WindowOpened would have no
  // authored value to restore.
  interactable = canvasGroup == nullptr || canvasGroup->interactable;
  WindowClosed();
}

void WindowImpl::WindowClosed() {
  if (canvas != nullptr) canvas->SetEnabled(false);
  if (canvasGroup != nullptr) {
    canvasGroup->interactable = false;
    canvasGroup->blocksRaycasts = false;
  }
  SetStatus(WindowVisibilityStatus::Closed);
}

void WindowImpl::Open() {
  if (status != WindowVisibilityStatus::Closed) return;
  if (canvas != nullptr) canvas->SetEnabled(true);
  // Set before the step runs: the default OpenInternal reaches Opened inside this call, and a
  // later assignment would put the status back to Opening.
  SetStatus(WindowVisibilityStatus::Opening);
  OpenInternal();
}

void WindowImpl::WindowOpened() {
  if (canvasGroup != nullptr) {
    canvasGroup->interactable = interactable;
    canvasGroup->blocksRaycasts = true;
  }
  SetStatus(WindowVisibilityStatus::Opened);
}

void WindowImpl::Close() {
  if (status != WindowVisibilityStatus::Opening && status != WindowVisibilityStatus::Opened) return;
  if (canvasGroup != nullptr) {
    canvasGroup->interactable = false;
    canvasGroup->blocksRaycasts = false;
  }
  SetStatus(WindowVisibilityStatus::Closing);
  CloseInternal();
}

const engine::GameObject* WindowImpl::KillTweens() {
  const engine::GameObject* id = &gameObject();
  runtime().System<engine::TweenManager>().Kill(id);
  return id;
}

std::function<void()> WindowImpl::WhenOpened() {
  // Holds a Ref, not a bare pointer, since the tween may end after the window is destroyed.
  return [self = engine::Ref<WindowImpl>(this)] {
    if (WindowImpl* window = self.Get()) window->WindowOpened();
  };
}

std::function<void()> WindowImpl::WhenClosed() {
  return [self = engine::Ref<WindowImpl>(this)] {
    if (WindowImpl* window = self.Get()) window->WindowClosed();
  };
}

void WindowImpl::SetStatus(WindowVisibilityStatus next) {
  status = next;
  onVisibilityStatusChanged.Invoke(this);
}

}  // namespace pellora
