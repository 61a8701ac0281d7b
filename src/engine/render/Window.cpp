/*
 * Opens a GLFW window with an OpenGL ES context and turns its state into the per-frame input that
 * Window's queries return. Create starts GLFW for the first window, makes the context current and
 * feeds in the first sizes; after that, resizes arrive through a callback that runs inside
 * PollEvents. PollEvents keeps the previous snapshot of keys and buttons beside the new one, so
 * the Down and Up queries only compare the two. A count of open windows, shared by all Window
 * objects, decides when GLFW starts and stops.
 */
#include "engine/render/Window.h"

#include <GLFW/glfw3.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

// GLFW starts when a window is created at zero and stops when the count returns to zero.
int g_windows = 0;
std::string g_lastError;

void OnGlfwError(int code, const char* description) {
  g_lastError = description != nullptr ? description : "unknown error";
  Log::Warning("[Window] GLFW error " + std::to_string(code) + ": " + g_lastError);
}

// Indexed by Key, so the order must match that enum; the assertion below checks only the count.
constexpr int kGlfwKeys[] = {GLFW_KEY_LEFT,  GLFW_KEY_RIGHT, GLFW_KEY_UP, GLFW_KEY_DOWN, GLFW_KEY_ESCAPE,
                             GLFW_KEY_SPACE, GLFW_KEY_ENTER, GLFW_KEY_W,  GLFW_KEY_A,    GLFW_KEY_S,
                             GLFW_KEY_D,     GLFW_KEY_Q,     GLFW_KEY_E,  GLFW_KEY_F12};
static_assert(sizeof(kGlfwKeys) / sizeof(kGlfwKeys[0]) == static_cast<std::size_t>(Key::Count));

// The OpenGL driver's libraries stay loaded until the process exits. Unloading them when the last
// window closes saves nothing at exit, and leaves leak checkers unable to name the driver's own
// allocations (so they cannot be told apart from ours).
void KeepDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        const char* name = info->dlpi_name;
        // The main program is listed with an empty name. Returning 0 continues the walk; any other
        // value would end it.
        if (name == nullptr || name[0] == '\0') return 0;
        if (std::strstr(name, "/dri/") != nullptr || std::strstr(name, "mesa") != nullptr ||
            std::strstr(name, "libLLVM") != nullptr || std::strstr(name, "libgallium") != nullptr ||
            std::strstr(name, "libglapi") != nullptr) {
          // Takes no new reference when the library is already loaded; only marks it as never unloaded.
          dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}

GLFWwindow* TryCreate(const WindowSettings& s, int samples) {
  // Hints persist between calls, so this also clears the EGL choice a failed earlier attempt left
  // behind.
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_VISIBLE, s.visible ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_SAMPLES, samples);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  GLFWwindow* w = glfwCreateWindow(s.width, s.height, s.title.c_str(), nullptr, nullptr);
  if (w != nullptr) return w;
  // Some displays offer OpenGL ES only through EGL.
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  return glfwCreateWindow(s.width, s.height, s.title.c_str(), nullptr, nullptr);
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string* why) {
  // Set before glfwInit so that a failed start also leaves its text in g_lastError.
  glfwSetErrorCallback(OnGlfwError);
  if (g_windows == 0 && glfwInit() != GLFW_TRUE) {
    std::string reason = "cannot start GLFW (no display?): " + g_lastError;
    Log::Error("[Window] " + reason);
    if (why != nullptr) *why = reason;
    return nullptr;
  }
  GLFWwindow* handle = TryCreate(settings, settings.samples);
  // With 4 samples asked for, up to four attempts are made: native then EGL with 4, then both
  // again with 0.
  if (handle == nullptr && settings.samples > 0) handle = TryCreate(settings, 0);
  if (handle == nullptr) {
    std::string reason = "cannot open a window with an OpenGL ES 3.0 context: " + g_lastError;
    Log::Error("[Window] " + reason);
    if (why != nullptr) *why = reason;
    if (g_windows == 0) glfwTerminate();
    return nullptr;
  }
  ++g_windows;
  std::unique_ptr<Window> window(new Window());
  window->window_ = handle;
  glfwSetWindowUserPointer(handle, window.get());
  glfwMakeContextCurrent(handle);
  KeepDriverLoaded();
  // Applies to the current context, so it must follow glfwMakeContextCurrent.
  glfwSwapInterval(settings.vsync ? 1 : 0);
  glfwSetFramebufferSizeCallback(handle, [](GLFWwindow* w, int width, int height) {
    static_cast<Window*>(glfwGetWindowUserPointer(w))->OnFramebufferSize(width, height);
  });
  int fw = 0, fh = 0;
  glfwGetFramebufferSize(handle, &fw, &fh);
  // The callback reports only later changes, so the first size is passed by hand, before
  // PollEvents scales the cursor with it.
  window->OnFramebufferSize(fw, fh);
  window->PollEvents();
  return window;
}

