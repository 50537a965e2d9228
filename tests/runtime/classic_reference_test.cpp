// The Classic look is the one stored forms and screenshots show: every scene
// paints exactly the reference picture taken before the theme layer existed.
// LC_WRITE_REFERENCE=DIR writes the pictures there instead of comparing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/runtime/theme_support.h"

namespace plat::test {
namespace {

TEST(ClassicLook, EverySceneMatchesItsReferencePicture) {
  const std::string refDir = std::string(LC_SOURCE_DIR) + "/tests/runtime/reference";
  const char* writeDir = std::getenv("LC_WRITE_REFERENCE");
  for (const TShowcaseScene& scene : ShowcaseScenes()) {
    SCOPED_TRACE(scene.Name);
    THeadlessScreen screen;
    std::unique_ptr<TForm> form;
    std::unique_ptr<TBitmap> shot = scene.Paint(screen, form);
    const std::string name = "classic-" + scene.Name + ".png";
    if (writeDir) {
      std::filesystem::create_directories(writeDir);
      shot->SaveToPNG(std::string(writeDir) + "/" + name);
      continue;
    }
    TBitmap reference;
    reference.LoadFromPNG(refDir + "/" + name);
    EXPECT_EQ(DifferingPixels(*shot, reference), 0);
    if (DifferingPixels(*shot, reference) != 0) shot->SaveToPNG("classic-" + scene.Name + "-now.png");
  }
}

}  // namespace
}  // namespace plat::test
