// The play session as the backend sees it: starts the session pinger (a ping every 10 seconds) with this
// installation's id, the ping endpoint of the build kind and the device target.
#pragma once

#include <memory>
#include <string>

#include "game/kits/events/DeviceManager.h"
#include "game/kits/events/SessionPingerImpl.h"

namespace engine {
class Component;
}

namespace pellora {

class Session {
 public:
  static constexpr const char* AppName = "pellora";
  static constexpr double PingDelay = 10;

  // `mono` runs the pings; neither it nor the device manager may be null. The endpoints end in "/ping".
  Session(engine::Component* mono, DeviceManager* deviceManager, std::string developmentPingUrl,
          std::string productionPingUrl);

  // Replaces any running pinger by a new one and starts it.
  void StartPing();

  // The pinger started last, or none.
  SessionPingerImpl* Pinger() const { return pinger_.get(); }
  // The endpoint StartPing uses: development for a development build or in the editor.
  std::string PingUrl() const;

 private:
  engine::Component* mono_;
  DeviceManager* deviceManager_;
  std::string developmentPingUrl_;
  std::string productionPingUrl_;
  std::unique_ptr<SessionPingerImpl> pinger_;
};

}  // namespace pellora
