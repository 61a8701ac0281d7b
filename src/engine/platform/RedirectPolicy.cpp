/*
 * Decides, without sending anything, what follows a redirect answer. NextRedirect reduces the
 * current URL and the target to their origins, checks for refusal first, and only then copies the
 * request and strips what may not go along. The caller passes in the count of redirects already
 * followed, as no state is kept here.
 */
#include "engine/platform/RedirectPolicy.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

namespace engine::platform {
namespace {

// The casts matter: std::tolower is undefined for negative char values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Scheme, host and port, lower case, the port spelt out ("https", "example.com", "443").
struct Origin {
  std::string scheme;
  std::string host;
  std::string port;
  bool operator==(const Origin&) const = default;
};

// Of an absolute URL: scheme "://" [user "@"] host [":" port] then the path, query or fragment. The
// browser build has no libcurl, so this is read here.
std::optional<Origin> OriginOf(const std::string& url) {
  const std::size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos || schemeEnd == 0) return std::nullopt;
  Origin origin;
  origin.scheme = Lower(url.substr(0, schemeEnd));
  for (char c : origin.scheme) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
  }
  const std::size_t authorityStart = schemeEnd + 3;
  // The authority is cut off before '@' and ':' are looked for, so those characters in a path or
  // query cannot be mistaken for user or port separators.
  const std::size_t authorityEnd = url.find_first_of("/?#", authorityStart);
  std::string authority = url.substr(authorityStart, authorityEnd == std::string::npos
                                                         ? std::string::npos
                                                         : authorityEnd - authorityStart);
  if (const std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  std::size_t portStart = std::string::npos;
  if (!authority.empty() && authority[0] == '[') {  // [IPv6]
    const std::size_t close = authority.find(']');
    if (close == std::string::npos) return std::nullopt;
    // The brackets stay part of the host, and the port is sought only after them, since the
    // address itself contains colons.
    origin.host = authority.substr(0, close + 1);
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') return std::nullopt;
      portStart = close + 2;
    }
  } else {
    const std::size_t colon = authority.find(':');
    origin.host = authority.substr(0, colon);
    if (colon != std::string::npos) portStart = colon + 1;
  }
  origin.host = Lower(origin.host);
  if (origin.host.empty()) return std::nullopt;
  if (portStart != std::string::npos && portStart < authority.size()) {
    origin.port = authority.substr(portStart);
    if (origin.port.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    // Leading zeros go so that "0443" equals "443"; the min keeps the last digit of an all-zero
    // port, so "000" becomes "0".
    origin.port.erase(0, std::min(origin.port.find_first_not_of('0'), origin.port.size() - 1));
  } else if (origin.scheme == "https") {
    origin.port = "443";
  } else if (origin.scheme == "http") {
    origin.port = "80";
  }
  return origin;
}

bool TravelsAcrossOrigins(std::string_view name) {
  for (const char* kept : {"Content-Type", "Accept", "Accept-Language", "User-Agent"}) {
    if (EqualsIgnoreCase(name, kept)) return true;
  }
  return false;
}

}  // namespace

RedirectStep NextRedirect(const RedirectTransfer& current, long status, const std::string& location,
                          int redirectsSoFar) {
  RedirectStep step;
  const std::optional<Origin> from = OriginOf(current.url);
  const std::optional<Origin> to = OriginOf(location);
  if (!from || !to || (to->scheme != "http" && to->scheme != "https")) {
    step.refused = true;
    step.refusal = "Refused a redirect to " + location;
    return step;
  }
  if (from->scheme == "https" && to->scheme == "http") {
    step.refused = true;
    step.refusal = "Refused a redirect from https to http: " + location;
    return step;
  }
  // With kMaxRedirects at 8, counts 0 to 7 pass and a count of 8 is refused.
  if (redirectsSoFar >= kMaxRedirects) {
    step.refused = true;
    step.refusal = "Too many redirects (more than " + std::to_string(kMaxRedirects) + ")";
    return step;
  }
  step.next = current;
  step.next.url = location;
  // An upgrade from http to https counts as another origin too, as scheme and default port differ.
  // Removed headers are missing from `next`, so a later step built from it does not regain them.
  if (!(*from == *to)) {
    std::erase_if(step.next.headers, [](const auto& header) { return !TravelsAcrossOrigins(header.first); });
  }
  // The method is compared case-sensitively. Content-Type survives the origin filter, so it is
  // dropped here along with the body it described.
  if ((status == 301 || status == 302 || status == 303) && current.method != "GET" && current.method != "HEAD") {
    step.next.method = "GET";
    step.next.hasBody = false;
    std::erase_if(step.next.headers, [](const auto& header) { return EqualsIgnoreCase(header.first, "Content-Type"); });
  }
  return step;
}

}  // namespace engine::platform
