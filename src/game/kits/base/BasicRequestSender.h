// The plain request sender: a failed call goes to onFail with its RequestError, a successful one to
// onSuccess, then the request is disposed when asked.
#pragma once

#include <string>

#include "game/kits/base/AbstractRequestSender.h"

namespace pellora {

class BasicRequestSender : public AbstractRequestSender {
 public:
  BasicRequestSender(AsyncJobExecutor* jobExecutor, LogLevel logLevel, const std::string& header)
      : AbstractRequestSender(jobExecutor, logLevel, header) {}

 protected:
  void OnRequestFinished(const Wrapper& wrapper, bool disposeAfterCallback, const OnSuccess& onSuccess,
                         const OnFail& onFail) override {
    FinishRequest(wrapper, disposeAfterCallback, onSuccess, onFail);
  }
  void OnRequestFinished(const Wrapper& wrapper, bool disposeAfterCallback, const OnSuccessText& onSuccess,
                         const OnFail& onFail) override {
    FinishRequest(wrapper, disposeAfterCallback, onSuccess, onFail);
  }
  void OnRequestFinished(const Wrapper& wrapper, bool disposeAfterCallback, const OnSuccessTyped& onSuccess,
                         const OnFail& onFail) override {
    FinishRequest(wrapper, disposeAfterCallback, onSuccess, onFail);
  }
};

}  // namespace pellora
