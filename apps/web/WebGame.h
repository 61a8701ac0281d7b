// The game in a browser page: the same session as the desktop and headless programs, stepped once per
// browser frame (requestAnimationFrame, through emscripten's main loop) and drawn on the page's canvas.
// It starts once the data folder has been loaded from the browser's storage. Fingers on the canvas are
// pointers of the interface (the first one down takes the floating joystick), the mouse is pointer 0, the
// arrow keys steer as on the desktop. When the page is hidden the game saves; when it goes away the game
// quits as the desktop game does (the saves on quit, the analytics kept for the next visit).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameSession.h"
#include "game/kits/base/ThreadedJobExecutor.h"
#include "Options.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace pellora::web {

class WebGame {
 public:
  explicit WebGame(app::Options options);

  // Opens the canvas and the storage; false (with the reason logged) without a WebGL 2 context.
  bool Open();
  // One browser frame.
  void Frame();
  // The page was hidden (saves now) or is going away (quits: the saves on quit run).
  void OnHidden();
  void OnPageHide();

  // The state of the game as JSON for the page and its tests: the summary of the headless runner's
  // kind (world, tiles, currencies, where the character stands) and the frame times of the page.
  std::string SummaryJson() const;
  // Runs one job of the kits' threaded executor, as the game's threaded work runs: its work on a web
  // worker (a thread of the page), its end on the main thread; the summary's "threadCheck" tells how it
  // went. A page served without cross-origin isolation has no threads, and says so.
  void CheckThreads();
  struct ThreadCheck;
  // Why the game does not run, or empty.
  const std::string& failure() const { return failure_; }
  // Forgets the frame times measured so far (a measurement starts after the loading).
  void ResetFrameStats();

 private:
  void StartSession();
  void RouteInput();
  void RecordFrame(double intervalSeconds, double workSeconds);

  app::Options options_;
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<app::GameSession> session_;
  std::unique_ptr<engine::Renderer> renderer_;
  std::string failure_;
  bool storageOpened_ = false;
  bool started_ = false;
  bool quit_ = false;
  double lastFrame_ = -1;
  double startedAt_ = 0;
  double launchedAt_ = -1;
  bool arrowsDown_ = false;
  // Browser touch ids to interface pointer ids (1 and up; the mouse is 0).
  std::map<int, int> touchPointers_;
  // The frames measured: time between frames and the work of each, in seconds.
  std::vector<float> intervals_;
  std::vector<float> work_;
  // The thread check: its host object lives in a scene of its own, beside the game's.
  std::shared_ptr<ThreadCheck> threadCheck_;
  std::unique_ptr<ThreadedJobExecutor> executor_;
};

}  // namespace pellora::web
