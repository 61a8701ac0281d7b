#include "game/ui/CongratulationsView.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Ease.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace pellora {
namespace {

constexpr float kPi = 3.14159265f;
// When the rays have opened and the word has popped, in seconds from the start of the burst.
constexpr float kRaysOpen = 0.4f;
constexpr float kWordPop = 0.45f;

const glm::vec4 kFestive[] = {
    {0.95f, 0.26f, 0.33f, 1}, {1.0f, 0.8f, 0.18f, 1},   {0.3f, 0.78f, 0.42f, 1},
    {0.25f, 0.6f, 0.95f, 1},  {0.93f, 0.45f, 0.85f, 1}, {1.0f, 0.55f, 0.2f, 1},
};

engine::RectTransform* Element(engine::RectTransform& parent, const std::string& name) {
  engine::GameObject* object = parent.gameObject().scene().CreateGameObject(name, &parent.gameObject());
  return object->AddComponent<engine::RectTransform>();
}

}  // namespace

void CongratulationsView::Awake() {
  View<CongratulationsView>::Awake();
  if (animator == nullptr) animator = GetComponent<engine::Animator>();
  if (animator == nullptr) {
    engine::Log::Error("[CongratulationsView] No animator on " + name() + ": the congratulations never show");
  } else if (!animator->HasParameter(kShow)) {
    engine::Log::Error("[CongratulationsView] The animator of " + name() +
                       " has no \"show\" trigger: the congratulations never show");
  }
  if (word != nullptr) pendingWord_ = word->text();
  BuildRays();
  BuildConfetti();
  std::vector<engine::Graphic*> graphics;
  gameObject().GetComponentsInChildren(graphics, true);
  for (engine::Graphic* graphic : graphics) graphic->raycastTarget = false;
}

void CongratulationsView::BuildRays() {
  if (rays == nullptr || m_RayCount <= 0) return;
  // Each ray is a thin slice of a square, filled about its centre; every other one is paler.
  const float slice = 0.5f / static_cast<float>(m_RayCount);
  for (int i = 0; i < m_RayCount; ++i) {
    engine::RectTransform* ray = Element(*rays, "Ray_" + std::to_string(i));
    ray->SetSizeDelta({m_RaySize, m_RaySize});
    ray->transform().SetLocalEulerAngles(
        {0, 0, 360.0f * static_cast<float>(i) / static_cast<float>(m_RayCount)});
    auto* image = ray->gameObject().AddComponent<engine::Image>();
    image->type = engine::ImageType::Filled;
    image->fillMethod = engine::FillMethod::Radial360;
    image->fillOrigin = 2;
    image->SetFillAmount(slice);
    image->SetColor(i % 2 == 0 ? m_RayColor : m_RayColor2);
    image->raycastTarget = false;
    rayRects_.push_back(ray);
  }
}

void CongratulationsView::BuildConfetti() {
  if (confetti == nullptr || m_ConfettiCount <= 0) return;
  const std::size_t colours = m_ConfettiColors.empty() ? std::size(kFestive) : m_ConfettiColors.size();
  for (int i = 0; i < m_ConfettiCount; ++i) {
    Piece piece;
    piece.rect = Element(*confetti, "Piece_" + std::to_string(i));
    piece.rect->SetSizeDelta({12.0f + 8.0f * Random01(), 20.0f + 10.0f * Random01()});
    auto* image = piece.rect->gameObject().AddComponent<engine::Image>();
    const std::size_t c = static_cast<std::size_t>(i) % colours;
    image->SetColor(m_ConfettiColors.empty() ? kFestive[c] : m_ConfettiColors[c]);
    image->raycastTarget = false;
    pieces_.push_back(piece);
  }
  Layout(0);
}

void CongratulationsView::Congratulate(const std::string& text) {
  if (!text.empty()) pendingWord_ = text;
  if (animator != nullptr) animator->SetTrigger(kShow);
}

void CongratulationsView::Update() {
  View<CongratulationsView>::Update();
  // A burst over the game, not a popup: the presses go through to the joystick and the buttons.
  m_Group->interactable = false;
  m_Group->blocksRaycasts = false;
  if (animator == nullptr) return;
  const engine::AnimatorState* state = animator->GetCurrentState(0);
  const bool inShow = state != nullptr && state->nameHash == kShowState;
  const double stateTime = animator->GetCurrentStateTime(0);
  // The state entered, or entered again by a trigger during the burst.
  if (inShow && (!inShow_ || stateTime < lastStateTime_)) StartBurst();
  if (!inShow && inShow_) Hide();
  inShow_ = inShow;
  lastStateTime_ = stateTime;
  if (burstStart_ < 0) return;
  if (!IsVisible() && !InTransition()) {
    burstStart_ = -1;
    return;
  }
  Layout(static_cast<float>(engine::Time::TimeSinceStart() - burstStart_));
}

void CongratulationsView::StartBurst() {
  ++bursts_;
  burstStart_ = engine::Time::TimeSinceStart();
  if (word != nullptr) word->SetText(pendingWord_);
  // Up and outwards, more up than down, each piece at its own speed and spin.
  for (Piece& piece : pieces_) {
    const float heading = kPi * (-0.15f + 1.3f * Random01());
    const float speed = m_ConfettiSpeed * (0.45f + 0.55f * Random01());
    piece.velocity = {std::cos(heading) * speed, std::sin(heading) * speed};
    piece.angle = 360.0f * Random01();
    piece.spin = (Random01() < 0.5f ? -1.0f : 1.0f) * (180.0f + 540.0f * Random01());
    piece.flip = 0.8f + 1.6f * Random01();
  }
  if (!IsVisible()) Show();
  OnAnyCongratulations.Invoke(*this, pendingWord_);
}

void CongratulationsView::Layout(float t) {
  if (rays != nullptr) {
    const float open = std::max(0.0f, engine::EvaluateEase(engine::Ease::OutBack, t / kRaysOpen));
    rays->transform().SetLocalScale({open, open, 1});
    rays->transform().SetLocalEulerAngles({0, 0, -m_RaySpeed * t});
  }
  if (word != nullptr) {
    const float pop = std::max(0.0f, engine::EvaluateEase(engine::Ease::OutBack, t / kWordPop, 2.6f));
    const float breathe = 1.0f + 0.04f * std::sin(6.0f * t);
    word->transform().SetLocalScale({pop * breathe, pop * breathe, 1});
  }
  // The paper slows in the air (drag) while it falls; it turns and flips as it goes.
  constexpr float kDrag = 1.6f;
  const float drift = (1.0f - std::exp(-kDrag * t)) / kDrag;
  for (Piece& piece : pieces_) {
    const glm::vec2 at = piece.velocity * drift - glm::vec2(0, 0.5f * m_Gravity * t * t);
    piece.rect->SetAnchoredPosition(at);
    piece.rect->transform().SetLocalEulerAngles({0, 0, piece.angle + piece.spin * t});
    const float flip = std::abs(std::cos(2.0f * kPi * piece.flip * t));
    piece.rect->transform().SetLocalScale({0.25f + 0.75f * flip, 1, 1});
  }
}

float CongratulationsView::Random01() {
  // xorshift32: the same bursts on every run, so that replays and screenshots repeat.
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  return static_cast<float>(random_ & 0xFFFFFF) / static_cast<float>(0x1000000);
}

}  // namespace pellora
