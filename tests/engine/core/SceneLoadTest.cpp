/*
 * Covers loading scenes by build index: a function registered under the index fills the new scene,
 * and LoadSceneAsync returns an operation whose isDone and scene are read after the next frame. A
 * plain load replaces the loaded scenes but spares objects marked as persistent, while an additive
 * one keeps the others.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {
struct Marker : Component {};
}  // namespace

TEST(SceneLoad, ReplacesLoadedScenesInALaterFrameAndKeepsPersistentObjects) {
  Runtime runtime;
  runtime.RegisterScene(1, "Game", [](Scene& scene) { scene.CreateGameObject("level")->AddComponent<Marker>(); });
  Scene& loading = runtime.CreateScene("Loading", 0);
  GameObject* keeper = loading.CreateGameObject("preload");
  Ref<GameObject> keeperRef(keeper);
  Ref<GameObject> spinner(loading.CreateGameObject("spinner"));
  runtime.DontDestroyOnLoad(keeper);
  // Making keeper persistent adds nothing to the count, which still covers Loading alone.
  EXPECT_EQ(runtime.sceneCount(), 1);

  auto load = runtime.LoadSceneAsync(1);
  EXPECT_FALSE(load->isDone);  // never in the calling frame
  runtime.Frame(1.0 / 60);
  ASSERT_TRUE(load->isDone);
  ASSERT_NE(load->scene, nullptr);
  EXPECT_EQ(load->scene->buildIndex(), 1);
  EXPECT_EQ(runtime.sceneCount(), 1);
  EXPECT_FALSE(spinner);      // the loading scene is gone
  EXPECT_TRUE(keeperRef);     // the kept object is not
  EXPECT_NE(runtime.FindObjectOfType<Marker>(), nullptr);
}

TEST(SceneLoad, AdditiveKeepsTheOthersAndAnUnknownIndexIsLogged) {
  Runtime runtime;
  runtime.RegisterScene(1, "Extra", {});
  runtime.CreateScene("Main", 0);
  auto extra = runtime.LoadSceneAsync(1, true);
  LogCapture capture;
  // Not additive, yet it removes nothing because no scene is found: Main and Extra both stay,
  // hence the count of 2 below.
  auto missing = runtime.LoadSceneAsync(7);
  runtime.Frame(1.0 / 60);
  EXPECT_TRUE(extra->isDone);
  EXPECT_EQ(runtime.sceneCount(), 2);
  EXPECT_TRUE(missing->isDone);
  EXPECT_EQ(missing->scene, nullptr);
  EXPECT_TRUE(capture.Contains(LogType::Error, "No scene is registered with build index 7"));
}
