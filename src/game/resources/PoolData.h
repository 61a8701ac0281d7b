// One pool the PoolManager creates when the scene starts: the template and how many instances to build
// at once (one when not warmed up).
#pragma once

#include "engine/core/ObjectTemplate.h"

namespace pellora {

struct PoolData {
  const engine::ObjectTemplate* m_PoolObject = nullptr;
  bool m_WarmUp = false;
  int m_WarmupCount = 0;
};

}  // namespace pellora
