// The browser build's window: the page's canvas ("#canvas") with a WebGL 2 context. The canvas follows
// the page: its CSS size times the device pixel ratio (capped) is its drawing size, measured again when
// the page resizes or turns between portrait and landscape. Input comes from the page's events, queued as
// they arrive between frames and read at PollEvents: touches (every finger, with its own id), the mouse
// on the canvas, and the keys. The browser presents the frame when the frame callback returns, so
// SwapBuffers has nothing to do. A lost context is reported and waited out; contextRestored() tells the
// owner of the GL resources to make them again.
#include "engine/render/Window.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";

// One page has one canvas, so the page's side of the window is kept here, beside the Window object that
// reads it.
struct Page {
  Window* window = nullptr;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  float maxPixelRatio = 2.0f;
  bool resized = true;
  bool contextLost = false;
  bool contextRestored = false;
  bool closeRequested = false;
  glm::vec2 cssSize{0};
  glm::ivec2 framebuffer{0};
  std::vector<TouchEvent> pendingTouches;
  std::array<bool, 3> held{};
  std::array<bool, 3> pressedSincePoll{};
  glm::vec2 mouseCss{0};
  std::array<bool, static_cast<std::size_t>(Key::Count)> keys{};
};

Page& ThePage() {
  static Page page;
  return page;
}

// CSS pixels from the canvas's top left to framebuffer pixels from its lower left.
glm::vec2 ToFramebuffer(const Page& page, double x, double y) {
  const glm::vec2 scale = page.cssSize.x > 0 && page.cssSize.y > 0
                              ? glm::vec2(page.framebuffer) / page.cssSize
                              : glm::vec2(1);
  return {static_cast<float>(x) * scale.x, static_cast<float>(page.framebuffer.y) - static_cast<float>(y) * scale.y};
}

bool KeyOf(const char* code, Key& key) {
  static constexpr struct {
    const char* code;
    Key key;
  } kKeys[] = {{"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},   {"ArrowDown", Key::Down},
               {"Escape", Key::Escape},  {"Space", Key::Space},      {"Enter", Key::Enter}, {"KeyW", Key::W},
               {"KeyA", Key::A},         {"KeyS", Key::S},           {"KeyD", Key::D},      {"KeyQ", Key::Q},
               {"KeyE", Key::E},         {"F12", Key::F12}};
  for (const auto& entry : kKeys) {
    if (std::strcmp(entry.code, code) == 0) {
      key = entry.key;
      return true;
    }
  }
  return false;
}

EM_BOOL OnTouch(int eventType, const EmscriptenTouchEvent* event, void*) {
  Page& page = ThePage();
  TouchPhase phase = TouchPhase::Moved;
  switch (eventType) {
    case EMSCRIPTEN_EVENT_TOUCHSTART:
      phase = TouchPhase::Began;
      break;
    case EMSCRIPTEN_EVENT_TOUCHEND:
      phase = TouchPhase::Ended;
      break;
    case EMSCRIPTEN_EVENT_TOUCHCANCEL:
      phase = TouchPhase::Cancelled;
      break;
    default:
      break;
  }
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    if (!touch.isChanged) continue;
    TouchEvent out;
    out.id = static_cast<int>(touch.identifier);
    out.phase = phase;
    out.position = ToFramebuffer(page, static_cast<double>(touch.targetX), static_cast<double>(touch.targetY));
    page.pendingTouches.push_back(out);
  }
  // Handled: the page neither scrolls nor zooms, and no mouse events are made up from the touch.
  return EM_TRUE;
}

EM_BOOL OnMouse(int eventType, const EmscriptenMouseEvent* event, void*) {
  Page& page = ThePage();
  const int button = event->button;
  if (eventType == EMSCRIPTEN_EVENT_MOUSEMOVE || eventType == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    page.mouseCss = {static_cast<float>(event->targetX), static_cast<float>(event->targetY)};
  }
  if (button < 0 || button > 2) return EM_FALSE;
  // The browser numbers the buttons left, middle, right; the window, as GLFW does, left, right, middle.
  const std::size_t index = button == 0 ? 0 : (button == 1 ? 2 : 1);
  if (eventType == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    page.held[index] = true;
    page.pressedSincePoll[index] = true;
  } else if (eventType == EMSCRIPTEN_EVENT_MOUSEUP) {
    page.held[index] = false;
  }
  return eventType == EMSCRIPTEN_EVENT_MOUSEMOVE ? EM_FALSE : EM_TRUE;
}

EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* event, void*) {
  Key key;
  if (!KeyOf(event->code, key)) return EM_FALSE;
  ThePage().keys[static_cast<std::size_t>(key)] = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
  // The arrows and the space bar would scroll the page.
  return key == Key::F12 ? EM_FALSE : EM_TRUE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
  // Keys released while the page had no focus never arrive.
  Page& page = ThePage();
  page.keys.fill(false);
  page.held.fill(false);
  return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
  ThePage().resized = true;
  return EM_FALSE;
}

