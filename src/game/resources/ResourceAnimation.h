// A flight of currency icons between two places, played whenever currency changes hands in the world. The
// flight is only a picture: callers have already credited or debited the amounts. Variants differ in
// where the icons start, what they fly to and the shape of the path; every icon comes from the pool and
// goes back to it at the end of its flight.
#pragma once

#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/resources/FlightCallback.h"

namespace pellora {

class CurrencySOImpl;

class ResourceAnimation : public engine::Component {
 public:
  // Kept inline: a callback capturing a handle or two costs no allocation (see FlightCallback).
  using Callback = FlightCallback;

  // `focus` may be none and `endCallback` empty; at least one icon flies even for a count of 0 or less,
  // and only the last icon's flight calls `endCallback`.
  virtual void PopParticles(CurrencySOImpl* currency, int count, float duration, engine::Transform* focus,
                            Callback endCallback) = 0;
  virtual void PopParticles(CurrencySOImpl* currency, int count, float duration, const glm::vec3& position,
                            Callback endCallback) = 0;

  // Where flights find the character: the player's pivot unless pointed elsewhere (tests, tools).
  static inline engine::Transform* (*characterPivotSource)() = nullptr;
  static engine::Transform* CharacterPivot();

  static glm::quat RandomRotation();

  // Each icon of a flight that reached the character (the sounds listen).
  static inline engine::Event<> OnAnyIconReachedCharacter;

  // A transform that may go away during a flight: reads its last known position then.
  class Followed {
   public:
    Followed() = default;
    explicit Followed(engine::Transform* t)
        : object_(t != nullptr ? &t->gameObject() : nullptr), last_(t != nullptr ? t->position() : glm::vec3(0)) {}
    glm::vec3 Position() {
      if (engine::GameObject* o = object_.Get()) last_ = o->transform().position();
      return last_;
    }

   private:
    engine::Ref<engine::GameObject> object_;
    glm::vec3 last_{0};
  };

 protected:

  // Spawns the icons of a call and hands each to `startFlight` with its callback (the end callback for
  // the last one). Without a pool, a currency or its pickup template nothing flies and the end callback
  // runs at once. `startFlight` is called in place (no std::function is made of it), so a flight's start
  // costs no allocation whatever it captures.
  template <class StartFlight>
  void Launch(CurrencySOImpl* currency, int count, StartFlight&& startFlight, Callback endCallback) {
    const int icons = IconsToLaunch(currency, count, endCallback);
    for (int i = 0; i < icons; ++i) {
      const bool last = i == icons - 1;
      engine::GameObject* icon = SpawnIcon(*currency);
      if (icon == nullptr) {
        if (last && endCallback) endCallback();
        continue;
      }
      startFlight(engine::Ref<engine::GameObject>(icon), last ? std::move(endCallback) : Callback());
    }
  }
  // How many icons fly (at least one); 0, after running `endCallback`, when nothing can fly.
  int IconsToLaunch(CurrencySOImpl* currency, int count, Callback& endCallback);
  static engine::GameObject* SpawnIcon(CurrencySOImpl& currency);
  static void ReleaseIcon(const engine::Ref<engine::GameObject>& icon);
  static void Place(const engine::Ref<engine::GameObject>& icon, const glm::vec3& position);
  static void Turn(const engine::Ref<engine::GameObject>& icon, const glm::quat& from, const glm::quat& to, float t);
};

}  // namespace pellora
