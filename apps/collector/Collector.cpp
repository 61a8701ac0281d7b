/*
 * Answers local HTTP requests and logs them. A POST route calls Handle, which waits out the delay,
 * validates, may inject a failure and otherwise accepts; the library's logger then calls Record,
 * which appends one JSON line. CountAccepted passes its result to Record through a thread-local,
 * matched by the request's address. Bind must come before Listen, since it reads the old ids,
 * opens the file and takes the port. Handlers may run concurrently, so the id set, the random
 * generator, the output file and the delay's wait each have a mutex.
 */
#include "Collector.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <vector>

namespace collector {
namespace {

// Headers each kind of request must carry (the event POST and the session ping of the kits).
const std::vector<std::string> kEventHeaders = {"Content-Type",  "X-APP-ID",  "X-Device-Type",
                                                "X-App-Version", "X-App-Key", "User-Agent"};
const std::vector<std::string> kPingHeaders = {"X-Installation-Id", "X-Server-App-Key", "X-Device-Type",
                                               "X-App-Version", "X-Sdk-Version"};
const std::vector<std::string> kTrackingHeaders = {"Content-Type"};

// Headers whose values are credentials: the file keeps that they came, not what they held.
const std::vector<std::string> kSecretHeaders = {"X-App-Key", "Authorization"};

// Browsers check a cross-origin preflight against this list: a new custom header sent by the web
// build has to be added here, or the browser holds the request back.
constexpr const char* kAllowedHeaders =
    "Content-Type, X-APP-ID, X-Device-Type, X-App-Version, X-App-Key, X-Installation-Id, X-Server-App-Key, "
    "X-Sdk-Version";

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsSecret(const std::string& name) {
  return std::any_of(kSecretHeaders.begin(), kSecretHeaders.end(),
                     [&](const std::string& s) { return EqualsIgnoreCase(s, name); });
}

// Cuts the parameters from the first semicolon on, then the spaces before it, so "application/json
// ; charset=utf-8" passes. Without a semicolon, find returns npos and substr keeps the whole
// value.
bool IsJsonContentType(const std::string& value) {
  std::string type = value.substr(0, value.find(';'));
  while (!type.empty() && type.back() == ' ') type.pop_back();
  return EqualsIgnoreCase(type, "application/json");
}

std::string UtcNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  // The remainder is the part below one second: 1700000000123 ms gives 123, so the text ends in
  // ".123Z".
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%S", &utc);
  char withMillis[48];
  std::snprintf(withMillis, sizeof(withMillis), "%s.%03dZ", text, static_cast<int>(millis));
  return withMillis;
}

// Whether binding the port fails because something already holds it.
bool PortInUse(int port) {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  if (probe < 0) return false;
  int yes = 1;
  ::setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  // errno is read straight after bind, before close can overwrite it.
  const bool inUse =
      ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 && errno == EADDRINUSE;
  ::close(probe);
  return inUse;
}

// What the handler of an accepted batch learnt, for the line the logger writes next on the same thread.
struct BatchCount {
  // Serves only as an identity for Record to compare; it is not dereferenced.
  const httplib::Request* request = nullptr;
  std::size_t events = 0;
  std::vector<std::string> duplicateIds;
};
thread_local BatchCount lastBatch;

std::string ErrorBody(const std::string& reason) {
  return nlohmann::json{{"error", reason}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// options_ is declared before random_ in the class, so it is already filled when its seed is read
// here; swapping the two members would break this. A given seed repeats the same sequence of
// failure draws.
Collector::Collector(CollectorOptions options)
    : options_(std::move(options)), random_(options_.seed ? *options_.seed : std::random_device{}()) {
  // 16 MiB, or 16,777,216 bytes; the library itself refuses a larger body, before Handle sees it.
  server_.set_payload_max_length(16 * 1024 * 1024);
  // Headers and body leave in separate writes: without this a kept-alive connection waits ~40 ms on
  // Nagle's algorithm and the client's delayed acknowledgement before the body follows.
  server_.set_tcp_nodelay(true);
  // The library's default adds SO_REUSEPORT, with which a second collector would share the port of a
  // running one (and take half of its requests) instead of failing to start.
  server_.set_socket_options([](int socket) {
    int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
  // The browser build calls from another origin.
  server_.set_default_headers({{"Access-Control-Allow-Origin", "*"},
                               {"Access-Control-Allow-Methods", "POST, OPTIONS"},
                               {"Access-Control-Allow-Headers", kAllowedHeaders},
                               {"Access-Control-Max-Age", "600"}});
  server_.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
    // The page's own files are not the game's requests.
    if (!options_.serveDir.empty() && (request.method == "GET" || request.method == "HEAD")) return;
    Record(request, response);
  });
  if (!options_.serveDir.empty()) ServeFiles();
  Routes();
}

void Collector::Routes() {
  server_.Post("/ev", [this](const httplib::Request& q, httplib::Response& r) { Handle(q, r, "event"); });
  server_.Post("/ping", [this](const httplib::Request& q, httplib::Response& r) { Handle(q, r, "ping"); });
  // Each group matches one non-empty path segment without a slash. The captured values are not
  // used; the log keeps the full path.
  server_.Post(R"(/mediation/max/app/([^/]+)/device-type/([^/]+)/event/([^/]+))",
               [this](const httplib::Request& q, httplib::Response& r) { Handle(q, r, "ad-tracking"); });
  // Answers the browser's preflight on every path; the permissions themselves come from the
  // default headers set in the constructor.
  server_.Options(R"(.*)", [](const httplib::Request&, httplib::Response& r) { r.status = 204; });
}

// The page, its script, its WebAssembly and its packed data. Threads in a page need cross-origin
// isolation: the opener and embedder policies on the page and its scripts (the game's requests are
// same-origin, so they need nothing more).
void Collector::ServeFiles() {
  server_.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
  server_.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
  server_.set_file_extension_and_mimetype_mapping("js", "text/javascript");
  // Runs for files served from the mounted folder, so the answers of the POST routes do not carry
  // these headers.
  server_.set_file_request_handler([](const httplib::Request&, httplib::Response& response) {
    response.set_header("Cross-Origin-Opener-Policy", "same-origin");
    response.set_header("Cross-Origin-Embedder-Policy", "require-corp");
    response.set_header("Cross-Origin-Resource-Policy", "same-origin");
    // A rebuilt page is taken at the next reload.
    response.set_header("Cache-Control", "no-cache");
  });
}

int Collector::Bind(std::string* error) {
  if (!options_.serveDir.empty() && !server_.set_mount_point("/", options_.serveDir)) {
    if (error != nullptr) *error = "cannot serve " + options_.serveDir + ": not a folder";
    return -1;
  }
  if (options_.outPath.empty()) {
    if (error != nullptr) *error = "no output file (--out)";
    return -1;
  }
  // Runs before the port is bound, so no handler can touch the id set yet and the load needs no
  // lock.
  LoadSeenIds();
  out_.open(options_.outPath, std::ios::app | std::ios::binary);
  if (!out_) {
    if (error != nullptr) *error = "cannot open " + options_.outPath + " for appending";
    return -1;
  }
  int port = options_.port == 0 ? server_.bind_to_any_port("127.0.0.1")
                                : (server_.bind_to_port("127.0.0.1", options_.port) ? options_.port : -1);
  if (port < 0 && error != nullptr) {
    *error = PortInUse(options_.port)
                 ? "127.0.0.1:" + std::to_string(options_.port) +
                       " is already in use (another collector?); stop it or pick another --port"
                 : "cannot listen on 127.0.0.1:" + std::to_string(options_.port);
  }
  return port;
}

bool Collector::Listen() {
  // A stop that came before listening counts as a normal end, hence true without serving.
  if (stopping_) return true;
  return server_.listen_after_bind();
}

void Collector::Stop() {
  {
    // The flag changes under the mutex the delayed handlers wait with. Otherwise a handler that
    // had just found it false could miss the notification and sleep out its whole delay.
    std::lock_guard<std::mutex> lock(stopMutex_);
    stopping_ = true;
  }
  stopSignal_.notify_all();
  server_.stop();
}

// The order matters: an invalid request gets 400 without using up a random draw, and a batch
// refused by an injected failure never reaches CountAccepted, so its ids stay unseen and sending
// it again is not counted as a repeat.
void Collector::Handle(const httplib::Request& request, httplib::Response& response, const char* kind) {
  WaitBeforeAnswering();
  if (std::optional<std::string> reason = Validate(request, kind)) {
    response.status = 400;
    response.set_content(ErrorBody(*reason), "application/json");
    return;
  }
  if (ShouldFail()) {
    response.status = options_.failStatus;
    response.set_content(ErrorBody("injected failure"), "application/json");
    return;
  }
  if (std::string(kind) == "event") {
    // Validate has already established that the body is an object with an "events" array, which
    // this second parse relies on.
    CountAccepted(request, nlohmann::json::parse(request.body, nullptr, false)["events"]);
  }
  response.status = 200;
  response.set_content(R"({"status":"ok"})", "application/json");
}

// Repeats inside one batch count too: new ids a, b, a give 3 events and 1 duplicate. Events
// without a string id add to the events but can't be recognised as duplicates.
void Collector::CountAccepted(const httplib::Request& request, const nlohmann::json& events) {
  BatchCount count;
  count.request = &request;
  count.events = events.size();
  {
    std::lock_guard<std::mutex> lock(seenMutex_);
    for (const nlohmann::json& event : events) {
      if (!event.is_object()) continue;
      auto id = event.find("event_id");
      if (id == event.end() || !id->is_string()) continue;  // from a sender without ids
      if (!seenEventIds_.insert(id->get<std::string>()).second) count.duplicateIds.push_back(*id);
    }
  }
  eventsAccepted_ += count.events;
  duplicates_ += count.duplicateIds.size();
  lastBatch = std::move(count);
}

// Rebuilds the id set from the lines Record wrote. A file that doesn't exist yet yields no lines,
// and text that isn't a JSON object is skipped.
void Collector::LoadSeenIds() {
  std::ifstream in(options_.outPath, std::ios::binary);
  for (std::string text; std::getline(in, text);) {
    nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    if (!line.is_object() || line.value("path", "") != "/ev" || line.value("status", 0) != 200) continue;
    // The body was logged as a string inside the line, so it takes a parse of its own.
    nlohmann::json body = nlohmann::json::parse(line.value("body", ""), nullptr, false);
    if (!body.is_object() || !body.contains("events") || !body["events"].is_array()) continue;
    for (const nlohmann::json& event : body["events"]) {
      if (event.is_object() && event.contains("event_id") && event["event_id"].is_string())
        seenEventIds_.insert(event["event_id"].get<std::string>());
    }
  }
}

// Returns the first reason to refuse, or nullopt when the request is valid. An empty header counts
// as missing, and any kind other than "event" or "ping" is held to the tracking rules.
std::optional<std::string> Collector::Validate(const httplib::Request& request, const char* kind) const {
  const std::string name = kind;
  const std::vector<std::string>& required =
      name == "event" ? kEventHeaders : (name == "ping" ? kPingHeaders : kTrackingHeaders);
  for (const std::string& header : required) {
    if (request.get_header_value(header).empty()) return "missing header " + header;
  }
  if (name == "ping") return std::nullopt;  // a ping has no body to check
  if (!IsJsonContentType(request.get_header_value("Content-Type")))
    return "Content-Type is not application/json";
  // With exceptions turned off, bad input comes back as a discarded value, tested next.
  nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
  if (body.is_discarded()) return "body is not JSON";
  if (!body.is_object()) return "body is not a JSON object";
  if (name == "event" && !(body.contains("events") && body["events"].is_array())) {
    return "body has no \"events\" array";
  }
  return std::nullopt;
}

bool Collector::ShouldFail() {
  if (options_.failRate <= 0) return false;
  if (options_.failRate >= 1) return true;
  std::lock_guard<std::mutex> lock(randomMutex_);
  // Draws lie from 0 up to but not including 1, so a rate of 0.25 fails about one valid request in
  // four. The generator changes with each draw, hence the lock.
  return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < options_.failRate;
}

void Collector::WaitBeforeAnswering() {
  if (options_.delayMs <= 0) return;
  // The wait releases the mutex, so delayed requests run out their delays side by side, and Stop
  // can wake them early.
  std::unique_lock<std::mutex> lock(stopMutex_);
  stopSignal_.wait_for(lock, std::chrono::milliseconds(options_.delayMs),
                       [this] { return stopping_.load(); });
}

void Collector::Record(const httplib::Request& request, const httplib::Response& response) {
  nlohmann::ordered_json headers = nlohmann::ordered_json::object();
  for (const auto& [name, value] : request.headers) {
    // Transport details of the server itself, not sent by the client.
    if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT")
      continue;
    // A 12-character key is logged as "<redacted, 12 characters>". Assigning by name means that a
    // header repeated in the same spelling keeps its last value.
    headers[name] = IsSecret(name) ? "<redacted, " + std::to_string(value.size()) + " characters>" : value;
  }
  nlohmann::ordered_json line;
  line["time"] = UtcNow();
  line["method"] = request.method;
  line["path"] = request.path;
  line["headers"] = std::move(headers);
  line["body"] = request.body;
  line["status"] = response.status;
  // Holds only for a batch accepted by this very request. The reset afterwards matters because a
  // later request on this thread may sit at the same address and would inherit the counts.
  if (lastBatch.request == &request) {
    line["events"] = lastBatch.events;
    line["duplicates"] = lastBatch.duplicateIds.size();
    if (!lastBatch.duplicateIds.empty()) line["duplicateIds"] = lastBatch.duplicateIds;
    lastBatch = {};
  }
  // Line breaks inside the body are escaped, which keeps one record per line as LoadSeenIds
  // expects. Invalid UTF-8 is replaced, where the default handler would throw.
  const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  std::lock_guard<std::mutex> lock(outMutex_);
  // Written and flushed under the lock, so records from different threads don't mix and each
  // reaches the file at once.
  out_ << text << '\n';
  out_.flush();
}

}  // namespace collector
