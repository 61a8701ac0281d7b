// Something the tool can hit (harvestable resources): whether the current tool may hit it, and the hit.
#pragma once

namespace pellora {

class ToolHolder;

class IHittable {
 public:
  virtual ~IHittable() = default;
  virtual bool CanBeHit(ToolHolder& toolHolder) = 0;
  virtual void OnHit(ToolHolder& toolHolder) = 0;
};

}  // namespace pellora
