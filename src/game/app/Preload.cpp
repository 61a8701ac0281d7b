/*
 * Runs the launch as a chain of callbacks. Start subscribes to the coordinator and calls Init; the
 * Ready status starts the ads kit, its completion brings up the consent question, and the answer
 * leads to TryLoadGameScene, which starts the sequence that loads the game scene and fades the
 * screen. The crash reporting check begun in Awake runs beside this chain: its result goes to the
 * log and holds nothing back.
 */
#include "game/app/Preload.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/CrashReportingSdk.h"
#include "engine/ui/CanvasGroup.h"
#include "game/app/AutoRotation.h"

namespace pellora {

void Preload::Inject(const engine::di::Container& container) {
  gameCoordinator_ = &container.Resolve<IGameCoordinator>();
  adsManager_ = &container.Resolve<IAdsManager>();
}

void Preload::Awake() {
  runtime().SetFrameRate(60);
  // The sequence still has to fade the screen once the game scene is in, so a root object is kept
  // across scene loads.
  if (gameObject().parentObject() == nullptr) runtime().DontDestroyOnLoad(&gameObject());
  runtime().System<engine::platform::CrashReportingSdk>().CheckAndFixDependenciesAsync(
      [this](const engine::platform::DependencyCheckResult& result) {
        auto& sdk = runtime().System<engine::platform::CrashReportingSdk>();
        if (!result.exception && result.status == engine::platform::DependencyStatus::Available) {
          engine::Log::Info("[Preload] Crash reporting is ready, default app " + sdk.DefaultAppName());
        } else {
          engine::Log::Error(std::string("[Preload] Crash reporting dependencies are not available: ") +
                             engine::platform::ToString(result.status) + ", " +
                             result.exception.value_or("unknown"));
        }
      });
}

void Preload::Start() {
  if (gameCoordinator_ == nullptr) {
    engine::Log::Error("[Preload] No game coordinator was injected; the game scene cannot be loaded");
    return;
  }
  // Subscribing comes before Init so that a Ready raised inside Init is heard, and subscribed_ is
  // set before Init so that OnCoordinatorStatus can already unsubscribe at that point.
  statusToken_ = gameCoordinator_->SubscribeOnStatusChanged(
      [this](GameCoordinatorInitializationStatus status) { OnCoordinatorStatus(status); });
  subscribed_ = true;
  gameCoordinator_->Init();
}

void Preload::OnDestroy() {
  // Needed when the screen goes before Ready arrives: the handler holds a plain pointer to this
  // component.
  if (subscribed_ && gameCoordinator_ != nullptr) gameCoordinator_->UnsubscribeOnStatusChanged(statusToken_);
  subscribed_ = false;
  SingletonMB<Preload>::OnDestroy();
}

void Preload::OnCoordinatorStatus(GameCoordinatorInitializationStatus status) {
  if (status != GameCoordinatorInitializationStatus::Ready) return;
  // Leaving at the first Ready keeps a repeated Ready from initialising the ads kit a second time.
  if (subscribed_) gameCoordinator_->UnsubscribeOnStatusChanged(statusToken_);
  subscribed_ = false;
  // The kit may answer after this component is destroyed; the weak handle then reads as none and
  // the answer is dropped.
  engine::Ref<Preload> self(this);
  adsManager_->Initialize([self] {
    if (Preload* p = self.Get()) p->OnAdsManagerInitialized();
  });
}

void Preload::OnAdsManagerInitialized() {
  isAdsManagerInitialized_ = true;
  engine::Ref<Preload> self(this);
  adsManager_->DisplayGdprIfNeeded([self] {
    if (Preload* p = self.Get()) p->OnGdprConsentAnswered();
  });
}

void Preload::OnGdprConsentAnswered() {
  isGdprConsentAnswered_ = true;
  TryLoadGameScene();
}

void Preload::TryLoadGameScene() {
  // Only with both answers, and only while the loading scene stands alone: never a second load.
  if (!isAdsManagerInitialized_ || !isGdprConsentAnswered_ || runtime().sceneCount() != 1 || load_) return;
  StartSequence(LoadGameScene(this));
}

engine::Sequence Preload::LoadGameScene(Preload* self) {
  // Keeping the load in load_ also closes the gate, since TryLoadGameScene returns while it is
  // set.
  self->load_ = self->runtime().LoadSceneAsync(kGameSceneIndex);
  // The load is already running during this wait, so the two waits overlap: a load of 0.5 s still
  // shows the screen for 2 s, one of 3 s for about 3 s.
  co_await engine::Wait(kMinimumLoadingSeconds);
  co_await engine::WaitUntil([self] { return self->load_->isDone; });
  const double fadeStart = engine::Time::TimeSinceStart();
  for (;;) {
    const double t = engine::Time::TimeSinceStart() - fadeStart;
    // The factor 4 is 1 / kFadeSeconds, so the two must change together. At t = 0.1 the alpha is
    // 0.6, and at 0.25 it reaches 0.
    const float alpha = 1.0f - std::clamp(static_cast<float>(4.0 * t), 0.0f, 1.0f);
    if (self->m_CanvasGroup != nullptr) self->m_CanvasGroup->SetAlpha(alpha);
    if (t >= kFadeSeconds) break;
    co_await engine::NextFrame();
  }
  if (self->m_CanvasGroup != nullptr) self->m_CanvasGroup->SetAlpha(0);
  if (self->m_AutoRotation != nullptr) self->m_AutoRotation->StopRotation();
  if (self->m_LoadingCanvas != nullptr) self->m_LoadingCanvas->SetActive(false);
  // Set before the event, so that its handlers already see isDone() as true.
  self->done_ = true;
  self->OnLoadingScreenHide.Invoke();
}

}  // namespace pellora
