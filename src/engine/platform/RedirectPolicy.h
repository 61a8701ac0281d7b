// What a request becomes when its server answers with a redirect. The system follows redirects itself
// (not libcurl), so that each step is checked: a redirect from https to http is refused, as is one to a
// scheme other than http and https or the ninth in a row; a redirect to another origin (scheme, host or
// port) takes none of the request's own headers along (application keys such as "X-App-Key",
// authorisation) but Content-Type, Accept, Accept-Language and User-Agent; 301, 302 and 303 turn a
// request with a body into a GET without one (as browsers do), 307 and 308 repeat it as it was.
#pragma once

#include <string>

#include "engine/platform/WebRequest.h"

namespace engine::platform {

struct RedirectTransfer {
  std::string url;
  std::string method;
  WebRequest::Headers headers;
  bool hasBody = false;
};

struct RedirectStep {
  bool refused = false;
  std::string refusal;    // why, when refused
  RedirectTransfer next;  // what to send, when not refused
};

inline constexpr int kMaxRedirects = 8;

// `location` is the absolute URL of the redirect; `redirectsSoFar` counts those already followed.
RedirectStep NextRedirect(const RedirectTransfer& current, long status, const std::string& location,
                          int redirectsSoFar);

}  // namespace engine::platform
