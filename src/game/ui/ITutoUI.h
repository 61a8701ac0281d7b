// A tutorial hand of the window layer: shown while its tutorial window is open.
#pragma once

namespace pellora {

class ITutoUI {
 public:
  virtual ~ITutoUI() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

}  // namespace pellora
