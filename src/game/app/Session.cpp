/*
 * Starts the pings of a play session. StartPing gathers the installation id, the endpoint and the
 * device target into a new pinger that the session owns; the component and the device manager are
 * only borrowed, and must still be alive at each StartPing.
 */
#include "game/app/Session.h"

#include <utility>

#include "game/app/Logger.h"
#include "game/kits/base/Precondition.h"
#include "game/kits/events/InstallationIdProvider.h"

namespace pellora {

Session::Session(engine::Component* mono, DeviceManager* deviceManager, std::string developmentPingUrl,
                 std::string productionPingUrl)
    : mono_(mono),
      deviceManager_(deviceManager),
      developmentPingUrl_(std::move(developmentPingUrl)),
      productionPingUrl_(std::move(productionPingUrl)) {
  Precondition::CheckNotNull("Session", mono, deviceManager);
}

std::string Session::PingUrl() const {
  // The editor counts as development even when the build is not a development build.
  const bool development = deviceManager_->IsDevelopmentBuild() || deviceManager_->IsEditor();
  return development ? developmentPingUrl_ : productionPingUrl_;
}

void Session::StartPing() {
  InstallationIdProvider installationIdProvider;
  // Drops the old pinger before the new one is built; the assignment alone would destroy it only
  // afterwards, with both alive for a moment.
  pinger_.reset();
  pinger_ = std::make_unique<SessionPingerImpl>(mono_, installationIdProvider.GetInstallationId(), PingUrl(),
                                                AppName, deviceManager_->GetDeviceTarget(), PingDelay);
  pinger_->StartPing();
  Logger::Log("Session starts pinging", LogLevel::Verbose, logger_settings::kSession);
}

}  // namespace pellora
