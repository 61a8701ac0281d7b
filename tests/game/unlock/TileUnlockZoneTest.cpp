/*
 * Tests the zones at a tile's sides that take currency from the player and open the neighbouring
 * tile. Entering a zone's area starts the taking: each portion leaves the wallet and counts as
 * currentAmount at once, then travels as a flight and counts as delayedAmount when it lands. The
 * zone unlocks on the last landing, not on the last payment. ManualFlight keeps the flights until
 * a test lands them, so both moments can be checked apart. Other tests write World_0.data before
 * loading, or save and rebuild, to cover restoring, which must give no player feedback.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "UnlockFixture.h"
#include "engine/core/Log.h"
#include "game/unlock/InteractableArea.h"
#include "game/unlock/ResourceGoalPanel.h"
#include "game/world/TileHexa.h"

using namespace unlock_test;
using pellora::EDirectionHexa;

namespace {

// The amount is written with six decimals, such as 10.000000, which is still a valid JSON number.
std::string Objective(const std::string& currency, float amount) {
  return "{\"currency\": {\"asset\": \"" + currency + "\"}, \"amount\": " + std::to_string(amount) + "}";
}

// Extra fields passed in more go into the same object after the objectives; the comma is added
// only when there are some.
std::string RightData(const std::string& objectives, const std::string& more = "") {
  return "{\"m_Direction\": \"RIGHT\", \"m_CurrencyObjectives\": [" + objectives + "]" +
         (more.empty() ? "" : ", " + more) + "}";
}

// Spends of one currency, in order (each as a positive amount).
struct SpendRecorder {
  std::vector<float> spends;
  // Gains are ignored, so setting the wallet higher leaves no entry. The listener captures this,
  // so the recorder must stay in place while the currency can still change.
  explicit SpendRecorder(pellora::CurrencySOImpl& currency) {
    currency.OnChanged().Add([this](const pellora::CurrencySOImpl&, float change, pellora::EEARNTYPE) {
      if (change < 0) spends.push_back(-change);
    });
  }
};

// The event is static and outlives each test. Without the removal in the destructor, a later
// unlock would call a listener whose counter is gone.
struct ZoneCounter {
  int unlocked = 0;
  engine::EventToken token;
  ZoneCounter() : token(pellora::UnlockZone::OnAnyZoneUnlocked.Add([this](pellora::UnlockZone&) { ++unlocked; })) {}
  ~ZoneCounter() { pellora::UnlockZone::OnAnyZoneUnlocked.Remove(token); }
};

}  // namespace

TEST(TileUnlockZone, TakesAThousandByTheTableAndCompletesWhenTheLastPortionLands) {
  UnlockFixture w({RowWorld("[" + RightData(Objective("Wood", 1000)) + "]")});
  ASSERT_EQ(w.loadError, "");
  w.mapManager->LoadCurrentWorld();
  auto* zone = w.Zone(0, EDirectionHexa::RIGHT);
  ASSERT_NE(zone, nullptr);
  EXPECT_TRUE(zone->IsActive());
  w.wood->SetCurrency(2000);
  SpendRecorder recorder(*w.wood);
  ZoneCounter counter;

  zone->Area()->OnEnter();
  // Long enough for the whole sequence of 60 portions; the flights stay in the air however far the
  // clock runs.
  w.runtime.Advance(4.0);

  std::vector<float> expected;
  // The portions grow as the payment goes on: 20 + 100 + 200 + 250 + 400 = 970, and a last portion
  // of 30 fills up the 1000 instead of another 100 overshooting it. The comparison below checks
  // their order too.
  for (auto [count, portion] : std::vector<std::pair<int, float>>{{20, 1}, {20, 5}, {10, 20}, {5, 50}, {4, 100}, {1, 30}})
    expected.insert(expected.end(), static_cast<std::size_t>(count), portion);
  EXPECT_EQ(recorder.spends, expected);
  EXPECT_FLOAT_EQ(w.wood->Value(), 1000);
  EXPECT_FALSE(zone->IsTaking());
  EXPECT_FALSE(zone->IsUnlocked()) << "the flights have not landed yet";

  ManualFlight& flight = UnlockFixture::Flight(*zone);
  ASSERT_EQ(flight.flights.size(), expected.size());
  const glm::vec3 target = zone->transform().position() + 4.0f * zone->transform().forward();
  EXPECT_NEAR(glm::length(flight.flights[0].target - target), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(flight.flights[0].duration, 0.75f);
  EXPECT_EQ(flight.flights[0].count, 1);
  // The payment is stored as soon as it is taken, before any flight lands. The key names the tile
  // at 0_0, its side, 3 for RIGHT, and the currency.
  EXPECT_FLOAT_EQ(w.gameDataManager->GetWorldData()->GetFloat("TILE_0_0_3_Wood"), 1000);

  // Landing completes the zone within this call: it deactivates, opens the neighbour and gives the
  // event and haptic feedback without further time passing.
  flight.LandAll();
  EXPECT_TRUE(zone->IsUnlocked());
  EXPECT_FALSE(zone->IsActive());
  EXPECT_TRUE(w.Tile(2)->IsUnlocked()) << "the right-hand neighbour opens";
  EXPECT_EQ(w.events.events.size(), 1u) << "opened in play: unlock_tile is sent";
  EXPECT_EQ(w.haptics.played, std::vector<pellora::HapticType>{pellora::HapticType::MediumImpact});
  EXPECT_EQ(counter.unlocked, 1);
  // The last interacted tile is the one that was paid at, not the one that opened.
  EXPECT_EQ(w.gameDataManager->FetchLastInteractedTile(*w.mapManager), w.Tile(0));
}

TEST(TileUnlockZone, TakesWhatThePlayerHoldsAndResumesOnReentry) {
  UnlockFixture w({RowWorld("[" + RightData(Objective("Wood", 10)) + "]")});
  w.mapManager->LoadCurrentWorld();
  auto* zone = w.Zone(0, EDirectionHexa::RIGHT);
  w.wood->SetCurrency(3);
  SpendRecorder recorder(*w.wood);

  // Three of the ten are held, so three portions of 1 are taken and the sequence ends by itself,
  // before the player leaves.
  zone->Area()->OnEnter();
  w.runtime.Advance(0.5);
  EXPECT_EQ(recorder.spends, (std::vector<float>{1, 1, 1}));
  EXPECT_FALSE(zone->IsTaking()) << "nothing left to take: the sequence ends";
  zone->Area()->OnExit();
  UnlockFixture::Flight(*zone).LandAll();
  EXPECT_FLOAT_EQ(zone->CurrencyObjectives()[0].delayedAmount, 3);
  EXPECT_FALSE(zone->IsUnlocked());

  // Seven are still missing, so the wallet goes from 20 to 13. The three paid earlier are not
  // asked for again.
  w.wood->SetCurrency(20);
  zone->Area()->OnEnter();
  w.runtime.Advance(1.0);
  EXPECT_FLOAT_EQ(zone->CurrencyObjectives()[0].currentAmount, 10);
  EXPECT_FLOAT_EQ(w.wood->Value(), 13);
  UnlockFixture::Flight(*zone).LandAll();
  EXPECT_TRUE(zone->IsUnlocked());
}

TEST(TileUnlockZone, LeavingWithFlightsInTheAirStillCompletes) {
  UnlockFixture w({RowWorld("[" + RightData(Objective("Wood", 4)) + "]")});
  w.mapManager->LoadCurrentWorld();
  auto* zone = w.Zone(0, EDirectionHexa::RIGHT);
  w.wood->SetCurrency(4);
  zone->Area()->OnEnter();
  w.runtime.Advance(0.5);
  // Everything has been paid but nothing has landed. Leaving must not cancel the flights or their
  // callbacks, or the payment would be lost without the tile opening.
  zone->Area()->OnExit();
  ASSERT_EQ(UnlockFixture::Flight(*zone).flights.size(), 4u);
  UnlockFixture::Flight(*zone).LandAll();
  EXPECT_TRUE(zone->IsUnlocked());
  EXPECT_TRUE(w.Tile(2)->IsUnlocked());
}

TEST(TileUnlockZone, SavesPartialPaymentPerCurrencyAndRestoresItAfterARestart) {
  UnlockFixture w({RowWorld("[" + RightData(Objective("Wood", 10) + "," + Objective("Stone", 4)) + "]")});
  w.mapManager->LoadCurrentWorld();
  auto* zone = w.Zone(0, EDirectionHexa::RIGHT);
  // Less than either target, so both currencies end up partly paid and each must be stored under
  // its own key.
  w.wood->SetCurrency(3);
  w.stone->SetCurrency(2);
  zone->Area()->OnEnter();
  w.runtime.Advance(0.5);
  zone->Area()->OnExit();
  EXPECT_EQ(zone->ParentTile(), w.Tile(0));
  const auto* store = w.gameDataManager->GetWorldData();
  EXPECT_FLOAT_EQ(store->GetFloat("TILE_0_0_3_Wood"), 3);
  EXPECT_FLOAT_EQ(store->GetFloat("TILE_0_0_3_Wood_Objective"), 10);
  EXPECT_FLOAT_EQ(store->GetFloat("TILE_0_0_3_Stone"), 2);
  w.gameDataManager->Save();

  // The rebuild replaces the world, so the zone is looked up again below instead of using the
  // earlier pointer.
  w.Rebuild();
  w.mapManager->LoadCurrentWorld();
  zone = w.Zone(0, EDirectionHexa::RIGHT);
  ASSERT_EQ(zone->CurrencyObjectives().size(), 2u);
  EXPECT_FLOAT_EQ(zone->CurrencyObjectives()[0].currentAmount, 3);
  // No flight survives a restart, so the arrived amount is restored equal to the paid amount;
  // otherwise the zone could never complete.
  EXPECT_FLOAT_EQ(zone->CurrencyObjectives()[0].delayedAmount, 3);
  EXPECT_FLOAT_EQ(zone->CurrencyObjectives()[1].currentAmount, 2);
  EXPECT_FALSE(zone->IsUnlocked());
  EXPECT_TRUE(zone->IsActive());
}

TEST(TileUnlockZone, SavedTargetOverridesTheAuthoredOne) {
  UnlockFixture w({RowWorld("[" + RightData(Objective("Wood", 10)) + "]")});
  // The save must be written before the world is loaded. It holds 3 paid of a target of 6, so
  // entering takes 3 and leaves 97 of 100, although the authored target is 10.
  w.dir.Write("World_0.data", R"({"TILE_0_0_3_Wood": 3.0, "TILE_0_0_3_Wood_Objective": 6.0})");
  w.mapManager->LoadCurrentWorld();
  auto* zone = w.Zone(0, EDirectionHexa::RIGHT);
  EXPECT_FLOAT_EQ(zone->CurrencyObjectives()[0].amount, 6);
  EXPECT_FLOAT_EQ(zone->CurrencyObjectives()[0].currentAmount, 3);
  w.wood->SetCurrency(100);
  zone->Area()->OnEnter();
  w.runtime.Advance(0.5);
  EXPECT_FLOAT_EQ(w.wood->Value(), 97) << "only the saved target's remainder is taken";
}

TEST(TileUnlockZone, AFullyPaidZoneRestoresAtLoadWithoutFeedback) {
  UnlockFixture w({RowWorld("[" + RightData(Objective("Wood", 10)) + "]")});
  // The save marks the first tile as open and its RIGHT zone as paid in full, 10 of 10, but says
  // nothing of the neighbour. The load itself has to complete the zone and open that tile.
  w.dir.Write("World_0.data", R"({"TILE_0_0_0": true, "TILE_0_0_3_Wood": 10.0, "TILE_0_0_3_Wood_Objective": 10.0})");
  // Created before the load, so it would catch an unlock raised while restoring; none may be
  // raised.
  ZoneCounter counter;
  w.mapManager->LoadCurrentWorld();
  auto* zone = w.Zone(0, EDirectionHexa::RIGHT);
  ASSERT_NE(zone, nullptr);
  EXPECT_TRUE(zone->IsUnlocked());
  EXPECT_FALSE(zone->IsActive());
  EXPECT_EQ(zone->ObjectiveLabel(), nullptr);
  EXPECT_TRUE(w.Tile(2)->IsUnlocked()) << "the neighbour is opened as restoring";
  EXPECT_TRUE(w.events.events.empty());
  EXPECT_TRUE(w.ads.interstitials.empty());
  EXPECT_TRUE(w.haptics.played.empty());
  EXPECT_EQ(counter.unlocked, 0);
}

TEST(TileUnlockZone, AZoneWhoseNeighbourWasSavedUnlockedUnlocksAtOnce) {
  UnlockFixture w({RowWorld("[" + RightData(Objective("Wood", 10)) + "]")});
  // Only the neighbour is stored as open and nothing is stored as paid. With nothing left to open,
  // the zone must not ask for payment.
  w.dir.Write("World_0.data", R"({"TILE_2_0_0": true})");
  w.mapManager->LoadCurrentWorld();
  auto* zone = w.Zone(0, EDirectionHexa::RIGHT);
  EXPECT_TRUE(zone->IsUnlocked());
  EXPECT_FALSE(zone->IsActive());
  EXPECT_TRUE(w.haptics.played.empty());
}

TEST(TileUnlockZone, ADisabledSideWaitsUntilAnotherZoneActivatesIt) {
  // The right side costs 1 and, once unlocked, names the left side of its own tile as the next
  // zone. The left side is authored as disabled, so it waits for that.
  const std::string datas =
      "[" + RightData(Objective("Wood", 1), R"("m_NextUnlockZones": [{"m_NextUnlockZone": "SELF", "m_NextDirection": "LEFT"}])") +
      ", {\"m_Direction\": \"LEFT\", \"m_DisableOnActivation\": true, \"m_CurrencyObjectives\": [" +
      Objective("Wood", 5) + "]}]";
  UnlockFixture w({RowWorld(datas)});
  w.mapManager->LoadCurrentWorld();
  auto* left = w.Zone(0, EDirectionHexa::LEFT);
  auto* right = w.Zone(0, EDirectionHexa::RIGHT);
  ASSERT_NE(left, nullptr);
  EXPECT_FALSE(left->IsActive()) << "created and linked, but not activated";
  EXPECT_TRUE(right->IsActive());

  w.wood->SetCurrency(1);
  right->Area()->OnEnter();
  w.runtime.Advance(0.2);
  UnlockFixture::Flight(*right).LandAll();
  EXPECT_TRUE(right->IsUnlocked());
  EXPECT_TRUE(left->IsActive()) << "SELF LEFT activates this tile's left zone";
  // Being activated only makes the zone available; its own price of 5 has still to be paid.
  EXPECT_FALSE(left->IsUnlocked());
}

TEST(TileUnlockZoneGroup, ASideWithoutZoneLogsTheMissingKey) {
  UnlockFixture w({RowWorld("[" + RightData(Objective("Wood", 10)) + "]")});
  w.mapManager->LoadCurrentWorld();
  auto* group = w.Group(0);
  const std::vector<std::function<void()>> calls{
      [&] { group->ActivateByDirection(EDirectionHexa::TOP_LEFT); },
      [&] { group->DeactivateByDirection(EDirectionHexa::TOP_LEFT); },
      [&] { group->UnlockByDirection(EDirectionHexa::TOP_LEFT, false); },
  };
  // A fresh capture for each call shows that each one logs the error exactly once by itself. The
  // calls must return normally and leave the existing zone alone.
  for (const auto& call : calls) {
    engine::LogCapture log;
    call();
    EXPECT_EQ(log.Count(engine::LogType::Error, "The given key 'TOP_LEFT' was not present in the dictionary."), 1u);
  }
  EXPECT_FALSE(w.Zone(0, EDirectionHexa::RIGHT)->IsUnlocked());
}

TEST(TileUnlockZoneGroup, CreatesOneDeactivatedZonePerSideUnderATurnedPivot) {
  UnlockFixture w({RowWorld("[" + RightData(Objective("Wood", 10)) + "]")});
  w.mapManager->LoadCurrentWorld();
  auto* zone = w.Zone(0, EDirectionHexa::RIGHT);
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->m_Direction, EDirectionHexa::RIGHT);
  engine::Transform* pivot = zone->transform().parent();
  ASSERT_NE(pivot, nullptr);
  EXPECT_EQ(pivot->gameObject().name(), "Pivot");
  // The side is chosen by turning the pivot, not by moving the zone: the zone keeps its local
  // offset of 4 along z, and a turn of 90 degrees about y points that offset along x, to the
  // right.
  EXPECT_NEAR(pivot->eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_NEAR(glm::length(zone->transform().localPosition() - glm::vec3(0, 0, 4)), 0.0f, 1e-5f);
  EXPECT_EQ(zone->UnlockDatas().size(), 1u);
  std::vector<const pellora::UnlockData<EDirectionHexa>*> locked;
  w.Group(0)->CollectLockedZoneUnlockDatas(locked);
  EXPECT_EQ(locked.size(), 1u);
}

TEST(TileUnlockZone, PlacesItsLabelOutFromTheTileAndReturnsItWhenUnlocked) {
  UnlockFixture w({RowWorld("[" + RightData(Objective("Wood", 2)) + "]")});
  w.mapManager->LoadCurrentWorld();
  auto* zone = w.Zone(0, EDirectionHexa::RIGHT);
  pellora::ResourceGoalPanel* label = zone->ObjectiveLabel();
  ASSERT_NE(label, nullptr);
  const glm::vec3 position = zone->transform().position();
  // Outward is the direction from the tile's centre to the zone; the label stands 3 units further
  // along it and 1 unit up.
  const glm::vec3 outward = glm::normalize(position - w.Tile(0)->transform().position());
  EXPECT_NEAR(glm::length(label->transform().position() - (position + 3.0f * outward + glm::vec3(0, 1, 0))), 0.0f,
              1e-4f);
  EXPECT_EQ(label->ParentTile(), w.Tile(0));
  EXPECT_EQ(label->Text(), "<size=125%>0</size>/2<sprite name=Wood_Curved>\n");

  w.wood->SetCurrency(2);
  zone->Area()->OnEnter();
  w.runtime.Advance(0.2);
  auto& flights = UnlockFixture::Flight(*zone).flights;
  ASSERT_EQ(flights.size(), 2u);
  // The callbacks are run one by one to see the label between landings. It counts arrived
  // portions, so it shows 1 of 2 although both are already paid.
  flights[0].callback();
  EXPECT_EQ(label->Text(), "<size=125%>1</size>/2<sprite name=Wood_Curved>\n");
  flights[1].callback();
  EXPECT_TRUE(zone->IsUnlocked());
  EXPECT_EQ(zone->ObjectiveLabel(), nullptr);
  // The label was given back, not destroyed, so the pointer taken earlier can still be read.
  EXPECT_FALSE(label->gameObject().activeSelf()) << "back in the pool";
}

namespace {

// A zone with nothing of its own to open, to drive the take sequence directly.
struct BareZone : pellora::UnlockZone {
  int preUnlocks = 0;
  std::vector<bool> unlocks;
  void OnPreUnlock(bool) override { ++preUnlocks; }
  // Records the flag and then hands over to the base class, so the normal unlocking still runs.
  void OnUnlock(bool isInitializing) override {
    unlocks.push_back(isInitializing);
    pellora::UnlockZone::OnUnlock(isInitializing);
  }
  void UpdatePosObjective() override {}
  void SaveCurrentResourcesZone() override {}
  // Calls back at once, so a portion lands in the same call in which it is taken and no flights
  // have to be landed by hand.
  void PopParticles(pellora::CurrencySOImpl*, pellora::FlightCallback callback) override { callback(); }
};

}  // namespace

TEST(UnlockZone, WithoutObjectivesCompletesOnEntry) {
  UnlockFixture w({RowWorld("")});
  w.mapManager->LoadCurrentWorld();
  // Created inactive so that the area and the zone are both present and injected before either
  // wakes.
  engine::GameObject* object = w.scene->CreateGameObject("Bare", nullptr, false);
  object->AddComponent<pellora::InteractableArea>();
  auto* zone = object->AddComponent<BareZone>();
  w.container->InjectGameObject(*object);
  object->SetActive(true);
  zone->Area()->Activate(false);  // shown without the saved-progress check that would complete it at once

  // With no objectives there is nothing to take or to land, so the zone completes inside this
  // call, without advancing the clock. The recorded false marks an unlock in play, not a restore.
  zone->Area()->OnEnter();
  EXPECT_EQ(zone->preUnlocks, 1);
  EXPECT_EQ(zone->unlocks, std::vector<bool>{false});
  EXPECT_TRUE(zone->IsUnlocked());
  EXPECT_FALSE(zone->IsActive());
}

// A restored row of tiles, each opened by the paid zone of the one before it: the openings chain from
// the start to the far end, yet run one after another rather than nested (the frame the last tile tells
// of its opening from is no deeper than the first's), and tell of it as nested openings did, the far
// end first.
TEST(TileUnlockZone, ARestoredChainOfTilesOpensWithoutNestingAndTellsFromTheFarEnd) {
  constexpr int kTiles = 300;
  const std::string right = "[" + RightData(Objective("Wood", 10)) + "]";
  std::string tiles;
  std::string save = "{";
  for (int i = 0; i < kTiles; ++i) {
    const std::string flags = i == 0 ? "\"m_UnlockAtStart\": true, \"m_CanUnlock\": true" : "\"m_CanUnlock\": true";
    // Tiles stand 10 units apart, which is 2 steps in grid position, so tile i is found at 2 * i,
    // both in the save keys and in Tile().
    tiles += (i == 0 ? "" : ",") + ZoneTile("T" + std::to_string(i), 10.0f * static_cast<float>(i), flags, right);
    // The first tile is left out because it is authored as open at start; the comma is skipped
    // before the first saved entry.
    if (i > 0) save += (i == 1 ? "" : ",") + ("\"TILE_" + std::to_string(2 * i) + "_0_0\": true");
  }
  UnlockFixture w({world_test::WorldJson(0, world_test::BiomeGroup("Forest", tiles))});
  ASSERT_EQ(w.loadError, "");
  w.dir.Write("World_0.data", save + "}");

  std::vector<int> told;
  std::vector<std::uintptr_t> frames;
  // The event is static and the listener refers to local vectors, so it is removed right after the
  // load, before they go out of scope.
  const engine::EventToken token = pellora::Tile::OnAnyTileActivated.Add([&](pellora::Tile& tile, bool restoring) {
    EXPECT_TRUE(restoring);
    told.push_back(tile.Position().x / 2);
    // The address of the listener's own stack frame shows how deep the call stack is at the moment
    // each tile tells of its opening.
    frames.push_back(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
  });
  w.mapManager->LoadCurrentWorld();
  pellora::Tile::OnAnyTileActivated.Remove(token);

  std::vector<int> expected;
  for (int i = kTiles - 1; i >= 0; --i) expected.push_back(i);
  EXPECT_EQ(told, expected);
  for (int i = 0; i < kTiles; ++i) EXPECT_TRUE(w.Tile(2 * i)->IsUnlocked()) << i;
  // Also ensures that the list is not empty, since the iterators found below are dereferenced.
  ASSERT_EQ(frames.size(), static_cast<std::size_t>(kTiles));
  const auto [low, high] = std::minmax_element(frames.begin(), frames.end());
  // 16 KiB spread over 300 openings is under 55 bytes each, too little for nested calls, so
  // nesting would push the spread past the limit.
  EXPECT_LT(*high - *low, 16u * 1024u) << "the openings nest";
  EXPECT_TRUE(w.events.events.empty());
}
