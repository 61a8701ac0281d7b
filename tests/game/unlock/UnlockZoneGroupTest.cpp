/*
 * Checks how a group adds up the payments of several unlock zones into one current and target
 * amount, and how their ratio drives an animator's "Time" parameter. GroupScene loads a world,
 * takes two zones of its start tile and records what the group reports. A zone tells its state
 * through FetchCurrentResourcesZone, and the group announces its initialization once all its zones
 * have done so. To pay, a test enters a zone's area, advances the runtime and then lands the held
 * flights.
 */
#include <gtest/gtest.h>

#include "UnlockFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/unlock/InteractableArea.h"
#include "game/unlock/UnlockZoneAnimationProgression.h"
#include "game/unlock/UnlockZoneGroup.h"

using namespace unlock_test;
using pellora::EDirectionHexa;

namespace {

std::string Data(const char* direction, const std::string& objectives) {
  // The objectives are placed inside the brackets as they are, so the caller joins several with
  // commas.
  return std::string("{\"m_Direction\": \"") + direction + "\", \"m_CurrencyObjectives\": [" + objectives +
         "]}";
}

std::string Objective(const std::string& currency, float amount) {
  // std::to_string writes six decimals, so 10 becomes 10.000000, which is still a valid JSON
  // number.
  return "{\"currency\": {\"asset\": \"" + currency + "\"}, \"amount\": " + std::to_string(amount) + "}";
}

// The start tile sells its two sides: 10 wood to the east, 20 wood and 10 stone to the west.
struct GroupScene {
  UnlockFixture w{{RowWorld("[" + Data("RIGHT", Objective("Wood", 10)) + ", " +
                            Data("LEFT", Objective("Wood", 20) + ", " + Objective("Stone", 10)) + "]")}};
  pellora::UnlockZone* east = nullptr;
  pellora::UnlockZone* west = nullptr;
  pellora::UnlockZoneGroup* group = nullptr;
  engine::Animator* animator = nullptr;
  std::vector<std::pair<float, float>> initializations;
  std::vector<std::pair<float, float>> progressions;

  GroupScene() {
    // The zones are looked up through the loaded map, so this has to come first.
    w.mapManager->LoadCurrentWorld();
    east = w.Zone(0, EDirectionHexa::RIGHT);
    west = w.Zone(0, EDirectionHexa::LEFT);
    // Kept inactive until the zones, controller and references are set, because the group checks
    // its zone list on activation.
    engine::GameObject* object = w.scene->CreateGameObject("Boat", nullptr, false);
    group = object->AddComponent<pellora::UnlockZoneGroup>();
    group->unlockZones = {east, west};
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddFloat("Time");
    controller->AddLayer("Base").AddState("Build", 1.0f, true);
    animator = object->AddComponent<engine::Animator>(controller);
    auto* shown = object->AddComponent<pellora::UnlockZoneAnimationProgression>();
    shown->unlockZoneGroup = group;
    shown->animator = animator;
    object->SetActive(true);
    // Subscribed after activation but before any zone has told its state, so the first report is
    // still caught. The callbacks capture this, so the scene must not be moved or copied.
    group->OnZoneGroupInitialization.Add([this](const pellora::UnlockZoneGroupProgression& p) {
      initializations.emplace_back(p.CurrentAmount, p.TargetAmount);
    });
    group->OnZoneGroupProgression.Add([this](const pellora::UnlockZoneGroupProgression& p) {
      progressions.emplace_back(p.CurrentAmount, p.TargetAmount);
    });
  }
};

}  // namespace

TEST(UnlockZoneGroup, ReportsOnceEveryZoneHasToldItsStateEvenIfOneTellsTwice) {
  GroupScene s;
  ASSERT_NE(s.east, nullptr);
  ASSERT_NE(s.west, nullptr);
  s.east->FetchCurrentResourcesZone();
  // With two zones in the group, counting reports instead of distinct zones would complete it
  // here.
  s.east->FetchCurrentResourcesZone();
  EXPECT_TRUE(s.initializations.empty()) << "the west zone has not reported yet";
  EXPECT_FALSE(s.group->IsInitialized());
  s.west->FetchCurrentResourcesZone();
  ASSERT_EQ(s.initializations.size(), 1u);
  EXPECT_EQ(s.initializations[0], std::make_pair(0.0f, 40.0f)) << "10 + 20 + 10 asked, nothing paid";
  EXPECT_FLOAT_EQ(s.animator->GetFloat("Time"), 0.0f);
  s.east->FetchCurrentResourcesZone();
  EXPECT_EQ(s.initializations.size(), 1u) << "once";
}

// Each landed portion of any zone replaces that zone's record for its currency; the sum drives the
// animator's time.
TEST(UnlockZoneGroup, SumsTheLandedPortionsOfAllItsZones) {
  GroupScene s;
  s.east->FetchCurrentResourcesZone();
  s.west->FetchCurrentResourcesZone();
  // Both amounts fall short of the west's price of 20 wood and 10 stone, so it takes everything
  // and stays locked: 15 + 5 = 20 of 40, a time of 0.5.
  s.w.wood->SetCurrency(15);
  s.w.stone->SetCurrency(5);

  s.west->Area()->OnEnter();
  s.w.runtime.Advance(2.0);
  // The area is left before the flights land, so portions already under way still count.
  s.west->Area()->OnExit();
  UnlockFixture::Flight(*s.west).LandAll();
  ASSERT_FALSE(s.progressions.empty());
  EXPECT_EQ(s.progressions.back(), std::make_pair(20.0f, 40.0f)) << "15 wood and 5 stone paid to the west";
  EXPECT_FLOAT_EQ(s.animator->GetFloat("Time"), 0.5f);

  // Exactly the east's price. The total becomes 20 + 10 = 30 of 40, a time of 0.75, with the west
  // still owing 5 wood and 5 stone.
  s.w.wood->SetCurrency(10);
  s.east->Area()->OnEnter();
  s.w.runtime.Advance(2.0);
  UnlockFixture::Flight(*s.east).LandAll();
  EXPECT_EQ(s.progressions.back(), std::make_pair(30.0f, 40.0f));
  EXPECT_TRUE(s.east->IsUnlocked());
  EXPECT_FLOAT_EQ(s.animator->GetFloat("Time"), 0.75f);
}

TEST(UnlockZoneGroup, AMissingZoneIsReportedAndTheOthersSummed) {
  UnlockFixture w({RowWorld("[" + Data("RIGHT", Objective("Wood", 10)) + "]")});
  w.mapManager->LoadCurrentWorld();
  // Must exist before the group is activated, since that is when the missing zone is logged.
  engine::LogCapture logs;
  engine::GameObject* object = w.scene->CreateGameObject("Group", nullptr, false);
  auto* group = object->AddComponent<pellora::UnlockZoneGroup>();
  group->unlockZones = {w.Zone(0, EDirectionHexa::RIGHT), nullptr};
  object->SetActive(true);
  EXPECT_EQ(logs.Count(engine::LogType::Error, "[UnlockZoneGroup] 'Group' lists a zone that does not exist"),
            1u);
  int initialized = 0;
  group->OnZoneGroupInitialization.Add([&](const pellora::UnlockZoneGroupProgression&) { ++initialized; });
  // The null entry is not waited for: one report from the single real zone completes the group,
  // with a target of 10.
  w.Zone(0, EDirectionHexa::RIGHT)->FetchCurrentResourcesZone();
  EXPECT_EQ(initialized, 1);
  EXPECT_FLOAT_EQ(group->Sum().TargetAmount, 10.0f);
}
