// The advertising identifier, asked of the platform once per run and then cached_: the first request
// answers in a later frame, the following ones at once. None when the user limited ad tracking.
// One per runtime: runtime.System<AdvertisingIdUtils>().
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace pellora {

class AdvertisingIdUtils {
 public:
  using Callback = std::function<void(const std::optional<std::string>&)>;

  explicit AdvertisingIdUtils(engine::Runtime& runtime);

  void GetAsyncAdvertisingId(Callback callback);

 private:
  engine::Runtime& runtime_;
  std::optional<std::optional<std::string>> cached_;
  // Requests made while the platform has not answered yet; they share its answer.
  std::vector<Callback> waiting_;
};

}  // namespace pellora
