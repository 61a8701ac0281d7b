/*
 * Hits resources with a tool and follows the results: health lost, currency granted, events
 * raised, labels shown and regrowth after a quiet period. A test first calls WithPlayer, which
 * supplies the tool holder and collider that Hit and Touch use, then MakeResource, which injects
 * the resource from the container and activates it. Damage depends on the tool level against the
 * level the resource needs, and the amount granted is the matching share of the total value. Timed
 * behaviour is driven by advancing the runtime.
 */
#include "game/resources/Resource.h"

#include <gtest/gtest.h>

#include "ResourcesFixture.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/player/MissingToolBubble.h"
#include "game/resources/LabelResourceReward.h"
#include "game/world/IGameAdsManager.h"

using namespace resources_test;
using namespace pellora;

namespace {

// Stands in for the ads service and records how often an interstitial was requested and the
// spacing last passed.
struct CountingAds : IGameAdsManager {
  int interstitials = 0;
  float spacing = 0;
  void ShowInterstitial(float timeBetweenFullScreenAds) override {
    ++interstitials;
    spacing = timeBetweenFullScreenAds;
  }
  void ShowBanner() override {}
  void HideBanner() override {}
};

class ResourceTest : public ResourcesFixture {
 protected:
  void SetUp() override {
    ResourcesFixture::SetUp();
    // The binding has to exist before MakeResource injects a resource, since injection reads from
    // this container.
    container.BindInstance<CountingAds, IGameAdsManager>(ads);
    // Four entries give the tool levels 0 to 3, which is as far as these tests upgrade it.
    tool.upgrades.resize(4);
    for (int i = 0; i < 4; ++i) tool.upgrades[static_cast<std::size_t>(i)].sprite = "Axe" + std::to_string(i + 1);
  }

  // The object is created inactive so that its fields, collider and injected services are in place
  // before SetActive(true) lets the component start with them.
  Resource* MakeResource(int hittableLevel, int health, int totalValue, glm::vec3 position = glm::vec3(0)) {
    engine::GameObject* object = scene.CreateGameObject("Tree", nullptr, false);
    object->transform().SetPosition(position);
    object->AddComponent<engine::BoxCollider>();
    auto* resource = object->AddComponent<Resource>();
    resource->m_Currency = &wood;
    resource->m_HittableLevel = hittableLevel;
    resource->m_Health = health;
    resource->m_TotalValue = totalValue;
    resource->m_LabelRewardResource = &label;
    resource->m_TooltipCannotBeHit = &bubble;
    container.InjectGameObject(*object);
    object->SetActive(true);
    return resource;
  }

  // The hit of the tool sweep.
  void Hit(Resource& resource) {
    // A failed assertion returns from this helper only, without the hit; the calling test goes on
    // and fails at its later checks.
    ASSERT_TRUE(resource.CanBeHit(*holder));
    resource.OnHit(*holder);
  }

  void Touch(Resource& resource) {
    engine::Collision contact;
    contact.collider = playerCollider;
    // Called through the Component base, so it works whatever access Resource gives its own
    // override.
    static_cast<engine::Component&>(resource).OnCollisionEnter(contact);
  }

  // Must run before Hit or Touch, which use the holder and the collider set here.
  void WithPlayer(int toolLevel) {
    player = MakePlayer(toolLevel);
    holder = player->GetToolHolder();
    playerCollider = player->Pivot()->gameObject().AddComponent<engine::SphereCollider>();
    // The contact is recognised by the object it comes from, so the pivot that carries the
    // collider gets the tag.
    player->Pivot()->gameObject().SetTag("Player");
  }

  CountingAds ads;
  Player* player = nullptr;
  ToolHolder* holder = nullptr;
  engine::Collider* playerCollider = nullptr;
  engine::FunctionTemplate label{"Label", [](engine::GameObject& g) {
                                   auto* text = g.AddComponent<engine::Text>();
                                   g.AddComponent<LabelResourceReward>()->text = text;
                                 }};
  engine::FunctionTemplate bubble{"Bubble", [](engine::GameObject& g) { g.AddComponent<MissingToolBubble>(); }};
};

}  // namespace

