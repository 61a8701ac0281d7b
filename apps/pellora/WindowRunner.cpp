#include "WindowRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>

#include <glm/glm.hpp>

#include "GameSession.h"
#include "QuitSignal.h"
#include "game/player/KeyboardInput.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/OpenAlAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/UiInput.h"
#include "game/player/Player.h"
#include "engine/render/Renderer.h"
#include "engine/render/VirtualDisplay.h"
#include "engine/render/Window.h"
#include "game/world/Map.h"
#include "game/world/MapManager.h"
#include "game/world/Tile.h"

namespace pellora::app {

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kCameraPitch = 50.0f;      // degrees below the horizon
constexpr double kLongestFrame = 0.25;     // a stall (a dragged window) is not replayed as game time
constexpr double kScreenshotSeconds = 10;  // --screenshot without --seconds

// Puts the main camera above the open tiles, looking down at them along +z, far enough back that they
// fill the view. Scenes without a camera get one, so that the world is still seen.
void FrameOpenTiles(engine::Runtime& runtime, MapManager& mapManager) {
  Map* map = mapManager.CurrentMap();
  engine::Camera* camera = engine::Camera::Main(runtime);
  if (camera == nullptr) {
    if (map == nullptr) return;
    engine::Log::Warning("pellora: the game scene has no camera; adding one");
    engine::GameObject* object = map->gameObject().scene().CreateGameObject("Main Camera");
    object->SetTag("MainCamera");
    camera = object->AddComponent<engine::Camera>();
  }
  glm::vec3 centre(0);
  int open = 0;
  if (map != nullptr) {
    for (const Tile* tile : map->RegisteredTiles()) {
      if (!tile->IsUnlocked()) continue;
      centre += tile->transform().position();
      ++open;
    }
  }
  if (open > 0) centre /= static_cast<float>(open);
  float extent = 0;
  if (map != nullptr) {
    for (const Tile* tile : map->RegisteredTiles()) {
      if (tile->IsUnlocked()) extent = std::max(extent, glm::distance(centre, tile->transform().position()));
    }
  }
  // The open tiles' reach plus about a tile around them, seen across the height of the view.
  const float reach = extent + 10.0f;
  const float halfView = glm::radians(camera->fieldOfView * 0.5f);
  const float distance = std::max(30.0f, reach / std::tan(halfView));
  const float pitch = glm::radians(kCameraPitch);
  engine::Transform& t = camera->transform();
  t.SetPosition(centre + glm::vec3(0, std::sin(pitch) * distance, -std::cos(pitch) * distance));
  t.LookAt(centre);
}

}  // namespace

bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

