// The broad phase against brute force, through adds, removals, moves and the rebuilds they cause: a query
// must offer every collider whose box it touches, whichever tree the collider lives in at the time.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "engine/physics/BroadPhase.h"

using namespace engine;
using namespace engine::phys;

namespace {

struct Item {
  bool alive = false;
  Bounds box;
  std::uint64_t bits = 0;
  bool moving = false;
};

Bounds RandomBox(std::mt19937& rng, float spread) {
  std::uniform_real_distribution<float> pos(-spread, spread);
  std::uniform_real_distribution<float> size(0.05f, 2.0f);
  glm::vec3 c(pos(rng), pos(rng) * 0.2f, pos(rng));
  glm::vec3 e(size(rng), size(rng), size(rng));
  return Bounds::FromCenterExtents(c, e * 0.5f);
}

WorldShape ShapeOf(const Bounds& box) {
  return MakeBox(box.center(), glm::mat3(1), box.extents());
}

}  // namespace

TEST(BroadPhase, FindsWhatBruteForceFindsThroughChurnAndRebuilds) {
  std::mt19937 rng(7);
  BroadPhase bp;
  std::vector<Item> items(3000);
  std::int64_t step = 0;
  auto bitsOf = [&](std::uint32_t i) { return std::uint64_t{1} << (i % 3 == 0 ? 40 : i % 5); };

  auto check = [&](int round) {
    bp.Refresh(step);
    std::uniform_int_distribution<int> pick(0, 3);
    for (int q = 0; q < 40; ++q) {
      const std::uint64_t mask = q % 2 == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << (q % 5));
      Bounds query = RandomBox(rng, 60).Expanded(glm::vec3(3));
      std::set<std::uint32_t> expected;
      for (std::uint32_t i = 0; i < items.size(); ++i) {
        if (items[i].alive && (items[i].bits & mask) != 0 && items[i].box.Intersects(query))
          expected.insert(i);
      }
      std::set<std::uint32_t> got;
      bp.Query(query, mask, [&](const BroadItem& item, bool still) {
        const std::uint32_t id = item.id;
        got.insert(id);
        EXPECT_EQ(item.shape.center, items[id].box.center());  // each collider comes with its own shape
        EXPECT_EQ(item.owner, &items[id]);
        EXPECT_TRUE(!still || !items[id].moving);
        return true;
      });
      // The trees may offer a little more (fat boxes), never less; nothing removed comes back.
      for (std::uint32_t id : expected) ASSERT_TRUE(got.count(id)) << "round " << round << " id " << id;
      for (std::uint32_t id : got) ASSERT_TRUE(items[id].alive) << "round " << round << " id " << id;

      // A ray along x through the query box's centre offers every box it crosses.
      glm::vec3 origin(-80, query.center().y, query.center().z);
      RayProbe ray(origin, glm::vec3(1, 0, 0));
      std::set<std::uint32_t> crossed;
      bp.Raycast(ray, mask, 200, [&](const BroadItem& item, bool, float&) {
        crossed.insert(item.id);
        return true;
      });
      for (std::uint32_t i = 0; i < items.size(); ++i) {
        float enter;
        if (items[i].alive && (items[i].bits & mask) != 0 && ray.Hits(items[i].box, 200, enter)) {
          ASSERT_TRUE(crossed.count(i)) << "round " << round << " ray id " << i;
        }
      }
    }
  };

  // A world being loaded: many still colliders at once.
  for (std::uint32_t i = 0; i < 2000; ++i) {
    items[i] = {true, RandomBox(rng, 60), bitsOf(i), i % 50 == 0};
    bp.Add(i, &items[i], ShapeOf(items[i].box), items[i].box, items[i].bits, items[i].moving, step);
  }
  check(0);
  EXPECT_GT(bp.StaticTreeCount(), 1500);
  EXPECT_GE(bp.RebuildCount(), 1);

  std::uniform_int_distribution<std::uint32_t> anyItem(0, static_cast<std::uint32_t>(items.size() - 1));
  std::uniform_real_distribution<float> nudge(-0.3f, 0.3f);
  for (int round = 1; round <= 60; ++round) {
    ++step;
    for (int k = 0; k < 60; ++k) {
      std::uint32_t i = anyItem(rng);
      Item& it = items[i];
      if (!it.alive) {
        it = {true, RandomBox(rng, 60), bitsOf(i), i % 7 == 0};
        bp.Add(i, &items[i], ShapeOf(it.box), it.box, it.bits, it.moving, step);
      } else if (k % 3 == 0) {
        bp.Remove(i);
        it.alive = false;
      } else {
        // Moves: small nudges, far jumps, and a change of layer bits now and then.
        glm::vec3 by = k % 4 == 0 ? glm::vec3(nudge(rng) * 100, 0, nudge(rng) * 100) : glm::vec3(nudge(rng));
        it.box = {it.box.min + by, it.box.max + by};
        if (k % 11 == 0) it.bits = std::uint64_t{1} << 33;
        bp.Update(i, ShapeOf(it.box), it.box, it.bits, it.moving, step);
      }
    }
    // Moving colliders move every step.
    for (std::uint32_t i = 0; i < items.size(); ++i) {
      if (items[i].alive && items[i].moving) {
        glm::vec3 by(0.2f, 0, 0);
        items[i].box = {items[i].box.min + by, items[i].box.max + by};
        bp.Update(i, ShapeOf(items[i].box), items[i].box, items[i].bits, true, step);
      }
    }
    if (round % 5 == 0) check(round);
  }
  // Everything that settled went back into the static tree at some rebuild.
  EXPECT_GE(bp.RebuildCount(), 2);
}

TEST(BroadPhase, DynamicTreeStaysConsistent) {
  std::mt19937 rng(3);
  DynamicTree tree;
  std::vector<int> leaves;
  for (std::uint32_t i = 0; i < 500; ++i) leaves.push_back(tree.Insert(RandomBox(rng, 30), i, 1));
  ASSERT_TRUE(tree.Validate());
  for (int k = 0; k < 2000; ++k) {
    std::size_t i = rng() % leaves.size();
    if (leaves[i] < 0) {
      leaves[i] = tree.Insert(RandomBox(rng, 30), static_cast<std::uint32_t>(i), 2);
    } else if (k % 3 == 0) {
      tree.Remove(leaves[i]);
      leaves[i] = -1;
    } else {
      tree.Move(leaves[i], RandomBox(rng, 30), 4);
    }
  }
  ASSERT_TRUE(tree.Validate());
  // Balanced: far from the 500 levels of a degenerate list.
  EXPECT_LT(tree.Height(), 30);
}
