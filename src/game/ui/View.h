// Base of the game's popups and screen buttons (inventory list, world selector, skin drawer, settings, the
// station and reward popups): a single scene component of its kind (`T::Instance()`) that fades a canvas
// group in and out, linearly, in game time. While a fade runs the group takes no input; at the end of a
// fade-in it is interactive and blocks pointers, at the end of a fade-out neither. Popups test IsVisible()
// so as not to open twice.
//
//   class PopupSettingsView : public View<PopupSettingsView> { ... };
//   popup->Show();  // OnShow now, OnTransitionFinished once the fade-in ends
//
// Derived views that override Awake or Update call the base versions. A view without an authored group
// uses the canvas group on its own object (one is added when there is none).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/app/SingletonMB.h"

namespace pellora {

template <class T>
class View : public SingletonMB<T> {
 public:
  engine::Event<> OnHide;
  engine::Event<> OnShow;
  engine::Event<> OnTransitionFinished;

  // Authored.
  float m_FadeInDuration = 0.3f;
  float m_FadeOutDuration = 0.3f;
  engine::CanvasGroup* m_Group = nullptr;

  void Awake() override { Init(); }

  // Hidden at once: transparent, not interactive, not blocking.
  virtual void Init() {
    if (m_Group == nullptr) m_Group = this->template GetComponent<engine::CanvasGroup>();
    if (m_Group == nullptr) m_Group = this->gameObject().template AddComponent<engine::CanvasGroup>();
    m_Visible = false;
    m_InTransition = false;
    m_Group->SetAlpha(0.0f);
    m_Group->interactable = false;
    m_Group->blocksRaycasts = false;
  }

  // A view already shown fades in again from transparent.
  virtual void Show() {
    StartTransition(true);
    OnShow.Invoke();
  }

  virtual void Hide() {
    if (m_Visible) StartTransition(false);
    OnHide.Invoke();
  }

  bool IsVisible() const { return m_Visible; }
  bool InTransition() const { return m_InTransition; }
  engine::CanvasGroup* Group() const { return m_Group; }

  void Update() override { AdvanceTransition(); }

 protected:
  void AdvanceTransition() {
    if (!m_InTransition || m_Group == nullptr) return;
    const double elapsed = engine::Time::TimeSinceStart() - m_StartTime;
    const double t = m_Duration > 0 ? elapsed / m_Duration : 1.0;
    if (t < 1.0) {
      m_Group->SetAlpha(static_cast<float>(m_Visible ? t : 1.0 - t));
      return;
    }
    m_InTransition = false;
    m_Group->SetAlpha(m_Visible ? 1.0f : 0.0f);
    m_Group->interactable = m_Visible;
    m_Group->blocksRaycasts = m_Visible;
    OnTransitionFinished.Invoke();
  }

  bool m_Visible = false;
  double m_StartTime = 0;
  float m_Duration = 0;
  bool m_InTransition = false;

 private:
  void StartTransition(bool visible) {
    m_Visible = visible;
    m_StartTime = engine::Time::TimeSinceStart();
    m_InTransition = true;
    m_Duration = visible ? m_FadeInDuration : m_FadeOutDuration;
    if (m_Group == nullptr) return;
    if (visible) m_Group->SetAlpha(0.0f);
    m_Group->interactable = false;
    m_Group->blocksRaycasts = false;
  }
};

}  // namespace pellora
