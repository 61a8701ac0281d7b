/*
 * Binds the type and field names used in content files to component classes and their members.
 * RegisterUiContent is the way in: it runs four local groups (controls, widgets, windows, views)
 * and then two sets defined elsewhere, all on one registry. A registration gives a name and, where
 * fields are bound, a lambda that lists them; the lambdas capture nothing, so they rely on no
 * state of the registering call. Field is used for entries that are not optional, Optional for
 * those an author may leave out.
 */
#include "game/ui/UiContent.h"

#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/save/CurrencySOImpl.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/CongratulationsContent.h"
#include "game/ui/WorldTooltipContent.h"
#include "game/ui/CurrencyUI.h"
#include "game/ui/DisplayUI.h"
#include "game/ui/ButtonSettingsView.h"
#include "game/ui/ButtonSkinSlot.h"
#include "game/ui/ButtonSkinView.h"
#include "game/ui/InventoryView.h"
#include "game/ui/PopupSettingsView.h"
#include "game/ui/PopupSkinView.h"
#include "game/ui/ToggleController.h"
#include "game/ui/LevelProgressUI.h"
#include "game/ui/PopupChangeWorld.h"
#include "game/ui/PopupChangeWorldItem.h"
#include "game/ui/ShowPopupChangeWorld.h"
#include "game/ui/WorldChangeCover.h"
#include "game/unlock/InteractableArea.h"
#include "game/world/WorldData.h"
#include "game/ui/ProgressBarUI.h"
#include "game/ui/SafeAreaFitter.h"
#include "game/ui/SplashImageUI.h"
#include "game/ui/TutoJoystickUI.h"
#include "game/ui/TutoSwerveUI.h"
#include "game/ui/TutoTrailUI.h"
#include "game/ui/WindowKinds.h"

