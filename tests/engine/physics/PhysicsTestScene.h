// A runtime with one scene and helpers to put colliders and bodies in it, for the physics tests.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"

namespace physics_test {

// The helpers build on Object and return the new component, so a test can adjust it further. The
// runtime is declared first because members are initialised in that order and both references are
// drawn from it.
struct TestScene {
  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("physics");
  engine::PhysicsWorld& world = runtime.System<engine::PhysicsWorld>();

  engine::GameObject* Object(const std::string& name, const glm::vec3& position,
                             const char* layer = "Default", engine::GameObject* parent = nullptr) {
    engine::GameObject* go = scene.CreateGameObject(name, parent);
    // Set before the callers add a collider, so that tests can query a fresh collider where it
    // stands without a Step.
    go->transform().SetPosition(position);
    go->SetLayer(engine::LayerMask::NameToLayer(layer));
    return go;
  }
  // The size is the full edge length: 1 reaches 0.5 to each side.
  engine::BoxCollider* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                           const char* layer = "Default") {
    auto* c = Object(name, position, layer)->AddComponent<engine::BoxCollider>();
    c->SetSize(size);
    return c;
  }
  engine::SphereCollider* Sphere(const std::string& name, const glm::vec3& position, float radius,
                                 const char* layer = "Default") {
    auto* c = Object(name, position, layer)->AddComponent<engine::SphereCollider>();
    c->SetRadius(radius);
    return c;
  }
  // The radius runs from centre to corner, and the height is centred on the position: at y = -1 a
  // height of 2 puts the top at 0.
  engine::HexPrismCollider* Hex(
      const std::string& name, const glm::vec3& position, float radius, float height,
      const char* layer = "Walkable",
      engine::HexPrismCollider::Orientation orientation = engine::HexPrismCollider::Orientation::FlatTop) {
    auto* c = Object(name, position, layer)->AddComponent<engine::HexPrismCollider>();
    c->SetRadius(radius);
    c->SetHeight(height);
    c->SetOrientation(orientation);
    return c;
  }
  // A capsule body standing with its feet at `feet`.
  engine::Rigidbody* Character(const std::string& name, const glm::vec3& feet, float radius = 0.4f,
                               float height = 1.8f, bool kinematic = true) {
    engine::GameObject* go = Object(name, feet, "Player");
    go->SetTag("Player");
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(radius);
    capsule->SetHeight(height);
    // Lifts the capsule by half its height, 0.9 for 1.8, so the object's position is at its lowest
    // point.
    capsule->SetCenter({0, height * 0.5f, 0});
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(kinematic);
    body->SetUseGravity(false);
    return body;
  }
  // Each step advances 0.02 seconds, a figure that the tests' own velocity sums repeat.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) world.Simulate(0.02f);
  }
};

}  // namespace physics_test
