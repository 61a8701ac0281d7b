/*
 * Builds and sends JSON POSTs in two ways that share ReadOutcome. The first POST hands the wrapper
 * a creator that builds a request through CreateRequest, and reports to a callback; the second
 * sends a request already filled by Prepare and writes into the caller's result. In both, the
 * sequence waits for the wrapper's own sequence to end and only then reads the outcome.
 * CreateRequest and Prepare set the same headers, so a change to one belongs in the other too.
 */
#include "game/kits/events/Query.h"

#include <utility>

#include "engine/platform/Application.h"
#include "game/kits/base/RequestErrorStatus.h"
#include "game/kits/base/WebRequestRetryWrapper.h"

namespace pellora {

std::string Query::UserAgent() {
  return engine::platform::Application::Identifier() + "-" + "android" + "-" +
         engine::platform::Application::Version();
}

std::unique_ptr<engine::platform::WebRequest> Query::CreateRequest(const std::string& uri,
                                                                   const std::string& parameters,
                                                                   const std::string& xAppKey) {
  auto request = std::make_unique<engine::platform::WebRequest>(uri, "POST");
  request->SetUploadData(parameters);
  request->SetDownloadBuffer(true);
  request->SetRequestHeader("Content-Type", "application/json");
  request->SetRequestHeader("X-APP-ID", engine::platform::Application::Identifier());
  request->SetRequestHeader("X-Device-Type", "android");
  request->SetRequestHeader("X-App-Version", engine::platform::Application::Version());
  request->SetRequestHeader("X-App-Key", xAppKey);
  request->SetRequestHeader("User-Agent", UserAgent());
  return request;
}

namespace {

// Success needs both signs: the wrapper's status must be None and the request's own result must be
// Success. Each branch also clears the other branch's text, because a kept result still holds the
// previous outcome; a failure after a success must not show the old response.
void ReadOutcome(const WebRequestRetryWrapper& wrapper, QueryResult& result) {
  const engine::platform::WebRequest* request = wrapper.Request();
  if (wrapper.requestStatus() == RequestErrorStatus::None && request != nullptr &&
      request->Result() == engine::platform::WebRequestResult::Success) {
    result.IsSuccess = true;
    result.ResponseString.assign(request->ResponseText());
    result.ErrorString.clear();
  } else {
    result.IsSuccess = false;
    result.ResponseString.clear();
    // The transport's own text is preferred. Without a request, or with one that has no text, the
    // wrapper's status is written out instead.
    if (request != nullptr && !request->Error().empty()) {
      result.ErrorString.assign(request->Error());
    } else {
      result.ErrorString.assign(ToString(wrapper.requestStatus()));
    }
  }
}

}  // namespace

engine::Sequence Query::POST(std::string uri, std::string parameters, std::string xAppKey,
                             Callback callback) {
  // The creator holds its own copies of the three strings, so it does not depend on this
  // function's parameters when the wrapper calls it.
  WebRequestRetryWrapper::RequestCreator creator = [uri, parameters, xAppKey] {
    return CreateRequest(uri, parameters, xAppKey);
  };
  WebRequestRetryWrapper wrapper(std::move(creator), nullptr,
                                 WebRequestRetryWrapper::UnimportantRequestTimeout,
                                 WebRequestRetryWrapper::StandardRequestTimeout, 0);
  engine::Sequence send = wrapper.SendWebRequest();
  // The wrapper is a local of this coroutine, so it lives through the suspension and its request
  // can still be read afterwards.
  co_await std::move(send);

  QueryResult result;
  ReadOutcome(wrapper, result);
  // Calling an empty std::function throws, hence the test. The result is a local: a callback that
  // needs it later must copy it.
  if (callback) callback(result);
}

void Query::Prepare(engine::platform::WebRequest& request, std::string_view uri, std::string_view parameters,
                    std::string_view xAppKey) {
  request.Reset();
  request.SetUrl(uri);
  request.AssignUploadData(parameters);
  request.SetDownloadBuffer(true);
  request.SetRequestHeader("Content-Type", "application/json");
  request.SetRequestHeader("X-APP-ID", engine::platform::Application::Identifier());
  request.SetRequestHeader("X-Device-Type", "android");
  request.SetRequestHeader("X-App-Version", engine::platform::Application::Version());
  request.SetRequestHeader("X-App-Key", xAppKey);
  // Being static, the string keeps its capacity from call to call. Its text has to stay the same
  // as UserAgent's.
  static std::string agent;  // main thread only, as every request
  agent.assign(engine::platform::Application::Identifier()).append("-android-").append(engine::platform::Application::Version());
  request.SetRequestHeader("User-Agent", agent);
}

// Neither pointer is checked, so both must be non-null. The result is written only after the wait,
// so until then it still shows the previous outcome.
engine::Sequence Query::POST(engine::platform::WebRequest* request, QueryResult* result) {
  WebRequestRetryWrapper wrapper(*request, nullptr, WebRequestRetryWrapper::UnimportantRequestTimeout,
                                 WebRequestRetryWrapper::StandardRequestTimeout, 0);
  engine::Sequence send = wrapper.SendWebRequest();
  co_await std::move(send);
  ReadOutcome(wrapper, *result);
}

}  // namespace pellora
