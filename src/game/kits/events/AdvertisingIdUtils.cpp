/*
 * Shares one platform request among all callers: the first starts it, later ones queue until the
 * answer is cached.
 */
#include "game/kits/events/AdvertisingIdUtils.h"

#include <utility>

#include "engine/core/Runtime.h"
#include "engine/platform/AdvertisingId.h"

namespace pellora {

AdvertisingIdUtils::AdvertisingIdUtils(engine::Runtime& runtime) : runtime_(runtime) {}

void AdvertisingIdUtils::GetAsyncAdvertisingId(Callback callback) {
  // The outer optional means answered, the inner one whether an identifier exists, so an answer of
  // none is cached too.
  if (cached_) {
    if (callback) callback(*cached_);
    return;
  }
  waiting_.push_back(std::move(callback));
  if (waiting_.size() > 1) return;
  // Both this object and the platform service live as long as the runtime.
  runtime_.System<engine::platform::AdvertisingId>().RequestAdvertisingIdAsync(
      [this](const std::optional<std::string>& identifier) {
        cached_ = identifier;
        // Emptied before the calls, so a callback that asks again is served from cached_ and does
        // not alter the list being walked.
        std::vector<Callback> answered = std::move(waiting_);
        waiting_.clear();
        for (auto& c : answered) {
          if (c) c(identifier);
        }
      });
}

}  // namespace pellora