TEST(ResourceAmounts, RoundsTheShareOfEachHitHalvesToEven) {
  struct Case {
    int total, health, damage, expected;
  };
  // Expected is total * damage / health with halves going to the even neighbour: 5 / 2 = 2.5 gives
  // 2, 15 / 2 = 7.5 gives 8, 14 / 4 = 3.5 gives 4. A health of 0 yields 0 instead of a division by
  // zero.
  const Case cases[] = {
      {10, 3, 1, 3},  {10, 3, 3, 10}, {5, 2, 1, 2},    {15, 2, 1, 8},  {1, 2, 1, 0},
      {3, 2, 1, 2},   {10, 4, 1, 2},  {14, 4, 1, 4},   {20, 4, 2, 10}, {0, 5, 5, 0},
      {7, 0, 1, 0},   {1000001, 2, 1, 500000}, {1000003, 2, 1, 500002},
  };
  for (const Case& c : cases) {
    // The share depends on these two fields alone, so a bare component without a scene or object
    // is enough.
    Resource resource;
    resource.m_TotalValue = c.total;
    resource.m_Health = c.health;
    EXPECT_EQ(resource.GetAmountByHit(c.damage), c.expected) << c.total << "/" << c.health << " x" << c.damage;
  }
}

TEST_F(ResourceTest, EachToolLevelAboveTheNeededOneTakesOneMorePoint) {
  WithPlayer(3);
  // Tool level 3 against a needed 2 takes 1 + (3 - 2) = 2 points per hit. Four points last two
  // hits, and each grants 20 * 2 / 4 = 10.
  Resource* tree = MakeResource(2, 4, 20);
  std::vector<OnHitEvent> hits;
  int emptied = 0;
  tree->OnHitPart.Add([&](const OnHitEvent& e) { hits.push_back(e); });
  tree->OnEmptyPart.Add([&] { ++emptied; });
  Hit(*tree);
  EXPECT_EQ(tree->CurrentHealth(), 2);
  EXPECT_FALSE(tree->IsEmpty());
  Hit(*tree);
  EXPECT_TRUE(tree->IsEmpty());
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].PreviousStep, 0);
  EXPECT_EQ(hits[0].NextStep, 2);
  EXPECT_EQ(hits[0].Amount, 10);
  EXPECT_EQ(hits[1].PreviousStep, 2);
  EXPECT_EQ(hits[1].NextStep, 4);
  EXPECT_EQ(wood.Value(), 20);
  EXPECT_EQ(emptied, 1);
  // The emptied resource switches its collider off, so it no longer blocks or receives contacts
  // until it regrows.
  EXPECT_FALSE(tree->GetComponent<engine::Collider>()->enabled());
  EXPECT_EQ(ads.interstitials, 2);
  EXPECT_EQ(ads.spacing, 120);
}

TEST_F(ResourceTest, AMuchBetterToolGrantsOnlyTheRemainingShare) {
  WithPlayer(0);
  // One point is worth 50 / 5 = 10, so three hits at level 0 grant 30 and leave 2 points.
  Resource* rock = MakeResource(0, 5, 50);
  Hit(*rock);
  Hit(*rock);
  Hit(*rock);
  EXPECT_EQ(wood.Value(), 30);
  for (int i = 0; i < 3; ++i) holder->ApplyNextUpgrade();
  Hit(*rock);  // level 3 would take 4 points; 2 are left
  EXPECT_TRUE(rock->IsEmpty());
  // The last hit grants 2 * 10 = 20, not 4 * 10 = 40, so the sum never exceeds the total value.
  EXPECT_EQ(wood.Value(), 50);
}

