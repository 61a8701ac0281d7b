// Base of the request senders: runs one retry wrapper as an asynchronous job on the executor, then hands
// the outcome to exactly one callback: success (without argument, with the body text, or with the body
// decoded from JSON into a type) or failure with its RequestError. Transport failures never throw.
// A sender destroyed while its jobs run calls no callback afterwards.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Sequence.h"
#include "game/kits/base/AsyncJobExecutor.h"
#include "game/kits/base/IWebRequestRetryWrapper.h"
#include "game/kits/base/RequestError.h"

namespace pellora {

class AbstractRequestSender {
 public:
  // The kit's own levels: only Debug logs the traffic.
  enum class LogLevel { Production = 0, Debug = 1 };

  using Wrapper = std::shared_ptr<IWebRequestRetryWrapper>;
  using OnFail = std::function<void(const RequestError&)>;
  using OnSuccess = std::function<void()>;
  using OnSuccessText = std::function<void(const std::string&)>;

  // A success callback that takes the body decoded into some type (nlohmann::json's from_json).
  class OnSuccessTyped {
   public:
    template <class T>
    static OnSuccessTyped Of(std::function<void(const T&)> onSuccess) {
      OnSuccessTyped typed;
      typed.decode_ = [onSuccess = std::move(onSuccess)](const std::string& body) -> std::function<void()> {
        T value = nlohmann::json::parse(body).get<T>();
        return [onSuccess, value = std::move(value)] {
          if (onSuccess) onSuccess(value);
        };
      };
      return typed;
    }
    // The delivery of the decoded body; throws nlohmann::json::exception when the body does not fit.
    std::function<void()> Decode(const std::string& body) const { return decode_(body); }

   private:
    std::function<std::function<void()>(const std::string&)> decode_;
  };

  AbstractRequestSender(AsyncJobExecutor* jobExecutor, LogLevel logLevel, const std::string& header);
  virtual ~AbstractRequestSender();
  AbstractRequestSender(const AbstractRequestSender&) = delete;
  AbstractRequestSender& operator=(const AbstractRequestSender&) = delete;

  // Queues the call as a job whose completion callback does nothing.
  virtual void RequestJob(Wrapper wrapper, OnSuccess onSuccess, OnFail onFail, bool disposeAfterCallback);
  virtual void RequestJob(Wrapper wrapper, OnSuccessText onSuccess, OnFail onFail, bool disposeAfterCallback);
  virtual void RequestJob(Wrapper wrapper, OnSuccessTyped onSuccess, OnFail onFail,
                          bool disposeAfterCallback);
  template <class T>
  void RequestJob(Wrapper wrapper, std::function<void(const T&)> onSuccess, OnFail onFail,
                  bool disposeAfterCallback) {
    RequestJob(std::move(wrapper), OnSuccessTyped::Of<T>(std::move(onSuccess)), std::move(onFail),
               disposeAfterCallback);
  }

  const std::string& header() const { return header_; }
  LogLevel logLevel() const { return logLevel_; }

 protected:
  virtual engine::Sequence InternalRequestRoutine(Wrapper wrapper, OnSuccess onSuccess, OnFail onFail,
                                                  bool disposeAfterCallback);
  virtual engine::Sequence InternalRequestRoutine(Wrapper wrapper, OnSuccessText onSuccess, OnFail onFail,
                                                  bool disposeAfterCallback);
  virtual engine::Sequence InternalRequestRoutine(Wrapper wrapper, OnSuccessTyped onSuccess, OnFail onFail,
                                                  bool disposeAfterCallback);

  virtual void OnRequestFinished(const Wrapper& wrapper, bool disposeAfterCallback,
                                 const OnSuccess& onSuccess, const OnFail& onFail) = 0;
  virtual void OnRequestFinished(const Wrapper& wrapper, bool disposeAfterCallback,
                                 const OnSuccessText& onSuccess, const OnFail& onFail) = 0;
  virtual void OnRequestFinished(const Wrapper& wrapper, bool disposeAfterCallback,
                                 const OnSuccessTyped& onSuccess, const OnFail& onFail) = 0;

  // Extracts the error of a failed call, logs it and calls onFail.
  virtual void HandleRequestError(const Wrapper& wrapper, const OnFail& onFail);

  // The plain outcome: failure to onFail, success to onSuccess, then the optional dispose.
  void FinishRequest(const Wrapper& wrapper, bool disposeAfterCallback, const OnSuccess& onSuccess,
                     const OnFail& onFail);
  void FinishRequest(const Wrapper& wrapper, bool disposeAfterCallback, const OnSuccessText& onSuccess,
                     const OnFail& onFail);
  void FinishRequest(const Wrapper& wrapper, bool disposeAfterCallback, const OnSuccessTyped& onSuccess,
                     const OnFail& onFail);

  void Log(const std::string& text) const;
  AsyncJobExecutor& jobExecutor() const { return *jobExecutor_; }
  // False once the sender is destroyed; jobs hold it to know whether to go on.
  std::shared_ptr<const bool> AliveFlag() const { return alive_; }

 private:
  template <class Callback>
  engine::Sequence Routine(Wrapper wrapper, Callback onSuccess, OnFail onFail, bool disposeAfterCallback);
  template <class Callback>
  void Queue(Wrapper wrapper, Callback onSuccess, OnFail onFail, bool disposeAfterCallback);
  void LogSend(const IWebRequestRetryWrapper& wrapper) const;

  AsyncJobExecutor* jobExecutor_;
  LogLevel logLevel_;
  std::string header_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pellora
