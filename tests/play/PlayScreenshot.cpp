/*
 * Runs the game program through the shell to write a picture, loads that into a Shot as packed RGB
 * bytes, and answers questions about its colours. Pixels lie row by row from the top, three bytes
 * each, and the colour queries all index them that way. A Shot has to be filled by a successful
 * screenshot before it is queried, since coordinates are not checked against its size.
 */
#include "PlayScreenshot.h"

#include <sys/wait.h>

#include <cstdlib>

#include "engine/render/VirtualDisplay.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace play_test {

int Shot::Count(int x0, int y0, int x1, int y1, std::array<int, 3> colour, int tolerance) const {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // In a picture 100 wide, pixel (2, 1) starts at byte (1 * 100 + 2) * 3 = 306.
      const std::size_t i =
          (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
      bool near = true;
      for (std::size_t k = 0; k < 3; ++k) near = near && std::abs(rgb[i + k] - colour[k]) <= tolerance;
      n += near ? 1 : 0;
    }
  }
  return n;
}

std::array<int, 3> Shot::At(int x, int y) const {
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

bool Shot::Near(int x, int y, std::array<int, 3> colour, int tolerance) const {
  const std::array<int, 3> c = At(x, y);
  for (std::size_t k = 0; k < 3; ++k) {
    if (std::abs(c[k] - colour[k]) > tolerance) return false;
  }
  return true;
}

// The fractions are scaled by the frame size and cut to whole pixels, so one call suits any window
// size. At width 100, 0.1 to 0.2 samples columns 10 and 15.
double Shot::Share(double x0, double y0, double x1, double y1, std::array<int, 3> colour, int tolerance) const {
  int near = 0;
  int sampled = 0;
  for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); y += 5) {
    for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); x += 5) {
      ++sampled;
      // Near accepts a difference equal to its tolerance; one less makes the limit strict, so 40
      // here lets 39 pass but not 40.
      near += Near(x, y, colour, tolerance - 1) ? 1 : 0;
    }
  }
  // A rectangle too small to hold a sample gives 0 instead of dividing by zero.
  return sampled > 0 ? static_cast<double>(near) / sampled : 0.0;
}

std::string Describe(std::array<int, 3> colour) {
  return "(" + std::to_string(colour[0]) + ", " + std::to_string(colour[1]) + ", " + std::to_string(colour[2]) +
         ")";
}

bool CanDraw() {
  const char* display = std::getenv("DISPLAY");
  // An empty DISPLAY counts as none, and then an Xvfb must be found.
  return (display != nullptr && *display != '\0') || !engine::VirtualDisplay::FindXvfb().empty();
}

bool TakeScreenshot(const testing_support::TempDir& dir, const std::string& args, Shot& shot) {
  const std::string path = dir.File("shot.png");
  const std::string command = std::string(PELLORA_BINARY) + " --quiet --screenshot " + path + " --data-dir " +
                              dir.File("data") + " " + args + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  // system() returns a wait status, whose exit code means something only after a normal exit.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  int channels = 0;
  // The final 3 asks for RGB whatever the file holds, which the three-byte indexing needs;
  // `channels` only receives the file's own count.
  unsigned char* data = stbi_load(path.c_str(), &shot.width, &shot.height, &channels, 3);
  if (data == nullptr) return false;
  // Copied into the Shot before stb's buffer is freed.
  shot.rgb.assign(data,
                  data + static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height) * 3);
  stbi_image_free(data);
  return true;
}

bool TakeScriptedScreenshot(const testing_support::TempDir& dir, const std::string& script, double seconds,
                            const std::string& args, Shot& shot) {
  // The script must be on disk before the program starts and reads it.
  dir.Write("script.jsonl", script);
  return TakeScreenshot(dir, "--seconds " + std::to_string(seconds) + " --input " + dir.File("script.jsonl") + " " + args,
                        shot);
}

}  // namespace play_test
