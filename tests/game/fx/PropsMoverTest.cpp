/*
 * Drives a prop along short straight paths frame by frame and checks the order of its waypoints,
 * its speed, a repeated reset and paths with one or no waypoint. The fixture's Build makes prop,
 * path and mover afresh and keeps the latest prop and path in its fields; Visits then steps the
 * runtime and records each change of platformIndex. Build must therefore come before Visits or any
 * frame.
 */
#include "game/fx/PropsMover.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"

namespace pellora {
namespace {

class PropsMoverTest : public ::testing::Test {
 protected:
  // A prop and a path of `count` waypoints one unit apart along x.
  PropsMover* Build(int count, bool looping) {
    engine::Scene& scene = runtime.CreateScene("s");
    prop = scene.CreateGameObject("prop");
    path = scene.CreateGameObject("path");
    for (int i = 0; i < count; ++i) {
      scene.CreateGameObject("p" + std::to_string(i), path)->transform().SetLocalPosition({float(i), 0, 0});
    }
    path->transform().SetPosition({0, 0, 5});
    // Created inactive, so that the path, speed and looping are set before SetActive lets the
    // mover start.
    GameObject* owner = scene.CreateGameObject("mover", nullptr, false);
    auto* mover = owner->AddComponent<PropsMover>();
    mover->Create(&prop->transform(), &path->transform());
    mover->speed = 10;
    mover->isLooping = looping;
    owner->SetActive(true);
    return mover;
  }

  // The waypoints aimed at, in order, over `seconds`.
  std::vector<int> Visits(PropsMover& mover, double seconds) {
    std::vector<int> visits{mover.platformIndex};
    for (double t = 0; t < seconds; t += runtime.FrameDuration()) {
      runtime.Advance(runtime.FrameDuration());
      if (mover.platformIndex != visits.back()) visits.push_back(mover.platformIndex);
    }
    return visits;
  }

  using GameObject = engine::GameObject;
  engine::Runtime runtime;
  GameObject* prop = nullptr;
  GameObject* path = nullptr;
};

TEST_F(PropsMoverTest, VisitsItsWaypointsBackAndForthOrInACircle) {
  const struct {
    bool looping;
    std::vector<int> visits;  // each leg of one unit takes 0.1 s at speed 10
  } cases[] = {
      {false, {0, 1, 2, 1, 0, 1, 2}},
      {true, {0, 1, 2, 0, 1}},
  };
  // Standing on waypoint 0 in the first frame gives the first change. Back and forth, five more
  // legs of 0.1 s fit into 0.55 s; in a circle the closing leg from 2 to 0 is two units long, so
  // the fourth change comes at about 0.4 s.
  for (const auto& c : cases) {
    PropsMover* mover = Build(3, c.looping);
    EXPECT_EQ(Visits(*mover, c.looping ? 0.45 : 0.55), c.visits) << "looping " << c.looping;
  }
}

TEST_F(PropsMoverTest, StartsOnTheFirstWaypointAndMovesAtItsSpeed) {
  PropsMover* mover = Build(3, false);
  runtime.Advance(runtime.FrameDuration());  // on waypoint 0: aims at 1
  EXPECT_EQ(prop->transform().position(), glm::vec3(0, 0, 5));
  runtime.Advance(runtime.FrameDuration());
  EXPECT_NEAR(prop->transform().position().x, 10.0f / 60, 1e-4f);
  EXPECT_EQ(prop->transform().position().z, 5);
  EXPECT_EQ(mover->wayPoints.size(), 3u);
}

// A builder that resets the mover, which then resets again on Start, must not double its path.
TEST_F(PropsMoverTest, ResetReadsThePathAfresh) {
  PropsMover* mover = Build(3, true);
  mover->Reset();
  mover->Reset();
  EXPECT_EQ(mover->wayPoints.size(), 3u);
  EXPECT_EQ(Visits(*mover, 0.45), (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST_F(PropsMoverTest, SingleOrMissingWaypointsAreHarmless) {
  for (bool looping : {false, true}) {
    PropsMover* mover = Build(1, looping);
    EXPECT_EQ(Visits(*mover, 0.5), std::vector<int>{0});
  }
  PropsMover* empty = Build(0, false);
  runtime.Advance(0.2);
  EXPECT_EQ(empty->platformIndex, 0);
  PropsMover* orphan = Build(3, false);
  // The fields hold the objects of the last Build, so these are the orphan's own. The test passes
  // if the frames and the Reset run through without them.
  runtime.DestroyImmediate(path);
  runtime.DestroyImmediate(prop);
  runtime.Advance(0.2);
  orphan->Reset();
  SUCCEED();
}

}  // namespace
}  // namespace pellora
