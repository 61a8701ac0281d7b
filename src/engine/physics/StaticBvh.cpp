/*
 * Builds a static box tree in two passes and keeps count of what is switched off. Build first has
 * Subdivide split the primitives into a temporary binary tree, reordering prims_ in place so that
 * a leaf is just a first index and a count. Collapse then folds that tree into the four-wide
 * nodes_, and boxes_ is copied last, once the order is final. Indices given to Kill refer to that
 * final order, so a new Build invalidates them.
 */
#include "engine/physics/StaticBvh.h"

#include <algorithm>
#include <array>

namespace engine::phys {
namespace {

constexpr int kBins = 12;
constexpr int kMaxLeafSize = 4;

glm::vec3 Centroid(const Bounds& b) {
  return (b.min + b.max) * 0.5f;
}

}  // namespace

void StaticBvh::Clear() {
  nodes_.clear();
  prims_.clear();
  boxes_.clear();
  // rootBox_ keeps its old value, so walks must test empty_ before it.
  empty_ = true;
  dead_ = 0;
}

void StaticBvh::Kill(int index) {
  const auto i = static_cast<std::size_t>(index);
  // Counted only on the first kill, so a repeat does not lower LiveCount again.
  if (prims_[i].bits != 0) ++dead_;
  prims_[i].bits = 0;
  // The slot stays, with an inverted box, so the indices of other primitives and the leaf ranges
  // remain valid.
  boxes_[i] = Bounds{glm::vec3(kEmpty), glm::vec3(-kEmpty)};
}

void StaticBvh::Build(std::vector<Prim> prims) {
  Clear();
  prims_ = std::move(prims);
  if (prims_.empty()) return;
  empty_ = false;
  std::vector<BuildNode> build;
  // At most n leaves make 2n - 1 binary nodes, and the wrapper below is needed only when the root
  // is alone, so build never reallocates.
  build.reserve(2 * prims_.size());
  const int root = Subdivide(build, 0, static_cast<int>(prims_.size()));
  rootBox_ = build[static_cast<std::size_t>(root)].box;
  if (build[static_cast<std::size_t>(root)].left < 0) {
    // Few enough for one leaf: a root node with that leaf as its only child.
    BuildNode wrapper;
    wrapper.box = rootBox_;
    wrapper.left = root;
    build.push_back(wrapper);
    Collapse(build, static_cast<int>(build.size() - 1));
  } else {
    Collapse(build, root);
  }
  boxes_.reserve(prims_.size());
  for (const Prim& p : prims_) boxes_.push_back(p.box);
}

// Covers count primitives from first with one node and returns its index in build. count must be
// at least 1, as the first box seeds the bounds. A leaf keeps left at -1.
int StaticBvh::Subdivide(std::vector<BuildNode>& build, int first, int count) {
  Bounds box = prims_[static_cast<std::size_t>(first)].box;
  glm::vec3 cmin = Centroid(box);
  glm::vec3 cmax = cmin;
  for (int i = first + 1; i < first + count; ++i) {
    const Bounds& b = prims_[static_cast<std::size_t>(i)].box;
    box.Encapsulate(b);
    glm::vec3 c = Centroid(b);
    cmin = glm::min(cmin, c);
    cmax = glm::max(cmax, c);
  }
  const int self = static_cast<int>(build.size());
  build.push_back({box, first, count, -1, -1});
  if (count <= 2) return self;

  // Binned surface area heuristic over the three axes of the centroids' box.
  float bestCost = static_cast<float>(count);  // the cost of keeping a leaf, in primitive tests
  int bestAxis = -1;
  int bestSplit = 0;
  const float parentArea = std::max(box.HalfArea(), 1e-12f);
  const glm::vec3 extent = cmax - cmin;
  for (int axis = 0; axis < 3; ++axis) {
    if (extent[axis] <= 1e-9f) continue;
    struct Bin {
      Bounds box{glm::vec3(1e30f), glm::vec3(-1e30f)};
      int count = 0;
    };
    std::array<Bin, kBins> bins{};
    const float scale = kBins / extent[axis];
    for (int i = first; i < first + count; ++i) {
      const Bounds& b = prims_[static_cast<std::size_t>(i)].box;
      // The largest centroid lands on bin 12 and is clamped: with cmin 0 and extent 6 the scale is
      // 2, so 6 gives 12, stored in 11.
      int bin = std::min(kBins - 1, static_cast<int>((Centroid(b)[axis] - cmin[axis]) * scale));
      bins[static_cast<std::size_t>(bin)].box.Encapsulate(b);
      bins[static_cast<std::size_t>(bin)].count++;
    }
    std::array<float, kBins - 1> leftArea{};
    std::array<int, kBins - 1> leftCount{};
    Bounds acc{glm::vec3(1e30f), glm::vec3(-1e30f)};
    int n = 0;
    for (int i = 0; i < kBins - 1; ++i) {
      if (bins[static_cast<std::size_t>(i)].count > 0) acc.Encapsulate(bins[static_cast<std::size_t>(i)].box);
      n += bins[static_cast<std::size_t>(i)].count;
      leftArea[static_cast<std::size_t>(i)] = n > 0 ? acc.HalfArea() : 0;
      leftCount[static_cast<std::size_t>(i)] = n;
    }
    acc = Bounds{glm::vec3(1e30f), glm::vec3(-1e30f)};
    n = 0;
    for (int i = kBins - 1; i > 0; --i) {
      if (bins[static_cast<std::size_t>(i)].count > 0) acc.Encapsulate(bins[static_cast<std::size_t>(i)].box);
      n += bins[static_cast<std::size_t>(i)].count;
      const int nl = leftCount[static_cast<std::size_t>(i - 1)];
      if (nl == 0 || n == 0) continue;
      // A split at i puts bins 0 to i - 1 on the left. With parent area 10, two primitives in area
      // 2 and two in area 3, it costs 1 + (4 + 6) / 10 = 2, beating a leaf of 4.
      float cost = 1.0f + (leftArea[static_cast<std::size_t>(i - 1)] * static_cast<float>(nl) +
                           acc.HalfArea() * static_cast<float>(n)) /
                              parentArea;
      if (cost < bestCost) {
        bestCost = cost;
        bestAxis = axis;
        bestSplit = i;
      }
    }
  }

  int mid;
  if (bestAxis >= 0) {
    const float scale = kBins / extent[bestAxis];
    const float lo = cmin[bestAxis];
    auto begin = prims_.begin() + first;
    // The bin formula must match the one used for counting, or the halves would differ from the
    // ones that were priced.
    auto it = std::partition(begin, begin + count, [&](const Prim& p) {
      int bin = std::min(kBins - 1, static_cast<int>((Centroid(p.box)[bestAxis] - lo) * scale));
      return bin < bestSplit;
    });
    mid = static_cast<int>(it - prims_.begin());
  } else if (count <= kMaxLeafSize) {
    return self;  // a leaf is cheaper than any split
  } else {
    // No useful plane (identical centroids): halve by count along the widest axis.
    int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
    auto begin = prims_.begin() + first;
    std::nth_element(begin, begin + count / 2, begin + count, [axis](const Prim& a, const Prim& b) {
      return Centroid(a.box)[axis] < Centroid(b.box)[axis];
    });
    mid = first + count / 2;
  }
  // Both sides must hold something, or the recursion would repeat the same range forever; count is
  // at least 3 here, so half is at least 1.
  if (mid == first || mid == first + count) mid = first + count / 2;
  const int left = Subdivide(build, first, mid - first);
  const int right = Subdivide(build, mid, first + count - mid);
  build[static_cast<std::size_t>(self)].left = left;
  build[static_cast<std::size_t>(self)].right = right;
  return self;
}

// Folds an inner build node and the levels below it into one four-wide node: its children are split
// further, the largest first, until there are four.
int StaticBvh::Collapse(const std::vector<BuildNode>& build, int at) {
  const BuildNode& b = build[static_cast<std::size_t>(at)];
  int children[kWidth] = {b.left, b.right, -1, -1};
  int n = b.right >= 0 ? 2 : 1;
  while (n < kWidth) {
    int widest = -1;
    float area = -1;
    for (int k = 0; k < n; ++k) {
      const BuildNode& c = build[static_cast<std::size_t>(children[k])];
      if (c.left >= 0 && c.box.HalfArea() > area) {
        area = c.box.HalfArea();
        widest = k;
      }
    }
    // Only leaves remain, which cannot be opened, as with the single leaf under Build's wrapper;
    // the other slots stay unused.
    if (widest < 0) break;
    const BuildNode& c = build[static_cast<std::size_t>(children[widest])];
    children[widest] = c.left;
    children[n++] = c.right;
  }

  // The slot is taken before the children recurse, so the root gets index 0, where the walks
  // start.
  const int self = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
  for (int k = 0; k < kWidth; ++k) {
    Node& node = nodes_[static_cast<std::size_t>(self)];
    if (k >= n) {
      node.minX[k] = node.minY[k] = node.minZ[k] = kEmpty;
      node.maxX[k] = node.maxY[k] = node.maxZ[k] = -kEmpty;
      node.index[k] = 0;
      node.count[k] = -1;
      continue;
    }
    const BuildNode& c = build[static_cast<std::size_t>(children[k])];
    node.minX[k] = c.box.min.x, node.minY[k] = c.box.min.y, node.minZ[k] = c.box.min.z;
    node.maxX[k] = c.box.max.x, node.maxY[k] = c.box.max.y, node.maxZ[k] = c.box.max.z;
    if (c.left < 0) {
      node.index[k] = c.first;
      node.count[k] = c.count;
    } else {
      node.count[k] = 0;
      const int child = Collapse(build, children[k]);  // may grow nodes_: no reference kept across it
      nodes_[static_cast<std::size_t>(self)].index[k] = child;
    }
  }
  return self;
}

int StaticBvh::Depth() const {
  if (empty_) return 0;
  int depth = 0;
  // Pairs of node and level, the root being level 1. Leaves add no level, so a tree of one leaf
  // has depth 1.
  std::vector<std::pair<int, int>> stack{{0, 1}};
  while (!stack.empty()) {
    auto [index, d] = stack.back();
    stack.pop_back();
    depth = std::max(depth, d);
    const Node& node = nodes_[static_cast<std::size_t>(index)];
    for (int k = 0; k < kWidth; ++k) {
      if (node.count[k] == 0) stack.push_back({node.index[k], d + 1});
    }
  }
  return depth;
}

}  // namespace engine::phys
