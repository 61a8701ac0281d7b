/*
 * Sends a request, waits for its answer or a time limit, and loops while the retry predicate
 * agrees. Each pass tests cancellation, reachability, the total time limit and success, in that
 * order, before asking the predicate; what remains is mapped to an error status. The request comes
 * either from a factory, which builds a new one for each retry, or from the caller, whose single
 * request is reset. Abort only sets a flag and stops the request; the sequence notices the flag
 * when it resumes.
 */
#include "game/kits/base/WebRequestRetryWrapper.h"

#include <utility>

#include "engine/platform/Clock.h"
#include "engine/platform/Reachability.h"
#include "game/kits/base/Precondition.h"

namespace pellora {
namespace {

using engine::platform::WebRequestResult;

// Real seconds: a server answers in real time, whatever the pace of the game (a headless run at 600
// times real time would otherwise give up on answered requests within milliseconds).
double Now() {
  return engine::platform::Clock::MonotonicSeconds();
}

}  // namespace

WebRequestRetryWrapper::WebRequestRetryWrapper(RequestCreator creator, ShouldRetry shouldRetryFunction,
                                               int timeOutByTry, int totalRequestTimeout, int maxAutoRetry)
    : requestCreator(std::move(creator)),
      ShouldRetryFunction(shouldRetryFunction ? std::move(shouldRetryFunction)
                                              : ShouldRetry(&DefaultShouldRetry)),
      TimeOutByTry(timeOutByTry),
      TotalRetriesTimeout(totalRequestTimeout),
      MaxAutoRetry(maxAutoRetry) {
  // Tests the member because the parameter has been moved from. The check must precede the call
  // below, which builds the first request.
  Precondition::CheckNotNull(requestCreator);
  request_ = requestCreator();
}

// requestCreator stays empty here, so ReplaceRequest must return from its kept_ branch before
// reaching the factory.
WebRequestRetryWrapper::WebRequestRetryWrapper(engine::platform::WebRequest& keptRequest,
                                               ShouldRetry shouldRetryFunction, int timeOutByTry,
                                               int totalRequestTimeout, int maxAutoRetry)
    : ShouldRetryFunction(shouldRetryFunction ? std::move(shouldRetryFunction) : ShouldRetry(&DefaultShouldRetry)),
      TimeOutByTry(timeOutByTry),
      TotalRetriesTimeout(totalRequestTimeout),
      MaxAutoRetry(maxAutoRetry),
      kept_(&keptRequest) {}

bool WebRequestRetryWrapper::DefaultShouldRetry(const WebRequestRetryWrapper& wrapper) {
  const engine::platform::WebRequest* request = wrapper.Request();
  if (request == nullptr) return false;
  // The try just made is already counted. With MaxAutoRetry 3, a 500 answer on tries 1 and 2 is
  // retried and on try 3 it is not, which makes three sends.
  if (request->IsDone() && request->Result() == WebRequestResult::ProtocolError &&
      request->ResponseCode() >= 500 && wrapper.currentNumberOfTry() < wrapper.MaxAutoRetry) {
    return true;
  }
  if (wrapper.TimedOut()) {
    // A request still in progress after its time-out is not sent again; the call then ends as
    // TimeOut.
    return request->Result() != WebRequestResult::InProgress &&
           wrapper.currentNumberOfTry() < wrapper.MaxAutoRetry;
  }
  return false;
}

bool WebRequestRetryWrapper::IsConnectedToInternet() const {
  return engine::platform::Reachability::IsInternetReachable();
}

void WebRequestRetryWrapper::Retry() {
  ReplaceRequest();
  timedOut_ = false;
}

// With a factory the old request is disposed and destroyed, so pointers obtained earlier from
// Request() must not be used afterwards.
void WebRequestRetryWrapper::ReplaceRequest() {
  if (kept_ != nullptr) {
    kept_->Reset();  // the same set-up, sent again
    return;
  }
  if (request_) request_->Dispose();
  request_.reset();
  request_ = requestCreator();
}

void WebRequestRetryWrapper::Abort() {
  explicitStop_ = true;
  if (engine::platform::WebRequest* request = Request()) request->Abort();
  // Set here as well as in the sequence, so callers see Canceled at once.
  requestStatus_ = RequestErrorStatus::Canceled;
}

// Any one condition ends the wait: a stop, no request, an answer, or either limit. With limits of
// 30 and 60 seconds, a try begun 40 seconds into the call gets only 20.
bool WebRequestRetryWrapper::KeepWaiting() const {
  const double now = Now();
  const engine::platform::WebRequest* request = Request();
  return !explicitStop_ && request != nullptr && !request->IsDone() &&
         now - requestTryStartTime_ < TimeOutByTry && now - firstRequestStartTime_ < TotalRetriesTimeout;
}

engine::Sequence WebRequestRetryWrapper::SendWebRequest() {
  explicitStop_ = false;
  timedOut_ = false;
  // Set once per call, so the pauses between tries count towards the total limit as well.
  firstRequestStartTime_ = Now();
  for (;;) {
    requestTryStartTime_ = Now();
    if (engine::platform::WebRequest* request = Request()) request->Send();
    ++currentNumberOfTry_;

    // A try that runs out of time is not aborted: the wrapper only stops waiting for it.
    co_await engine::WaitUntil([self = this] { return !self->KeepWaiting(); });

    const double now = Now();
    if (explicitStop_) {
      requestStatus_ = RequestErrorStatus::Canceled;
      co_return;
    }
    // Tested ahead of the request's own result, so a lost connection is reported as such and not
    // as a network error.
    if (!IsConnectedToInternet()) {
      requestStatus_ = RequestErrorStatus::NoInternetConnection;
      co_return;
    }
    // The total limit ends the call without consulting the predicate, even when retries are left.
    if (now - firstRequestStartTime_ >= TotalRetriesTimeout) {
      timedOut_ = true;
      requestStatus_ = RequestErrorStatus::TimeOut;
      co_return;
    }
    // Must be set before the predicate runs, since DefaultShouldRetry reads it through TimedOut().
    timedOut_ = now - requestTryStartTime_ >= TimeOutByTry;
    const engine::platform::WebRequest* request = Request();
    const bool succeeded = request != nullptr && request->IsDone() && request->Result() == WebRequestResult::Success;
    if (succeeded && !timedOut_) {
      requestStatus_ = RequestErrorStatus::None;
      co_return;
    }

    // ShouldRetryFunction is a public member and may have been emptied since construction; the
    // default then decides.
    const bool retry = ShouldRetryFunction ? ShouldRetryFunction(*this) : DefaultShouldRetry(*this);
    if (retry) {
      const double retryAt = Now() + MinimalWaitTimeBetweenRetries;
      co_await engine::WaitUntil([retryAt] { return Now() >= retryAt; });
      // Abort may have been called during the pause; without this second test the request would be
      // sent again.
      if (explicitStop_) {
        requestStatus_ = RequestErrorStatus::Canceled;
        co_return;
      }
      Retry();
      continue;
    }

    // The request's own error takes precedence over the time-out: a try that ran too long but
    // ended in a ProtocolError is an HttpError. One still in progress falls through to TimeOut.
    const WebRequestResult result = request != nullptr ? request->Result() : WebRequestResult::ConnectionError;
    if (result == WebRequestResult::ProtocolError) {
      requestStatus_ = RequestErrorStatus::HttpError;
    } else if (result == WebRequestResult::ConnectionError) {
      requestStatus_ = RequestErrorStatus::NetworkError;
    } else if (timedOut_) {
      requestStatus_ = RequestErrorStatus::TimeOut;
    } else {
      // A body the platform could not process: a failed call, never a success.
      requestStatus_ = RequestErrorStatus::NetworkError;
    }
    co_return;
  }
}

}  // namespace pellora
