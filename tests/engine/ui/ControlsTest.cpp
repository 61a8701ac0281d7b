/*
 * Drives buttons, toggles and sliders both through their own methods and through simulated pointer
 * input, recording the events they raise. Each test attaches a listener first and compares the
 * collected list at the end, so a missing or surplus notification fails as surely as a wrong
 * value. Pointer positions are screen pixels, with (540, 960) as the centre where elements are
 * placed by default.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInput.h"

namespace engine {
namespace {

using Controls = test::UiTestScene;

TEST_F(Controls, ButtonClicksOnlyWhileInteractable) {
  auto* button = Element("button")->gameObject().AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  button->Press();
  button->SetInteractable(false);
  button->Press();
  // Interactability is restored first so that the third press is stopped by the disabled component
  // alone.
  button->SetInteractable(true);
  button->SetEnabled(false);
  button->Press();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Controls, ToggleRaisesOnlyOnChangeAndShowsItsCheckmark) {
  GameObject* toggleObject = &Element("toggle")->gameObject();
  toggleObject->AddComponent<Image>();
  auto* toggle = toggleObject->AddComponent<Toggle>();
  auto* checkmark = ImageAt("checkmark", {0, 0}, {20, 20}, toggleObject);
  // Keeps the toggle's own image as the target of the click at the centre, where the checkmark
  // lies too.
  checkmark->raycastTarget = false;
  toggle->graphic = checkmark;
  std::vector<bool> changes;
  toggle->onValueChanged.Add([&](bool on) { changes.push_back(on); });

  toggle->SetIsOn(true);  // already on
  toggle->SetIsOn(false);
  EXPECT_FALSE(checkmark->enabled());
  // Updates the value and the checkmark but adds nothing to the recorded changes. The two false
  // entries expected below come from SetIsOn(false) and from the click.
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(checkmark->enabled());

  UiInput& input = runtime.System<UiInput>();
  input.PointerDown({540, 960});
  input.PointerUp({540, 960});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(changes, (std::vector<bool>{false, false}));
}

TEST_F(Controls, SliderKeepsItsValueInRange) {
  auto* slider = Element("slider")->gameObject().AddComponent<Slider>();
  std::vector<float> changes;
  slider->onValueChanged.Add([&](float v) { changes.push_back(v); });
  slider->SetMaxValue(10);

  struct Case {
    float set;
    bool whole;
    float expected;
  };
  // The cases run in order on one slider, and each starts from the value before it. That is why
  // NaN expects 2: it is rejected and the 2 from the 2.4 case stays.
  const std::vector<Case> cases = {{5, false, 5},      {-3, false, 0},  {12, false, 10},
                                   {2.6f, true, 3},    {2.4f, true, 2}, {std::nanf(""), true, 2},
                                   {7.5f, false, 7.5f}};
  for (const Case& c : cases) {
    // Set before the value so that rounding applies to it. The slider stands at 10 when whole
    // numbers are first turned on, so the switch itself changes nothing.
    slider->SetWholeNumbers(c.whole);
    slider->SetValue(c.set);
    EXPECT_EQ(slider->value(), c.expected) << c.set;
  }
  // Seven cases give six events, because the rejected NaN raises none.
  EXPECT_EQ(changes, (std::vector<float>{5, 0, 10, 3, 2, 7.5f}));

  // Narrowing the range moves the value in, and says so.
  slider->SetMaxValue(4);
  EXPECT_EQ(slider->value(), 4);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
  EXPECT_EQ(changes.back(), 4);
  // A range given backwards still holds the value between its ends.
  slider->SetMinValue(8);
  EXPECT_EQ(slider->value(), 4);
  slider->SetValue(9);
  EXPECT_EQ(slider->value(), 8);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0);
}

TEST_F(Controls, SliderFollowsThePointerAndMovesItsFillAndHandle) {
  // A 200 x 20 unit slider at the centre: 400 pixels wide, from x = 340 to 740.
  RectTransform* sliderRect =
      Element("slider", nullptr, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 20});
  GameObject* sliderObject = &sliderRect->gameObject();
  sliderObject->AddComponent<Image>();
  auto* slider = sliderObject->AddComponent<Slider>();
  slider->SetMaxValue(100);
  // With a zero size delta the fill covers exactly the span of its anchors, so moving the anchors
  // is enough to size it. The handle's x anchors coincide, which leaves it 10 units wide.
  RectTransform* fill = Element("fill", sliderObject, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  RectTransform* handle = Element("handle", sliderObject, {0, 0}, {0, 1}, {.5f, .5f}, {0, 0}, {10, 0});
  slider->fillRect = fill;
  slider->handleRect = handle;

  struct Case {
    SliderDirection direction;
    float pressX;
    float value;
    glm::vec2 fillMin, fillMax, handleAnchor;
  };
  // A press at 440 is (440 - 340) / 400 = 0.25 along the slider, giving 25. From right to left the
  // same point is 0.75 along, giving 75, and the fill spans 0.25 to 1.
  const std::vector<Case> cases = {
      {SliderDirection::LeftToRight, 440, 25, {0, 0}, {0.25f, 1}, {0.25f, 0}},
      {SliderDirection::LeftToRight, 900, 100, {0, 0}, {1, 1}, {1, 0}},
      {SliderDirection::RightToLeft, 440, 75, {0.25f, 0}, {1, 1}, {0.25f, 0}},
  };
  UiInput& input = runtime.System<UiInput>();
  for (const Case& c : cases) {
    slider->direction = c.direction;
    // Starts each case from a value that none of them expects, so the pointer has to move it.
    slider->SetValue(50);
    // The press lands on the slider; dragging past its end pins the value there.
    input.PointerDown({c.pressX < 740 ? c.pressX : 700, 960});
    if (c.pressX >= 740) input.PointerMove({c.pressX, 960});
    input.PointerUp({c.pressX, 960});
    EXPECT_NEAR(slider->value(), c.value, 1e-3f) << c.pressX;
    EXPECT_NEAR(glm::length(fill->anchorMin - c.fillMin), 0, 1e-5f) << c.pressX;
    EXPECT_NEAR(glm::length(fill->anchorMax - c.fillMax), 0, 1e-5f) << c.pressX;
    EXPECT_NEAR(handle->anchorMin.x, c.handleAnchor.x, 1e-5f) << c.pressX;
    EXPECT_EQ(handle->anchorMin.x, handle->anchorMax.x);
  }

  // Not interactable: presses leave the value alone.
  slider->direction = SliderDirection::LeftToRight;
  // The value is still 75 from the last case. Were the press accepted, 440 would give 25 and the
  // move to 600 would give 65.
  slider->SetInteractable(false);
  input.PointerDown({440, 960});
  input.PointerMove({600, 960});
  input.PointerUp({600, 960});
  EXPECT_NEAR(slider->value(), 75, 1e-3f);
}

}  // namespace
}  // namespace engine
