// A Spline as a component of a GameObject: track pieces carry one each, and a circuit adds one to its
// object and fills it from the pieces. Every Spline operation is available on it directly; queries answer
// in the space its points are given in.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/spline/Spline.h"

namespace engine {

// World: points are world positions. Local: points move with the object (authored track pieces), and
// GetPointsWorld places them in the world.
enum class SplineSpace { World, Local };

class SplineComputer : public Component, public Spline {
 public:
  void SetSpace(SplineSpace space) { space_ = space; }
  SplineSpace GetSpace() const { return space_; }

  // The control points in world space (positions, both handles and normals) written into `out`.
  void GetPointsWorld(std::vector<SplinePoint>& out) const;
  std::vector<SplinePoint> GetPointsWorld() const;

 private:
  SplineSpace space_ = SplineSpace::World;
};

}  // namespace engine
