/*
 * Decides whether a finished call is delivered or replayed after fetching a new token. The
 * OnRequestFinished overloads share Finish, which consults ShouldRefresh and counts refreshes per
 * wrapper in refreshCounts_.
 */
#include "game/kits/base/RefreshTokenRequestSender.h"

#include <memory>

namespace pellora {

void RefreshTokenRequestSender::OnRequestFinished(const Wrapper& wrapper, bool dispose,
                                                  const OnSuccess& onSuccess, const OnFail& onFail) {
  Finish(wrapper, dispose, onSuccess, onFail);
}

void RefreshTokenRequestSender::OnRequestFinished(const Wrapper& wrapper, bool dispose,
                                                  const OnSuccessText& onSuccess, const OnFail& onFail) {
  Finish(wrapper, dispose, onSuccess, onFail);
}

void RefreshTokenRequestSender::OnRequestFinished(const Wrapper& wrapper, bool dispose,
                                                  const OnSuccessTyped& onSuccess, const OnFail& onFail) {
  Finish(wrapper, dispose, onSuccess, onFail);
}

bool RefreshTokenRequestSender::ShouldRefresh(const Wrapper& wrapper) const {
  if (wrapper->requestStatus() == RequestErrorStatus::None || !isTokenError || !refreshTokenRequestCreator) {
    return false;
  }
  if (!isTokenError(*wrapper)) return false;
  auto found = refreshCounts_.find(wrapper.get());
  // No entry means no refresh yet. With a limit of 1, the first token error passes and the
  // replay's finds a count of 1 and is refused.
  return found == refreshCounts_.end() || found->second < MaxRefreshPerCall;
}

template <class Callback>
void RefreshTokenRequestSender::Finish(const Wrapper& wrapper, bool dispose, const Callback& onSuccess,
                                       const OnFail& onFail) {
  if (!ShouldRefresh(wrapper)) {
    // The count is keyed by address, so it is dropped here lest a later wrapper at the same
    // address inherit it.
    refreshCounts_.erase(wrapper.get());
    FinishRequest(wrapper, dispose, onSuccess, onFail);
    return;
  }

  Log(header() + " token Error -> Ask for refresh token");
  ++refreshCounts_[wrapper.get()];
  auto tokenWrapper = std::make_shared<WebRequestRetryWrapper>(
      refreshTokenRequestCreator, nullptr, WebRequestRetryWrapper::UnimportantRequestTimeout,
      WebRequestRetryWrapper::StandardRequestTimeout, 0);

  // The callbacks hold their own share of the flag and test it before touching members, as the
  // sender may be gone when they run.
  std::shared_ptr<const bool> alive = AliveFlag();
  OnSuccessText onToken = [this, alive, wrapper, onSuccess, onFail, dispose](const std::string& body) {
    if (!*alive) return;
    if (onTokenRequestSucceed) onTokenRequestSucceed(body);
    // Comes after the token callback, so the application has the new token before the fresh
    // request is built.
    wrapper->Retry();
    RequestJob(wrapper, onSuccess, onFail, dispose);
  };
  // The key is used just for the lookup and not dereferenced; onFail receives the token call's
  // error, even when the sender is gone.
  OnFail onTokenFail = [this, alive, key = wrapper.get(), onFail](const RequestError& error) {
    if (*alive) refreshCounts_.erase(key);
    if (onFail) onFail(error);
  };
  RequestJob(tokenWrapper, std::move(onToken), std::move(onTokenFail), true);
}

}  // namespace pellora
