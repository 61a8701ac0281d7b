/*
 * Builds the consent dialog in code and gives one answer to everyone who asked while it was open.
 * Create makes it hidden, Show queues a callback and activates the root, and a button leads
 * through Accept or Decline to Answer, which hides the dialog and runs the queue. The root's
 * active flag is the state itself: active means that a question is open. The dialog can be shown
 * again after an answer.
 */
#include "game/kits/ads/ZorvikConsentDialog.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace pellora {

namespace {

// Anchors are fractions of the parent, and zero offsets make the element fill exactly the box
// between them.
engine::GameObject* Element(engine::GameObject& parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                            glm::vec4 color, bool catchesPointers) {
  engine::GameObject* object = parent.scene().CreateGameObject(name, &parent);
  auto* rect = object->AddComponent<engine::RectTransform>();
  rect->anchorMin = anchorMin;
  rect->anchorMax = anchorMax;
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
  auto* image = object->AddComponent<engine::Image>();
  image->SetColor(color);
  image->raycastTarget = catchesPointers;
  return object;
}

engine::Text* Label(engine::GameObject& parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                    const std::string& text, float size, glm::vec4 color) {
  engine::GameObject* object = parent.scene().CreateGameObject(name, &parent);
  auto* rect = object->AddComponent<engine::RectTransform>();
  rect->anchorMin = anchorMin;
  rect->anchorMax = anchorMax;
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
  auto* label = object->AddComponent<engine::Text>();
  label->SetFontSize(size);
  label->SetColor(color);
  label->alignment = engine::Alignment::MiddleCenter;
  // The text lets pointers through, so a tap on a caption reaches the button element behind it.
  label->raycastTarget = false;
  label->SetText(text);
  return label;
}

}  // namespace

ZorvikConsentDialog& ZorvikConsentDialog::Create(engine::Runtime& runtime, std::vector<std::string> linkUrls) {
  // Uses the first loaded scene, or creates one when there is none yet.
  engine::Scene& scene = runtime.scenes().empty() ? runtime.CreateScene("Consent") : *runtime.scenes().front();
  engine::GameObject* root = scene.CreateGameObject("ZorvikConsentDialog");
  auto* dialog = root->AddComponent<ZorvikConsentDialog>();
  dialog->linkUrls_ = std::move(linkUrls);
  dialog->Build();
  runtime.DontDestroyOnLoad(root);
  // Hidden until Show; without this IsShown would report an open question from the start.
  root->SetActive(false);
  return *dialog;
}

void ZorvikConsentDialog::Build() {
  engine::GameObject& root = gameObject();
  auto* rect = root.AddComponent<engine::RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->sortingOrder = kSortingOrder;
  auto* scaler = root.AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 1.0f;

  // The dim cover takes the pointers: the game under it is not touched while the dialog asks.
  engine::GameObject* cover = Element(root, "Cover", {0, 0}, {1, 1}, {0, 0, 0, 0.6f}, true);
  panel_ = Element(*cover, "Panel", {0.25f, 0.2f}, {0.75f, 0.8f}, {0.98f, 0.97f, 0.93f, 1}, true);
  Label(*panel_, "Title", {0.05f, 0.8f}, {0.95f, 0.95f}, kTitle, 44, {0.15f, 0.15f, 0.2f, 1});
  Label(*panel_, "Description", {0.06f, 0.42f}, {0.94f, 0.8f}, kDescription, 24, {0.2f, 0.2f, 0.25f, 1});

  const char* linkNames[3] = {"Our network", "Partners", "Privacy policy"};
  for (std::size_t i = 0; i < 3; ++i) {
    // The left edges are 0.06, 0.36 and 0.66. Each link is 0.28 wide, which leaves gaps of 0.02
    // and ends the last one at 0.94, level with the description.
    const float left = 0.06f + 0.3f * static_cast<float>(i);
    // The backdrop has alpha 0 but catches pointers, so the whole box takes the tap.
    engine::GameObject* link =
        Element(*panel_, linkNames[i], {left, 0.32f}, {left + 0.28f, 0.4f}, {1, 1, 1, 0}, true);
    Label(*link, "Text", {0, 0}, {1, 1}, std::string("<color=#2a62c9>") + linkNames[i] + "</color>", 22,
          {1, 1, 1, 1});
    // The index is captured by value and picks the URL, so linkUrls_ must follow the order of
    // linkNames.
    link->AddComponent<engine::Button>()->onClick.Add([this, i] { OpenLink(i); });
  }

  engine::GameObject* decline =
      Element(*panel_, "Decline", {0.08f, 0.07f}, {0.46f, 0.25f}, {0.8f, 0.8f, 0.82f, 1}, true);
  Label(*decline, "Text", {0, 0}, {1, 1}, "No, thanks", 28, {0.15f, 0.15f, 0.2f, 1});
  decline_ = decline->AddComponent<engine::Button>();
  decline_->onClick.Add([this] { Decline(); });

  // Both buttons are 0.38 wide and mirror each other about the panel's middle: 0.08 to 0.46 and
  // 0.54 to 0.92.
  engine::GameObject* accept =
      Element(*panel_, "Accept", {0.54f, 0.07f}, {0.92f, 0.25f}, {0.22f, 0.62f, 0.35f, 1}, true);
  Label(*accept, "Text", {0, 0}, {1, 1}, "I agree", 28, {1, 1, 1, 1});
  accept_ = accept->AddComponent<engine::Button>();
  accept_->onClick.Add([this] { Accept(); });
}

// A call while the dialog is open adds one more listener to the same question. An empty callback
// just shows the dialog.
void ZorvikConsentDialog::Show(std::function<void(bool accepted)> callback) {
  if (callback) callbacks_.push_back(std::move(callback));
  gameObject().SetActive(true);
  current_ = this;
}

bool ZorvikConsentDialog::IsShown() const {
  return gameObject().activeSelf();
}

void ZorvikConsentDialog::Accept() {
  Answer(true);
}

void ZorvikConsentDialog::Decline() {
  Answer(false);
}

void ZorvikConsentDialog::Answer(bool accepted) {
  // A second tap, or a call while the dialog is hidden, ends here, so each opening gives one
  // answer.
  if (!IsShown()) return;
  gameObject().SetActive(false);
  // Another dialog may have been shown since; its entry must stay.
  if (current_.Get() == this) current_.Reset();
  engine::Log::Info(std::string("[ZorvikConsentDialog] The player ") + (accepted ? "accepted" : "declined"));
  // The queue is emptied and the dialog hidden before any callback runs, so a callback may call
  // Show again. Its new callback then lands in the fresh callbacks_ and waits for the next answer,
  // instead of changing the list being walked or hearing this one.
  std::vector<std::function<void(bool)>> callbacks = std::exchange(callbacks_, {});
  for (auto& callback : callbacks) callback(accepted);
}

void ZorvikConsentDialog::OpenLink(std::size_t index) {
  // Fewer URLs than links is allowed: with two URLs, a tap on link 2 does nothing.
  if (index >= linkUrls_.size()) return;
  // The desktop has no system browser to hand the page to: it is told, and kept for the tests.
  openedLinks_.push_back(linkUrls_[index]);
  engine::Log::Info("[ZorvikConsentDialog] Opening " + linkUrls_[index] + " in the system browser");
}

}  // namespace pellora
