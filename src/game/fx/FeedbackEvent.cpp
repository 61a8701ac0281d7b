/*
 * Searches for a missing animation at most once: lookedUp_ remembers even a failed search, so
 * later plays return straight away.
 */
#include "game/fx/FeedbackEvent.h"

#include "engine/core/GameObject.h"

namespace pellora {

void FeedbackEvent::Play(FXAnim::Callback callback) {
  if (m_Feedbacks == nullptr && !lookedUp_) {
    lookedUp_ = true;
    m_Feedbacks = GetComponent<FXAnim>();
  }
  if (m_Feedbacks == nullptr) return;
  m_Feedbacks->Play(std::move(callback));
}

}  // namespace pellora
