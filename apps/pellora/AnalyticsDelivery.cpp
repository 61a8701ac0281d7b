#include "AnalyticsDelivery.h"

#include <chrono>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/platform/WebRequestSystem.h"
#include "game/kits/events/EventSender.h"

namespace pellora::app {

std::size_t DeliverWaitingAnalytics(EventSender& sender, engine::Runtime& runtime, double maxRealSeconds) {
  if (!sender.IsInitialized()) return 0;
  sender.SendWaitingEvents();
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration<double>(maxRealSeconds);
  auto& requests = runtime.System<engine::platform::WebRequestSystem>();
  while (sender.BatchesInFlight() > 0 && Clock::now() < deadline) {
    requests.Poll();
    // Resumes the sequences whose condition now holds (the POSTs that were answered); the frame count
    // and the clocks stand still, so nothing waiting for a frame or for game time moves.
    runtime.scheduler().ResumeFrame();
    if (sender.BatchesInFlight() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return sender.BatchesInFlight();
}

}  // namespace pellora::app
