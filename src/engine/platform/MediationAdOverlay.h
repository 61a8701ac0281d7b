// What the simulated mediation network puts on screen, as a phone SDK draws over the game: a full-screen
// ad card (the network's name, a countdown, a progress bar and a close button that appears when the ad
// may be closed) and the banner strip. A screen-space canvas above every other on a hidden object that
// survives scene loads; the network creates it when it initialises. Headless runs keep the objects
// without drawing them; the ads last their length all the same.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/platform/SimulatedMediationNetwork.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace engine::platform {

class SimulatedMediationNetwork;

class MediationAdOverlay final : public Component {
 public:
  static constexpr const char* kObjectName = "MediationAdOverlay";
  static constexpr int kSortingOrder = 1000;

  // Builds the canvas and its elements under a new object in the scene that survives loads.
  static MediationAdOverlay& Create(Runtime& runtime, SimulatedMediationNetwork& network);

  void LateUpdate() override;

  GameObject* card() const { return card_; }
  GameObject* banner() const { return banner_; }
  Button* closeButton() const { return closeButton_; }
  Text* title() const { return title_; }
  Text* countdown() const { return countdown_; }

 private:
  void Build();

  SimulatedMediationNetwork* network_ = nullptr;
  GameObject* card_ = nullptr;
  GameObject* banner_ = nullptr;
  Text* title_ = nullptr;
  Text* kind_ = nullptr;
  Text* countdown_ = nullptr;
  Image* progress_ = nullptr;
  Button* closeButton_ = nullptr;
  Text* bannerText_ = nullptr;
  RectTransform* bannerRect_ = nullptr;
  // What the last LateUpdate wrote: the countdown's seconds (-1: none), the banner's side (0: not laid
  // out yet, 1 top, -1 bottom) and network.
  int shownSecondsLeft_ = -1;
  int bannerLaidOut_ = 0;
  std::string bannerNetwork_;
  std::string bannerLine_;
  SimulatedMediationNetwork::BannerView bannerView_;
};

}  // namespace engine::platform
