// The loading screen and the launch gate: the game scene is loaded only once the coordinator is ready,
// the ads kit has initialised and the consent question is answered; then the loading screen fades out.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "engine/di/Container.h"
#include "game/app/IGameCoordinator.h"
#include "game/app/SingletonMB.h"
#include "game/kits/ads/IAdsManager.h"

namespace engine {
class CanvasGroup;
}

namespace pellora {

class AutoRotation;

class Preload : public SingletonMB<Preload>, public engine::di::Injectable {
 public:
  static constexpr int kGameSceneIndex = 1;
  static constexpr double kMinimumLoadingSeconds = 2.0;
  static constexpr double kFadeSeconds = 0.25;

  // Raised once, after the loading screen has faded out.
  engine::Event<> OnLoadingScreenHide;

  engine::GameObject* m_LoadingCanvas = nullptr;
  AutoRotation* m_AutoRotation = nullptr;
  engine::CanvasGroup* m_CanvasGroup = nullptr;

  void Inject(const engine::di::Container& container) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  bool isAdsManagerInitialized() const { return isAdsManagerInitialized_; }
  bool isGdprConsentAnswered() const { return isGdprConsentAnswered_; }
  bool isLoadingGameScene() const { return load_ != nullptr; }
  bool isDone() const { return done_; }

  // The two answers of the launch gate (public so that the ads kit's callbacks and tests reach them).
  void OnAdsManagerInitialized();
  void OnGdprConsentAnswered();

 private:
  void OnCoordinatorStatus(GameCoordinatorInitializationStatus status);
  void TryLoadGameScene();
  static engine::Sequence LoadGameScene(Preload* self);

  IGameCoordinator* gameCoordinator_ = nullptr;
  IAdsManager* adsManager_ = nullptr;
  engine::EventToken statusToken_ = 0;
  bool subscribed_ = false;
  bool isAdsManagerInitialized_ = false;
  bool isGdprConsentAnswered_ = false;
  bool done_ = false;
  std::shared_ptr<const engine::SceneLoad> load_;
};

}  // namespace pellora
