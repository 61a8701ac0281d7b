// The desktop window: a GLFW window with an OpenGL ES 3.0 context (the calls WebGL 2 offers), its size,
// and the input polled once per frame: keys, mouse buttons and position, the close request. Mouse
// positions are screen pixels with the origin at the lower left, as Screen and the interface use. The
// window keeps Screen's size equal to its framebuffer's. The browser build (web/Window.cpp) is the page's
// canvas with a WebGL 2 context, sized to the page and its pixel ratio, and adds touches.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

struct GLFWwindow;

namespace engine {

enum class Key { Left, Right, Up, Down, Escape, Space, Enter, W, A, S, D, Q, E, F12, Count };

// A finger on a touch screen (the browser build reports them; a desktop window has the mouse only).
enum class TouchPhase { Began, Moved, Ended, Cancelled };
struct TouchEvent {
  int id = 0;  // the same for one finger from Began to Ended
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0};  // as mousePosition
};

struct WindowSettings {
  int width = 1280;
  int height = 720;
  std::string title = "Pellora";
  bool visible = true;
  bool vsync = true;
  // Multisampling; falls back to none when the display cannot give it.
  int samples = 4;
  // The browser build: the canvas has at most this many pixels per CSS pixel (phones report 3 and more,
  // which costs nine times the pixels for little to see).
  float maxPixelRatio = 2.0f;
};

class Window {
 public:
  // Null, with the reason logged and in `why`, when there is no display or no OpenGL ES 3.0 context.
  static std::unique_ptr<Window> Create(const WindowSettings& settings = {}, std::string* why = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Reads the input that arrived since the last call; the Down/Up queries compare with that call.
  void PollEvents();
  void SwapBuffers();
  void MakeCurrent();

  bool shouldClose() const;
  void SetShouldClose(bool close);

  glm::ivec2 size() const { return size_; }
  glm::ivec2 framebufferSize() const { return framebufferSize_; }
  Event<int, int> onFramebufferResized;

  bool GetKey(Key key) const { return keys_[Index(key)]; }
  bool GetKeyDown(Key key) const { return keys_[Index(key)] && !previousKeys_[Index(key)]; }
  bool GetKeyUp(Key key) const { return !keys_[Index(key)] && previousKeys_[Index(key)]; }
  // Buttons 0 (left), 1 (right), 2 (middle).
  bool GetMouseButton(int button) const {
    return ValidButton(button) && buttons_[static_cast<std::size_t>(button)];
  }
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  // In framebuffer pixels, origin at the lower left.
  glm::vec2 mousePosition() const { return mousePosition_; }
  // The touch events that arrived before the last PollEvents, in their order.
  const std::vector<TouchEvent>& touchEvents() const { return touchEvents_; }
  // Whether the drawing context came back in the last PollEvents after the browser had taken it away:
  // everything made on the old one is gone and must be made again.
  bool contextRestored() const { return contextRestored_; }

  // Seconds since GLFW started, for frame times.
  static double Time();
  GLFWwindow* handle() const { return window_; }

 private:
  Window() = default;
  static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
  static bool ValidButton(int b) { return b >= 0 && b < kButtons; }
  void OnFramebufferSize(int width, int height);

  static constexpr int kButtons = 3;
  static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);

  GLFWwindow* window_ = nullptr;
  glm::ivec2 size_{0};
  glm::ivec2 framebufferSize_{0};
  std::array<bool, kKeys> keys_{};
  std::array<bool, kKeys> previousKeys_{};
  std::array<bool, kButtons> buttons_{};
  std::array<bool, kButtons> previousButtons_{};
  glm::vec2 mousePosition_{0};
  std::vector<TouchEvent> touchEvents_;
  bool contextRestored_ = false;
};

}  // namespace engine
