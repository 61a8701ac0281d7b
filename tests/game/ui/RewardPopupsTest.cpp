// The returning player's popups: which one opens after how long away (each with its own stamp and a
// cool-down), what a clock moved back or a damaged stamp does, and what each choice gives.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/di/Container.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/app/FSMManager.h"
#include "game/powerups/PowerupManager.h"
#include "game/save/CurrencyManager.h"
#include "game/save/CurrencySOImpl.h"
#include "game/ui/PopupOfflineEarningsView.h"
#include "game/ui/PopupWelcomeBackView.h"
#include "game/ui/SystemDateStamp.h"
#include "game/world/BiomeInfoSo.h"
#include "game/world/GameDataManager.h"
#include "game/world/IGameAdsManager.h"
#include "game/world/IMappingManager.h"
#include "game/world/MapManager.h"
#include "support/TempDir.h"

namespace {

using engine::platform::Clock;
using pellora::SystemDateStamp;
using namespace std::chrono_literals;

// Answers a rewarded request inside the call itself, so a test can check the outcome right after
// pressing a boost button. The origins show which popup asked.
struct AnsweredAds : pellora::IGameAdsManager {
  bool reward = true;
  std::vector<std::string> origins;
  void ShowInterstitial(float) override {}
  void ShowBanner() override {}
  void HideBanner() override {}
  void ShowRewarded(const std::string& origin, std::function<void(bool)> onComplete, std::function<void()> onReward) override {
    origins.push_back(origin);
    // The reward comes before the completion, and only when it is granted; completion is reported
    // either way with the result. Either callback may be empty.
    if (reward && onReward) onReward();
    if (onComplete) onComplete(reward);
  }
  bool IsRewardedVideoLoaded() const override { return true; }
};

// The map manager's constructor asks for a mapping manager; the fixture gives it no worlds, so
// there is nothing to clear.
struct NoMapping : pellora::IMappingManager {
  void Clear() override {}
};

// One launch of the game scene's popups over a data folder, at a pinned wall-clock time.
class ReturnFixture {
 public:
  explicit ReturnFixture(Clock::TimePoint now) {
    // The source reads clockNow at each call, so changing that field moves the time for the code
    // under test. It captures this fixture, which therefore must not move.
    Clock::SetSource([this] { return clockNow; });
    clockNow = now;
    wood.currencyName = "Wood";
    stone.currencyName = "Stone";
    // The offline popup pays out this list: 50 wood and 7 stone, or 100 and 14 when doubled.
    biomes.BiomeDatas.resize(1);
    biomes.BiomeDatas[0].biomeType = pellora::BiomeType::Forest;
    biomes.BiomeDatas[0].CurrencyAmounts = {{&wood, 50}, {&stone, 7}};
  }
  // The clock source is process-wide and points into this object, so it has to be taken away
  // before the object is gone.
  ~ReturnFixture() { Clock::ResetSource(); }

  // A launch `later` after the last one (or the first): the popups are built and checked.
  void Launch(Clock::TimePoint::duration later = 0s) {
    // A negative value moves the clock back, as the case of minus 24 hours does.
    clockNow += later;
    // The old popups go before the services they were given are replaced below. A null scene marks
    // the first launch, when there is nothing to destroy.
    if (scene != nullptr) runtime.DestroyImmediate(root);
    scene = scene != nullptr ? scene : &runtime.CreateScene("Game", 1);
    container = std::make_unique<engine::di::Container>();
    // The managers are built anew on each launch and have to find earlier progress in what was
    // saved. The currencies, biome list, ads and phase manager belong to the fixture and carry
    // over.
    gameData = std::make_unique<pellora::GameDataManager>();
    currencies = std::make_unique<pellora::CurrencyManager>(std::vector<pellora::CurrencySOImpl*>{&wood, &stone});
    root = scene->CreateGameObject("Popups");
    host = root->AddComponent<engine::Component>();
    mapManager = std::make_unique<pellora::MapManager>(*container, *gameData, mapping, std::vector<pellora::WorldData*>{}, *host);
    container->BindInstance<pellora::GameDataManager>(*gameData);
    container->BindInstance<pellora::FSMManager>(fsm);
    container->BindInstance<pellora::CurrencyManager>(*currencies);
    container->BindInstance<pellora::MapManager>(*mapManager);
    container->BindInstance<AnsweredAds, pellora::IGameAdsManager>(ads);
    container->BindInstance<pellora::BiomeInfoSo>(biomes);
    // Written before the popups wake, so they already find the state. When it is false nothing is
    // written, and a fresh data folder counts as locked.
    if (powerupsUnlocked) gameData->SavePowerupUnlockedGlobalState(true);
    // The root was created active, so it is switched off here; the components added below then
    // wake only after their fields are filled and injection is done.
    root->SetActive(false);
    powerups = root->AddComponent<pellora::PowerupManager>();
    // Gives the manager a record for every type, so whichever one the welcome popup offers can be
    // started.
    for (pellora::PowerupType type : pellora::kAllPowerupTypes) {
      pellora::PowerupBase record;
      record._powerupType = type;
      powerups->_powerupBases.push_back(std::move(record));
    }
    // Bound after its records are filled and before the injection below, which needs all services
    // in the container.
    container->BindInstance<pellora::PowerupManager>(*powerups);
    welcome = AddView<pellora::PopupWelcomeBackView>("WelcomeBack");
    offline = AddView<pellora::PopupOfflineEarningsView>("OfflineEarnings");
    container->InjectGameObject(*root);
    root->SetActive(true);
    runtime.Advance(0.1);
    welcome->WelcomeBackPanelInit();  // what the loading screen's end calls
    // Leaves time for an opened popup to fade in, so the tests can press its buttons straight
    // after a launch.
    runtime.Advance(0.5);
  }

