// One logical web call with its retries, as the request senders and the event kit see it: send it as a
// timed sequence and read the outcome when the sequence ends.
#pragma once

#include "engine/core/Sequence.h"
#include "engine/platform/WebRequest.h"
#include "game/kits/base/RequestErrorStatus.h"

namespace pellora {

class IWebRequestRetryWrapper {
 public:
  virtual ~IWebRequestRetryWrapper() = default;

  // Sends so far, across retries; never reset.
  virtual int currentNumberOfTry() const = 0;
  virtual bool TimedOut() const = 0;
  virtual RequestErrorStatus requestStatus() const = 0;
  // The current platform request (none once the wrapper could not build one).
  virtual engine::platform::WebRequest* Request() const = 0;
  virtual bool IsConnectedToInternet() const = 0;
  // Drops the current request and builds a fresh one for the next send.
  virtual void Retry() = 0;
  // Await it; the wrapper must outlive the sequence.
  virtual engine::Sequence SendWebRequest() = 0;
  virtual void Abort() = 0;
};

}  // namespace pellora
