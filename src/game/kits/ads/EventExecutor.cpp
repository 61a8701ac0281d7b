#include "game/kits/ads/EventExecutor.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace pellora {

EventExecutor& EventExecutor::Instance() {
  return Instance(*engine::Runtime::Current());
}

EventExecutor& EventExecutor::Instance(engine::Runtime& runtime) {
  if (EventExecutor* found = runtime.FindObjectOfType<EventExecutor>(true)) return *found;
  engine::Scene& scene = runtime.scenes().empty() ? runtime.CreateScene("AdsKit") : *runtime.scenes().front();
  engine::GameObject* object = scene.CreateGameObject(kObjectName);
  auto* executor = object->AddComponent<EventExecutor>();
  runtime.DontDestroyOnLoad(object);
  return *executor;
}

void EventExecutor::ExecuteInUpdate(std::weak_ptr<const void> target, std::function<void()> action) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back({std::move(target), std::move(action)});
  queueEmpty_ = false;
}

std::size_t EventExecutor::QueuedCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

void EventExecutor::Update() {
  if (queueEmpty_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    taken_.swap(queue_);
    queueEmpty_ = true;
  }
  // Actions may post again (those wait for the next frame) or destroy what later actions target.
  std::vector<Queued> running = std::move(taken_);
  taken_.clear();
  for (Queued& queued : running) {
    if (queued.target.expired() || !queued.action) continue;
    queued.action();
  }
}

}  // namespace pellora
