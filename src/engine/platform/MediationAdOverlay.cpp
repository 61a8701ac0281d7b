/*
 * Draws the simulated network's ads as a canvas with a banner strip and a full-screen card. Create
 * builds the whole tree once, with both parts hidden; LateUpdate then polls the network each frame
 * and shows, fills or hides them. The overlay decides nothing about an ad's life: the close button
 * only calls the network's Close, and the card goes when CurrentAd turns null. The last values
 * shown are remembered to skip needless updates.
 */
#include "engine/platform/MediationAdOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SimulatedMediationNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::platform {

namespace {

// A child rectangle between two anchors of its parent, inset by `offsetMin` / `offsetMax`.
RectTransform* Rect(GameObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offsetMin = {0, 0},
                    glm::vec2 offsetMax = {0, 0}) {
  // Equal anchors on an axis make the offsets alone give the size there; anchors set apart make
  // the rectangle stretch with its parent.
  auto* rect = object.AddComponent<RectTransform>();
  rect->anchorMin = anchorMin;
  rect->anchorMax = anchorMax;
  rect->SetOffsetMin(offsetMin);
  rect->SetOffsetMax(offsetMax);
  return rect;
}

GameObject* Child(GameObject& parent, const char* name) {
  return parent.scene().CreateGameObject(name, &parent);
}

Image* Fill(GameObject& object, glm::vec4 color, bool catchesPointers = false) {
  auto* image = object.AddComponent<Image>();
  image->SetColor(color);
  // Off by default, so decoration lets pointers through; the banner, the card and the close button
  // ask for it.
  image->raycastTarget = catchesPointers;
  return image;
}

Text* Label(GameObject& object, float size, glm::vec4 color, Alignment alignment = Alignment::MiddleCenter) {
  auto* text = object.AddComponent<Text>();
  text->SetFontSize(size);
  text->SetColor(color);
  text->alignment = alignment;
  // A label must not take the pointer from the button or card it lies on.
  text->raycastTarget = false;
  return text;
}

}  // namespace

MediationAdOverlay& MediationAdOverlay::Create(Runtime& runtime, SimulatedMediationNetwork& network) {
  // An object needs a scene to be created in, so one is made when the runtime has none yet;
  // otherwise the first is borrowed.
  Scene& scene = runtime.scenes().empty() ? runtime.CreateScene("MediationSdk") : *runtime.scenes().front();
  GameObject* root = scene.CreateGameObject(kObjectName);
  auto* overlay = root->AddComponent<MediationAdOverlay>();
  // Only a pointer is kept, so the network has to outlive the overlay's updates and clicks.
  overlay->network_ = &network;
  overlay->Build();
  // Ads may span a scene change, so the root must not go with the scene it was created in.
  runtime.DontDestroyOnLoad(root);
  return *overlay;
}

void MediationAdOverlay::Build() {
  GameObject& root = gameObject();
  Rect(root, {0, 0}, {1, 1});
  auto* canvas = root.AddComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = kSortingOrder;
  auto* scaler = root.AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 1.0f;

  // The banner strip along the bottom (under the card, which covers everything).
  banner_ = Child(root, "Banner");
  // Full width, 64 units high from the bottom edge; LateUpdate moves it when the banner belongs at
  // the top.
  bannerRect_ = Rect(*banner_, {0, 0}, {1, 0}, {0, 0}, {0, 64});
  Fill(*banner_, {0.16f, 0.2f, 0.3f, 0.95f}, true);
  GameObject* bannerText = Child(*banner_, "Text");
  Rect(*bannerText, {0, 0}, {1, 1});
  bannerText_ = Label(*bannerText, 28, {1, 1, 1, 1});
  banner_->SetActive(false);

  // The full-screen card: it takes every pointer, so nothing under it is touched while it shows.
  card_ = Child(root, "AdCard");
  Rect(*card_, {0, 0}, {1, 1});
  Fill(*card_, {0.06f, 0.07f, 0.12f, 0.97f}, true);

  GameObject* panel = Child(*card_, "Panel");
  // The panel takes 60% of the card's width and 64% of its height, centred.
  Rect(*panel, {0.2f, 0.18f}, {0.8f, 0.82f});
  Fill(*panel, {0.95f, 0.78f, 0.25f, 1});

  GameObject* kind = Child(*panel, "Kind");
  Rect(*kind, {0, 0.78f}, {1, 0.95f});
  kind_ = Label(*kind, 30, {0.2f, 0.12f, 0.05f, 1});

  GameObject* title = Child(*panel, "Title");
  Rect(*title, {0.05f, 0.45f}, {0.95f, 0.75f});
  title_ = Label(*title, 64, {0.12f, 0.08f, 0.04f, 1});

  GameObject* countdown = Child(*panel, "Countdown");
  Rect(*countdown, {0, 0.25f}, {1, 0.42f});
  countdown_ = Label(*countdown, 34, {0.2f, 0.12f, 0.05f, 1});

  GameObject* bar = Child(*panel, "ProgressBack");
  Rect(*bar, {0.1f, 0.1f}, {0.9f, 0.16f});
  Fill(*bar, {0.2f, 0.12f, 0.05f, 0.35f});
  GameObject* barFill = Child(*bar, "Progress");
  Rect(*barFill, {0, 0}, {1, 1});
  progress_ = Fill(*barFill, {0.2f, 0.12f, 0.05f, 1});
  // A filled image is drawn in part according to its fill amount, so the bar grows without its
  // rectangle changing.
  progress_->type = ImageType::Filled;
  progress_->fillMethod = FillMethod::Horizontal;

  GameObject* close = Child(*card_, "Close");
  // Both anchors sit in the top right corner, so the offsets give a square of 72 units (96 - 24),
  // 24 away from both edges.
  Rect(*close, {1, 1}, {1, 1}, {-96, -96}, {-24, -24});
  Fill(*close, {1, 1, 1, 0.92f}, true);
  closeButton_ = close->AddComponent<Button>();
  closeButton_->onClick.Add([this] {
    if (network_ != nullptr) network_->Close();
  });
  GameObject* cross = Child(*close, "X");
  Rect(*cross, {0, 0}, {1, 1});
  Label(*cross, 44, {0.1f, 0.1f, 0.1f, 1})->SetText("X");
  // Hidden only after the whole tree under it is built.
  card_->SetActive(false);
}

