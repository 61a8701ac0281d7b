// The render demo: a procedural island in a window, to look at what the renderer draws. Arrow keys walk
// the character (the camera follows), Escape quits. `--screenshot out.png` renders a few frames, saves
// the last one and exits; without a display it starts its own Xvfb.
//   renderdemo [--screenshot FILE] [--frames N] [--size WIDTHxHEIGHT]
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "DemoIsland.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/render/VirtualDisplay.h"
#include "engine/render/Window.h"

namespace {

struct Options {
  std::string screenshot;
  // Counts only when a screenshot is asked for; a normal window runs until it is closed.
  int frames = 45;
  int width = 1280;
  int height = 720;
};

// Returns false for an unknown argument, a value out of range, or an option that comes last
// without its value, as that matches no branch but the final one.
bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    if (a == "--screenshot" && hasValue) {
      o.screenshot = argv[++i];
    } else if (a == "--frames" && hasValue) {
      o.frames = std::atoi(argv[++i]);
      // atoi gives 0 for text that is not a number, and the lower bound turns that away.
      if (o.frames < 1 || o.frames > 100000) return false;
    } else if (a == "--size" && hasValue) {
      if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2 || o.width < 16 || o.height < 16 ||
          o.width > 8192 || o.height > 8192) {
        return false;
      }
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fprintf(stderr, "usage: renderdemo [--screenshot FILE] [--frames N] [--size WIDTHxHEIGHT]\n");
    return 2;
  }
  const bool capture = !options.screenshot.empty();
  std::unique_ptr<engine::VirtualDisplay> display;
  if (capture) {
    std::string why;
    // Must come before the window is created, which needs a display to open on.
    display = engine::VirtualDisplay::Ensure(&why, options.width, options.height);
    if (!display) {
      engine::Log::Error("renderdemo: " + why);
      return 1;
    }
  }
  engine::WindowSettings settings;
  settings.width = options.width;
  settings.height = options.height;
  settings.title = "Pellora render demo";
  // A capture need not wait for the screen's refresh.
  settings.vsync = !capture;
  std::unique_ptr<engine::Window> window = engine::Window::Create(settings);
  if (!window) return 1;

  engine::Runtime runtime;
  engine::Scene& scene = runtime.CreateScene("RenderDemo");
  // The empty braces take the default options: five rings, so 91 tiles, with 160 trees and 50
  // rocks.
  renderdemo::Island island = renderdemo::BuildIsland(runtime, scene, {});
  int status = 0;
  {
    // The inner block destroys the renderer while the runtime and the window it was given still
    // exist.
    engine::Renderer renderer(runtime, *window);
    if (!renderer.ready()) return 1;
    double last = engine::Window::Time();
    for (int frame = 1; !window->shouldClose(); ++frame) {
      window->PollEvents();
      if (window->GetKeyDown(engine::Key::Escape)) window->SetShouldClose(true);
      const double now = engine::Window::Time();
      // A capture advances by a fixed step, so its simulated time does not depend on the machine's
      // speed: 45 frames make 0.75 seconds.
      const double dt = capture ? 1.0 / 60.0 : now - last;
      last = now;
      glm::vec3 move(0);
      if (window->GetKey(engine::Key::Left)) move.x -= 1;
      if (window->GetKey(engine::Key::Right)) move.x += 1;
      if (window->GetKey(engine::Key::Up)) move.z += 1;
      if (window->GetKey(engine::Key::Down)) move.z -= 1;
      // Opposite keys cancel out to zero, which cannot be normalised. Normalising the rest keeps a
      // diagonal at the same 7 units a second as a straight walk.
      if (glm::dot(move, move) > 0) {
        engine::Transform& t = island.player->transform();
        move = glm::normalize(move);
        t.SetPosition(t.position() + move * static_cast<float>(7.0 * dt));
        t.SetForward(move);
      }
      runtime.Frame(dt);
      if (capture && frame >= options.frames) {
        // Read after the frame has run and before the buffers are swapped; the loop then ends
        // without showing this last frame.
        const engine::RenderStats& stats = renderer.lastFrameStats();
        std::printf(
            "renderdemo: %d tiles, %d props, %d draw calls (%d for shadows), %zu instances, %.2f ms in "
            "Draw\n",
            island.tiles, island.props, stats.drawCalls, stats.shadowDrawCalls, stats.instances,
            stats.drawMilliseconds);
        // A picture that cannot be saved makes the program end with status 1.
        status = renderer.SaveScreenshot(options.screenshot) ? 0 : 1;
        if (status == 0) std::printf("renderdemo: saved %s\n", options.screenshot.c_str());
        break;
      }
      window->SwapBuffers();
    }
  }
  return status;
}
