// The event kit's one web call: a JSON POST to the collector through the retry wrapper (15 seconds per
// try, 30 in all, no automatic retry), with the application's identity headers and key.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Sequence.h"
#include "engine/platform/WebRequest.h"
#include "game/kits/events/QueryResult.h"

namespace pellora {

class Query {
 public:
  using Callback = std::function<void(const QueryResult&)>;

  // A timed sequence that performs the POST and then calls `callback` (when given). Only an answer with
  // a success status counts as success: a time-out, a cancelled call or a lost connection is a failure.
  static engine::Sequence POST(std::string uri, std::string parameters, std::string xAppKey,
                               Callback callback);

  // The same POST on a request the caller keeps for the next one (set up by Prepare), the outcome
  // written into `result` (its texts keep their room): a sender posting all game long allocates nothing.
  // Both must outlive the sequence.
  static engine::Sequence POST(engine::platform::WebRequest* request, QueryResult* result);
  // Sets up a kept request as CreateRequest sets up a new one: reset, pointed at `uri`, the body and the
  // headers copied into its kept buffers. Not while it is in flight.
  static void Prepare(engine::platform::WebRequest& request, std::string_view uri, std::string_view parameters,
                      std::string_view xAppKey);

  // The request one try sends. The key travels only in its header; nothing here logs it.
  static std::unique_ptr<engine::platform::WebRequest> CreateRequest(const std::string& uri,
                                                                     const std::string& parameters,
                                                                     const std::string& xAppKey);
  // identifier + "-android-" + version, e.g. com.example.app-android-1.4.2.
  static std::string UserAgent();
};

}  // namespace pellora