void MediationAdOverlay::LateUpdate() {
  // Only what changed is written: the banner stays on screen for the whole game, and laying it out or
  // building its text every frame would cost the frame a layout pass and an allocation.
  if (network_ == nullptr) return;
  const SimulatedMediationNetwork::ShowingAd* ad = network_->CurrentAd();
  if (ad == nullptr) {
    if (card_->activeSelf()) card_->SetActive(false);
    // The seconds left are at least 0, so -1 matches none of them and the next ad writes its
    // countdown even if it starts at the same number.
    shownSecondsLeft_ = -1;
  } else {
    if (!card_->activeSelf()) card_->SetActive(true);
    const bool rewarded = ad->adInfo.format == MediationAdFormat::Rewarded;
    // AssignText compares before it copies: while the card shows, these cost no allocation a frame.
    kind_->AssignText(rewarded ? "Rewarded ad - watch to the end for your reward" : "Advertisement");
    title_->AssignText(ad->adInfo.networkName);
    const double shown = network_->SecondsShown();
    // Rounded up so that 0 appears only at the end: a 5 second ad shown for 1.2 has 3.8 left and
    // reads 4. Time past the end is held at 0.
    const int left = std::max(0, static_cast<int>(std::ceil(ad->lengthSeconds - shown)));
    if (left != shownSecondsLeft_) {
      shownSecondsLeft_ = left;
      if (left > 0) {
        // The longest line, with a ten-digit number, takes 21 characters with its terminator.
        char line[32];
        const int n = std::snprintf(line, sizeof line, "Ends in %d s", left);
        countdown_->AssignText(std::string_view(line, static_cast<std::size_t>(std::max(0, n))));
      } else {
        countdown_->AssignText("Thanks for watching");
      }
    }
    // 1.2 of 5 seconds fills 0.24 of the bar; an ad without length shows it full instead of
    // dividing by zero.
    progress_->SetFillAmount(ad->lengthSeconds > 0 ? static_cast<float>(shown / ad->lengthSeconds) : 1.0f);
    const bool closable = network_->CanClose();
    // The button appears only once the network allows closing, and is hidden again for an ad that
    // cannot be closed yet.
    if (closeButton_->gameObject().activeSelf() != closable) closeButton_->gameObject().SetActive(closable);
  }
  SimulatedMediationNetwork::BannerView* view = &bannerView_;
  // The banner is handled apart from the card, so it is kept up to date while a card covers it.
  // The view is a member so that its buffers can serve again each frame.
  if (!network_->VisibleBanner(bannerView_)) {
    if (banner_->activeSelf()) banner_->SetActive(false);
    return;
  }
  if (!banner_->activeSelf()) banner_->SetActive(true);
  // Any position other than these three is laid out at the bottom.
  const bool top = view->position == MediationBannerPosition::TopCenter ||
                   view->position == MediationBannerPosition::TopLeft ||
                   view->position == MediationBannerPosition::TopRight;
  // 0 stands for not laid out yet, 1 for top and -1 for bottom, so a layout is done the first time
  // and when the side changes.
  if (bannerLaidOut_ == 0 || (bannerLaidOut_ > 0) != top) {
    bannerLaidOut_ = top ? 1 : -1;
    bannerRect_->anchorMin = {0, top ? 1.0f : 0.0f};
    bannerRect_->anchorMax = {1, top ? 1.0f : 0.0f};
    // At the top the strip hangs down from the edge, from -64 to 0; at the bottom it rises from 0
    // to 64.
    bannerRect_->SetOffsetMin({0, top ? -64.0f : 0.0f});
    bannerRect_->SetOffsetMax({0, top ? 0.0f : 64.0f});
  }
  if (view->networkName != bannerNetwork_) {
    bannerNetwork_ = view->networkName;
    // The line is built in a member, which keeps its capacity from one network name to the next.
    bannerLine_.assign("Ad - ").append(view->networkName);
    bannerText_->AssignText(bannerLine_);
  }
}

}  // namespace engine::platform
