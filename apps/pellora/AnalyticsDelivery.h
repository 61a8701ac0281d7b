// The last moment of a run for its analytics: what still waits (in memory or in the offline file) is
// sent at once, and the collector gets a short, real-time moment to answer before the quit saves the
// rest. The game itself stands still meanwhile: only the web requests and the sequences waiting on them
// move, no frame is stepped and no game time passes. Without this, a run would end with its last
// batches unanswered and leave them to be sent again (and counted twice) by the next run.
#pragma once

#include <cstddef>

namespace engine {
class Runtime;
}

namespace pellora {
class EventSender;
}

namespace pellora::app {

// Seconds of real time the collector is given before the quit.
inline constexpr double kAnalyticsDeliverySeconds = 2.0;

// Returns the number of batches still unanswered when it gave up (0 when all were answered).
std::size_t DeliverWaitingAnalytics(EventSender& sender, engine::Runtime& runtime,
                                    double maxRealSeconds = kAnalyticsDeliverySeconds);

}  // namespace pellora::app
