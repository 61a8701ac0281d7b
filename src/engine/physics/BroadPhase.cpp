/*
 * Files each collider by its bounding box, either as a primitive in one of the static trees or as
 * a leaf in the dynamic one. A still collider starts in the dynamic tree and waits in settling_
 * until Refresh finds enough settled ones to call Rebuild, which moves them into static trees
 * grouped by filter bits. An Update that outgrows its static box, or changes bits or moving, sends
 * it back. An entry's prim, leaf and settleSlot say where it is filed, so they must change
 * together with the trees and the list.
 */
#include "engine/physics/BroadPhase.h"

#include <algorithm>
#include <limits>

namespace engine::phys {
namespace {

// A still collider that moved counts as settled again after this many steps without moving.
constexpr std::int64_t kSettleSteps = 30;
// Halved so that `step - changedAt` cannot overflow for ordinary step counts; the difference is
// still huge, so a collider that never moved counts as settled at once.
constexpr std::int64_t kNeverMoved = std::numeric_limits<std::int64_t>::min() / 2;

// The margin follows the largest extent and is the same on each axis: a largest extent of 2 gives
// 0.05 + 0.5 = 0.55.
Bounds Fatten(const Bounds& box) {
  glm::vec3 e = box.extents();
  float margin = 0.05f + 0.25f * std::max(e.x, std::max(e.y, e.z));
  return box.Expanded(glm::vec3(margin));
}

}  // namespace

// Growing entries_ can relocate it, so a reference returned earlier must not be used after a call
// with a larger id.
BroadPhase::Entry& BroadPhase::At(std::uint32_t id) {
  if (id >= entries_.size()) entries_.resize(id + 1);
  return entries_[id];
}

int BroadPhase::StaticTreeCount() const {
  return staticPrims_ - staticDead_;
}

void BroadPhase::AddToSettling(std::uint32_t id) {
  Entry& e = At(id);
  if (e.settleSlot >= 0) return;
  e.settleSlot = static_cast<int>(settling_.size());
  settling_.push_back(id);
}

void BroadPhase::RemoveFromSettling(std::uint32_t id) {
  Entry& e = At(id);
  if (e.settleSlot < 0) return;
  // The last id fills the gap, which keeps removal constant-time but does not preserve order. If
  // the removed id is itself the last, the final reset to -1 still wins.
  std::uint32_t last = settling_.back();
  settling_[static_cast<std::size_t>(e.settleSlot)] = last;
  entries_[last].settleSlot = e.settleSlot;
  settling_.pop_back();
  e.settleSlot = -1;
}

// Switches the primitive off inside its tree without taking it out; the slot stays counted in
// staticPrims_ until the next Rebuild. The entry must have a valid group and prim.
void BroadPhase::Kill(Entry& e) {
  groups_[static_cast<std::size_t>(e.group)].bvh.Kill(e.prim);
  ++staticDead_;
  e.group = -1;
  e.prim = -1;
  dirty_ = true;
}

void BroadPhase::Add(std::uint32_t id, void* owner, const WorldShape& shape, const Bounds& box,
                     std::uint64_t bits, bool moving, std::int64_t step) {
  Entry& e = At(id);
  e = Entry{};
  e.moving = moving;
  e.changedAt = kNeverMoved;
  e.addedAt = step;
  e.bits = bits;
  e.box = box;
  e.item = {id, owner, shape};
  e.leaf = tree_.Insert(moving ? Fatten(box) : box, id, bits);
  if (!moving) {
    AddToSettling(id);
    dirty_ = true;
  }
}

void BroadPhase::Remove(std::uint32_t id) {
  Entry& e = At(id);
  if (e.prim >= 0) Kill(e);
  if (e.leaf >= 0) tree_.Remove(e.leaf);
  RemoveFromSettling(id);
  e = Entry{};
}

void BroadPhase::Update(std::uint32_t id, const WorldShape& shape, const Bounds& box, std::uint64_t bits,
                        bool moving, std::int64_t step) {
  Entry& e = At(id);
  // A collider added at step 10 may change at step 11 without counting as moved; from step 12 on,
  // a different box does.
  const bool moved = (box.min != e.box.min || box.max != e.box.max) && step > e.addedAt + 1;
  e.box = box;
  e.item.shape = shape;
  if (e.prim >= 0) {
    StaticBvh& bvh = groups_[static_cast<std::size_t>(e.group)].bvh;
    // The tree's structure can stay as built while the new box lies inside the stored one, so only
    // the shape is replaced.
    if (!moving && bits == e.bits && bvh.prim(e.prim).box.Contains(box)) {
      bvh.SetShape(e.prim, shape);
      return;
    }
    // Leaves the static tree for the dynamic one until it has settled again.
    Kill(e);
    e.moving = moving;
    e.bits = bits;
    if (moved) e.changedAt = step;
    e.leaf = tree_.Insert(Fatten(box), id, bits);
    if (!moving) AddToSettling(id);
    return;
  }
  if (e.leaf < 0) return;
  if (moved) e.changedAt = step;
  // While the box stays inside the leaf's fat box, the tree needs no work. The old bits and moving
  // flag are compared here, so they may only be overwritten afterwards.
  if (!tree_.LeafBounds(e.leaf).Contains(box) || e.bits != bits || e.moving != moving) {
    tree_.Move(e.leaf, Fatten(box), bits);
  }
  e.bits = bits;
  if (moving != e.moving) {
    e.moving = moving;
    if (moving) {
      RemoveFromSettling(id);
    } else {
      AddToSettling(id);
    }
  }
}

void BroadPhase::Refresh(std::int64_t step) {
  if (step == lastCheck_ && !dirty_) return;
  lastCheck_ = step;
  dirty_ = false;
  const int live = StaticTreeCount();
  // With 4000 live primitives more than 500 settled colliders are needed; with 100 the floor of 64
  // applies, since 100 / 8 is only 12.
  const std::size_t threshold = static_cast<std::size_t>(std::max(64, live / 8));
  const bool manyDead = staticDead_ > std::max(256, staticPrims_ / 4);
  // The list's size bounds the number of settled colliders, so a short list spares the scan below.
  if (settling_.size() <= threshold && !manyDead) return;
  std::size_t settled = 0;
  for (std::uint32_t id : settling_) {
    if (step - entries_[id].changedAt >= kSettleSteps) ++settled;
  }
  if (settled > threshold || manyDead) Rebuild(step);
}

void BroadPhase::Rebuild(std::int64_t step) {
  // Everything live in the static trees, and every settled collider of the dynamic tree, sorted into
  // their filter groups.
  std::vector<std::pair<std::uint64_t, std::vector<StaticBvh::Prim>>> gathered;
  auto groupFor = [&](std::uint64_t bits) -> std::vector<StaticBvh::Prim>& {
    for (auto& [b, prims] : gathered) {
      if (b == bits) return prims;
    }
    gathered.emplace_back(bits, std::vector<StaticBvh::Prim>{});
    return gathered.back().second;
  };
  for (const Group& g : groups_) {
    for (int i = 0; i < g.bvh.PrimCount(); ++i) {
      const StaticBvh::Prim& p = g.bvh.prim(i);
      if (p.bits != 0) groupFor(p.bits).push_back(p);
    }
  }
  std::vector<std::uint32_t> stillSettling;
  for (std::uint32_t id : settling_) {
    Entry& e = entries_[id];
    if (step - e.changedAt < kSettleSteps) {
      stillSettling.push_back(id);
      continue;
    }
    StaticBvh::Prim p;
    p.box = e.box;  // exact: the dynamic tree's fat box would only cost precision
    p.bits = e.bits;
    p.item = e.item;
    groupFor(e.bits).push_back(p);
    tree_.Remove(e.leaf);
    e.leaf = -1;
    e.settleSlot = -1;
  }
  // The kept ids need their slots reset first, because AddToSettling ignores an entry whose slot
  // is not negative and the old slots refer to the cleared list.
  settling_.clear();
  for (std::uint32_t id : stillSettling) {
    entries_[id].settleSlot = -1;
    AddToSettling(id);
  }

  groups_.clear();
  staticPrims_ = 0;
  staticDead_ = 0;
  for (auto& [bits, prims] : gathered) {
    groups_.push_back(Group{bits, StaticBvh{}});
    Group& g = groups_.back();
    g.bvh.Build(std::move(prims));
    const int group = static_cast<int>(groups_.size() - 1);
    // Indices are read back from the built tree through the item's id, not assumed to match the
    // order in which the primitives were gathered.
    for (int i = 0; i < g.bvh.PrimCount(); ++i) {
      Entry& e = entries_[g.bvh.prim(i).item.id];
      e.group = group;
      e.prim = i;
    }
    staticPrims_ += g.bvh.PrimCount();
  }
  ++rebuilds_;
}

}  // namespace engine::phys
