/*
 * Tests the congratulation burst on two levels. The first tests drive a single view by calling
 * Congratulate and then moving the runtime's clock, so every check falls at a known moment of the
 * 2 s burst. The later ones load a small world whose tiles carry ShowCongratulations components
 * and watch which words reach the same kind of view when a tile opens, when the world is restored
 * or when an operation is invoked. BurstView supplies the view and records the announced words for
 * both; CelebratedWorld binds it into the world's container before each load.
 */
#include "game/ui/CongratulationsView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/CongratulationsContent.h"
#include "game/ui/ShowCongratulations.h"
#include "game/world/WorldFixture.h"

using namespace world_test;
using pellora::CongratulationsView;

namespace {

// Show can be entered from any state on the trigger, itself included: canTransitionToSelf is what
// lets a trigger during a burst start it again. The length given is that of Show, so it sets how
// long the burst lasts before its fade.
std::shared_ptr<engine::AnimatorController> BurstController(float length) {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddTrigger("show");
  engine::AnimatorControllerLayer& layer = controller->AddLayer("Base");
  layer.AddState("Idle", 1, true);
  const int show = layer.AddState("Show", length);
  layer.AddAnyStateTransition(show).When(engine::AnimatorConditionMode::If, "show").canTransitionToSelf =
      true;
  // State 0 is Idle because it was added first; adding a state before it would send the finished
  // burst elsewhere. An exit time of 1 means Show plays to its end.
  layer.AddTransition(show, 0).ExitTime(1);
  return controller;
}

// An empty parent for the view to fill: after activation the confetti holder has m_ConfettiCount
// children and the rays holder 12.
engine::RectTransform* Holder(engine::Scene& scene, const char* name, engine::GameObject* parent) {
  return scene.CreateGameObject(name, parent)->AddComponent<engine::RectTransform>();
}

// A burst of 2 s in a screen canvas, as the game scene authors it, counting what it announces.
struct BurstView {
  engine::GameObject* root = nullptr;
  CongratulationsView* view = nullptr;
  std::vector<std::string> words;
  engine::EventToken token = 0;

  // The root starts inactive and is switched on last, so the view first becomes active with its
  // durations, confetti count, holders and word already in place. A field set after that could
  // come too late for the pieces built from it.
  explicit BurstView(engine::Scene& scene) {
    root = scene.CreateGameObject("Interface", nullptr, false);
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    engine::GameObject* object = scene.CreateGameObject("Congratulations", root);
    object->AddComponent<engine::RectTransform>();
    object->AddComponent<engine::Animator>()->SetController(BurstController(2.0f));
    view = object->AddComponent<CongratulationsView>();
    view->m_FadeInDuration = 0.1f;
    view->m_FadeOutDuration = 0.5f;
    view->m_ConfettiCount = 20;
    view->rays = Holder(scene, "Rays", object);
    engine::GameObject* word = scene.CreateGameObject("Word", object);
    word->AddComponent<engine::RectTransform>();
    view->word = word->AddComponent<engine::Text>();
    view->word->SetText("Well done!");
    view->confetti = Holder(scene, "Confetti", object);
    // The event is static and hears every view, and the lambda keeps this object's address. The
    // destructor must therefore remove it, and a BurstView must not be copied or moved.
    token = CongratulationsView::OnAnyCongratulations.Add(
        [this](CongratulationsView&, const std::string& said) { words.push_back(said); });
    root->SetActive(true);
  }
  ~BurstView() { CongratulationsView::OnAnyCongratulations.Remove(token); }

  // One entry per child of the confetti holder, in child order.
  std::vector<engine::RectTransform*> Pieces() const {
    std::vector<engine::RectTransform*> out;
    for (auto& child : view->confetti->gameObject().children())
      out.push_back(child->GetComponent<engine::RectTransform>());
    return out;
  }
};

}  // namespace

