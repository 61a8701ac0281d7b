// The web program: the game in a browser page. The page (index.html) passes its query as arguments
// (only the ones a page may choose: the bot, its seed, the world) and the collector it was served from;
// the content and the font come packed with the program, the saves live in the browser's storage.
#include <emscripten/console.h>
#include <emscripten/emscripten.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Options.h"
#include "WebGame.h"
#include "engine/audio/web/BrowserAudio.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace {

// Where the page's file system holds the packed content and the saves.
constexpr const char* kContentFolder = "/content";
constexpr const char* kDataFolder = "/pellora";

// Lives for the page: emscripten's main loop never returns to main.
pellora::web::WebGame* g_game = nullptr;
std::string g_summary;

void Frame(void*) {
  g_game->Frame();
}

// The engine's log in the browser's console, each kind at its own level.
void LogToConsole(engine::LogType type, std::string_view message) {
  const std::string line(message);
  switch (type) {
    case engine::LogType::Info:
      emscripten_console_log(line.c_str());
      break;
    case engine::LogType::Warning:
      emscripten_console_warn(line.c_str());
      break;
    case engine::LogType::Error:
      emscripten_console_error(line.c_str());
      break;
  }
}

// The arguments a page may give: the rest (files, folders) belong to the page itself.
bool AllowedInPage(const pellora::app::Options& options, std::string& error) {
  if (options.headless || !options.screenshot.empty() || !options.dataDir.empty() || !options.contentDir.empty() ||
      !options.deploymentFile.empty() || !options.inputFile.empty() || !options.traceFile.empty()) {
    error = "the page takes only the bot, its seed, the world, the tiles to open and the collector";
    return false;
  }
  return true;
}

}  // namespace

extern "C" {

// The page's test hook: the game's state and the frame times, as JSON.
EMSCRIPTEN_KEEPALIVE const char* pellora_web_summary() {
  g_summary = g_game != nullptr ? g_game->SummaryJson() : std::string("{}");
  return g_summary.c_str();
}

EMSCRIPTEN_KEEPALIVE void pellora_web_reset_frame_stats() {
  if (g_game != nullptr) g_game->ResetFrameStats();
}

EMSCRIPTEN_KEEPALIVE void pellora_web_check_threads() {
  if (g_game != nullptr) g_game->CheckThreads();
}

// The loudest sample of what the page's audio played just now (-1 without audio); the first call puts a
// meter on the output, so only a page that is measured carries one.
EMSCRIPTEN_KEEPALIVE float pellora_web_audio_level() {
  return engine::audio::web::OutputPeak();
}

EMSCRIPTEN_KEEPALIVE void pellora_web_hidden() {
  if (g_game != nullptr) g_game->OnHidden();
}

EMSCRIPTEN_KEEPALIVE void pellora_web_pagehide() {
  if (g_game != nullptr) g_game->OnPageHide();
}

}  // extern "C"

int main(int argc, char** argv) {
  engine::Log::SetConsoleEnabled(false);
  engine::Log::AddSink(LogToConsole);

  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = pellora::app::ParseOptions(args, error);
  if (options && !AllowedInPage(*options, error)) options.reset();
  if (!options) {
    engine::Log::Error("[web] Bad page arguments: " + error);
    return 2;
  }
  options->contentDir = kContentFolder;
  engine::platform::DataFolder::SetPersistentDataPath(kDataFolder);

  g_game = new pellora::web::WebGame(*options);
  if (!g_game->Open()) {
    engine::Log::Error("[web] " + g_game->failure());
    return 1;
  }
  // The browser's frames drive the game from here on; main's stack is left behind.
  emscripten_set_main_loop_arg(Frame, nullptr, 0, 1);
  return 0;
}
