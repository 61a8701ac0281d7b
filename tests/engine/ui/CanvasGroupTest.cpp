/*
 * Builds small UI trees and checks how canvas groups combine down the hierarchy and what that does
 * to drawing and clicks. A chain of three nested elements carries an optional group at each level,
 * with an image and a button on the innermost one. The tests read the combined alpha and
 * interactability at that leaf, then press and release at the screen centre through the runtime's
 * input system. The remaining cases cover clamping of a single group's alpha and a toggle that
 * works again once its group does.
 */
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInput.h"

namespace engine {
namespace {

// Three nested levels (popup / panel / leaf) with a group on each, described per case.
struct GroupSetting {
  // When false the level gets no group component at all, and the other fields are ignored.
  bool present = false;
  float alpha = 1;
  bool interactable = true;
  bool ignoreParents = false;
  bool enabled = true;
};

struct Chain : test::UiScene {
  explicit Chain(const std::vector<GroupSetting>& settings) {
    GameObject* parent = canvasObject;
    // The chain is three levels deep however few settings are given, so an empty list yields three
    // elements without groups.
    for (std::size_t i = 0; i < 3; ++i) {
      parent = &Element("level" + std::to_string(i), parent)->gameObject();
      // The conditional yields a temporary, which this const reference keeps alive until the end
      // of the iteration.
      const GroupSetting& s = i < settings.size() ? settings[i] : GroupSetting{};
      if (!s.present) continue;
      auto* g = parent->AddComponent<CanvasGroup>();
      g->SetAlpha(s.alpha);
      g->interactable = s.interactable;
      g->ignoreParentGroups = s.ignoreParents;
      g->SetEnabled(s.enabled);
    }
    leaf = parent;
    image = leaf->AddComponent<Image>();
    // An alpha of 0.8 rather than 1 shows that the group's alpha multiplies the image's own
    // instead of replacing it.
    image->SetColor({1, 0.5f, 0.25f, 0.8f});
    button = leaf->AddComponent<Button>();
  }
  GameObject* leaf = nullptr;
  Image* image = nullptr;
  Button* button = nullptr;
};

TEST(CanvasGroups, AlphaMultipliesAndInteractionIsGatedDownTheHierarchy) {
  struct Case {
    const char* name;
    std::vector<GroupSetting> groups;  // outermost first
    float alpha;
    bool interactive;
  };
  const GroupSetting none;
  // In the case where ignoring stops at its own level, the middle group cuts off the outer 0.5,
  // leaving 0.5 * 0.5 = 0.25, and its own interactable = false still reaches the leaf. Fading to 0
  // leaves the button interactive, since alpha and interaction are independent.
  const std::vector<Case> cases = {
      {"no groups", {}, 1, true},
      {"one half-transparent group", {{true, 0.5f}}, 0.5f, true},
      {"alphas multiply", {{true, 0.5f}, {true, 0.5f}, {true, 0.4f}}, 0.1f, true},
      {"a gap in the chain", {{true, 0.5f}, none, {true, 0.5f}}, 0.25f, true},
      {"faded out", {{true, 0}, {true, 1}}, 0, true},
      {"outer group not interactable", {{true, 1, false}, {true, 1, true}}, 1, false},
      {"inner group not interactable", {{true, 1, true}, none, {true, 1, false}}, 1, false},
      {"inner group ignores the outer ones", {{true, 0.5f, false}, {true, 0.5f, true, true}}, 0.5f, true},
      {"ignoring stops at its own level only",
       {{true, 0.5f}, {true, 0.5f, false, true}, {true, 0.5f}},
       0.25f,
       false},
      {"disabled groups do nothing", {{true, 0.1f, false, false, false}}, 1, true},
  };
  for (const Case& c : cases) {
    Chain chain(c.groups);
    EXPECT_NEAR(CanvasGroup::EffectiveAlpha(*chain.leaf), c.alpha, 1e-6f) << c.name;
    EXPECT_NEAR(chain.image->drawColor().a, 0.8f * c.alpha, 1e-6f) << c.name;
    EXPECT_EQ(glm::vec3(chain.image->drawColor()), glm::vec3(1, 0.5f, 0.25f)) << c.name;
    EXPECT_EQ(chain.button->IsInteractable(), c.interactive) << c.name;

    // Clicking the button through the input system reaches onClick only when interactive.
    int clicks = 0;
    chain.button->onClick.Add([&] { ++clicks; });
    UiInput& input = chain.runtime.System<UiInput>();
    input.PointerDown({540, 960});
    EXPECT_EQ(chain.button->isPressed(), c.interactive) << c.name;
    input.PointerUp({540, 960});
    EXPECT_EQ(clicks, c.interactive ? 1 : 0) << c.name;
  }
}

TEST(CanvasGroups, AlphaIsClamped) {
  Runtime runtime;
  auto* g = runtime.CreateScene("s").CreateGameObject("g")->AddComponent<CanvasGroup>();
  // NaN maps to 0, so a bad fade computation hides the group instead of spreading through the
  // product of alphas.
  const std::vector<std::pair<float, float>> cases = {{-1, 0}, {0.3f, 0.3f}, {2, 1}, {std::nanf(""), 0}};
  for (auto [in, out] : cases) {
    g->SetAlpha(in);
    EXPECT_EQ(g->alpha(), out) << in;
  }
}

// A popup fades in: while its group is not interactable its toggle ignores clicks, and turning the group
// back on restores them without touching the toggle itself.
TEST(CanvasGroups, ReenablingAGroupRestoresItsControls) {
  test::UiScene ui;
  GameObject* popup = &ui.Element("popup")->gameObject();
  auto* group = popup->AddComponent<CanvasGroup>();
  GameObject* toggleObject = &ui.Element("toggle", popup)->gameObject();
  toggleObject->AddComponent<Image>();
  auto* toggle = toggleObject->AddComponent<Toggle>();
  std::vector<bool> changes;
  toggle->onValueChanged.Add([&](bool on) { changes.push_back(on); });
  UiInput& input = ui.runtime.System<UiInput>();

  group->interactable = false;
  input.PointerDown({540, 960});
  input.PointerUp({540, 960});
  // A new toggle starts on, so still being on means the click was ignored.
  EXPECT_TRUE(toggle->isOn());
  group->interactable = true;
  input.PointerDown({540, 960});
  input.PointerUp({540, 960});
  EXPECT_FALSE(toggle->isOn());
  // One entry proves that the blocked click raised no event and was not replayed later.
  EXPECT_EQ(changes, std::vector<bool>{false});
}

}  // namespace
}  // namespace engine
