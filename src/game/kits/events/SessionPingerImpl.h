// The session pinger over HTTP: a timed sequence on a host component that posts an empty ping, waits for
// it to end (the answer does not matter) and then waits the delay, for as long as it runs. Pings that
// fail are not retried: the next one comes after the usual delay.
#pragma once

#include <string>

#include "engine/core/Sequence.h"
#include "game/kits/events/DeviceManager.h"
#include "game/kits/events/SessionPinger.h"

namespace engine {
class Component;
}

namespace pellora {

class SessionPingerImpl : public SessionPinger {
 public:
  static constexpr double DefaultPingDelay = 10;
  static constexpr const char* SdkVersion = "zorvik-events-kit-1.00.00";
  // A ping that gets no answer for this long is given up, so that one hung connection cannot stop
  // the pings for the rest of the session.
  static constexpr double PingRequestTimeout = 30;

  // `host` runs the ping sequence and must not be null.
  SessionPingerImpl(engine::Component* host, std::string installationId, std::string serviceUrl,
                    std::string xAppId, DeviceTarget deviceTarget,
                    double delayBetweenPing = DefaultPingDelay);
  ~SessionPingerImpl() override;

  // Restarts the ping sequence (one runs at most). A target other than Android or iOS throws
  // std::out_of_range.
  void StartPing() override;
  void StopPing() override;
  bool IsPinging() const { return pingSequence_.IsRunning(); }

  // "android" or "ios"; std::out_of_range for any other target.
  static std::string DeviceTypeHeader(DeviceTarget deviceTarget);

 private:
  engine::Component* host_;
  std::string installationId_;
  std::string serviceUrl_;
  std::string xAppId_;
  DeviceTarget deviceTarget_;
  double delayBetweenPing_;
  engine::SequenceHandle pingSequence_;
};

}  // namespace pellora
