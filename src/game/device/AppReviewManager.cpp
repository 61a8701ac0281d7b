/*
 * Runs the store's two-step review request as a sequence inside an async job, so the caller
 * returns at once. The store's callbacks report back through a shared flag, on which the sequence
 * waits.
 */
#include "game/device/AppReviewManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Sequence.h"
#include "engine/platform/DeviceFeedback.h"
#include "game/kits/base/AsyncJob.h"
#include "game/kits/base/AsyncJobExecutor.h"

namespace pellora {

namespace {

// Shared by the sequence and the store's callbacks, so an answer that arrives after the sequence
// is gone still writes to live memory.
struct ReviewFlow {
  bool done = false;
};

// Request, then launch; each answer arrives in a later frame.
engine::Sequence RunReviewFlow(engine::platform::DeviceFeedback* store, std::shared_ptr<ReviewFlow> flow) {
  store->RequestReviewFlow([store, flow](const std::string& error, const std::string& info) {
    if (!error.empty()) {
      engine::Log::Error("[AppReviewManager] " + error);
      flow->done = true;
      return;
    }
    store->LaunchReviewFlow(info, [flow](const std::string& launchError) {
      if (!launchError.empty()) engine::Log::Error("[AppReviewManager] " + launchError);
      flow->done = true;
    });
  });
  // Both failure paths set the flag too, otherwise the job would never finish. The raw pointer is
  // valid because the sequence's own parameter keeps the flow alive.
  co_await engine::WaitUntil([f = flow.get()] { return f->done; });
}

}  // namespace

AppReviewPlatformAndroid::AppReviewPlatformAndroid(AsyncJobExecutor& asyncJobExecutor,
                                                   engine::platform::DeviceFeedback& store)
    : asyncJobExecutor_(asyncJobExecutor), store_(store) {}

void AppReviewPlatformAndroid::RequestAppReviewPopup() {
  auto flow = std::make_shared<ReviewFlow>();
  engine::Sequence task = RunReviewFlow(&store_, flow);
  asyncJobExecutor_.Execute(std::make_shared<AsyncJob>(
      std::move(task), [](bool /*success*/) { engine::Log::Info("[AppReviewManager] App Review Request Send"); }));
}

}  // namespace pellora