  // Works for a view that has both button fields. They are set while the root is inactive, before
  // the view wakes.
  template <class V>
  V* AddView(const std::string& name) {
    engine::GameObject* object = scene->CreateGameObject(name, root);
    object->AddComponent<engine::CanvasGroup>();
    V* view = object->AddComponent<V>();
    view->buttonGet = scene->CreateGameObject("Get", object)->AddComponent<engine::Button>();
    view->buttonGetBoost = scene->CreateGameObject("Boost", object)->AddComponent<engine::Button>();
    return view;
  }

  // Welcome back is asked first, so it would hide an offline popup that was visible at the same
  // time.
  std::string Open() const {
    if (welcome->IsVisible()) return "welcome back";
    if (offline->IsVisible()) return "offline earnings";
    return "none";
  }
  // Sums what is left over all records, in seconds, and divides by 60; a single power-up with 180
  // seconds left gives 3.
  float ActiveMinutes() const {
    float seconds = 0;
    for (const auto& record : powerups->_powerupBases) seconds += record.RemainingDuration();
    return seconds / 60.0f;
  }

  Clock::TimePoint clockNow;
  testing_support::TempDir dir;
  pellora::CurrencySOImpl wood, stone;
  pellora::BiomeInfoSo biomes;
  AnsweredAds ads;
  NoMapping mapping;
  pellora::FSMManager fsm;
  bool powerupsUnlocked = true;
  std::unique_ptr<engine::di::Container> container;
  std::unique_ptr<pellora::GameDataManager> gameData;
  std::unique_ptr<pellora::CurrencyManager> currencies;
  std::unique_ptr<pellora::MapManager> mapManager;
  // Declared after the services, so it is destroyed before them and the popups never outlive what
  // they were given.
  engine::Runtime runtime;
  engine::Scene* scene = nullptr;
  engine::GameObject* root = nullptr;
  engine::Component* host = nullptr;
  pellora::PowerupManager* powerups = nullptr;
  pellora::PopupWelcomeBackView* welcome = nullptr;
  pellora::PopupOfflineEarningsView* offline = nullptr;
};

// A fixed instant, 56 times 365 days after the clock's epoch, keeps the results independent of the
// day the tests run.
const Clock::TimePoint kStart = Clock::TimePoint(std::chrono::hours(24 * 365 * 56));

}  // namespace

TEST(SystemDateStamp, KeepsTheInstantWithItsUtcMarkAndRefusesOtherText) {
  // The odd microseconds check precision: 1.234567 seconds is 12345670 ticks of 100 nanoseconds, a
  // whole number, so decoding must return exactly the same instant.
  const Clock::TimePoint instant = kStart + 1234567us;
  const std::int64_t value = SystemDateStamp::Encode(instant);
  // Bit 62 carries the UTC mark and lies above the tick count, which it leaves unchanged.
  EXPECT_NE(value & (std::int64_t{1} << 62), 0);
  EXPECT_EQ(SystemDateStamp::Decode(std::to_string(value)), instant);
  // 1970-01-01 is 621355968000000000 ticks after 0001-01-01.
  EXPECT_EQ(SystemDateStamp::Encode(Clock::TimePoint{}), 621355968000000000LL | (std::int64_t{1} << 62));
  // In turn: empty, no number, trailing letters, ticks without the UTC mark, a negative number and
  // one too large for 64 bits. In two's complement -5 has bit 62 set, so the mark alone would not
  // refuse it.
  for (const char* text : {"", "yesterday", "123abc", "621355968000000000", "-5", "99999999999999999999999"}) {
    EXPECT_FALSE(SystemDateStamp::Decode(text).has_value()) << text;
  }
}

