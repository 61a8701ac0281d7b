// The unlock zones of one tile, at most one per side, created the first time a side's unlock data is
// linked: each under its own pivot turned toward that side, offset from the tile's centre. The tile
// drives them through ITileUnlockZoneGroup.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/content/FieldReaders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "game/unlock/TileUnlockZone.h"
#include "game/world/ITileUnlockZoneGroup.h"
#include "game/world/WorldContent.h"

namespace pellora {

// Keeps a tile's zones as pairs of side and zone reference in a short list that is searched in
// order. LinkDataByDirection creates a side's zone on first use, while the activate, deactivate
// and unlock calls by direction expect it to exist and log an error otherwise. Inject has to come
// before the first link, because zones are instantiated through the container. A derived group
// supplies the pivot angle of each side.
template <class TDirection>
class TileUnlockZoneGroup : public engine::Component,
                            public engine::di::Injectable,
                            public ITileUnlockZoneGroup<TDirection> {
 public:
  using Zone = TileUnlockZone<TDirection>;

  // Authored.
  const engine::ObjectTemplate* m_TileUnlockZoneTemplate = nullptr;
  // Applied to the zone under its turned pivot, so one offset serves all sides.
  glm::vec3 m_OffsetLocalPos{0.0f};

  // Room for the six sides of a hexagonal tile, so that adding their zones does not reallocate the
  // list.
  TileUnlockZoneGroup() { unlockZoneParts.reserve(6); }

  // Only the address is kept, so the container must live as long as zones may still be created.
  void Inject(const engine::di::Container& diContainer) override { container = &diContainer; }

  // Degrees about the vertical axis of the pivot of a side's zone.
  virtual float GetRotationByDirection(TDirection direction) const = 0;

  void DeactivateAll() override {
    for (auto& part : unlockZoneParts) {
      // A reference that no longer yields a zone is passed over.
      if (Zone* zone = part.second.Get()) zone->Deactivate();
    }
  }

  void ActivateByDirection(TDirection direction) override {
    // The false marks an activation during play, not one that restores saved state.
    if (Zone* zone = FindOrReport(direction)) zone->Activate(false);
  }

  void DeactivateByDirection(TDirection direction) override {
    if (Zone* zone = FindOrReport(direction)) zone->Deactivate();
  }

  void UnlockByDirection(TDirection direction, bool isInitializing) override {
    // Unlocks directly: neither the payment nor an earlier unlock is checked here.
    if (Zone* zone = FindOrReport(direction)) zone->OnUnlock(isInitializing);
  }

  void LinkDataByDirection(TDirection direction, UnlockData<TDirection>& unlockData) override {
    Zone* zone = Find(direction);
    // The first data linked to a side creates its zone, and later data for that side joins it. If
    // creation fails, the reason has been logged and the data stays unregistered.
    if (zone == nullptr) zone = CreateUnlockZonePart(direction, GetRotationByDirection(direction));
    if (zone != nullptr) zone->RegisterUnlockData(unlockData);
  }

  void CollectLockedZoneUnlockDatas(std::vector<const UnlockData<TDirection>*>& out) const override {
    for (const auto& part : unlockZoneParts) {
      const Zone* zone = part.second.Get();
      // Zones already unlocked contribute nothing. Results are appended to what the list already
      // holds, as pointers to data the zones do not own.
      if (zone == nullptr || zone->IsUnlocked()) continue;
      for (const UnlockData<TDirection>* data : zone->UnlockDatas()) out.push_back(data);
    }
  }

  // The zone of a side, or none while that side was never linked.
  Zone* Find(TDirection direction) const {
    for (const auto& part : unlockZoneParts) {
      if (part.first == direction) return part.second.Get();
    }
    return nullptr;
  }

  // A new, deactivated zone under a pivot turned `rotation` degrees about the vertical axis.
  Zone* CreateUnlockZonePart(TDirection direction, float rotation) {
    if (m_TileUnlockZoneTemplate == nullptr || container == nullptr) {
      engine::Log::Error("[TileUnlockZoneGroup] '" + gameObject().name() +
                         "' has no zone template (or was not injected); no zone for " + DirectionName(direction) + ".");
      return nullptr;
    }
    engine::GameObject* pivot = gameObject().scene().CreateGameObject("Pivot", &gameObject());
    pivot->transform().SetLocalPosition(glm::vec3(0.0f));
    pivot->transform().SetLocalScale(glm::vec3(1.0f));
    pivot->transform().SetRotation(engine::Transform::EulerToQuaternion(glm::vec3(0.0f, rotation, 0.0f)));
    engine::GameObject* instance = container->Instantiate(*m_TileUnlockZoneTemplate, gameObject().scene(), pivot);
    // The zone component may sit below the root of the template, so the whole instance is
    // searched.
    Zone* zone = instance != nullptr ? instance->GetComponentInChildren<Zone>(true) : nullptr;
    if (zone == nullptr) {
      engine::Log::Error("[TileUnlockZoneGroup] The zone template '" + m_TileUnlockZoneTemplate->name() +
                         "' holds no tile unlock zone of this direction kind.");
      return nullptr;
    }
    zone->transform().SetLocalPosition(m_OffsetLocalPos);
    // Must be set before data is registered: the hexagonal zone builds its save keys from the
    // direction while it loads its progress.
    zone->m_Direction = direction;
    // The zone is switched off and placed before it enters the list, so Find never answers one
    // that is half set up.
    zone->Deactivate();
    unlockZoneParts.emplace_back(direction, engine::Ref<Zone>(zone));
    return zone;
  }

  // Looks the value up in the enum's name table; a value without a name is given as its number, so
  // that a message can still identify it.
  static std::string DirectionName(TDirection direction) {
    for (const auto& [name, value] : engine::content::EnumNames<TDirection>::values) {
      if (value == direction) return name;
    }
    return std::to_string(static_cast<int>(direction));
  }

 protected:
  const engine::di::Container* container = nullptr;
  // Pairs stand in the order the sides were first linked, and LinkDataByDirection searches before
  // it creates, which keeps one zone per side.
  std::vector<std::pair<TDirection, engine::Ref<Zone>>> unlockZoneParts;

 private:
  // Used where a missing zone is an error; Find itself answers null without logging.
  Zone* FindOrReport(TDirection direction) const {
    Zone* zone = Find(direction);
    if (zone == nullptr)
      engine::Log::Error("The given key '" + DirectionName(direction) + "' was not present in the dictionary.");
    return zone;
  }
};

}  // namespace pellora
