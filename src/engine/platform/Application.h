// The application's identity as the store knows it (package identifier, version) and the kind of build.
// The desktop values stand in for the phone's; tests replace them with SetInfo and put them back with
// ResetInfo. A fatal error stops the game: the main loop reads FatalErrorReported and exits.
#pragma once

#include <string>

namespace engine::platform {

struct ApplicationInfo {
  std::string identifier;  // the store's package identifier, e.g. "com.zorvik.pellora"
  std::string version;     // e.g. "0.1.0"
  bool developmentBuild = false;
  bool editor = false;  // running inside the editor (never, on the desktop)
};

class Application {
 public:
  static const ApplicationInfo& Info();
  static void SetInfo(ApplicationInfo info);
  static void ResetInfo();
  // What the desktop build reports: a development build unless compiled with NDEBUG.
  static ApplicationInfo DesktopInfo();

  static const std::string& Identifier() { return Info().identifier; }
  static const std::string& Version() { return Info().version; }
  static bool IsDevelopmentBuild() { return Info().developmentBuild; }
  static bool IsEditor() { return Info().editor; }

  // Logs `message` as an error and marks the run as failed; the program's main loop then stops.
  static void ReportFatalError(const std::string& message);
  static bool FatalErrorReported();
  static const std::string& FatalErrorMessage();
  static void ClearFatalError();
};

}  // namespace engine::platform
