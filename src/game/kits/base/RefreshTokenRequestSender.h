// A request sender for services behind an expiring token: when a call fails because of the token, it asks
// for a new token, hands the token answer to the application, and replays the call once with a fresh
// request. A replay that fails on the token again is reported as a failure, so a server that keeps refusing
// the token cannot keep the sender asking forever.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "game/kits/base/AbstractRequestSender.h"
#include "game/kits/base/WebRequestRetryWrapper.h"

namespace pellora {

class RefreshTokenRequestSender : public AbstractRequestSender {
 public:
  using IsTokenError = std::function<bool(const IWebRequestRetryWrapper&)>;
  using OnTokenRequestSucceed = std::function<void(const std::string& rawBody)>;

  // Token refreshes for one logical call before its token error counts as a plain failure.
  static constexpr int MaxRefreshPerCall = 1;

  RefreshTokenRequestSender(AsyncJobExecutor* jobExecutor, LogLevel logLevel, const std::string& header)
      : AbstractRequestSender(jobExecutor, logLevel, header) {}

  void SetRefreshTokenCreatorFunction(WebRequestRetryWrapper::RequestCreator creator) {
    refreshTokenRequestCreator = std::move(creator);
  }
  void SetIsTokenErrorFunction(IsTokenError predicate) { isTokenError = std::move(predicate); }
  void SetOnTokenRequestSuccess(OnTokenRequestSucceed callback) {
    onTokenRequestSucceed = std::move(callback);
  }

 protected:
  void OnRequestFinished(const Wrapper& wrapper, bool disposeAfterCallback, const OnSuccess& onSuccess,
                         const OnFail& onFail) override;
  void OnRequestFinished(const Wrapper& wrapper, bool disposeAfterCallback, const OnSuccessText& onSuccess,
                         const OnFail& onFail) override;
  void OnRequestFinished(const Wrapper& wrapper, bool disposeAfterCallback, const OnSuccessTyped& onSuccess,
                         const OnFail& onFail) override;

 private:
  template <class Callback>
  void Finish(const Wrapper& wrapper, bool disposeAfterCallback, const Callback& onSuccess,
              const OnFail& onFail);
  bool ShouldRefresh(const Wrapper& wrapper) const;

  WebRequestRetryWrapper::RequestCreator refreshTokenRequestCreator;
  IsTokenError isTokenError;
  OnTokenRequestSucceed onTokenRequestSucceed;
  // Refreshes made so far for each call waiting on a token.
  std::unordered_map<const IWebRequestRetryWrapper*, int> refreshCounts_;
};

}  // namespace pellora
