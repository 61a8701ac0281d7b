// A dynamic bounding-volume tree: leaves are inserted, removed and moved one at a time in O(log n),
// kept balanced by rotations. The physics broad phase keeps moving colliders and freshly added ones here;
// the bulk of the static world lives in the compact StaticBvh. Each node carries the union of its leaves'
// filter bits so that a query skips whole subtrees of layers it does not want.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/Bounds.h"
#include "engine/physics/BvhTraversal.h"

namespace engine::phys {

class DynamicTree {
 public:
  static constexpr int kNull = -1;

  int Insert(const Bounds& box, std::uint32_t payload, std::uint64_t bits);
  void Remove(int leaf);
  void Move(int leaf, const Bounds& box, std::uint64_t bits);

  const Bounds& LeafBounds(int leaf) const { return nodes_[static_cast<std::size_t>(leaf)].box; }
  std::uint64_t LeafBits(int leaf) const { return nodes_[static_cast<std::size_t>(leaf)].bits; }
  std::uint32_t Payload(int leaf) const { return nodes_[static_cast<std::size_t>(leaf)].payload; }
  int LeafCount() const { return leafCount_; }
  int Height() const { return root_ == kNull ? 0 : nodes_[static_cast<std::size_t>(root_)].height; }
  // Structure checks for tests: parent links, heights, boxes and bits enclose the children.
  bool Validate() const;

  // visit(payload) for every leaf whose box overlaps `box` and whose bits meet `bits`; returning false stops.
  template <class Visit>
  void Query(const Bounds& box, std::uint64_t bits, Visit&& visit) const;
  // visit(payload, maxDistance&) for leaves whose box, grown by `grow`, the ray meets within maxDistance,
  // nearest first; the visitor may shorten maxDistance; returning false stops.
  template <class Visit>
  void Raycast(const RayProbe& ray, std::uint64_t bits, float maxDistance, Visit&& visit) const;

 private:
  struct Node {
    Bounds box;
    std::uint64_t bits = 0;
    int parent = kNull;
    int child1 = kNull;
    int child2 = kNull;
    int height = 0;  // leaves 0; -1 while free
    std::uint32_t payload = 0;
    bool IsLeaf() const { return child1 == kNull; }
  };

  int AllocateNode();
  void FreeNode(int node);
  void InsertLeaf(int leaf);
  void RemoveLeaf(int leaf);
  int Balance(int a);
  void Refit(int node);
  Node& N(int i) { return nodes_[static_cast<std::size_t>(i)]; }
  const Node& N(int i) const { return nodes_[static_cast<std::size_t>(i)]; }

  std::vector<Node> nodes_;
  int root_ = kNull;
  int free_ = kNull;
  int leafCount_ = 0;
  mutable std::vector<int> stack_;
  mutable std::vector<std::pair<int, float>> rayStack_;
};

template <class Visit>
void DynamicTree::Query(const Bounds& box, std::uint64_t bits, Visit&& visit) const {
  if (root_ == kNull) return;
  stack_.clear();
  stack_.push_back(root_);
  while (!stack_.empty()) {
    const Node& node = N(stack_.back());
    stack_.pop_back();
    if ((node.bits & bits) == 0 || !node.box.Intersects(box)) continue;
    if (node.IsLeaf()) {
      if (!visit(node.payload)) return;
    } else {
      stack_.push_back(node.child1);
      stack_.push_back(node.child2);
    }
  }
}

template <class Visit>
void DynamicTree::Raycast(const RayProbe& ray, std::uint64_t bits, float maxDistance, Visit&& visit) const {
  if (root_ == kNull) return;
  float enter;
  if ((N(root_).bits & bits) == 0 || !ray.Hits(N(root_).box, maxDistance, enter)) return;
  rayStack_.clear();
  rayStack_.push_back({root_, enter});
  while (!rayStack_.empty()) {
    auto [index, near] = rayStack_.back();
    rayStack_.pop_back();
    if (near > maxDistance) continue;
    const Node& node = N(index);
    if (node.IsLeaf()) {
      if (!visit(node.payload, maxDistance)) return;
      continue;
    }
    float e1, e2;
    const Node& c1 = N(node.child1);
    const Node& c2 = N(node.child2);
    bool h1 = (c1.bits & bits) != 0 && ray.Hits(c1.box, maxDistance, e1);
    bool h2 = (c2.bits & bits) != 0 && ray.Hits(c2.box, maxDistance, e2);
    if (h1 && h2) {
      // Farther child below the nearer one, so the nearer is visited first.
      if (e1 <= e2) {
        rayStack_.push_back({node.child2, e2});
        rayStack_.push_back({node.child1, e1});
      } else {
        rayStack_.push_back({node.child1, e1});
        rayStack_.push_back({node.child2, e2});
      }
    } else if (h1) {
      rayStack_.push_back({node.child1, e1});
    } else if (h2) {
      rayStack_.push_back({node.child2, e2});
    }
  }
}

}  // namespace engine::phys
