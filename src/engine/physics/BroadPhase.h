// Where the world's colliders are filed by their bounding boxes, so that a query only looks at the few
// near it. Still colliders (the tiles, the props on them) live in compact StaticBvh trees, one per filter
// group (layer and trigger flag), so that a ray for walkable ground never walks through the props; colliders
// of bodies, colliders that moved lately and colliders added since the last build live in a DynamicTree.
// When enough still colliders have gathered in the dynamic tree, or enough of the static trees is switched
// off, the static trees are rebuilt from everything that has settled.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/DynamicTree.h"
#include "engine/physics/Shape.h"
#include "engine/physics/StaticBvh.h"

namespace engine::phys {

class BroadPhase {
 public:
  // `id` is the caller's index for the collider (dense, reused after Remove). `moving` marks colliders of
  // bodies, which get fat boxes and never join the static trees. `step` is the caller's step count:
  // changes up to the step after a collider was added are part of setting it up, later ones are moves.
  void Add(std::uint32_t id, void* owner, const WorldShape& shape, const Bounds& box, std::uint64_t bits,
           bool moving, std::int64_t step);
  void Remove(std::uint32_t id);
  void Update(std::uint32_t id, const WorldShape& shape, const Bounds& box, std::uint64_t bits, bool moving,
              std::int64_t step);
  // Rebuilds the static trees when worthwhile; called before queries and steps.
  void Refresh(std::int64_t step);

  int StaticTreeCount() const;
  int DynamicTreeCount() const { return tree_.LeafCount(); }
  int RebuildCount() const { return rebuilds_; }

  // visit(item, still) for every collider whose box overlaps `box` and whose bits meet `bits`; `still`
  // says it comes from a static tree (so it is no body's). Returning false stops.
  template <class Visit>
  void Query(const Bounds& box, std::uint64_t bits, Visit&& visit) const {
    for (const Group& g : groups_) {
      if ((g.bits & bits) == 0) continue;
      bool go = true;
      g.bvh.Query(box, [&](const StaticBvh::Prim& p) { return go = visit(p.item, true); });
      if (!go) return;
    }
    tree_.Query(box, bits, [&](std::uint32_t id) { return visit(entries_[id].item, false); });
  }
  // visit(item, still, maxDistance&) for colliders whose grown box the ray meets within maxDistance, which
  // the visitor may shorten. Returning false stops.
  template <class Visit>
  void Raycast(const RayProbe& ray, std::uint64_t bits, float maxDistance, Visit&& visit) const {
    for (const Group& g : groups_) {
      if ((g.bits & bits) == 0) continue;
      bool go = true;
      g.bvh.Raycast(ray, maxDistance, [&](const StaticBvh::Prim& p, float& max) {
        go = visit(p.item, true, max);
        maxDistance = max;
        return go;
      });
      if (!go) return;
    }
    tree_.Raycast(ray, bits, maxDistance,
                  [&](std::uint32_t id, float& max) { return visit(entries_[id].item, false, max); });
  }

 private:
  struct Entry {
    int group = -1;       // static tree
    int prim = -1;        // index in it
    int leaf = -1;        // leaf of the dynamic tree
    int settleSlot = -1;  // index in settling_ while a still collider waits in the dynamic tree
    bool moving = false;
    std::int64_t changedAt = 0;  // step of the last move, for still colliders
    std::int64_t addedAt = 0;
    std::uint64_t bits = 0;
    Bounds box;  // exact
    BroadItem item;
  };
  struct Group {
    std::uint64_t bits;
    StaticBvh bvh;
  };

  Entry& At(std::uint32_t id);
  void AddToSettling(std::uint32_t id);
  void RemoveFromSettling(std::uint32_t id);
  void Kill(Entry& e);
  void Rebuild(std::int64_t step);

  std::vector<Entry> entries_;
  std::vector<std::uint32_t> settling_;  // still colliders in the dynamic tree
  std::vector<Group> groups_;
  DynamicTree tree_;
  int rebuilds_ = 0;
  int staticPrims_ = 0;  // primitives in the static trees, dead ones included
  int staticDead_ = 0;
  std::int64_t lastCheck_ = -1;
  bool dirty_ = false;  // still colliders added or removed since the last check
};

}  // namespace engine::phys
