/*
 * Exercises the settings popup, the button that opens it, and the services behind its switches.
 * The fixture wires an interface to a real haptic manager, sound manager and phase manager, with a
 * stub for the ads, and lets it fade in. A press on the button changes the game phase and shows
 * the popup; the switches then act on the services at once, and closing brings the phase back.
 * Settings live in the services and not in the switches, so the tests close and reopen the popup
 * to see what it reads back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/app/FSMManager.h"
#include "game/ui/ButtonSettingsView.h"
#include "game/ui/PopupSettingsView.h"
#include "game/world/IGameAdsManager.h"
#include "game/device/HapticManager.h"
#include "game/sound/SoundManager.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/platform/Preferences.h"
#include "support/TempDir.h"

namespace {

// Lets a test choose the consent status and counts how often the consent question was asked.
struct Ads : pellora::IGameAdsManager {
  pellora::GdprStatus status = pellora::GdprStatus::UNDEFINED;
  int asked = 0;
  void ShowInterstitial(float) override {}
  void ShowBanner() override {}
  void HideBanner() override {}
  pellora::GdprStatus GetGdprStatus() const override { return status; }
  void AskGdprConsent() override { ++asked; }
};

struct Settings {
  // The services outlive the scene, as the game scene's scope does.
  testing_support::TempDir dir;
  pellora::HapticManager haptics;
  Ads ads;
  pellora::FSMManager phases;
  engine::di::Container container;
  engine::Runtime runtime;
  // Declared after the runtime, so it is destroyed first, while the audio output it refers to
  // still exists.
  std::unique_ptr<pellora::SoundManager> sounds;
  pellora::PopupSettingsView* popup = nullptr;
  pellora::ButtonSettingsView* button = nullptr;
  engine::Toggle* vibrations = nullptr;
  engine::Toggle* sound = nullptr;
  engine::Button* privacy = nullptr;
  engine::Button* close = nullptr;

  explicit Settings(pellora::GdprStatus status = pellora::GdprStatus::UNDEFINED) {
    // Set before the interface is built, so the popup meets the chosen status from its first
    // opening.
    ads.status = status;
    container.BindInstance<pellora::HapticManager>(haptics);
    container.BindInstance<pellora::IGameAdsManager>(ads);
    container.BindInstance<pellora::FSMManager>(phases);
    engine::Scene& scene = runtime.CreateScene("Game", 1);
    auto& output = runtime.System<engine::audio::AudioOutput>();
    // Takes the place of a real sound device, so the test needs none.
    output.SetDevice(std::make_unique<engine::audio::RecordingAudioDevice>());
    // Preferences are shared by the whole process. Reading them again before the sound manager is
    // built keeps a switch stored by an earlier test out of this one.
    engine::platform::Preferences::Reload();  // this test's own data folder
    sounds = std::make_unique<pellora::SoundManager>(output, nullptr, nullptr, *scene.CreateGameObject("Installer"));
    container.BindInstance<pellora::SoundManager>(*sounds);
    // Inactive until the views have their controls and services; switched on at the end of the
    // constructor.
    engine::GameObject* hud = scene.CreateGameObject("Interface", nullptr, false);
    hud->AddComponent<engine::RectTransform>();
    hud->AddComponent<engine::Canvas>();
    // Each control gets a rectangle and an image before the caller adds the button, switch or
    // view.
    auto control = [&](const char* name, engine::GameObject* parent) {
      engine::GameObject* o = scene.CreateGameObject(name, parent);
      o->AddComponent<engine::RectTransform>();
      o->AddComponent<engine::Image>();
      return o;
    };
    engine::GameObject* b = control("SettingsButton", hud);
    button = b->AddComponent<pellora::ButtonSettingsView>();
    button->buttonSettings = b->AddComponent<engine::Button>();
    engine::GameObject* p = control("Settings", hud);
    popup = p->AddComponent<pellora::PopupSettingsView>();
    vibrations = control("Vibrations", p)->AddComponent<engine::Toggle>();
    sound = control("Sound", p)->AddComponent<engine::Toggle>();
    privacy = control("Privacy", p)->AddComponent<engine::Button>();
    close = control("Close", p)->AddComponent<engine::Button>();
    popup->vibrationsToggle = vibrations;
    popup->soundToggle = sound;
    popup->privacyPolicyButton = privacy;
    popup->closeButton = close;
    container.InjectGameObject(*hud);
    hud->SetActive(true);
    runtime.Advance(0.5);
  }
};

TEST(SettingsPopup, SwitchesVibrationsAndAsksForConsentAgain) {
  Settings s;
  ASSERT_TRUE(s.button->IsVisible());
  s.button->buttonSettings->Press();
  EXPECT_EQ(s.phases.CurrentPhase(), pellora::GamePhase::PopupSettings);
  EXPECT_TRUE(s.popup->IsVisible());
  // The button stops taking presses at once, while its fading takes time. Without that, a second
  // press during the fade could open the popup again.
  EXPECT_FALSE(s.button->buttonSettings->interactable()) << "one popup at a time";
  EXPECT_TRUE(s.vibrations->isOn());
  EXPECT_TRUE(s.privacy->gameObject().activeSelf());
  s.runtime.Advance(0.5);
  EXPECT_FALSE(s.button->IsVisible()) << "hidden while a popup covers the game";

  // The change reaches the haptics within this call, so no frame has to run before the check.
  s.vibrations->SetIsOn(false);
  EXPECT_FALSE(s.haptics.IsHapticOn());
  s.privacy->Press();
  EXPECT_EQ(s.ads.asked, 1);

  s.close->Press();
  EXPECT_EQ(s.phases.CurrentPhase(), pellora::GamePhase::Game);
  EXPECT_FALSE(s.popup->IsVisible());
  EXPECT_TRUE(s.button->IsVisible());
  EXPECT_TRUE(s.button->buttonSettings->interactable());
  // Closed, the switch no longer reaches the haptics.
  s.vibrations->SetIsOn(true);
  // The switch itself now shows on, while the setting stays off.
  EXPECT_FALSE(s.haptics.IsHapticOn());

  // Opened again, the switch shows the stored setting.
  s.runtime.Advance(0.5);
  s.button->buttonSettings->Press();
  // The switch was left on while closed. Showing off now proves that opening copies the stored
  // setting into it, and does not keep its last look.
  EXPECT_FALSE(s.vibrations->isOn());
}

TEST(SettingsPopup, TheSoundSwitchSilencesTheGameAndShowsWhatIsStored) {
  Settings s;
  s.popup->Open();
  EXPECT_TRUE(s.sound->isOn());
  s.sound->SetIsOn(false);
  EXPECT_FALSE(s.sounds->IsSoundOn());
  // Play reports whether the sound was started, so false here and true at the end show that the
  // switch works both ways.
  EXPECT_FALSE(s.sounds->Play(pellora::SoundEffect::Chop));
  EXPECT_TRUE(s.vibrations->isOn()) << "the two switches are apart";
  s.close->Press();
  s.runtime.Advance(0.5);
  s.popup->Open();
  // Reopening must read the stored value without writing to it; the sound is still off.
  EXPECT_FALSE(s.sound->isOn());
  s.sound->SetIsOn(true);
  EXPECT_TRUE(s.sounds->Play(pellora::SoundEffect::Chop));
}

TEST(SettingsPopup, HidesThePrivacyButtonFromPlayersConsentDoesNotConcern) {
  // The other tests run with UNDEFINED, where the button is shown; this status is the one that
  // hides it.
  Settings s(pellora::GdprStatus::NOTCONCERNED);
  s.popup->Open();
  EXPECT_FALSE(s.privacy->gameObject().activeSelf());
}

}  // namespace