TEST(RewardPopups, WhichPopupOpensAfterHowLongAway) {
  struct Case {
    const char* name;
    bool powerupsUnlocked;
    Clock::TimePoint::duration away;
    const char* opens;
  };
  // The first two cases stand a minute apart, 179 and 180 minutes, and show that the limit of
  // three hours is inclusive. With power-ups locked there is nothing for welcome back to offer, so
  // the offline popup opens instead.
  const Case cases[] = {
      {"2 h 59 min", true, 2h + 59min, "none"},
      {"3 h", true, 3h, "welcome back"},
      {"5 h, powerups still locked", false, 5h, "offline earnings"},
      {"the clock went back a day", true, -24h, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case, so that its first launch finds no stamps from the case before.
    ReturnFixture game(kStart);
    game.powerupsUnlocked = c.powerupsUnlocked;
    game.Launch();
    EXPECT_EQ(game.Open(), "none") << "a first launch only writes the stamps";
    EXPECT_TRUE(engine::platform::Preferences::HasKey("lastSysDate"));
    EXPECT_TRUE(engine::platform::Preferences::HasKey("lastSysDate_offline_earnings"));
    game.Launch(c.away);
    EXPECT_EQ(game.Open(), c.opens);
  }
}

TEST(RewardPopups, WelcomeBackLeavesTheOfflineStampSoALaterLaunchCanStillOpenIt) {
  ReturnFixture game(kStart);
  game.Launch();
  game.Launch(4h);
  ASSERT_EQ(game.Open(), "welcome back");
  game.welcome->buttonGet->Press();
  EXPECT_EQ(game.Open(), "none");
  // Welcome back renewed its own stamp ten minutes ago, so it is not due. The offline stamp still
  // dates from the first launch, 4 h 10 min back, so that popup opens.
  game.Launch(10min);
  EXPECT_EQ(game.Open(), "offline earnings");
}

TEST(RewardPopups, ADamagedStampCountsAsNoneAndIsWrittenAnew) {
  ReturnFixture game(kStart);
  game.Launch();
  engine::platform::Preferences::SetString("lastSysDate", "not a date");
  engine::platform::Preferences::SetString("lastSysDate_offline_earnings", "not a date");
  game.Launch(10h);
  // Ten hours would be enough for a popup if either stamp could be read. The launch is treated as
  // a first one and stamps the current time.
  EXPECT_EQ(game.Open(), "none");
  // Three hours are counted from the stamps just rewritten, which shows that they are valid again.
  game.Launch(3h);
  EXPECT_EQ(game.Open(), "welcome back");
}

TEST(RewardPopups, TheBoostedWelcomeBackGivesThreeTimesTheBaseMinutes) {
  ReturnFixture game(kStart);
  game.Launch();
  game.Launch(6h);
  ASSERT_EQ(game.Open(), "welcome back");
  game.welcome->buttonGetBoost->Press();
  EXPECT_EQ(game.ads.origins, std::vector<std::string>{"welcome_back"});
  // Three times a base of one minute; the tolerance of 0.01 minutes is 0.6 seconds.
  EXPECT_NEAR(game.ActiveMinutes(), 3.0f, 0.01f);
  EXPECT_TRUE(game.powerups->IsPowerupActive(game.welcome->OfferedType()));
  EXPECT_EQ(game.Open(), "none");
  EXPECT_EQ(game.fsm.CurrentPhase(), pellora::GamePhase::Game);
}

TEST(RewardPopups, OfflineEarningsCreditTheBiomesListOnceOrDoubledAndARefusedAdGivesNothing) {
  ReturnFixture game(kStart);
  // Keeps welcome back out of the way, which would otherwise open first after five hours.
  game.powerupsUnlocked = false;
  game.Launch();
  game.Launch(5h);
  ASSERT_EQ(game.Open(), "offline earnings");
  EXPECT_EQ(game.fsm.CurrentPhase(), pellora::GamePhase::PopupModal);
  // The ad is answered within the press, so the doubled list is credited at once: 2 x 50 wood and
  // 2 x 7 stone.
  game.offline->buttonGetBoost->Press();
  EXPECT_FLOAT_EQ(game.wood.Value(), 100);
  EXPECT_FLOAT_EQ(game.stone.Value(), 14);

  // A later launch: the same authored list again (a relaunch here starts from the saved amounts).
  game.Launch(5h);
  float wood = game.wood.Value();
  float stone = game.stone.Value();
  game.offline->buttonGetBoost->Press();
  // If the popup had doubled the list in place the first time, this gain would be 200.
  EXPECT_FLOAT_EQ(game.wood.Value() - wood, 100) << "the authored amounts are left as they were";
  EXPECT_FLOAT_EQ(game.stone.Value() - stone, 14);

  game.Launch(5h);
  wood = game.wood.Value();
  game.offline->buttonGet->Press();
  EXPECT_FLOAT_EQ(game.wood.Value() - wood, 50);

  // From here the ad completes without a reward: the wood stays as it was and the popup closes all
  // the same.
  game.ads.reward = false;
  game.Launch(5h);
  wood = game.wood.Value();
  game.offline->buttonGetBoost->Press();
  EXPECT_FLOAT_EQ(game.wood.Value(), wood);
  EXPECT_EQ(game.Open(), "none");
}
