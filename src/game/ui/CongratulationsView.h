// The congratulations burst over the screen: rays turning behind a word that pops up, and confetti that
// flies out of the middle and falls, all fading away at the end. ShowCongratulations asks for it when a
// tile that deserves it opens in play.
//
// The animator keeps the time: Congratulate fires its "show" trigger, and the burst runs while the
// animator is in its "Show" state (the view fades in as the state starts and out as it ends). A trigger
// during a burst starts it again. Without an animator nothing shows (logged once). Nothing of the burst
// catches pointers: the joystick and the buttons keep working under it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "game/ui/View.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace pellora {

class CongratulationsView : public View<CongratulationsView> {
 public:
  static constexpr int kShow = engine::Animator::StringToHash("show");
  static constexpr int kShowState = engine::Animator::StringToHash("Show");

  // Authored.
  engine::Animator* animator = nullptr;       // found on the view's object when unset
  engine::Text* word = nullptr;               // the word in the middle of the burst
  engine::RectTransform* rays = nullptr;      // the rays are made under it, about its pivot
  engine::RectTransform* confetti = nullptr;  // the confetti is made under it and flies from its pivot
  int m_RayCount = 12;
  glm::vec4 m_RayColor{1.0f, 0.85f, 0.3f, 0.55f};
  glm::vec4 m_RayColor2{1.0f, 1.0f, 1.0f, 0.35f};  // every other ray
  float m_RaySize = 900;                           // canvas units across the rays
  float m_RaySpeed = 24;                           // degrees per second
  int m_ConfettiCount = 48;
  std::vector<glm::vec4> m_ConfettiColors;  // the pieces take them in turn (a festive set when empty)
  float m_ConfettiSpeed = 900;              // canvas units per second at the start, at most
  float m_Gravity = 700;                    // canvas units per second squared

  // Every burst, as it starts, with its word.
  static inline engine::Event<CongratulationsView&, const std::string&> OnAnyCongratulations;

  void Awake() override;
  void Update() override;

  // Fires the burst; `text` replaces the word unless it is empty.
  void Congratulate(const std::string& text);

  // From the start of a burst until it has faded out.
  bool Bursting() const { return burstStart_ >= 0; }
  int BurstCount() const { return bursts_; }

 private:
  struct Piece {
    engine::RectTransform* rect = nullptr;
    glm::vec2 velocity{0};
    float angle = 0;  // degrees at the start
    float spin = 0;   // degrees per second
    float flip = 0;   // turns per second of the paper about its long side
  };

  void BuildRays();
  void BuildConfetti();
  void StartBurst();
  void Layout(float seconds);
  float Random01();

  std::vector<engine::RectTransform*> rayRects_;
  std::vector<Piece> pieces_;
  std::string pendingWord_;
  double burstStart_ = -1;
  bool inShow_ = false;
  double lastStateTime_ = 0;
  int bursts_ = 0;
  std::uint32_t random_ = 0x2545F491u;
};

}  // namespace pellora