int RunWindow(const Options& options, std::ostream& out) {
  const bool capture = !options.screenshot.empty();
  std::unique_ptr<engine::VirtualDisplay> display;
  if (capture) {
    std::string why;
    display = engine::VirtualDisplay::Ensure(&why, kWidth, kHeight);
    if (!display) {
      std::cerr << "pellora: no display to draw on: " << why << "\n";
      return 1;
    }
  }
  engine::WindowSettings settings;
  settings.width = kWidth;
  settings.height = kHeight;
  settings.title = "Pellora";
  settings.vsync = !capture;
  std::string why;
  std::unique_ptr<engine::Window> window = engine::Window::Create(settings, &why);
  if (!window) {
    std::cerr << "pellora: cannot open a window: " << why << "\n";
    return 1;
  }

  int status = 0;
  {
    GameSession session;
    // The window plays its sounds; a capture runs faster than real time and stays silent.
    if (!capture) session.runtime().System<engine::audio::AudioOutput>().SetDevice(engine::audio::OpenAlAudioDevice::Open());
    std::string error;
    if (!session.Start(options, error)) {
      std::cerr << "pellora: " << error << "\n";
      return session.StartFailureCode();
    }
    // A scene whose camera follows the character frames itself; otherwise the open tiles are framed.
    session.onLaunched = [&session] {
      if (session.runtime().FindObjectsOfType<engine::VirtualCamera>().empty())
        FrameOpenTiles(session.runtime(), *session.mapManager());
    };

    engine::RendererSettings rendererSettings;
    // A capture draws only the frame it saves.
    rendererSettings.drawOnEndOfFrame = !capture;
    engine::Renderer renderer(session.runtime(), *window, rendererSettings);
    if (!renderer.ready()) {
      std::cerr << "pellora: the renderer could not start\n";
      return 1;
    }

    if (capture) {
      const double seconds = options.secondsGiven ? options.seconds : kScreenshotSeconds;
      const double frameDuration = session.runtime().FrameDuration();
      const auto frames = std::max(1LL, static_cast<long long>(std::llround(seconds / frameDuration)));
      for (long long i = 0; i < frames && status == 0 && QuitSignal() == 0; ++i) {
        window->PollEvents();
        if (!session.Frame(frameDuration, error)) status = 1;
      }
      if (status == 0 && QuitSignal() == 0) {
        renderer.Draw();
        if (renderer.SaveScreenshot(options.screenshot)) {
          out << "pellora: saved " << options.screenshot << " after " << seconds << " simulated seconds\n";
        } else {
          error = "cannot save the screenshot " + options.screenshot;
          status = 1;
        }
      }
    } else {
      double last = engine::Window::Time();
      bool arrowsDown = false;
      while (!window->shouldClose() && !session.runtime().quitRequested() && status == 0 && QuitSignal() == 0) {
        window->PollEvents();
        if (window->GetKeyDown(engine::Key::Escape)) window->SetShouldClose(true);
        const double now = engine::Window::Time();
        const double dt = std::min(now - last, kLongestFrame);
        last = now;
        // The arrow keys also reach the game's keyboard input (the keyboard steering reads them).
        auto& keyboard = session.runtime().System<PrototypeTemplate::KeyboardInput>();
        using PrototypeTemplate::KeyCode;
        keyboard.SetKey(KeyCode::LeftArrow, window->GetKey(engine::Key::Left));
        keyboard.SetKey(KeyCode::RightArrow, window->GetKey(engine::Key::Right));
        keyboard.SetKey(KeyCode::UpArrow, window->GetKey(engine::Key::Up));
        keyboard.SetKey(KeyCode::DownArrow, window->GetKey(engine::Key::Down));
        // The mouse is the finger on the screen: a press anywhere places the floating joystick, dragging
        // steers, releasing lets go (unless the bot or a script plays). From the first frame: the loading
        // screen asks for the ads consent before the world is laid out.
        if (!options.autoplay && options.inputFile.empty()) {
          auto& ui = session.runtime().System<engine::UiInput>();
          const glm::vec2 mouse = window->mousePosition();
          if (window->GetMouseButtonDown(0)) ui.PointerDown(mouse);
          else if (window->GetMouseButton(0) && ui.IsPointerDown()) ui.PointerMove(mouse);
          if (window->GetMouseButtonUp(0) && ui.IsPointerDown()) ui.PointerUp(mouse);
        }
        // The arrow keys steer the character as the joystick does (unless the bot or a script plays).
        if (Player* player = Player::Instance(); player != nullptr && session.launched() && !options.autoplay &&
                                                 options.inputFile.empty()) {
          glm::vec2 move(0);
          if (window->GetKey(engine::Key::Left)) move.x -= 1;
          if (window->GetKey(engine::Key::Right)) move.x += 1;
          if (window->GetKey(engine::Key::Up)) move.y += 1;
          if (window->GetKey(engine::Key::Down)) move.y -= 1;
          if (glm::dot(move, move) > 0) {
            if (!arrowsDown) player->OnTouchDown();
            arrowsDown = true;
            player->OnTouch(glm::normalize(move));
          } else if (arrowsDown) {
            arrowsDown = false;
            player->OnTouchUp();
          }
        }
        if (!session.Frame(dt, error)) {
          status = 1;
          break;
        }
        window->SwapBuffers();
      }
    }
    if (status != 0) std::cerr << "pellora: " << error << "\n";
    session.Quit();
  }
  if (const int signal = QuitSignal(); signal != 0 && status == 0) {
    std::cerr << "pellora: stopped by " << QuitSignalName(signal) << "; the game was saved\n";
    return 128 + signal;
  }
  return status;
}

}  // namespace pellora::app
