/*
 * Passes key queries on to the current runtime's KeyboardInput; without a runtime a key reads as
 * not pressed, so callers need no test of their own.
 */
#include "game/player/InputHelper.h"

#include "engine/core/Runtime.h"

namespace pellora::PrototypeTemplate {

bool InputHelper::GetKey(KeyCode key) {
  engine::Runtime* runtime = engine::Runtime::Current();
  return runtime != nullptr && runtime->System<KeyboardInput>().GetKey(key);
}

bool InputHelper::GetKeyDown(KeyCode key) {
  engine::Runtime* runtime = engine::Runtime::Current();
  return runtime != nullptr && runtime->System<KeyboardInput>().GetKeyDown(key);
}

}  // namespace pellora::PrototypeTemplate
