// A runtime with a portrait screen-space canvas, for the interface tests: 1080 x 1920 pixels laid out
// for a 540 x 960 reference, so one canvas unit is two pixels.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine::test {

// Plain, so that a table of cases can build a fresh one per case.
class UiScene {
 public:
  UiScene() {
    Screen::SetSize(1080, 1920);
    canvasObject = scene.CreateGameObject("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {540, 960};
  }
  virtual ~UiScene() { Screen::Reset(); }
  UiScene(const UiScene&) = delete;
  UiScene& operator=(const UiScene&) = delete;

  // A rectangle under `parent` (the canvas when none), placed by anchors, pivot, position and size.
  RectTransform* Element(const std::string& name, GameObject* parent = nullptr,
                         glm::vec2 anchorMin = {0.5f, 0.5f}, glm::vec2 anchorMax = {0.5f, 0.5f},
                         glm::vec2 pivot = {0.5f, 0.5f}, glm::vec2 position = {0, 0},
                         glm::vec2 size = {100, 100}) {
    GameObject* o = scene.CreateGameObject(name, parent != nullptr ? parent : canvasObject);
    auto* r = o->AddComponent<RectTransform>();
    r->SetAnchors(anchorMin, anchorMax);
    r->pivot = pivot;
    r->SetAnchoredPosition(position);
    r->SetSizeDelta(size);
    return r;
  }
  // An image (a raycast target) on a new centred rectangle.
  Image* ImageAt(const std::string& name, glm::vec2 position, glm::vec2 size, GameObject* parent = nullptr) {
    RectTransform* r = Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return r->gameObject().AddComponent<Image>();
  }

  Runtime runtime;
  Scene& scene = runtime.CreateScene("ui");
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

class UiTestScene : public testing::Test, public UiScene {};

}  // namespace engine::test
