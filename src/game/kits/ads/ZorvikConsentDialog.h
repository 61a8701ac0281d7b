// The consent dialog: a title, a text with three links (the mediation network's site, its partners and
// its privacy policy) and two buttons. Accept answers true, decline false; either hides the dialog, and a
// dialog answers once. A screen-space canvas above the game (below the ads themselves), built in code.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace pellora {

class ZorvikConsentDialog final : public engine::Component {
 public:
  static constexpr int kSortingOrder = 900;
  static constexpr const char* kTitle = "Your privacy";
  static constexpr const char* kDescription =
      "We and our advertising partners use data from your device to show you ads that suit you and to "
      "measure them. Do you agree? You can change your answer at any time in the settings.";

  // Builds the dialog under a new root object of the scene that survives loads.
  static ZorvikConsentDialog& Create(engine::Runtime& runtime, std::vector<std::string> linkUrls);

  void Show(std::function<void(bool accepted)> callback);
  void Accept();
  void Decline();
  // A tap on link i (0 to 2) opens its page in the system browser (on the desktop: a log line).
  void OpenLink(std::size_t index);

  bool IsShown() const;
  // The dialog waiting for an answer, none when no question is open (what a player, or the bot, looks
  // at without searching the scenes).
  static ZorvikConsentDialog* Current() { return current_.Get(); }
  engine::Button* acceptButton() const { return accept_; }
  engine::Button* declineButton() const { return decline_; }
  const std::vector<std::string>& linkUrls() const { return linkUrls_; }
  const std::vector<std::string>& openedLinks() const { return openedLinks_; }

 private:
  void Build();
  void Answer(bool accepted);

  std::vector<std::string> linkUrls_;
  std::vector<std::string> openedLinks_;
  // Every caller that asked while the dialog was open hears the one answer.
  std::vector<std::function<void(bool)>> callbacks_;
  engine::Button* accept_ = nullptr;
  engine::Button* decline_ = nullptr;
  engine::GameObject* panel_ = nullptr;
  static inline engine::Ref<ZorvikConsentDialog> current_;
};

}  // namespace pellora
