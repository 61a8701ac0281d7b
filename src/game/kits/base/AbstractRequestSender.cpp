/*
 * Runs a web request as a job and reports its outcome through callbacks. RequestJob passes to
 * Queue, which wraps the coroutine from InternalRequestRoutine in a job; once the send has ended,
 * Routine calls OnRequestFinished, which the subclass supplies and which can use FinishRequest for
 * the plain outcome. The type of the success callback selects the overload at each stage. Routines
 * share alive_ with the sender, so one that resumes after the sender's destruction stops before
 * touching it.
 */
#include "game/kits/base/AbstractRequestSender.h"

#include "engine/core/Log.h"
#include "game/kits/base/NetworkUtils.h"
#include "game/kits/base/Precondition.h"

namespace pellora {
namespace {

// A wrapper may have no request; this helper and the two below then give an empty string or do
// nothing.
std::string UrlOf(const IWebRequestRetryWrapper& wrapper) {
  const engine::platform::WebRequest* request = wrapper.Request();
  return request != nullptr ? request->Url() : std::string();
}

void DisposeRequest(const AbstractRequestSender::Wrapper& wrapper) {
  if (engine::platform::WebRequest* request = wrapper->Request()) request->Dispose();
}

std::string BodyOf(const IWebRequestRetryWrapper& wrapper) {
  const engine::platform::WebRequest* request = wrapper.Request();
  return request != nullptr ? request->ResponseText() : std::string();
}

}  // namespace

AbstractRequestSender::AbstractRequestSender(AsyncJobExecutor* jobExecutor, LogLevel logLevel,
                                             const std::string& header)
    : jobExecutor_(jobExecutor), logLevel_(logLevel), header_("[" + header + "]") {
  Precondition::CheckNotNull(jobExecutor);
}

// Running jobs are not cancelled. A routine awaiting its send holds its own pointer to the flag,
// so it can still read it once the sender is gone.
AbstractRequestSender::~AbstractRequestSender() {
  *alive_ = false;
}

void AbstractRequestSender::RequestJob(Wrapper wrapper, OnSuccess onSuccess, OnFail onFail, bool dispose) {
  Queue(std::move(wrapper), std::move(onSuccess), std::move(onFail), dispose);
}

void AbstractRequestSender::RequestJob(Wrapper wrapper, OnSuccessText onSuccess, OnFail onFail,
                                       bool dispose) {
  Queue(std::move(wrapper), std::move(onSuccess), std::move(onFail), dispose);
}

void AbstractRequestSender::RequestJob(Wrapper wrapper, OnSuccessTyped onSuccess, OnFail onFail,
                                       bool dispose) {
  Queue(std::move(wrapper), std::move(onSuccess), std::move(onFail), dispose);
}

// One body serves all three callback types; overload resolution on onSuccess picks the matching
// InternalRequestRoutine.
template <class Callback>
void AbstractRequestSender::Queue(Wrapper wrapper, Callback onSuccess, OnFail onFail, bool dispose) {
  Precondition::CheckNotNull(wrapper);
  engine::Sequence task =
      InternalRequestRoutine(std::move(wrapper), std::move(onSuccess), std::move(onFail), dispose);
  // The job's own completion callback is empty because onSuccess and onFail carry the outcome.
  jobExecutor_->Execute(std::make_shared<AsyncJob>(std::move(task), [](bool) {}));
}

// A template cannot be virtual, so these three overloads are the points a subclass can override,
// and Routine holds their common code.
engine::Sequence AbstractRequestSender::InternalRequestRoutine(Wrapper wrapper, OnSuccess onSuccess,
                                                               OnFail onFail, bool dispose) {
  return Routine(std::move(wrapper), std::move(onSuccess), std::move(onFail), dispose);
}

engine::Sequence AbstractRequestSender::InternalRequestRoutine(Wrapper wrapper, OnSuccessText onSuccess,
                                                               OnFail onFail, bool dispose) {
  return Routine(std::move(wrapper), std::move(onSuccess), std::move(onFail), dispose);
}

engine::Sequence AbstractRequestSender::InternalRequestRoutine(Wrapper wrapper, OnSuccessTyped onSuccess,
                                                               OnFail onFail, bool dispose) {
  return Routine(std::move(wrapper), std::move(onSuccess), std::move(onFail), dispose);
}

// The parameters are taken by value so that the coroutine's frame owns them: the caller's objects
// may be gone when it resumes.
template <class Callback>
engine::Sequence AbstractRequestSender::Routine(Wrapper wrapper, Callback onSuccess, OnFail onFail,
                                                bool dispose) {
  // Copied before the wait, because alive_ is itself a member and cannot be read once the sender
  // is destroyed.
  std::shared_ptr<const bool> alive = alive_;
  LogSend(*wrapper);
  engine::Sequence send = wrapper->SendWebRequest();
  co_await std::move(send);
  if (!*alive) co_return;
  OnRequestFinished(wrapper, dispose, onSuccess, onFail);
}

void AbstractRequestSender::HandleRequestError(const Wrapper& wrapper, const OnFail& onFail) {
  RequestError error = NetworkUtils::GetErrorFromFailedRequest(*wrapper);
  if (logLevel_ == LogLevel::Debug) {
    engine::Log::Error(header_ + " Fail request : " + UrlOf(*wrapper) + "  Error :\n" + error.ToString());
  }
  // The error is logged at Debug level alone, but onFail hears of it at either level.
  if (onFail) onFail(error);
}

void AbstractRequestSender::FinishRequest(const Wrapper& wrapper, bool dispose, const OnSuccess& onSuccess,
                                          const OnFail& onFail) {
  if (wrapper->requestStatus() != RequestErrorStatus::None) {
    HandleRequestError(wrapper, onFail);
  } else if (onSuccess) {
    onSuccess();
  }
  // Disposal comes last, since the error, the URL and the body are read from the request before
  // it.
  if (dispose) DisposeRequest(wrapper);
}

void AbstractRequestSender::FinishRequest(const Wrapper& wrapper, bool dispose,
                                          const OnSuccessText& onSuccess, const OnFail& onFail) {
  if (wrapper->requestStatus() != RequestErrorStatus::None) {
    HandleRequestError(wrapper, onFail);
  } else if (onSuccess) {
    onSuccess(BodyOf(*wrapper));
  }
  if (dispose) DisposeRequest(wrapper);
}

void AbstractRequestSender::FinishRequest(const Wrapper& wrapper, bool dispose,
                                          const OnSuccessTyped& onSuccess, const OnFail& onFail) {
  if (wrapper->requestStatus() != RequestErrorStatus::None) {
    HandleRequestError(wrapper, onFail);
  } else {
    const std::string body = BodyOf(*wrapper);
    // Decoding and delivery are separate steps. The try block covers the parsing alone, so a JSON
    // exception thrown by the caller's own callback is not reported as a bad body. After a parsing
    // error deliver stays empty and the success part is skipped.
    std::function<void()> deliver;
    try {
      deliver = onSuccess.Decode(body);
    } catch (const nlohmann::json::exception& e) {
      RequestError error;
      // The transfer itself worked, so the status stays None. A 200 response whose body is not
      // JSON reaches onFail with status None, httpError 200 and the raw body in serverDetail;
      // onFail must not read None as success.
      error.errorStatus = RequestErrorStatus::None;
      error.httpError = wrapper->Request() != nullptr ? wrapper->Request()->ResponseCode() : 0;
      error.detail = std::string("data parsing error : ") + e.what();
      error.serverDetail = body;
      if (onFail) onFail(error);
    }
    if (deliver) {
      if (logLevel_ == LogLevel::Debug) {
        const engine::platform::WebRequest* request = wrapper->Request();
        std::string line = header_ + " request succeed :  " + UrlOf(*wrapper);
        if (request != nullptr && request->HasDownloadBuffer()) line += "\ncontent :\n" + body;
        engine::Log::Info(line);
      }
      // With an empty success callback the body is still decoded, so a malformed one is reported
      // as a failure, and this call does nothing.
      deliver();
    }
  }
  if (dispose) DisposeRequest(wrapper);
}

// Writes at either log level and without the header, unlike LogSend.
void AbstractRequestSender::Log(const std::string& text) const {
  engine::Log::Info(text);
}

void AbstractRequestSender::LogSend(const IWebRequestRetryWrapper& wrapper) const {
  // Leaves before the line is built, so Production does not copy the upload data.
  if (logLevel_ != LogLevel::Debug) return;
  std::string line = header_ + " Send request : " + UrlOf(wrapper);
  const engine::platform::WebRequest* request = wrapper.Request();
  if (request != nullptr && request->HasUploadData()) line += "\ncontent :\n" + request->UploadData();
  engine::Log::Info(line);
}

}  // namespace pellora
