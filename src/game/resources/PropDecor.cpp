#include "game/resources/PropDecor.h"

#include <typeinfo>

#include "engine/di/Container.h"
#include "game/world/Random.h"

namespace pellora {

bool PropDecor::IsUnderTrack(const engine::GameObject& object) {
  // Track pieces live in the transport module, which builds on this one: they are recognised by type name.
  for (const engine::GameObject* o = &object; o != nullptr; o = o->parentObject()) {
    for (const auto& component : o->components()) {
      const engine::Component& c = *component;
      if (engine::di::TypeName(typeid(c)) == "pellora::Track") return true;
    }
  }
  return false;
}

void PropDecor::Awake() {
  if (IsUnderTrack(gameObject())) return;
  if (Random::Range(0.0f, 1.0f) >= ShowChance || m_Props.empty()) return;
  engine::GameObject* prop = m_Props[static_cast<std::size_t>(Random::Range(0, static_cast<int>(m_Props.size())))];
  if (prop != nullptr) prop->SetActive(true);
}

}  // namespace pellora
