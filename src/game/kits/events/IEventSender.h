// The event kit as its users see it: the one road of analytics events from the game and the ads kit to
// the event collector. Every operation but the first three fails with std::logic_error until Initialize
// has completed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/kits/events/AppTrackingTransparency.h"
#include "game/kits/events/Event.h"
#include "game/kits/events/EventInterceptor.h"
#include "game/kits/events/InstallationIdProvider.h"

namespace pellora {

class IEventSender {
 public:
  virtual ~IEventSender() = default;

  // In the kit's historical order.
  virtual void Initialize(std::shared_ptr<InstallationIdProvider> installationIdProvider, bool prod,
                          bool wwConfig, std::string attributionKey, std::string eventUrl,
                          std::string xAppKey, std::string iOSAppId) = 0;
  virtual void EnableTrackingTransparency(bool enabled,
                                          std::function<void(AuthorizationStatus)> attChoiceCallback) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void SendEvent(const std::string& eventType, const std::string& value) = 0;
  // An "activity_report" event whose value is {"activity_report_kind":..., "activity_report_content":...}.
  virtual void SendActivityReportEvent(const std::string& eventType, const std::string& eventValue) = 0;
  // A builder the caller prepared; its own fields stay after "value".
  virtual void SendEvent(Event::Builder eventBuilder) = 0;
  // Appends an interceptor unless that same instance is registered already.
  virtual void AddInterceptor(std::shared_ptr<EventInterceptor> interceptor) = 0;
};

}  // namespace pellora
