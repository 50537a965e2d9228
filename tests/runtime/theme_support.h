#pragma once
// Forms with every standard control and the calendars in the states people
// meet (focused, pressed, disabled, dropped down, a menu open), painted on the
// headless screen: the pictures the theme tests compare and measure.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless.h"
#include "platform/controls/form.h"
#include "platform/graphics/bitmap.h"

namespace plat::test {

struct TShowcaseScene {
  std::string Name;
  // Builds the scene on the screen (the form stays alive in holder) and
  // returns the picture.
  std::function<std::unique_ptr<TBitmap>(THeadlessScreen&, std::unique_ptr<TForm>& holder)> Paint;
};

// The scenes, each on a fresh form: "controls", "pressed", "combo-open",
// "menu", "composite", "composite-large".
std::vector<TShowcaseScene> ShowcaseScenes();

// Pixels where two pictures differ (different sizes: every pixel of the larger).
int DifferingPixels(const TBitmap& a, const TBitmap& b);

}  // namespace plat::test
