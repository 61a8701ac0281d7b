/*
 * Makes the bot's steering and routes less exact at the human pace; at the fast pace each function
 * hands back its input and draws nothing from the generator. Turn remembers the stick's direction
 * in current_, and a new pause clears it, so the first heading after a stop is taken at once.
 */
#include "HumanPace.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace pellora::app {

namespace {

// A thumb swings the stick round at about this rate (radians a second).
constexpr float kTurnRate = 4.0f;
// Between pauses, and how long one lasts (seconds).
constexpr double kPauseEveryMin = 12.0;
constexpr double kPauseEveryMax = 30.0;
constexpr double kPauseMin = 0.6;
constexpr double kPauseMax = 2.2;
// The share of a route's tile centres followed by a step aside.
constexpr double kWanderChance = 0.45;

}  // namespace

bool HumanPace::Pausing(double now, std::mt19937& random) {
  if (!human_) return false;
  if (now < pauseUntil_) return true;
  if (nextPause_ < 0) {
    nextPause_ = now + std::uniform_real_distribution<double>(kPauseEveryMin, kPauseEveryMax)(random);
  }
  if (now < nextPause_) return false;
  pauseUntil_ = now + std::uniform_real_distribution<double>(kPauseMin, kPauseMax)(random);
  nextPause_ = pauseUntil_ + std::uniform_real_distribution<double>(kPauseEveryMin, kPauseEveryMax)(random);
  current_ = glm::vec2{0};
  return true;
}

glm::vec2 HumanPace::Turn(glm::vec2 wanted, float dt) {
  if (!human_) return wanted;
  const float wantedLength = glm::length(wanted);
  if (wantedLength < 1e-4f) {
    current_ = glm::vec2{0};
    return wanted;
  }
  const float currentLength = glm::length(current_);
  if (currentLength < 1e-4f) {
    // A thumb that lands starts off roughly the right way.
    current_ = wanted;
    return wanted;
  }
  const float from = std::atan2(current_.y, current_.x);
  const float to = std::atan2(wanted.y, wanted.x);
  // Brings the difference into half a turn either way, so the stick takes the shorter side: from 3
  // to -3 radians is about +0.28, not -6.
  float delta = std::remainder(to - from, 6.2831853f);
  const float step = kTurnRate * dt;
  if (std::fabs(delta) > step) delta = delta > 0 ? step : -step;
  const float heading = from + delta;
  // Only the heading is limited; the length follows `wanted` at once.
  current_ = glm::vec2{std::cos(heading), std::sin(heading)} * wantedLength;
  return current_;
}

void HumanPace::Wander(std::vector<glm::vec3>& route, float radius, std::mt19937& random) const {
  if (!human_ || route.size() < 2) return;
  std::bernoulli_distribution wander(kWanderChance);
  std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
  std::uniform_real_distribution<float> distance(0.3f * radius, radius);
  std::vector<glm::vec3> bent;
  bent.reserve(route.size() * 2);
  // Stops before the last point, so nothing is added after the destination.
  for (std::size_t i = 0; i + 1 < route.size(); ++i) {
    bent.push_back(route[i]);
    if (!wander(random)) continue;
    const float a = angle(random);
    const float d = distance(random);
    bent.push_back(route[i] + glm::vec3(std::cos(a) * d, 0, std::sin(a) * d));
  }
  bent.push_back(route.back());
  route.swap(bent);
}

}  // namespace pellora::app