TEST_F(ResourceTest, TheStrengthPowerupEmptiesAnyResourceInOneHit) {
  WithPlayer(1);
  Resource* tree = MakeResource(1, 6, 12);
  // The tool only just meets the needed level and would otherwise take 1 of the 6 points.
  player->ActivateToolStrengthPowerup();
  Hit(*tree);
  EXPECT_TRUE(tree->IsEmpty());
  EXPECT_EQ(wood.Value(), 12);
}

TEST_F(ResourceTest, RegrowsOnlyWhenLeftAloneForTheWholeDelay) {
  WithPlayer(0);
  Resource* tree = MakeResource(0, 10, 10);
  int respawns = 0;
  tree->OnRespawn.Add([&] { ++respawns; });
  // Each pause of 4 s is shorter than the 5 s delay, and each hit starts the delay again, so 16 s
  // pass in total without a regrowth.
  for (int i = 0; i < 4; ++i) {
    Hit(*tree);
    runtime.Advance(4.0);
  }
  EXPECT_EQ(respawns, 0);
  EXPECT_EQ(tree->CurrentHealth(), 6);
  // The last pause already used 4 s, so 1.1 s more makes 5.1 s since the last hit.
  runtime.Advance(1.1);
  EXPECT_EQ(respawns, 1);
  EXPECT_EQ(tree->CurrentHealth(), 10);

  // An emptied one regrows too, with its collider back.
  for (int i = 0; i < 10; ++i) Hit(*tree);
  ASSERT_TRUE(tree->IsEmpty());
  runtime.Advance(5.1);
  EXPECT_EQ(tree->CurrentHealth(), 10);
  EXPECT_TRUE(tree->GetComponent<engine::Collider>()->enabled());
}

TEST_F(ResourceTest, ShowsTheFloatingLabelAndReturnsItWhenItEnds) {
  WithPlayer(0);
  Resource* tree = MakeResource(0, 3, 10, {4, 0, 2});
  Hit(*tree);
  pellora::PoolManager::Pool* labels = pools->FindPool(label);
  ASSERT_NE(labels, nullptr);
  // Without animations the label ends at once and is back in the pool.
  EXPECT_EQ(labels->CountUsedItems(), 0);
  // The container still refers to its instance after the release, so the text and position of the
  // finished label can be read. The +3 is 10 / 3 rounded.
  const engine::GameObject& labelObject = *labels->Containers().front().Item;
  EXPECT_EQ(labelObject.GetComponent<engine::Text>()->text(), "+3<sprite name=Wood_Curved>");
  EXPECT_EQ(labelObject.transform().position(), glm::vec3(4, 0, 2));
}

TEST_F(ResourceTest, TouchingWithoutTheNeededToolShowsOneBubblePerCooldown) {
  WithPlayer(0);
  auto* first = MakeResource(2, 3, 3, {0, 0, 0});
  auto* second = MakeResource(2, 3, 3, {5, 0, 0});
  EXPECT_FALSE(first->CanBeHit(*holder));
  Touch(*first);
  runtime.Advance(0.3);
  // The contact is with another resource and is still ignored, so the cooldown is shared between
  // resources and not kept by each one.
  Touch(*second);  // within 0.7 s of the first bubble
  ASSERT_NE(pools->FindPool(bubble), nullptr);
  EXPECT_EQ(pools->FindPool(bubble)->Count(), 1);
  runtime.Advance(0.5);
  // Now 0.3 + 0.5 = 0.8 s after the first bubble, which is past the cooldown. The first is still
  // in use, so the pool has to grow to 2.
  Touch(*second);
  EXPECT_EQ(pools->FindPool(bubble)->Count(), 2);

  // A tool that is good enough shows nothing.
  runtime.Advance(1.0);
  // Two upgrades bring the tool from level 0 to the needed 2. The bubbles in use then stay at the
  // two shown earlier.
  holder->ApplyNextUpgrade();
  holder->ApplyNextUpgrade();
  Touch(*first);
  EXPECT_EQ(pools->FindPool(bubble)->CountUsedItems(), 2);
}
