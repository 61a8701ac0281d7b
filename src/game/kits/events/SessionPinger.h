// Posts a ping to the session service at a fixed period while the game runs, so that the backend can
// measure play time.
#pragma once

namespace pellora {

class SessionPinger {
 public:
  virtual ~SessionPinger() = default;
  virtual void StartPing() = 0;
  virtual void StopPing() = 0;
};

}  // namespace pellora
