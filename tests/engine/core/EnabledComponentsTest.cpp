/*
 * Checks the per-runtime list of enabled components. Offer adds and removes itself through its
 * enable and disable callbacks, and one test follows the list while components and objects are
 * switched off, switched on and destroyed.
 */
#include "engine/core/EnabledComponents.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// The list is kept only by these two calls, so each Add needs its matching Remove.
struct Offer : Component {
  void OnEnable() override { EnabledComponents<Offer>::Add(*this); }
  void OnDisable() override { EnabledComponents<Offer>::Remove(*this); }
};

using List = std::vector<Offer*>;

TEST(EnabledComponents, HoldsTheEnabledOnesOfItsRuntimeOnly) {
  Runtime runtime;
  Scene& scene = runtime.CreateScene("s");
  EXPECT_TRUE(EnabledComponents<Offer>::Of(runtime).empty());
  Offer* a = scene.CreateGameObject("a")->AddComponent<Offer>();
  Offer* b = scene.CreateGameObject("b")->AddComponent<Offer>();
  // Created inactive, so adding the component does not enable it and the list leaves it out until
  // SetActive(true) below.
  GameObject* hiddenObject = scene.CreateGameObject("hidden", nullptr, false);
  hiddenObject->AddComponent<Offer>();
  EXPECT_EQ(EnabledComponents<Offer>::Of(runtime), (List{a, b}));

  a->SetEnabled(false);
  EXPECT_EQ(EnabledComponents<Offer>::Of(runtime), (List{b}));
  a->SetEnabled(true);
  // Enabling again appends at the end, so a now follows b; the old place is not restored.
  EXPECT_EQ(EnabledComponents<Offer>::Of(runtime), (List{b, a}));

  b->gameObject().SetActive(false);
  EXPECT_EQ(EnabledComponents<Offer>::Of(runtime), (List{a}));
  Offer* shown = hiddenObject->GetComponent<Offer>();
  hiddenObject->SetActive(true);
  EXPECT_EQ(EnabledComponents<Offer>::Of(runtime), (List{a, shown}));

  runtime.Destroy(&a->gameObject());
  // The list is checked only after the runtime has advanced one frame past Destroy.
  runtime.Advance(1.0 / 60);
  EXPECT_EQ(EnabledComponents<Offer>::Of(runtime), (List{shown}));

  // Another runtime has its own list.
  Runtime other;
  Offer* elsewhere = other.CreateScene("t").CreateGameObject("c")->AddComponent<Offer>();
  EXPECT_EQ(EnabledComponents<Offer>::Of(other), (List{elsewhere}));
  EXPECT_EQ(EnabledComponents<Offer>::Of(runtime), (List{shown}));
}

}  // namespace
}  // namespace engine
