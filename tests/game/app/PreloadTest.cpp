/*
 * Drives the Preload component through its gate: the coordinator becomes Ready, the ads report
 * that they are initialized, the consent is answered, and only then does the game scene load. The
 * fixture binds two hand-operated fakes into a container and instantiates the component from a
 * template through it. Tests answer the fakes one at a time, move time with runtime.Advance, and
 * count scene builds and hides of the loading screen.
 */
#include "game/app/Preload.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "game/app/AutoRotation.h"

using namespace pellora;

namespace {

// Becomes Ready when told to.
class FakeCoordinator final : public IGameCoordinator {
 public:
  engine::EventToken SubscribeOnStatusChanged(StatusHandler h) override { return status.Add(std::move(h)); }
  void UnsubscribeOnStatusChanged(engine::EventToken t) override { status.Remove(t); }
  // This fake never raises a life cycle change, so the handler is dropped and a token of 0 is
  // enough.
  engine::EventToken SubscribeOnGameLifeCycleChanged(LifeCycleHandler) override { return 0; }
  void UnsubscribeOnGameLifeCycleChanged(engine::EventToken) override {}
  GameCoordinatorInitializationStatus GetStatus() const override { return current; }
  GameCoordinatorLifeCycle GetLifeCycle() const override { return GameCoordinatorLifeCycle::Idle; }
  // Stops at Loading, so that the test alone decides when Ready comes.
  void Init() override {
    ++inits;
    Set(GameCoordinatorInitializationStatus::Loading);
  }
  void StartLevel(std::int32_t) override {}
  void EndLevel(const GameReport&) override {}
  void PauseLevel() override {}
  void ResumeLevel() override {}

  void Set(GameCoordinatorInitializationStatus s) {
    // Stored before the event is raised, so a handler that calls GetStatus sees the new status.
    current = s;
    status.Invoke(s);
  }
  engine::Event<GameCoordinatorInitializationStatus> status;
  GameCoordinatorInitializationStatus current = GameCoordinatorInitializationStatus::Idle;
  int inits = 0;
};

// Holds its callbacks until the test answers.
class ManualAds final : public IAdsManager {
 public:
  // Keeping the callback without calling it holds the gate shut. A still empty function also tells
  // the tests that Preload has not asked yet.
  void Initialize(std::function<void()> cb) override { initialized = std::move(cb); }
  void DisplayGdprIfNeeded(std::function<void()> cb) override { consent = std::move(cb); }
  // The display requests are answered at once with false, so no caller is left waiting on this
  // fake.
  void TryToDisplayInterstitial(std::function<void(bool)> cb) override { cb(false); }
  void ForceDisplayInterstitial(std::function<void(bool)> cb) override { cb(false); }
  void DisplayRewardedVideo(std::function<void(bool)> cb, std::function<void()>) override { cb(false); }
  bool IsRewardedVideoLoaded() override { return false; }
  void SetBannerSetting(BannerPosition, Color) override {}
  void DisplayBanner() override {}
  void HideBanner() override {}
  bool IsBannerDisplayed() override { return false; }
  void DisplayPublisherDebugger() override {}
  std::function<void()> initialized, consent;
};

class PreloadTest : public ::testing::Test {
 protected:
  PreloadTest() {
    // Both fakes must be bound before Instantiate runs, since that is where the container builds
    // the component which needs them.
    container.BindInstance<FakeCoordinator, IGameCoordinator>(coordinator);
    container.BindInstance<ManualAds, IAdsManager>(ads);
    // Building the scene only bumps a counter, which shows both whether the load happened and
    // whether it happened twice.
    runtime.RegisterScene(1, "Game", [this](engine::Scene&) { ++gameSceneBuilds; });
    engine::Scene& loading = runtime.CreateScene("Loading", 0);
    engine::FunctionTemplate tpl("Preload", [this](engine::GameObject& root) {
      preload = root.AddComponent<Preload>();
      engine::GameObject* canvas = root.scene().CreateGameObject("LoadingCanvas", &root);
      preload->m_LoadingCanvas = canvas;
      preload->m_CanvasGroup = canvas->AddComponent<engine::CanvasGroup>();
      preload->m_AutoRotation = canvas->AddComponent<AutoRotation>();
    });
    container.Instantiate(tpl, loading);
    // preload is null until the template's build function has run, so this has to follow
    // Instantiate.
    preload->OnLoadingScreenHide.Add([this] { ++hides; });
  }

