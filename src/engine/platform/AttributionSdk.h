// Stand-in for the attribution SDK: it records its configuration and start, and once started reports a
// device identifier as the real one does. One per runtime: runtime.System<AttributionSdk>().
// The developer key is kept in memory only, never logged.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Runtime;
}

namespace engine::platform {

class AttributionSdk {
 public:
  explicit AttributionSdk(Runtime& runtime);

  void SetIsDebug(bool debug);
  // Routes the SDK's traffic to its servers for the China distribution.
  void UseChinaHost();
  void InitSdk(std::string devKey, std::string appId);
  void SetCustomerUserId(std::string customerUserId);
  void StartSdk();
  // The SDK's device identifier; empty until the SDK has started.
  std::string GetAttributionId() const;
  // The same without a copy (empty before the SDK started), for every event's context.
  const std::string& AttributionId() const;

  // What was called, in order, by operation name ("SetIsDebug", "UseChinaHost", "InitSdk" ...).
  const std::vector<std::string>& Calls() const { return calls_; }
  bool IsDebug() const { return debug_; }
  bool UsesChinaHost() const { return chinaHost_; }
  const std::string& DevKey() const { return devKey_; }
  const std::string& AppId() const { return appId_; }
  const std::string& CustomerUserId() const { return customerUserId_; }
  bool IsStarted() const { return started_; }
  // Tests pin the identifier the SDK reports once started.
  void SetAttributionIdForTesting(std::string id) { attributionId_ = std::move(id); }

 private:
  std::vector<std::string> calls_;
  bool debug_ = true;
  bool chinaHost_ = false;
  std::string devKey_;
  std::string appId_;
  std::string customerUserId_;
  bool started_ = false;
  std::string attributionId_;
};

}  // namespace engine::platform
