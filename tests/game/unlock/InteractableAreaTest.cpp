/*
 * Tests an area that can be activated, entered and left, together with the marker it shows.
 * AreaFixture holds the mapping service, container, runtime and pool manager, and its Area method
 * records the area's events in activations, entered and exited. The tests cover three kinds of
 * visual: none, one authored in the scene, and one taken from a pool through a template. Entering
 * and leaving are driven by calling OnEnter and OnExit directly, and the marker's swelling by
 * advancing the clock.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Runtime.h"
#include "engine/di/Container.h"
#include "engine/render/MeshRenderer.h"
#include "game/resources/PoolManager.h"
#include "game/unlock/InteractableArea.h"
#include "game/unlock/InteractableVisual.h"
#include "game/world/MappedObject.h"
#include "game/world/MappingManager.h"
#include "support/TempDir.h"

using pellora::InteractableArea;
using pellora::InteractableVisual;

namespace {

class AreaFixture {
 public:
  // The mapping is bound before anything is built, since Build injects from this container.
  AreaFixture() : mapping(10.0f, 1.0f) {
    container.BindInstance<pellora::MappingManager>(mapping);
    scene = &runtime.CreateScene("Game", 1);
    pools = Build("Pools", [](engine::GameObject& o) { o.AddComponent<pellora::PoolManager>(); })
                ->GetComponent<pellora::PoolManager>();
  }

  // An object filled by `fill`, injected before it wakes.
  engine::GameObject* Build(const std::string& name, const std::function<void(engine::GameObject&)>& fill) {
    engine::GameObject* object = scene->CreateGameObject(name, nullptr, false);
    fill(*object);
    container.InjectGameObject(*object);
    object->SetActive(true);
    return object;
  }

  // The setup runs inside Build, before injection and waking, so the area already knows its visual
  // when it wakes. The listeners come afterwards and record only what the test itself causes.
  InteractableArea* Area(const std::function<void(InteractableArea&)>& setup = {}) {
    engine::GameObject* object = Build("Area", [&](engine::GameObject& o) {
      o.AddComponent<pellora::MappedObject>();
      auto* area = o.AddComponent<InteractableArea>();
      if (setup) setup(*area);
    });
    auto* area = object->GetComponent<InteractableArea>();
    area->OnAreaActivated.Add([this](bool init) { activations.push_back(init); });
    area->OnAreaEntered.Add([this] { ++entered; });
    area->OnAreaExited.Add([this] { ++exited; });
    return area;
  }

  testing_support::TempDir dir;
  // The services outlive the scene, whose areas unregister when destroyed.
  pellora::MappingManager mapping;
  engine::di::Container container;
  engine::Runtime runtime;
  engine::Scene* scene = nullptr;
  pellora::PoolManager* pools = nullptr;
  // Holds the flag passed to each activation, so it gives both the number of activations and
  // whether each was an initial one.
  std::vector<bool> activations;
  int entered = 0;
  int exited = 0;
};

void FillVisual(engine::GameObject& o) {
  o.AddComponent<engine::MeshRenderer>();
  o.AddComponent<InteractableVisual>();
}

}  // namespace

TEST(InteractableArea, WithoutVisualStillReactsOnceActivated) {
  AreaFixture f;
  auto* area = f.Area();
  EXPECT_EQ(area->VisualKind(), InteractableArea::InteractableAreaVisualKind::None);
  // The area has not been activated yet, so both calls must be swallowed without an event.
  area->OnEnter();
  area->OnExit();
  EXPECT_EQ(f.entered, 0) << "entering a deactivated area raises nothing";
  EXPECT_EQ(f.exited, 0);

  area->Activate(true);
  EXPECT_TRUE(area->IsActive());
  // Registration with the mapping follows the active state: Activate registers the MappedObject
  // and Deactivate takes it out again.
  EXPECT_TRUE(area->GetComponent<pellora::MappedObject>()->IsRegistered());
  EXPECT_EQ(f.activations, std::vector<bool>{true});
  area->OnEnter();
  area->OnExit();
  EXPECT_EQ(f.entered, 1);
  EXPECT_EQ(f.exited, 1);

  area->Deactivate();
  EXPECT_FALSE(area->GetComponent<pellora::MappedObject>()->IsRegistered());
  area->OnEnter();
  EXPECT_EQ(f.entered, 1);
}

TEST(InteractableArea, AnAuthoredVisualIsShownAndHiddenInPlace) {
  AreaFixture f;
  auto* visual = f.Build("Marker", FillVisual)->GetComponent<InteractableVisual>();
  auto* area = f.Area([visual](InteractableArea& a) { a.interactableVisual = visual; });
  EXPECT_EQ(area->VisualKind(), InteractableArea::InteractableAreaVisualKind::ObjectInstance);
  auto* renderer = visual->GetComponent<engine::MeshRenderer>();

  // The second round shows that hiding loses nothing: the same visual is shown again under the
  // same parent. Only the renderer is switched, the object stays with the area.
  for (int round = 0; round < 2; ++round) {
    area->Activate(false);
    EXPECT_EQ(area->CurrentVisual(), visual);
    EXPECT_EQ(visual->transform().parent(), &area->transform());
    EXPECT_TRUE(renderer->enabled());
    area->Deactivate();
    EXPECT_FALSE(renderer->enabled());
    EXPECT_EQ(area->CurrentVisual(), visual) << "an authored visual stays with its area";
  }
  area->Activate(false);
  area->Activate(false);
  // Two activations from the rounds and two from the repeated calls: activating an area that is
  // already active still raises the event.
  EXPECT_EQ(f.activations.size(), 4u);
  // The pool object and the area. The marker was a root too until the area took it as a child, so
  // a third root would mean an extra marker.
  EXPECT_EQ(f.scene->roots().size(), 2u) << "no marker was created";
}

TEST(InteractableArea, APooledVisualGoesBackToThePoolAndIsTakenAgain) {
  AreaFixture f;
  // The template runs FillVisual on each object it creates, so a pooled marker has the same
  // components as the authored one.
  engine::FunctionTemplate marker("Marker", FillVisual);
  auto* area = f.Area([&marker](InteractableArea& a) { a.interactableVisualTemplate = &marker; });
  EXPECT_EQ(area->VisualKind(), InteractableArea::InteractableAreaVisualKind::TemplateInstance);

  area->Activate(false);
  InteractableVisual* first = area->CurrentVisual();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform().parent(), &area->transform());
  area->Activate(false);
  EXPECT_EQ(area->CurrentVisual(), first) << "activated twice keeps one visual";

  // Unlike an authored visual, a pooled one leaves the area: CurrentVisual becomes null and the
  // object is switched off rather than destroyed, which is why first can still be read.
  area->Deactivate();
  EXPECT_EQ(area->CurrentVisual(), nullptr);
  EXPECT_FALSE(first->gameObject().activeSelf()) << "back in the pool";
  area->Activate(false);
  ASSERT_NE(area->CurrentVisual(), nullptr);
  EXPECT_TRUE(area->CurrentVisual()->gameObject().activeInHierarchy());
}

TEST(InteractableArea, TheMarkerSwellsWhileInsideAndLeavingRestartsFromTheCurrentScale) {
  AreaFixture f;
  auto* visual = f.Build("Marker", [](engine::GameObject& o) {
                    // The scale is set before the visual wakes. A base other than 1 shows that the
                    // swell multiplies the authored scale: 2.0 * 1.15 = 2.3.
                    o.transform().SetLocalScale(glm::vec3(2.0f));
                    FillVisual(o);
                  })->GetComponent<InteractableVisual>();
  auto* area = f.Area([visual](InteractableArea& a) { a.interactableVisual = visual; });
  area->Activate(false);
  EXPECT_FLOAT_EQ(visual->transform().localScale().x, 2.0f);

  area->OnEnter();
  f.runtime.Advance(0.2);
  EXPECT_FLOAT_EQ(visual->transform().localScale().x, 2.0f * 1.15f);

  area->OnExit();
  f.runtime.Advance(0.2);
  EXPECT_FLOAT_EQ(visual->transform().localScale().x, 2.0f);

  area->OnEnter();
  // A quarter of the 0.2 s allowed above, so the scale is caught somewhere between 2.0 and 2.3.
  f.runtime.Advance(0.05);
  const float midway = visual->transform().localScale().x;
  EXPECT_GT(midway, 2.0f);
  EXPECT_LT(midway, 2.3f);
  area->OnExit();
  EXPECT_FLOAT_EQ(visual->transform().localScale().x, midway) << "the way back starts where the swell stood";
  // One frame at 60 per second: enough to see the scale shrink, too short to reach the base again.
  f.runtime.Advance(1.0 / 60.0);
  EXPECT_LT(visual->transform().localScale().x, midway);
  EXPECT_GT(visual->transform().localScale().x, 2.0f);
  f.runtime.Advance(0.2);
  EXPECT_FLOAT_EQ(visual->transform().localScale().x, 2.0f);
}