Window::~Window() {
  if (window_ == nullptr) return;
  glfwDestroyWindow(window_);
  if (--g_windows == 0) glfwTerminate();
}

// The sizes and Screen are updated before the event, so listeners already see the new values.
void Window::OnFramebufferSize(int width, int height) {
  framebufferSize_ = {width, height};
  glfwGetWindowSize(window_, &size_.x, &size_.y);
  Screen::SetSize(width, height);
  onFramebufferResized.Invoke(width, height);
}

void Window::PollEvents() {
  // Runs first because it may call OnFramebufferSize, and the cursor scaling below needs the new
  // sizes.
  glfwPollEvents();
  previousKeys_ = keys_;
  previousButtons_ = buttons_;
  for (std::size_t i = 0; i < kKeys; ++i) keys_[i] = glfwGetKey(window_, kGlfwKeys[i]) == GLFW_PRESS;
  for (int b = 0; b < kButtons; ++b) {
    buttons_[static_cast<std::size_t>(b)] =
        glfwGetMouseButton(window_, GLFW_MOUSE_BUTTON_1 + b) == GLFW_PRESS;
  }
  double x = 0, y = 0;
  glfwGetCursorPos(window_, &x, &y);
  // Cursor positions are in window coordinates from the top; the screen's are framebuffer pixels from the
  // bottom.
  const glm::vec2 scale =
      size_.x > 0 && size_.y > 0 ? glm::vec2(framebufferSize_) / glm::vec2(size_) : glm::vec2(1);
  // With a 1280x720 window and a 2560x1440 framebuffer the scale is 2, so a cursor at (100, 50)
  // becomes (200, 1340). A zero window size uses scale 1 instead of dividing by zero.
  mousePosition_ = {static_cast<float>(x) * scale.x,
                    static_cast<float>(framebufferSize_.y) - static_cast<float>(y) * scale.y};
}

void Window::SwapBuffers() {
  glfwSwapBuffers(window_);
}
void Window::MakeCurrent() {
  glfwMakeContextCurrent(window_);
}
bool Window::shouldClose() const {
  return glfwWindowShouldClose(window_) == GLFW_TRUE;
}
// Only sets the flag shouldClose reads; the window stays open until the destructor runs.
void Window::SetShouldClose(bool close) {
  glfwSetWindowShouldClose(window_, close ? GLFW_TRUE : GLFW_FALSE);
}

// ValidButton comes first, so an out-of-range button gives false without indexing the arrays.
bool Window::GetMouseButtonDown(int button) const {
  return ValidButton(button) && buttons_[static_cast<std::size_t>(button)] &&
         !previousButtons_[static_cast<std::size_t>(button)];
}

bool Window::GetMouseButtonUp(int button) const {
  return ValidButton(button) && !buttons_[static_cast<std::size_t>(button)] &&
         previousButtons_[static_cast<std::size_t>(button)];
}

double Window::Time() {
  return glfwGetTime();
}

}  // namespace engine
