// The bot's handicap of --autoplay-pace human: it plays as a person with a thumb on the joystick would,
// not as a route planner. Its turns are gradual (the stick swings round at a limited rate instead of
// snapping to the new heading), it stops now and then to look around, it wanders off the straight way
// between tile centres, and when it chooses a resource it settles for one that is near enough rather
// than the nearest. The fast pace leaves every choice as it is. Its draws come from the bot's seeded
// generator, so that a seed still gives one game.
#pragma once

#include <random>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace pellora::app {

class HumanPace {
 public:
  explicit HumanPace(bool human) : human_(human) {}

  bool IsHuman() const { return human_; }

  // Whether the bot stands still this frame, looking around; starts a pause every so often while it walks.
  bool Pausing(double now, std::mt19937& random);
  // The stick's direction this frame on the way to `wanted`: the same at the fast pace, turned towards it
  // at a limited rate at the human pace (a stop, a zero `wanted`, is let go at once).
  glm::vec2 Turn(glm::vec2 wanted, float dt);
  // Forgets the stick's last direction (the finger was lifted).
  void Lift() { current_ = glm::vec2{0}; }
  // How much worse than the best a choice may score: the upper bound of the factor drawn for each one.
  float ChoiceSlack() const { return human_ ? 1.8f : 1.15f; }
  // Bends a planned route: now and then a point off the straight way is added after a tile centre
  // (within `radius` of it, so that it stays on that tile). `route` ends at its destination, untouched.
  void Wander(std::vector<glm::vec3>& route, float radius, std::mt19937& random) const;

 private:
  bool human_;
  glm::vec2 current_{0};
  double pauseUntil_ = -1;
  double nextPause_ = -1;
};

}  // namespace pellora::app
