// An asynchronous HTTP request: set it up, Send() it, then poll IsDone() once per frame (a timed sequence
// does that). Requests run on the current runtime's WebRequestSystem, which advances all of them after
// each Update without ever blocking the frame. Destroying or disposing a request in flight aborts it.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::platform {

class WebRequestSystem;

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

// Why a request failed. Network, Timeout and Aborted come with ConnectionError, Http with ProtocolError,
// DataProcessing with DataProcessingError.
enum class WebRequestError { None, Network, Timeout, Http, DataProcessing, Aborted };

const char* ToString(WebRequestResult result);
const char* ToString(WebRequestError error);

class WebRequest {
 public:
  using Headers = std::vector<std::pair<std::string, std::string>>;

  WebRequest(std::string url, std::string method);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  static std::unique_ptr<WebRequest> Get(std::string url);
  static std::unique_ptr<WebRequest> Post(std::string url, std::string body, std::string contentType);

  // Set-up, before Send. Headers go out in the order they were set; setting a header again replaces it.
  // A name or value holding a line break is refused (it would split the request).
  bool SetRequestHeader(std::string_view name, std::string_view value);
  // The body to upload; the content type is sent unless a "Content-Type" header was set.
  void SetUploadData(std::string body, std::string contentType = {});
  // The same, copied into the request's kept buffers (a request sent again and again).
  void AssignUploadData(std::string_view body, std::string_view contentType = {});
  // Points a request that is not in flight at another URL, for a kept request sent again after Reset;
  // refused (false) while it is in flight or once it is disposed.
  bool SetUrl(std::string_view url);
  // Without a download buffer the response body is read and dropped.
  void SetDownloadBuffer(bool keepResponseBody) { downloadBuffer_ = keepResponseBody; }
  // Seconds for the whole transfer; 0 waits for as long as the connection lives.
  void SetTimeout(double seconds) { timeoutSeconds_ = seconds > 0 ? seconds : 0; }

  // Starts the transfer on the current runtime's system (or the given one). A request is sent once.
  void Send();
  void Send(WebRequestSystem& system);
  // Ends a request in flight: done, ConnectionError, Aborted. Nothing happens to an ended request.
  void Abort();
  // Makes the request ready to be sent again with the same set-up (a request in flight is aborted first):
  // the answer, the error and the transfer are forgotten, their buffers kept, so that a request sent
  // again and again (a ping) allocates little. Nothing happens to a disposed request.
  void Reset();
  // Aborts and releases the transfer and the buffers; only the set-up stays readable.
  void Dispose();

  const std::string& Url() const { return url_; }
  const std::string& Method() const { return method_; }
  const Headers& RequestHeaders() const { return requestHeaders_; }
  std::string GetRequestHeader(std::string_view name) const;
  bool HasUploadData() const { return hasUploadData_; }
  const std::string& UploadData() const { return uploadData_; }
  const std::string& UploadContentType() const { return uploadContentType_; }
  double Timeout() const { return timeoutSeconds_; }

  bool IsSent() const { return sent_; }
  bool IsDone() const { return done_; }
  bool IsDisposed() const { return disposed_; }
  WebRequestResult Result() const { return result_; }
  WebRequestError ErrorKind() const { return errorKind_; }
  // Empty on success; "HTTP/1.1 503 Service Unavailable" for an HTTP error; the transport's text otherwise.
  const std::string& Error() const { return error_; }
  // 0 until a response arrives.
  long ResponseCode() const { return responseCode_; }
  bool HasDownloadBuffer() const { return downloadBuffer_; }
  const std::string& ResponseText() const { return responseText_; }
  // Case-insensitive; empty when the response has no such header.
  std::string GetResponseHeader(std::string_view name) const;
  const Headers& ResponseHeaders() const { return responseHeaders_; }

 private:
  friend class WebRequestSystem;

  void Finish(WebRequestResult result, WebRequestError kind, std::string error);
  // The same with the error text `prefix` + `text`, written into the request's kept buffer.
  void FinishWith(WebRequestResult result, WebRequestError kind, std::string_view prefix, std::string_view text);
  void ReleaseTransfer();

  std::string url_;
  std::string method_;
  Headers requestHeaders_;
  std::string uploadData_;
  std::string uploadContentType_;
  bool hasUploadData_ = false;
  bool downloadBuffer_ = true;
  double timeoutSeconds_ = 0;

  bool sent_ = false;
  bool done_ = false;
  bool disposed_ = false;
  WebRequestResult result_ = WebRequestResult::InProgress;
  WebRequestError errorKind_ = WebRequestError::None;
  std::string error_;
  long responseCode_ = 0;
  std::string responseText_;
  Headers responseHeaders_;
  std::string statusLine_;

  // What the current transfer sends: the set-up, or what a followed redirect made of it.
  std::string transferUrl_;
  std::string transferMethod_;
  Headers transferHeaders_;
  bool transferHasBody_ = false;
  int redirects_ = 0;

  // Set while the system drives the request.
  WebRequestSystem* system_ = nullptr;
  void* easy_ = nullptr;        // CURL*
  void* headerList_ = nullptr;  // curl_slist*
  std::unique_ptr<char[]> errorBuffer_;
};

}  // namespace engine::platform
