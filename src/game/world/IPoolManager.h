// What the map manager needs of the object pools: taking back every lent object before a map is
// destroyed, so that pooled labels and icons parented under it survive the world change. Found in the
// injection container when bound there.
#pragma once

namespace pellora {

class IPoolManager {
 public:
  virtual ~IPoolManager() = default;
  virtual void ReturnAllToPool() = 0;
};

}  // namespace pellora