EM_BOOL OnContextLost(int, const void*, void*) {
  ThePage().contextLost = true;
  Log::Error("[Window] The browser took the WebGL context away; the game goes on and drawing resumes when it "
             "comes back");
  return EM_TRUE;  // asks the browser to give it back
}

EM_BOOL OnContextRestored(int, const void*, void*) {
  Page& page = ThePage();
  page.contextLost = false;
  page.contextRestored = true;
  Log::Warning("[Window] The WebGL context is back");
  return EM_TRUE;
}

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE CreateContext(const WindowSettings& settings, bool antialias) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = antialias ? EM_TRUE : EM_FALSE;
  attributes.premultipliedAlpha = EM_TRUE;
  attributes.preserveDrawingBuffer = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  attributes.failIfMajorPerformanceCaveat = EM_FALSE;
  attributes.enableExtensionsByDefault = EM_TRUE;
  (void)settings;
  return emscripten_webgl_create_context(kCanvas, &attributes);
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string* why) {
  Page& page = ThePage();
  if (page.window != nullptr) {
    const std::string reason = "the page has one canvas, and it has a window already";
    Log::Error("[Window] " + reason);
    if (why != nullptr) *why = reason;
    return nullptr;
  }
  page.maxPixelRatio = std::max(1.0f, settings.maxPixelRatio);
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = CreateContext(settings, settings.samples > 0);
  if (context <= 0 && settings.samples > 0) context = CreateContext(settings, false);
  if (context <= 0) {
    const std::string reason = "this browser gives no WebGL 2 context (error " + std::to_string(context) + ")";
    Log::Error("[Window] " + reason);
    if (why != nullptr) *why = reason;
    return nullptr;
  }
  page.context = context;
  emscripten_webgl_make_context_current(context);

  std::unique_ptr<Window> window(new Window());
  page.window = window.get();
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
  // Released anywhere, even off the canvas.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnBlur);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnResize);
  emscripten_set_orientationchange_callback(nullptr, EM_TRUE,
                                            [](int, const EmscriptenOrientationChangeEvent*, void*) -> EM_BOOL {
                                              ThePage().resized = true;
                                              return EM_FALSE;
                                            });
  emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_TRUE, OnContextLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_TRUE, OnContextRestored);
  page.resized = true;
  window->PollEvents();
  return window;
}

Window::~Window() {
  Page& page = ThePage();
  if (page.window != this) return;
  for (const char* target : {kCanvas}) {
    emscripten_set_touchstart_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_webglcontextlost_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_webglcontextrestored_callback(target, nullptr, EM_TRUE, nullptr);
  }
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_orientationchange_callback(nullptr, EM_TRUE, nullptr);
  if (page.context > 0) emscripten_webgl_destroy_context(page.context);
  page = Page{};
}

void Window::OnFramebufferSize(int width, int height) {
  framebufferSize_ = {width, height};
  Screen::SetSize(width, height);
  onFramebufferResized.Invoke(width, height);
}

void Window::PollEvents() {
  Page& page = ThePage();
  if (page.resized) {
    page.resized = false;
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, static_cast<double>(page.maxPixelRatio));
    const glm::ivec2 framebuffer(std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
                                 std::max(1, static_cast<int>(std::lround(cssHeight * ratio))));
    page.cssSize = {static_cast<float>(cssWidth), static_cast<float>(cssHeight)};
    size_ = {static_cast<int>(std::lround(cssWidth)), static_cast<int>(std::lround(cssHeight))};
    if (framebuffer != page.framebuffer) {
      page.framebuffer = framebuffer;
      emscripten_set_canvas_element_size(kCanvas, framebuffer.x, framebuffer.y);
      OnFramebufferSize(framebuffer.x, framebuffer.y);
    }
  }
  previousKeys_ = keys_;
  previousButtons_ = buttons_;
  keys_ = page.keys;
  for (std::size_t b = 0; b < buttons_.size(); ++b) {
    // A click between two frames is seen as held for one frame.
    buttons_[b] = page.held[b] || page.pressedSincePoll[b];
    page.pressedSincePoll[b] = false;
  }
  mousePosition_ = ToFramebuffer(page, page.mouseCss.x, page.mouseCss.y);
  touchEvents_.swap(page.pendingTouches);
  page.pendingTouches.clear();
  contextRestored_ = page.contextRestored;
  page.contextRestored = false;
}

void Window::SwapBuffers() {}

void Window::MakeCurrent() {
  if (ThePage().context > 0) emscripten_webgl_make_context_current(ThePage().context);
}

bool Window::shouldClose() const {
  return ThePage().closeRequested;
}

void Window::SetShouldClose(bool close) {
  ThePage().closeRequested = close;
}

bool Window::GetMouseButtonDown(int button) const {
  return ValidButton(button) && buttons_[static_cast<std::size_t>(button)] &&
         !previousButtons_[static_cast<std::size_t>(button)];
}

bool Window::GetMouseButtonUp(int button) const {
  return ValidButton(button) && !buttons_[static_cast<std::size_t>(button)] &&
         previousButtons_[static_cast<std::size_t>(button)];
}

double Window::Time() {
  return emscripten_get_now() / 1000.0;
}

}  // namespace engine
