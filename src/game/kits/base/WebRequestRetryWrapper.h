// The retry layer every web call of the kits goes through: builds platform requests from a factory, bounds
// each try and the whole call in time, retries server failures a bounded number of times,
// and classifies the outcome. Time-outs and the pause between tries are real (wall-clock) seconds, so
// they keep their meaning whatever the game's pace. Main thread; the wrapper must outlive the
// SendWebRequest sequence.
#pragma once

#include <functional>
#include <memory>

#include "engine/platform/WebRequest.h"
#include "game/kits/base/IWebRequestRetryWrapper.h"

namespace pellora {

class WebRequestRetryWrapper : public IWebRequestRetryWrapper {
 public:
  using RequestCreator = std::function<std::unique_ptr<engine::platform::WebRequest>()>;
  using ShouldRetry = std::function<bool(const WebRequestRetryWrapper&)>;

  // Seconds.
  static constexpr int CrucialRequestTimeout = 60;
  static constexpr int StandardRequestTimeout = 30;
  static constexpr int UnimportantRequestTimeout = 15;
  static constexpr int MinimalWaitTimeBetweenRetries = 1;

  // Builds the first request at once. Without a predicate the default one decides the retries.
  explicit WebRequestRetryWrapper(RequestCreator requestCreator, ShouldRetry shouldRetryFunction = nullptr,
                                  int timeOutByTry = StandardRequestTimeout,
                                  int totalRequestTimeout = CrucialRequestTimeout, int maxAutoRetry = 0);
  // The same on a request the caller keeps (set up already, and not in flight): each try resets and
  // sends it again instead of building a new one. It must outlive the wrapper.
  explicit WebRequestRetryWrapper(engine::platform::WebRequest& keptRequest, ShouldRetry shouldRetryFunction = nullptr,
                                  int timeOutByTry = StandardRequestTimeout,
                                  int totalRequestTimeout = CrucialRequestTimeout, int maxAutoRetry = 0);

  // Retries a try whose server failed (5xx), or that timed out after its answer came, while fewer than
  // MaxAutoRetry sends were made. Client errors and connection errors are never retried.
  static bool DefaultShouldRetry(const WebRequestRetryWrapper& wrapper);

  int currentNumberOfTry() const override { return currentNumberOfTry_; }
  bool TimedOut() const override { return timedOut_; }
  RequestErrorStatus requestStatus() const override { return requestStatus_; }
  engine::platform::WebRequest* Request() const override { return kept_ != nullptr ? kept_ : request_.get(); }
  bool IsConnectedToInternet() const override;
  void Retry() override;
  engine::Sequence SendWebRequest() override;
  void Abort() override;

  // Seconds of engine::platform::Clock::MonotonicSeconds.
  double firstRequestStartTime() const { return firstRequestStartTime_; }
  double requestTryStartTime() const { return requestTryStartTime_; }
  bool explicitStop() const { return explicitStop_; }

  RequestCreator requestCreator;
  ShouldRetry ShouldRetryFunction;
  int TimeOutByTry;
  int TotalRetriesTimeout;
  // The largest number of sends; 0 or 1 means one send.
  int MaxAutoRetry;

 private:
  bool KeepWaiting() const;
  void ReplaceRequest();

  std::unique_ptr<engine::platform::WebRequest> request_;
  engine::platform::WebRequest* kept_ = nullptr;  // the caller's request, when it keeps one
  int currentNumberOfTry_ = 0;
  bool timedOut_ = false;
  RequestErrorStatus requestStatus_ = RequestErrorStatus::None;
  double firstRequestStartTime_ = 0;
  double requestTryStartTime_ = 0;
  bool explicitStop_ = false;
};

}  // namespace pellora
