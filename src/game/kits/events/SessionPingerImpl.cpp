/*
 * Sends the same empty POST over and over from a sequence on a host component. StartPing gathers
 * the headers from the values kept at construction and hands them to PingForever, which owns its
 * request and loops with no exit of its own. The loop works on its own copies, so the pinger
 * reaches it only through the sequence handle, which StopPing, a restart and the destructor use to
 * end it.
 */
#include "game/kits/events/SessionPingerImpl.h"

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/Application.h"
#include "engine/platform/WebRequest.h"
#include "game/kits/base/Precondition.h"

namespace pellora {
namespace {

using Headers = engine::platform::WebRequest::Headers;

// One request, set up once and sent again for every ping, so that pinging allocates (nearly) nothing.
engine::Sequence PingForever(std::string url, Headers headers, double delay) {
  auto request = std::make_unique<engine::platform::WebRequest>(std::move(url), "POST");
  for (const auto& [name, value] : headers) request->SetRequestHeader(name, value);
  request->SetUploadData(std::string());
  request->SetDownloadBuffer(true);
  request->SetTimeout(SessionPingerImpl::PingRequestTimeout);
  // A plain pointer for the wait condition to look through; the request stays owned by the
  // coroutine and is never replaced, so the pointer holds for the whole loop.
  const engine::platform::WebRequest* sent = request.get();
  while (true) {
    request->Reset();
    request->Send();
    co_await engine::WaitUntil([sent] { return sent->IsDone(); });
    // The answer and any error are of no use: the next ping comes anyway. The transfer ends here, so
    // that no connection is held between pings.
    request->Reset();
    // The delay counts from the end of a ping, not from its start: with a delay of 10 seconds and
    // an answer that takes 2, pings start about 12 seconds apart.
    co_await engine::Wait(delay);
  }
}

}  // namespace

SessionPingerImpl::SessionPingerImpl(engine::Component* host, std::string installationId,
                                     std::string serviceUrl, std::string xAppId, DeviceTarget deviceTarget,
                                     double delayBetweenPing)
    : host_(host),
      installationId_(std::move(installationId)),
      serviceUrl_(std::move(serviceUrl)),
      xAppId_(std::move(xAppId)),
      deviceTarget_(deviceTarget),
      delayBetweenPing_(delayBetweenPing) {
  Precondition::CheckNotNull(host);
}

SessionPingerImpl::~SessionPingerImpl() {
  StopPing();
}

std::string SessionPingerImpl::DeviceTypeHeader(DeviceTarget deviceTarget) {
  switch (deviceTarget) {
    case DeviceTarget::Android:
      return "android";
    case DeviceTarget::Ios:
      return "ios";
    // Leaves the switch for the throw below, as does a value outside the enumerators.
    case DeviceTarget::NotSupported:
      break;
  }
  throw std::out_of_range("deviceTarget");
}

void SessionPingerImpl::StartPing() {
  // Stopping first keeps two loops from running together. It also comes before the header lookup,
  // so a target that throws there leaves the earlier pinging stopped.
  StopPing();
  Headers headers = {
      {"X-Installation-Id", installationId_},
      {"X-Server-App-Key", xAppId_},
      {"X-Device-Type", DeviceTypeHeader(deviceTarget_)},
      {"X-App-Version", engine::platform::Application::Version()},
      {"X-Sdk-Version", SdkVersion},
  };
  pingSequence_ = host_->StartSequence(PingForever(serviceUrl_, std::move(headers), delayBetweenPing_));
}

void SessionPingerImpl::StopPing() {
  pingSequence_.Stop();
}

}  // namespace pellora