namespace pellora {

using engine::content::FieldSet;

namespace {

// Declares the two fields that all windows below share, so that their names stay the same from one
// window type to the next. W must have members called `canvas` and `canvasGroup`; a type without
// them fails to compile here.
template <class W>
void DeclareWindow(FieldSet<W>& f) {
  f.Optional("canvas", &W::canvas).Optional("canvasGroup", &W::canvasGroup);
}

// Makes the engine's own controls available to content under their plain class names, without the
// namespace.
void RegisterControls(engine::content::TypeRegistry& registry) {
  // Registered by name alone: no field of the button is bound here, so content can add one but
  // sets nothing through this list.
  registry.RegisterComponent<engine::Button>("Button");
  registry.RegisterComponent<engine::Toggle>("Toggle", [](FieldSet<engine::Toggle>& f) {
    f.Optional("graphic", &engine::Toggle::graphic);
  });
  // Every layout value is optional, so an element can, for instance, set only `ignoreLayout` and
  // leave both preferred sizes at their defaults.
  registry.RegisterComponent<engine::LayoutElement>("LayoutElement", [](FieldSet<engine::LayoutElement>& f) {
    f.Optional("ignoreLayout", &engine::LayoutElement::ignoreLayout)
        .Optional("preferredWidth", &engine::LayoutElement::preferredWidth)
        .Optional("preferredHeight", &engine::LayoutElement::preferredHeight);
  });
  registry.RegisterComponent<engine::VerticalLayoutGroup>(
      "VerticalLayoutGroup", [](FieldSet<engine::VerticalLayoutGroup>& f) {
        f.Optional("spacing", &engine::VerticalLayoutGroup::spacing)
            .Optional("childControlWidth", &engine::VerticalLayoutGroup::childControlWidth)
            .Optional("childControlHeight", &engine::VerticalLayoutGroup::childControlHeight)
            .Optional("childForceExpandWidth", &engine::VerticalLayoutGroup::childForceExpandWidth)
            .Optional("childForceExpandHeight", &engine::VerticalLayoutGroup::childForceExpandHeight);
      });
}

// The game's small building blocks. All their fields are optional; where a component looks for
// missing references itself, or skips null ones, content can stay short.
void RegisterWidgets(engine::content::TypeRegistry& registry) {
  registry.RegisterComponent<ButtonUI>("ButtonUI", [](FieldSet<ButtonUI>& f) {
    f.Optional("Rect", &ButtonUI::Rect).Optional("button", &ButtonUI::button);
  });
  registry.RegisterComponent<DisplayUI>("DisplayUI", [](FieldSet<DisplayUI>& f) {
    f.Optional("Rect", &DisplayUI::Rect).Optional("label", &DisplayUI::label);
  });
  registry.RegisterComponent<CurrencyUI>("CurrencyUI", [](FieldSet<CurrencyUI>& f) {
    f.Optional("Rect", &CurrencyUI::Rect).Optional("label", &CurrencyUI::label);
  });
  registry.RegisterComponent<ProgressBarUI>("ProgressBarUI", [](FieldSet<ProgressBarUI>& f) {
    f.Optional("Rect", &ProgressBarUI::Rect)
        .Optional("progressionImage", &ProgressBarUI::progressionImage)
        .Optional("transparentImageFill", &ProgressBarUI::transparentImageFill)
        .Optional("transparentImageEmpty", &ProgressBarUI::transparentImageEmpty)
        .Optional("progressionText", &ProgressBarUI::progressionText);
  });
  registry.RegisterComponent<LevelProgressUI>("LevelProgressUI", [](FieldSet<LevelProgressUI>& f) {
    f.Optional("Rect", &LevelProgressUI::Rect)
        .Optional("currentLevelText", &LevelProgressUI::currentLevelText)
        .Optional("nextLevelText", &LevelProgressUI::nextLevelText)
        .Optional("progressBar", &LevelProgressUI::progressBar);
  });
  // `Rect` and `SplashImage` may be left out when both components sit on the same object, since
  // Awake looks for them there. The alphas default to 255 and 0.
  registry.RegisterComponent<SplashImageUI>("SplashImageUI", [](FieldSet<SplashImageUI>& f) {
    f.Optional("Rect", &SplashImageUI::Rect)
        .Optional("SplashImage", &SplashImageUI::SplashImage)
        .Optional("FullSplashAlpha", &SplashImageUI::FullSplashAlpha)
        .Optional("EndSplashAlpha", &SplashImageUI::EndSplashAlpha);
  });
  // A trail without an outline is valid: showing and hiding skip whichever of the two is null.
  registry.RegisterComponent<TutoTrailUI>("TutoTrailUI", [](FieldSet<TutoTrailUI>& f) {
    f.Optional("trail", &TutoTrailUI::trail).Optional("outline", &TutoTrailUI::outline);
  });
  // Without `hand` nothing moves, though the trail is still switched. `radius` defaults to 200 and
  // `speed` to 1.5, so content names them only to differ from that.
  registry.RegisterComponent<TutoJoystickUI>("TutoJoystickUI", [](FieldSet<TutoJoystickUI>& f) {
    f.Optional("hand", &TutoJoystickUI::hand)
        .Optional("trail", &TutoJoystickUI::trail)
        .Optional("radius", &TutoJoystickUI::radius)
        .Optional("speed", &TutoJoystickUI::speed);
  });
  // Unlike the joystick's hand, this one offers no numbers to content: the sweep's range and time
  // are fixed in TutoSwerveUI::Show, and changing them means changing code.
  registry.RegisterComponent<TutoSwerveUI>("TutoSwerveUI", [](FieldSet<TutoSwerveUI>& f) {
    f.Optional("hand", &TutoSwerveUI::hand).Optional("trail", &TutoSwerveUI::trail);
  });
  // Takes no fields, because it reads the screen and finds its RectTransform by itself.
  registry.RegisterComponent<SafeAreaFitter>("SafeAreaFitter");
}

// The windows. Each lambda calls DeclareWindow first and then adds its own fields, so a new window
// type should do the same to accept the shared names.
void RegisterWindows(engine::content::TypeRegistry& registry) {
  registry.RegisterComponent<CurrencyWindow>("CurrencyWindow", [](FieldSet<CurrencyWindow>& f) {
    DeclareWindow(f);
    f.Optional("currencyUI", &CurrencyWindow::currencyUI).Optional("currency", &CurrencyWindow::currency);
  });
  registry.RegisterComponent<LevelWindow>("LevelWindow", [](FieldSet<LevelWindow>& f) {
    DeclareWindow(f);
    f.Optional("levelProgressUI", &LevelWindow::levelProgressUI);
  });
  // The win and lose windows accept the same field names, but each binds the members of its own
  // class, so a field added to one does not appear in the other.
  registry.RegisterComponent<WinWindow>("WinWindow", [](FieldSet<WinWindow>& f) {
    DeclareWindow(f);
    f.Optional("panel", &WinWindow::panel).Optional("button", &WinWindow::button);
  });
  registry.RegisterComponent<LoseWindow>("LoseWindow", [](FieldSet<LoseWindow>& f) {
    DeclareWindow(f);
    f.Optional("panel", &LoseWindow::panel).Optional("button", &LoseWindow::button);
  });
  registry.RegisterComponent<TutoWindow>("TutoWindow", [](FieldSet<TutoWindow>& f) {
    DeclareWindow(f);
    f.Optional("tutoCamera", &TutoWindow::tutoCamera);
  });
  // The three times are separate fields, so content can tune showing, waiting and hiding
  // independently of each other.
  registry.RegisterComponent<TransitionScreenWindow>(
      "TransitionScreenWindow", [](FieldSet<TransitionScreenWindow>& f) {
        DeclareWindow(f);
        f.Optional("splashImage", &TransitionScreenWindow::splashImage)
            .Optional("showSplashTime", &TransitionScreenWindow::showSplashTime)
            .Optional("fullScreenWaitTime", &TransitionScreenWindow::fullScreenWaitTime)
            .Optional("hideSplashTime", &TransitionScreenWindow::hideSplashTime);
      });
}

// The views, together with the parts they are built from. Views call DeclareView for their shared
// fields; the item, the slot, the toggle controller and the map spot are plain components and
// leave it out.
void RegisterViews(engine::content::TypeRegistry& registry) {
  registry.RegisterComponent<InventoryView>("InventoryView", [](FieldSet<InventoryView>& f) {
    DeclareView(f);
    // The label is the one entry declared with Field; the background and the two measures are
    // Optional.
    f.Field("inventoryLabel", &InventoryView::inventoryLabel)
        .Optional("background", &InventoryView::background)
        .Optional("lineHeight", &InventoryView::lineHeight)
        .Optional("padding", &InventoryView::padding);
  });
  registry.RegisterComponent<PopupChangeWorldItem>("PopupChangeWorldItem", [](FieldSet<PopupChangeWorldItem>& f) {
    // "enabled" is every component's own switch in content files, so the three looks are named as images.
    f.Field("button", &PopupChangeWorldItem::button)
        .Optional("selectedImage", &PopupChangeWorldItem::selected)
        .Optional("enabledImage", &PopupChangeWorldItem::enabled)
        .Optional("disabledImage", &PopupChangeWorldItem::disabled)
        .Field("worldData", &PopupChangeWorldItem::worldData);
  });
  // `items` is not optional while `closeButton` is, so a selector can be authored without a way to
  // close it by button.
  registry.RegisterComponent<PopupChangeWorld>("PopupChangeWorld", [](FieldSet<PopupChangeWorld>& f) {
    DeclareView(f);
    f.Field("items", &PopupChangeWorld::items).Optional("closeButton", &PopupChangeWorld::closeButton);
  });
  // Two settings bound how the cover settles, one named in frames and one in seconds; their `m_`
  // prefix is part of the content name.
  registry.RegisterComponent<WorldChangeCover>("WorldChangeCover", [](FieldSet<WorldChangeCover>& f) {
    DeclareView(f);
    f.Optional("m_SettleFrames", &WorldChangeCover::m_SettleFrames)
        .Optional("m_MaxSettleSeconds", &WorldChangeCover::m_MaxSettleSeconds);
  });
  registry.RegisterComponent<ButtonSkinView>("ButtonSkinView", [](FieldSet<ButtonSkinView>& f) {
    DeclareView(f);
    f.Field("buttonSkin", &ButtonSkinView::buttonSkin);
  });
  // The drawer, the slot holder and the slot template are declared with Field; only the countdown
  // can be left out.
  registry.RegisterComponent<PopupSkinView>("PopupSkinView", [](FieldSet<PopupSkinView>& f) {
    DeclareView(f);
    f.Optional("autoCloseCountdown", &PopupSkinView::autoCloseCountdown)
        .Field("drawerRectTransform", &PopupSkinView::drawerRectTransform)
        .Field("skinButtonSlotHolder", &PopupSkinView::skinButtonSlotHolder)
        .Field("slotTemplate", &PopupSkinView::slotTemplate);
  });
  // Has no shared view fields: a slot is a part of the skin popup, not a view of its own.
  registry.RegisterComponent<ButtonSkinSlot>("ButtonSkinSlot", [](FieldSet<ButtonSkinSlot>& f) {
    f.Optional("button", &ButtonSkinSlot::button).Optional("pictoImg", &ButtonSkinSlot::pictoImg);
  });
  registry.RegisterComponent<ButtonSettingsView>("ButtonSettingsView", [](FieldSet<ButtonSettingsView>& f) {
    DeclareView(f);
    f.Field("buttonSettings", &ButtonSettingsView::buttonSettings)
        .Optional("popupSettingsView", &ButtonSettingsView::popupSettingsView);
  });
  // The vibration toggle is the only entry here declared with Field. Sound, privacy policy,
  // closing and animation can each be left out of a given popup.
  registry.RegisterComponent<PopupSettingsView>("PopupSettingsView", [](FieldSet<PopupSettingsView>& f) {
    DeclareView(f);
    f.Field("vibrationsToggle", &PopupSettingsView::vibrationsToggle)
        .Optional("soundToggle", &PopupSettingsView::soundToggle)
        .Optional("privacyPolicyButton", &PopupSettingsView::privacyPolicyButton)
        .Optional("closeButton", &PopupSettingsView::closeButton)
        .Optional("animator", &PopupSettingsView::animator);
  });
  // Both references can be omitted when the toggle and the animator are on the controller's own
  // object, where Awake finds them.
  registry.RegisterComponent<ToggleController>("ToggleController", [](FieldSet<ToggleController>& f) {
    f.Optional("toggle", &ToggleController::toggle).Optional("animator", &ToggleController::animator);
  });
  // `interactableArea` is needed only when the area is on another object; otherwise Awake finds
  // it. `enableNextWorld` defaults to false.
  registry.RegisterComponent<ShowPopupChangeWorld>("ShowPopupChangeWorld", [](FieldSet<ShowPopupChangeWorld>& f) {
    f.Optional("enableNextWorld", &ShowPopupChangeWorld::enableNextWorld)
        .Optional("interactableArea", &ShowPopupChangeWorld::interactableArea);
  });
}

}  // namespace

// The group functions above are local to this source, so this is the only way to reach them from
// outside. A new type goes into the fitting group and needs no change here; a new group has to be
// called from here, or its names stay unknown to the registry.
void RegisterUiContent(engine::content::TypeRegistry& registry) {
  RegisterControls(registry);
  RegisterWidgets(registry);
  RegisterWindows(registry);
  RegisterViews(registry);
  RegisterCongratulationsContent(registry);
  RegisterWorldTooltipContent(registry);
}

}  // namespace pellora
