/*
 * Maintains a binary tree of boxes in one node array, linked by indices. Insert and Move choose a
 * sibling by surface cost and join it to the leaf under a new parent; removal lets the sibling
 * take the parent's place. Both then walk to the root, balancing and refitting each ancestor, so
 * that boxes, bits and heights again cover everything below. Freed nodes form a list that later
 * allocations draw from.
 */
#include "engine/physics/DynamicTree.h"

#include <algorithm>

namespace engine::phys {

// May relocate nodes_, so no Node reference may be held across a call. The free list is threaded
// through `parent`, which is why it is read before the node is reset.
int DynamicTree::AllocateNode() {
  if (free_ == kNull) {
    nodes_.emplace_back();
    return static_cast<int>(nodes_.size() - 1);
  }
  int node = free_;
  free_ = N(node).parent;
  N(node) = Node{};
  return node;
}

void DynamicTree::FreeNode(int node) {
  N(node).parent = free_;
  N(node).height = -1;
  free_ = node;
}

// The returned index stays valid until Remove: rotations relink nodes but do not change their
// positions in the array.
int DynamicTree::Insert(const Bounds& box, std::uint32_t payload, std::uint64_t bits) {
  int leaf = AllocateNode();
  Node& n = N(leaf);
  n.box = box;
  n.bits = bits;
  n.payload = payload;
  n.height = 0;
  InsertLeaf(leaf);
  ++leafCount_;
  return leaf;
}

void DynamicTree::Remove(int leaf) {
  RemoveLeaf(leaf);
  FreeNode(leaf);
  --leafCount_;
}

// Relinks the same node, so the caller's leaf index and the payload survive the move.
void DynamicTree::Move(int leaf, const Bounds& box, std::uint64_t bits) {
  RemoveLeaf(leaf);
  N(leaf).box = box;
  N(leaf).bits = bits;
  InsertLeaf(leaf);
}

// Reads only the two direct children, so these must be up to date first; callers therefore work
// from the bottom up.
void DynamicTree::Refit(int index) {
  Node& node = N(index);
  const Node& a = N(node.child1);
  const Node& b = N(node.child2);
  node.box = Union(a.box, b.box);
  node.bits = a.bits | b.bits;
  node.height = 1 + std::max(a.height, b.height);
}

void DynamicTree::InsertLeaf(int leaf) {
  if (root_ == kNull) {
    root_ = leaf;
    N(leaf).parent = kNull;
    return;
  }
  // Walk down to the sibling that makes the tree grow least (surface area heuristic, greedy descent).
  const Bounds leafBox = N(leaf).box;
  int index = root_;
  while (!N(index).IsLeaf()) {
    const Node& node = N(index);
    float area = node.box.HalfArea();
    float combinedArea = Union(node.box, leafBox).HalfArea();
    float cost = 2 * combinedArea;
    // Growth that each ancestor suffers wherever the leaf lands below it. If the half area rises
    // from 10 to 12, pairing here costs 24, while descending carries 4 on top of the child's own
    // cost.
    float inheritance = 2 * (combinedArea - area);
    auto childCost = [&](int child) {
      const Node& c = N(child);
      float grown = Union(leafBox, c.box).HalfArea();
      return (c.IsLeaf() ? grown : grown - c.box.HalfArea()) + inheritance;
    };
    float cost1 = childCost(node.child1);
    float cost2 = childCost(node.child2);
    // Stops only if pairing here is strictly cheaper than both children; the loop otherwise ends
    // at a leaf.
    if (cost < cost1 && cost < cost2) break;
    index = cost1 < cost2 ? node.child1 : node.child2;
  }
  const int sibling = index;
  const int oldParent = N(sibling).parent;
  const int newParent = AllocateNode();
  {
    Node& p = N(newParent);
    p.parent = oldParent;
    p.child1 = sibling;
    p.child2 = leaf;
  }
  Refit(newParent);
  if (oldParent != kNull) {
    Node& op = N(oldParent);
    (op.child1 == sibling ? op.child1 : op.child2) = newParent;
  } else {
    root_ = newParent;
  }
  N(sibling).parent = newParent;
  N(leaf).parent = newParent;

  for (index = N(leaf).parent; index != kNull; index = N(index).parent) {
    // A rotation may put another node on top of this subtree, so the walk continues from the
    // returned root and not from the old index.
    index = Balance(index);
    Refit(index);
  }
}

void DynamicTree::RemoveLeaf(int leaf) {
  if (leaf == root_) {
    root_ = kNull;
    return;
  }
  const int parent = N(leaf).parent;
  const int grandParent = N(parent).parent;
  // An inner node has exactly two children, so losing one leaves its parent without a purpose: the
  // sibling moves up and the parent is freed.
  const int sibling = N(parent).child1 == leaf ? N(parent).child2 : N(parent).child1;
  if (grandParent != kNull) {
    Node& gp = N(grandParent);
    (gp.child1 == parent ? gp.child1 : gp.child2) = sibling;
    N(sibling).parent = grandParent;
    FreeNode(parent);
    for (int index = grandParent; index != kNull; index = N(index).parent) {
      index = Balance(index);
      Refit(index);
    }
  } else {
    root_ = sibling;
    N(sibling).parent = kNull;
    FreeNode(parent);
  }
  N(leaf).parent = kNull;
}

// One AVL rotation at `a` when its subtrees differ in height by more than one; returns the subtree's
// new root.
int DynamicTree::Balance(int ia) {
  Node& a = N(ia);
  if (a.IsLeaf() || a.height < 2) return ia;
  const int ib = a.child1;
  const int ic = a.child2;
  const int balance = N(ic).height - N(ib).height;

  auto rotateUp = [&](int up, int stay) {
    // `up` (a child of a) becomes the parent of a; a keeps `stay` and takes up's lower child.
    Node& u = N(up);
    const int f = u.child1;
    const int g = u.child2;
    u.child1 = ia;
    u.parent = N(ia).parent;
    N(ia).parent = up;
    if (u.parent != kNull) {
      Node& p = N(u.parent);
      (p.child1 == ia ? p.child1 : p.child2) = up;
    } else {
      root_ = up;
    }
    // The taller grandchild stays high. With f at height 2, g at 1 and `stay` at 1, `a` drops to
    // height 2 and `up` ends at 3, where the subtree was 4 before.
    const bool keepF = N(f).height > N(g).height;
    const int kept = keepF ? f : g;
    const int given = keepF ? g : f;
    u.child2 = kept;
    Node& an = N(ia);
    an.child1 = stay;
    an.child2 = given;
    N(given).parent = ia;
    // `a` is now a child of `up`, so it has to be refitted first.
    Refit(ia);
    Refit(up);
    return up;
  };

  if (balance > 1) return rotateUp(ic, ib);
  if (balance < -1) return rotateUp(ib, ic);
  return ia;
}

bool DynamicTree::Validate() const {
  if (root_ == kNull) return leafCount_ == 0;
  if (N(root_).parent != kNull) return false;
  int leaves = 0;
  std::vector<int> stack{root_};
  while (!stack.empty()) {
    int index = stack.back();
    stack.pop_back();
    const Node& node = N(index);
    if (node.IsLeaf()) {
      ++leaves;
      if (node.height != 0) return false;
      continue;
    }
    const Node& a = N(node.child1);
    const Node& b = N(node.child2);
    if (a.parent != index || b.parent != index) return false;
    if (node.height != 1 + std::max(a.height, b.height)) return false;
    if (!node.box.Contains(a.box) || !node.box.Contains(b.box)) return false;
    // Surplus bits in a parent are accepted, as they only cost extra visits; a missing bit would
    // hide a leaf from queries.
    if ((node.bits & (a.bits | b.bits)) != (a.bits | b.bits)) return false;
    stack.push_back(node.child1);
    stack.push_back(node.child2);
  }
  return leaves == leafCount_;
}

}  // namespace engine::phys