TEST(CongratulationsView, TheShowTriggerBurstsConfettiAndRaysAroundTheWordThenFadesAway) {
  // Declared before the view's holder, so it is destroyed after it.
  engine::Runtime runtime;
  BurstView b(runtime.CreateScene("Game", 1));
  ASSERT_EQ(b.Pieces().size(), 20u);
  EXPECT_EQ(b.view->rays->gameObject().children().size(), 12u);
  // Time passes without a trigger here, to show that the view stays in Idle and invisible by
  // itself.
  runtime.Advance(0.2);
  EXPECT_FALSE(b.view->Bursting());
  EXPECT_EQ(b.view->Group()->alpha(), 0.0f);

  b.view->Congratulate("New land!");
  runtime.Advance(0.3);
  int flown = 0;
  // The anchored position is the distance from the piece's anchor. Each piece beyond 50 adds one,
  // so only a total of 20 means that none lags behind.
  for (engine::RectTransform* piece : b.Pieces())
    flown += glm::length(piece->anchoredPosition()) > 50.0f ? 1 : 0;
  EXPECT_EQ(flown, 20) << "every piece of confetti has left the middle";
  runtime.Advance(0.3);
  EXPECT_TRUE(b.view->Bursting());
  EXPECT_EQ(b.words, std::vector<std::string>{"New land!"});
  // The word passed in has replaced the "Well done!" set by the fixture.
  EXPECT_EQ(b.view->word->text(), "New land!");
  EXPECT_FLOAT_EQ(b.view->Group()->alpha(), 1.0f);
  EXPECT_NEAR(b.view->word->transform().localScale().x, 1.0f, 0.1f) << "the word has popped up";
  EXPECT_GT(b.view->rays->transform().localScale().x, 0.9f) << "the rays have opened";
  // Nothing of it takes a press from the joystick or the buttons under it.
  std::vector<engine::Graphic*> graphics;
  b.view->gameObject().GetComponentsInChildren(graphics, true);
  for (engine::Graphic* g : graphics) EXPECT_FALSE(g->raycastTarget) << g->name();
  EXPECT_FALSE(b.view->Group()->blocksRaycasts);

  // The state ends at 2 s and the view fades out in half a second.
  runtime.Advance(1.6);
  // 0.3 + 0.3 + 1.6 = 2.2 s since the trigger: the state is over and the 0.5 s fade is 0.2 s in.
  EXPECT_TRUE(b.view->InTransition());
  runtime.Advance(0.6);
  // Now 2.8 s since the trigger, past the 2.5 s at which state and fade are both done.
  EXPECT_FALSE(b.view->Bursting());
  EXPECT_EQ(b.view->Group()->alpha(), 0.0f);
  EXPECT_EQ(b.view->BurstCount(), 1);
}

TEST(CongratulationsView, ATriggerDuringABurstStartsItAgainWithTheNewWord) {
  engine::Runtime runtime;
  BurstView b(runtime.CreateScene("Game", 1));
  b.view->Congratulate("");
  runtime.Advance(1.5);
  b.view->Congratulate("World complete!");
  runtime.Advance(1.5);  // 3 s after the first: the first burst alone would have ended
  // The second burst began at 1.5 s, so it is 1.5 s into its 2 s and not yet fading.
  EXPECT_TRUE(b.view->Bursting());
  EXPECT_FLOAT_EQ(b.view->Group()->alpha(), 1.0f);
  // Each burst is announced once, in order; the first carries the word authored in the label.
  EXPECT_EQ(b.words, (std::vector<std::string>{"Well done!", "World complete!"}));
  EXPECT_EQ(b.view->word->text(), "World complete!");
}

namespace {

// Two forest tiles (one open), two sand tiles beyond them; every tile carries the two celebrations.
std::string CelebratedTile(const std::string& name, float x, const std::string& extra = "") {
  // x is in world units, while the tests look tiles up by grid index, 5 units to a step: 10 is
  // Tile(2, 0), 20 is Tile(4, 0) and 30 is Tile(6, 0). The child named Always leaves m_When out
  // and so relies on the component's default, which is expected to celebrate any opening in play.
  return TileJson(name, x, 0, 0, extra,
                  "{\"name\": \"NewLand\", \"components\": [{\"type\": \"ShowCongratulations\", \"m_Word\": "
                  "\"New land!\", "
                  "\"m_When\": \"NEW_BIOME\"}]},"
                  "{\"name\": \"Complete\", \"components\": [{\"type\": \"ShowCongratulations\", \"m_Word\": "
                  "\"World complete!\", "
                  "\"m_When\": \"WORLD_COMPLETE\"}]},"
                  "{\"name\": \"Always\", \"components\": [{\"type\": \"ShowCongratulations\", \"m_Word\": "
                  "\"Opened!\"}]},"
                  "{\"name\": \"OnCall\", \"components\": [{\"type\": \"ShowCongratulations\", \"m_Word\": "
                  "\"World finished!\", \"m_When\": \"ON_CALL\"}]}");
}

// A world with one BurstView that lasts through restarts: Restart rebuilds the world but keeps the
// view, and Load binds it again. The burst is declared after the fixture because its objects live
// in the fixture's scene and it must go first.
struct CelebratedWorld {
  WorldFixture w{{WorldJson(
      0, BiomeGroup("Forest", CelebratedTile("Start", 0, "\"m_UnlockAtStart\": true") + "," +
                                  CelebratedTile("Meadow", 10)) +
             "," + BiomeGroup("Sand", CelebratedTile("DuneA", 20) + "," + CelebratedTile("DuneB", 30)))}};
  std::unique_ptr<BurstView> burst;

  CelebratedWorld() {
    // The tiles' JSON names the ShowCongratulations type, so it is registered before the world is
    // loaded.
    pellora::RegisterCongratulationsContent(w.registry);
    burst = std::make_unique<BurstView>(*w.scene);
    Load();
  }
  void Load() {
    // Bound before the load, so that the components of the tiles can be given this view.
    w.container->BindInstance<CongratulationsView>(*burst->view);
    w.mapManager->LoadCurrentWorld();
    w.runtime.Advance(0.1);
  }
  void Restart() {
    // Cleared first, so that whatever is recorded afterwards comes from the restore. The save has
    // to precede the rebuild, or the tiles opened so far would not come back open.
    burst->words.clear();
    w.gameDataManager->Save();
    w.Rebuild();
    Load();
  }
  // Opens a tile in play and lets the frame run; returns the words the view announced for it.
  std::vector<std::string> Open(int x) {
    burst->words.clear();
    w.Tile(x, 0)->Activate(false);
    // The view announces while the frame runs, not inside Congratulate, which is why two
    // celebrations of one tile give a single word.
    w.runtime.Advance(0.1);
    return burst->words;
  }
};

}  // namespace

