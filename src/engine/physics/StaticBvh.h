// A compact bounding-volume hierarchy over colliders that do not move, built in one go with the surface
// area heuristic and stored four children to a node: each node is two cache lines holding its children's
// boxes coordinate by coordinate, and the leaves' primitives lie side by side. A walk is bound by memory
// latency, so a shallow tree of wide nodes is what makes a ray among tens of thousands of tiles cost a
// fraction of a microsecond. It is never edited in place: a removed primitive is only switched off, and
// the broad phase rebuilds the whole tree when enough has changed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/Bounds.h"
#include "engine/physics/BvhTraversal.h"
#include "engine/physics/Shape.h"

namespace engine::phys {

// What the broad phase files for a collider: the caller's index and object for it, and its shape, so that
// a query finds everything it needs in one place.
struct BroadItem {
  std::uint32_t id = 0;
  void* owner = nullptr;
  WorldShape shape;
};

class StaticBvh {
 public:
  struct Prim {
    Bounds box;
    std::uint64_t bits = 0;  // 0 once killed
    BroadItem item;
  };

  // Builds over `prims`, which the tree keeps in its own (leaf) order.
  void Build(std::vector<Prim> prims);
  void Clear();

  int PrimCount() const { return static_cast<int>(prims_.size()); }
  int LiveCount() const { return PrimCount() - dead_; }
  const Prim& prim(int index) const { return prims_[static_cast<std::size_t>(index)]; }
  void Kill(int index);
  // A new shape inside the primitive's box (the box stays).
  void SetShape(int index, const WorldShape& shape) {
    prims_[static_cast<std::size_t>(index)].item.shape = shape;
  }
  // Levels of nodes, for tests and diagnostics.
  int Depth() const;

  // visit(prim) for live primitives whose box overlaps `box`; returning false stops.
  template <class Visit>
  void Query(const Bounds& box, Visit&& visit) const;
  // visit(prim, maxDistance&) for live primitives whose grown box the ray meets, nearest nodes first; the
  // visitor may shorten maxDistance; returning false stops.
  template <class Visit>
  void Raycast(const RayProbe& ray, float maxDistance, Visit&& visit) const;

 private:
  static constexpr int kWidth = 4;
  static constexpr float kEmpty = 3e38f;

  // Four children: their boxes by coordinate, then what each is.
  struct alignas(64) Node {
    float minX[kWidth], minY[kWidth], minZ[kWidth];
    float maxX[kWidth], maxY[kWidth], maxZ[kWidth];
    std::int32_t index[kWidth];  // an inner child's node, a leaf's first primitive
    std::int32_t count[kWidth];  // 0 for an inner child, the primitives of a leaf, -1 for no child
  };
  // The binary tree of the build, before it is folded into four-wide nodes.
  struct BuildNode {
    Bounds box;
    int first = 0;
    int count = 0;
    int left = -1;
    int right = -1;
  };
  // A node or a leaf waiting in a walk.
  struct Pending {
    std::int32_t index;
    std::int32_t count;
    float enter;
  };

  int Subdivide(std::vector<BuildNode>& build, int first, int count);
  int Collapse(const std::vector<BuildNode>& build, int at);
  void Prefetch(std::int32_t index, std::int32_t count) const {
    if (count == 0) {
      const char* p = reinterpret_cast<const char*>(&nodes_[static_cast<std::size_t>(index)]);
      __builtin_prefetch(p);
      __builtin_prefetch(p + 64);
    } else {
      __builtin_prefetch(&boxes_[static_cast<std::size_t>(index)]);
    }
  }