  engine::Runtime runtime;
  engine::di::Container container;
  FakeCoordinator coordinator;
  ManualAds ads;
  Preload* preload = nullptr;
  int gameSceneBuilds = 0;
  int hides = 0;
};

}  // namespace

TEST_F(PreloadTest, LoadsTheGameSceneOnlyAfterTheCoordinatorTheAdsAndTheConsent) {
  runtime.Advance(0.1);
  EXPECT_EQ(coordinator.inits, 1);
  EXPECT_FALSE(ads.initialized);  // Loading is not Ready

  coordinator.Set(GameCoordinatorInitializationStatus::Ready);
  // Asserted rather than expected, because calling an empty std::function below would throw.
  ASSERT_TRUE(ads.initialized);
  runtime.Advance(0.5);
  EXPECT_EQ(gameSceneBuilds, 0);
  ads.initialized();
  EXPECT_TRUE(preload->isAdsManagerInitialized());
  ASSERT_TRUE(ads.consent);
  runtime.Advance(0.5);
  EXPECT_EQ(gameSceneBuilds, 0);
  ads.consent();
  runtime.Advance(1.0 / 60);
  // One frame after the last answer is enough for the load.
  EXPECT_EQ(gameSceneBuilds, 1);
  EXPECT_EQ(runtime.sceneCount(), 1);  // the game scene replaced the loading scene

  // The loading screen stays at least two seconds, then fades out in a quarter second.
  runtime.Advance(1.9);
  EXPECT_EQ(hides, 0);
  EXPECT_FLOAT_EQ(preload->m_CanvasGroup->alpha(), 1);
  // The first 0.1 s completes the two seconds, and 1/8 s is half of the fade, so alpha should be
  // near 0.5. The wide bounds leave room for frame steps.
  runtime.Advance(0.1 + 1.0 / 8);
  EXPECT_GT(preload->m_CanvasGroup->alpha(), 0.2f);
  EXPECT_LT(preload->m_CanvasGroup->alpha(), 0.8f);
  // Now 2.325 s have passed since the 1.9 s wait began, beyond the 2.25 s that wait and fade need.
  runtime.Advance(0.2);
  EXPECT_EQ(hides, 1);
  EXPECT_FLOAT_EQ(preload->m_CanvasGroup->alpha(), 0);
  EXPECT_FALSE(preload->m_LoadingCanvas->activeSelf());
  EXPECT_FALSE(preload->m_AutoRotation->IsRotating());
  EXPECT_EQ(Preload::Instance(), preload);  // survived the scene change
}

TEST_F(PreloadTest, AConsentBeforeTheAdsFlagStartsNoLoadAndLoadsNeverTwice) {
  runtime.Advance(0.1);
  coordinator.Set(GameCoordinatorInitializationStatus::Ready);
  // The early answer is not remembered: the load below still needs a consent given after the ads
  // are ready.
  preload->OnGdprConsentAnswered();  // early answer: the ads flag is unset
  runtime.Advance(0.5);
  EXPECT_EQ(gameSceneBuilds, 0);

  ads.initialized();
  ads.consent();
  // No frame has run since the consent, so this answer meets a load that is requested but not
  // finished.
  preload->OnGdprConsentAnswered();  // a repeated answer while the load runs
  runtime.Advance(0.1);
  EXPECT_EQ(gameSceneBuilds, 1);
  preload->OnGdprConsentAnswered();
  // Three seconds cover the wait and the fade, so an answer given after the load is shown to have
  // no late effect either.
  runtime.Advance(3);
  EXPECT_EQ(gameSceneBuilds, 1);
}

TEST_F(PreloadTest, ASecondLoadedSceneBlocksTheGate) {
  // The loading scene is no longer alone, which is the one difference from the first test.
  runtime.CreateScene("Extra", 5);
  runtime.Advance(0.1);
  coordinator.Set(GameCoordinatorInitializationStatus::Ready);
  ads.initialized();
  ads.consent();
  runtime.Advance(1);
  // All three answers are in, and a whole second passes where one frame was enough before.
  EXPECT_EQ(gameSceneBuilds, 0);
}
