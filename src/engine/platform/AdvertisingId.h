// Stand-in for the platform's advertising-identifier service: it answers asynchronously (next frame, main
// thread) with the device's identifier (a random one made on the first launch and kept with the
// preferences), the one set for a test, or none when the user limited ad tracking. One per runtime: runtime.System<AdvertisingId>().
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace engine {
class Runtime;
}

namespace engine::platform {

class AdvertisingId {
 public:
  using Callback = std::function<void(const std::optional<std::string>&)>;

  explicit AdvertisingId(Runtime& runtime);

  void RequestAdvertisingIdAsync(Callback callback);

  void SetIdentifierForTesting(std::optional<std::string> identifier) { identifier_ = std::move(identifier); }
  const std::optional<std::string>& Identifier() const { return identifier_; }
  int RequestCount() const { return requestCount_; }

 private:
  Runtime& runtime_;
  std::optional<std::string> identifier_;
  int requestCount_ = 0;
};

}  // namespace engine::platform