  bool empty_ = true;
  Bounds rootBox_;
  std::vector<Node> nodes_;  // the root first
  std::vector<Prim> prims_;
  // The primitives' boxes again, packed, for the walk; a killed primitive's box is moved out of the way
  // (and its bits tell it is gone).
  std::vector<Bounds> boxes_;
  int dead_ = 0;
  mutable std::vector<std::int32_t> stack_;
  mutable std::vector<Pending> rayStack_;
};

template <class Visit>
void StaticBvh::Query(const Bounds& box, Visit&& visit) const {
  if (empty_ || !rootBox_.Intersects(box)) return;
  stack_.clear();
  stack_.push_back(0);
  while (!stack_.empty()) {
    const Node& node = nodes_[static_cast<std::size_t>(stack_.back())];
    stack_.pop_back();
    for (int k = 0; k < kWidth; ++k) {
      const std::int32_t count = node.count[k];
      if (count < 0) continue;
      if (node.minX[k] > box.max.x || node.maxX[k] < box.min.x || node.minY[k] > box.max.y ||
          node.maxY[k] < box.min.y || node.minZ[k] > box.max.z || node.maxZ[k] < box.min.z) {
        continue;
      }
      if (count == 0) {
        Prefetch(node.index[k], 0);
        stack_.push_back(node.index[k]);
        continue;
      }
      for (std::int32_t i = node.index[k], end = i + count; i < end; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (boxes_[at].Intersects(box) && prims_[at].bits != 0 && !visit(prims_[at])) return;
      }
    }
  }
}

template <class Visit>
void StaticBvh::Raycast(const RayProbe& ray, float maxDistance, Visit&& visit) const {
  float enter;
  if (empty_ || !ray.Hits(rootBox_, maxDistance, enter)) return;
  rayStack_.clear();
  rayStack_.push_back({0, 0, enter});
  while (!rayStack_.empty()) {
    const Pending next = rayStack_.back();
    rayStack_.pop_back();
    if (next.enter > maxDistance) continue;
    if (next.count > 0) {
      for (std::int32_t i = next.index, end = i + next.count; i < end; ++i) {
        const auto at = static_cast<std::size_t>(i);
        float e;
        if (ray.Hits(boxes_[at], maxDistance, e) && prims_[at].bits != 0 && !visit(prims_[at], maxDistance)) {
          return;
        }
      }
      continue;
    }
    const Node& node = nodes_[static_cast<std::size_t>(next.index)];
    // The four slab tests side by side, in a form the compiler turns into vector operations.
    float tMin[kWidth];
    float tMax[kWidth];
    for (int k = 0; k < kWidth; ++k) {
      const float x1 = (node.minX[k] - ray.grow.x) * ray.invDir.x - ray.originScaled.x;
      const float x2 = (node.maxX[k] + ray.grow.x) * ray.invDir.x - ray.originScaled.x;
      const float y1 = (node.minY[k] - ray.grow.y) * ray.invDir.y - ray.originScaled.y;
      const float y2 = (node.maxY[k] + ray.grow.y) * ray.invDir.y - ray.originScaled.y;
      const float z1 = (node.minZ[k] - ray.grow.z) * ray.invDir.z - ray.originScaled.z;
      const float z2 = (node.maxZ[k] + ray.grow.z) * ray.invDir.z - ray.originScaled.z;
      tMin[k] = std::max(std::max(std::min(x1, x2), std::min(y1, y2)), std::max(std::min(z1, z2), 0.0f));
      tMax[k] =
          std::min(std::min(std::max(x1, x2), std::max(y1, y2)), std::min(std::max(z1, z2), maxDistance));
    }
    Pending hit[kWidth];
    int hits = 0;
    for (int k = 0; k < kWidth; ++k) {
      if (node.count[k] < 0 || tMin[k] > tMax[k]) continue;
      // Kept sorted farthest first, so that the nearest ends on top of the stack.
      const Pending p{node.index[k], node.count[k], tMin[k]};
      Prefetch(p.index, p.count);
      int at = hits++;
      while (at > 0 && hit[at - 1].enter < p.enter) {
        hit[at] = hit[at - 1];
        --at;
      }
      hit[at] = p;
    }
    for (int k = 0; k < hits; ++k) rayStack_.push_back(hit[k]);
  }
}

}  // namespace engine::phys
