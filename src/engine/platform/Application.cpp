/*
 * Holds the application's identity and the fatal-error state in function-local statics, each
 * reached through an accessor. Info fills an empty identity from DesktopInfo, while SetInfo
 * replaces it and ResetInfo empties it.
 */
#include "engine/platform/Application.h"

#include <optional>
#include <utility>

#include "engine/core/Log.h"

namespace engine::platform {
namespace {

// Keep in step with the project version in the top-level CMakeLists.txt.
constexpr const char* kVersion = "0.1.0";
constexpr const char* kIdentifier = "com.zorvik.pellora";

std::optional<ApplicationInfo>& Current() {
  static std::optional<ApplicationInfo> info;
  return info;
}

struct FatalState {
  bool reported = false;
  std::string message;
};

FatalState& Fatal() {
  static FatalState state;
  return state;
}

}  // namespace

ApplicationInfo Application::DesktopInfo() {
  ApplicationInfo info;
  info.identifier = kIdentifier;
  info.version = kVersion;
#ifdef NDEBUG
  info.developmentBuild = false;
#else
  info.developmentBuild = true;
#endif
  info.editor = false;
  return info;
}

const ApplicationInfo& Application::Info() {
  std::optional<ApplicationInfo>& info = Current();
  // The first call, and the first one after ResetInfo, builds the desktop values here. ResetInfo
  // destroys the stored value, so a reference returned earlier must not be used past it.
  if (!info) info = DesktopInfo();
  return *info;
}

void Application::SetInfo(ApplicationInfo info) {
  Current() = std::move(info);
}

void Application::ResetInfo() {
  Current().reset();
}

void Application::ReportFatalError(const std::string& message) {
  Log::Error("[Application] Fatal error: " + message);
  Fatal().reported = true;
  // A later report overwrites this, so the last message is the one kept.
  Fatal().message = message;
}

bool Application::FatalErrorReported() {
  return Fatal().reported;
}

const std::string& Application::FatalErrorMessage() {
  return Fatal().message;
}

void Application::ClearFatalError() {
  Fatal() = FatalState{};
}

}  // namespace engine::platform