TEST(ShowCongratulations, ATileOpenedInPlayCelebratesWhatItDeservesARestoredOneNothing) {
  CelebratedWorld world;
  ASSERT_EQ(world.w.loadError, "");
  EXPECT_TRUE(world.burst->words.empty()) << "the tile open at the start celebrates nothing";

  // A tile of a biome already open: only the plain celebration. A later trigger in the same frame
  // replaces the word, so each opening shows one burst with the last word asked for.
  EXPECT_EQ(world.Open(2), std::vector<std::string>{"Opened!"});
  EXPECT_EQ(world.burst->view->word->text(), "Opened!");
  // The first tile of the sand.
  EXPECT_EQ(world.Open(4), std::vector<std::string>{"Opened!"});
  // Two openings, two bursts, although the sand tile had both its new land and its plain
  // celebration to show.
  EXPECT_EQ(world.burst->view->BurstCount(), 2);

  // The restored world celebrates nothing, the state of the view is untouched.
  world.Restart();
  // Without this the silence below would prove nothing: a tile that came back shut has no reason
  // to celebrate.
  ASSERT_TRUE(world.w.Tile(4, 0)->IsUnlocked());
  EXPECT_TRUE(world.burst->words.empty());
  // Longer than a burst and its fade together (2.5 s), so one started before the restart has ended
  // too.
  world.w.runtime.Advance(3);
  EXPECT_FALSE(world.burst->view->Bursting());
}

TEST(ShowCongratulations, DeservesFollowsTheBiomeAndTheWorldsLastTile) {
  CelebratedWorld world;
  // Asks each component directly. The announced words could not tell them apart, as the last one
  // asked for replaces the others.
  auto deserves = [&world](int x, const char* child) {
    auto* show = world.w.Tile(x, 0)
                     ->gameObject()
                     .transform()
                     .Find(child)
                     ->gameObject()
                     .GetComponent<pellora::ShowCongratulations>();
    return show->Deserves();
  };
  // The rows share one world and build on each other. After tile 4 the world is not complete
  // because tile 6 is still shut; at tile 6 the sand is no longer new because tile 4 is open.
  struct Case {
    int open;  // the tile that opens now
    bool newLand;
    bool complete;
  };
  // In this order: a forest tile (its biome is open), the first sand tile, the last tile of the world.
  for (const Case& c : {Case{2, false, false}, Case{4, true, false}, Case{6, false, true}}) {
    // Deserves is asked after the opening, so its answer has to reckon with the tile itself being
    // open already: tile 4 must still count as the first of its biome, and tile 6 as the last of
    // the world.
    world.w.Tile(c.open, 0)->Activate(false);
    EXPECT_EQ(deserves(c.open, "NewLand"), c.newLand) << "tile " << c.open;
    EXPECT_EQ(deserves(c.open, "Complete"), c.complete) << "tile " << c.open;
    EXPECT_TRUE(deserves(c.open, "Always"));
  }
}

TEST(ShowCongratulations, OneOnCallCelebratesWhenItsOperationRunsInPlayNeverForItsTileOrWhileRestoring) {
  CelebratedWorld world;
  ASSERT_EQ(world.w.loadError, "");
  EXPECT_EQ(world.Open(2), std::vector<std::string>{"Opened!"}) << "the tile's opening is not its occasion";
  std::vector<pellora::ShowCongratulations*> shows;
  world.w.Tile(2, 0)->gameObject().GetComponentsInChildren(shows, true);
  pellora::ShowCongratulations* onCall = nullptr;
  for (pellora::ShowCongratulations* show : shows) {
    // Found by its occasion, since all four components of the tile have the same type.
    if (show->m_When == pellora::ECongratulationsWhen::ON_CALL) onCall = show;
  }
  ASSERT_NE(onCall, nullptr);
  world.burst->words.clear();
  // The flag tells a restore from play. The result is true in both cases: it says that the
  // operation is known, not that anything was celebrated.
  EXPECT_TRUE(onCall->InvokeFlaggedOperation("Congratulate", true));
  world.w.runtime.Advance(0.1);
  EXPECT_TRUE(world.burst->words.empty()) << "a world restored as finished is not celebrated again";
  EXPECT_TRUE(onCall->InvokeFlaggedOperation("Congratulate", false));
  world.w.runtime.Advance(0.1);
  EXPECT_EQ(world.burst->words, std::vector<std::string>{"World finished!"});
  EXPECT_FALSE(onCall->InvokeFlaggedOperation("Open", false)) << "it knows no other operation";
}
