/*
 * Turns a recorded script into a list of steps and plays it back. Load hands a file's text to
 * Parse, which makes one step of each line that is not blank and gives up at the first bad one.
 * Tick then walks the list with next_, which only moves forward, so a script plays once. Joystick
 * steps keep down_ and direction_ up to date between frames; pointer steps go to the interface and
 * leave both alone.
 */
#include "InputScript.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/ui/Screen.h"
#include "engine/ui/UiInput.h"
#include "game/player/IJoystickController.h"

namespace pellora::app {

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
  std::error_code ec;
  std::ifstream in;
  if (std::filesystem::is_regular_file(path, ec)) in.open(path);
  if (!in) {
    error = "cannot read the input script " + path;
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto script = Parse(text.str(), error);
  if (!script) error = path + ": " + error;
  return script;
}

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& error) {
  InputScript script;
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    // Blank lines are skipped after being counted, so the numbers in errors match the file. The \r
    // lets an empty line with a Windows ending count as blank.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    };
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next line
    // tests.
    const nlohmann::json step = nlohmann::json::parse(line, nullptr, false);
    if (step.is_discarded() || !step.is_object()) return fail("not a JSON object");
    if (!step.contains("t") || !step["t"].is_number() || !std::isfinite(step["t"].get<double>()) ||
        step["t"].get<double>() < 0) {
      return fail("\"t\" must be a time in seconds, 0 or more");
    }
    Step s;
    s.time = step["t"].get<double>();
    // A line with "pointer" is handled whole in here, so a "touch" on the same line is ignored.
    // Equal times are accepted, and such steps play in file order.
    if (step.contains("pointer")) {
      if (!script.steps_.empty() && s.time < script.steps_.back().time) return fail("\"t\" goes back in time");
      const std::string kind = step["pointer"].is_string() ? step["pointer"].get<std::string>() : std::string();
      if (kind != "down" && kind != "move" && kind != "up") return fail("\"pointer\" must be down, move or up");
      for (const char* axis : {"x", "y"}) {
        if (!step.contains(axis) || !step[axis].is_number() || !std::isfinite(step[axis].get<double>()))
          return fail(std::string("a pointer line needs a number \"") + axis + "\" in pixels");
      }
      s.pointer = true;
      s.touch = kind == "down" ? Touch::Down : kind == "up" ? Touch::Up : Touch::Move;
      s.position = {step["x"].get<float>(), step["y"].get<float>()};
      script.steps_.push_back(s);
      continue;
    }
    if (!step.contains("touch") || !step["touch"].is_string()) return fail("\"touch\" must be down, move or up");
    // A script is a recording: its times only go forward.
    if (!script.steps_.empty() && s.time < script.steps_.back().time) {
      std::ostringstream why;
      why << "\"t\" goes back in time (" << s.time << " after " << script.steps_.back().time << ")";
      return fail(why.str());
    }
    const std::string touch = step["touch"].get<std::string>();
    if (touch == "down") {
      s.touch = Touch::Down;
    } else if (touch == "up") {
      s.touch = Touch::Up;
    } else if (touch == "move") {
      s.touch = Touch::Move;
      for (const char* axis : {"x", "y"}) {
        if (!step.contains(axis) || !step[axis].is_number() || !std::isfinite(step[axis].get<double>()))
          return fail(std::string("a move needs a number \"") + axis + "\"");
      }
      s.direction = {step["x"].get<float>(), step["y"].get<float>()};
      // The joystick sends unit directions or zero.
      const float length = std::hypot(s.direction.x, s.direction.y);
      // A move of (3, 4) has length 5 and is stored as (0.6, 0.8). A length near zero becomes a
      // plain zero, which avoids dividing by it.
      s.direction = length > 1e-5f ? s.direction / length : glm::vec2{0};
    } else {
      return fail("\"touch\" must be down, move or up, not '" + touch + "'");
    }
    script.steps_.push_back(s);
  }
  return script;
}

void InputScript::Tick(IJoystickController& joystick, double now, engine::UiInput* ui) {
  bool sent = false;
  // The small margin is for a clock that adds up frame durations and may fall a hair short of a
  // step's time; without it the step would wait another frame. Several steps can be due at once
  // and are sent in order.
  while (next_ < steps_.size() && steps_[next_].time <= now + 1e-9) {
    const Step& step = steps_[next_++];
    if (step.pointer) {
      if (ui == nullptr) continue;
      // The interface's screen has its origin at the lower left.
      const glm::vec2 at{step.position.x / kScreenWidth * static_cast<float>(engine::Screen::width()),
                         (1.0f - step.position.y / kScreenHeight) * static_cast<float>(engine::Screen::height())};
      if (step.touch == Touch::Down) ui->PointerDown(at);
      if (step.touch == Touch::Move && ui->IsPointerDown()) ui->PointerMove(at);
      if (step.touch == Touch::Up && ui->IsPointerDown()) ui->PointerUp(at);
      continue;
    }
    switch (step.touch) {
      case Touch::Down:
        down_ = true;
        direction_ = glm::vec2{0};
        joystick.OnTouchDown();
        break;
      case Touch::Move:
        // A move with no "down" before it starts the touch itself, so the joystick gets
        // OnTouchDown ahead of OnTouch.
        if (!down_) {
          down_ = true;
          joystick.OnTouchDown();
        }
        direction_ = step.direction;
        joystick.OnTouch(direction_);
        sent = true;
        break;
      case Touch::Up:
        down_ = false;
        joystick.OnTouchUp();
        break;
    }
  }
  // Repeats the held direction in frames where no move was sent; right after a "down" that
  // direction is zero.
  if (down_ && !sent) joystick.OnTouch(direction_);
}

}  // namespace pellora::app
