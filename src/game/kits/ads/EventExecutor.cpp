#include "game/kits/ads/EventExecutor.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace pellora {

EventExecutor& EventExecutor::Instance() {
  return Instance(*engine::Runtime::Current());
}

EventExecutor& EventExecutor::Instance(engine::Runtime& runtime) {
  // The executor found last, held weakly: the kit asks for it all the time, and a search walks every
  // object of every scene. It is searched for again once it has gone or when another runtime asks.
  static engine::Ref<EventExecutor> last;
  if (EventExecutor* cached = last.Get();
      cached != nullptr && cached->attached() && !cached->destroyed() && &cached->runtime() == &runtime) {
    return *cached;
  }
  EventExecutor* executor = runtime.FindObjectOfType<EventExecutor>(true);
  if (executor == nullptr) {
    engine::Scene& scene = runtime.scenes().empty() ? runtime.CreateScene("AdsKit") : *runtime.scenes().front();
    engine::GameObject* object = scene.CreateGameObject(kObjectName);
    executor = object->AddComponent<EventExecutor>();
    runtime.DontDestroyOnLoad(object);
  }
  last = executor;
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
  // Actions may post again (those join queue_ and wait for the next frame) or destroy what later actions
  // target. The two lists trade places each frame and keep their capacity.
  for (std::size_t i = 0; i < taken_.size(); ++i) {
    Queued& queued = taken_[i];
    if (queued.target.expired() || !queued.action) continue;
    queued.action();
  }
  taken_.clear();
}

}  // namespace pellora
