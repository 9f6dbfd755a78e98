/*
 * Blurs small made-up pictures and measures where the light goes. Run takes RGBA bytes with the
 * length of a row and returns a picture of floats at a quarter of the width and height; Apply
 * works on a renderer's own picture instead.
 */
#include "engine/sdl/Blur.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/sdl/Canvas.h"

namespace eng::sdl {
namespace {

using testing::Canvas;

std::vector<std::uint8_t> BlackWithOneWhitePixel(int w, int h, int x, int y) {
  std::vector<std::uint8_t> pixels(std::size_t(w) * h * 4, 0);
  // Alpha is every fourth byte, starting at 3, so the black pixels are opaque.
  for (int i = 3; i < int(pixels.size()); i += 4) pixels[i] = 255;
  std::fill_n(&pixels[(std::size_t(y) * w + x) * 4], 3, 255);
  return pixels;
}

struct Spread {
  float total = 0, peak = 0;
  int touched = 0;
};

Spread RedSpread(const BlurImage& image) {
  Spread s;
  for (int y = 0; y < image.h; ++y) {
    for (int x = 0; x < image.w; ++x) {
      // Red stands for all three colours, which are equal in a white pixel on black.
      float r = image.At(x, y)[0];
      s.total += r;
      s.peak = std::max(s.peak, r);
      s.touched += r > 1e-4f;
    }
  }
  return s;
}

TEST(Blur, WorksOnAQuarterOfTheFrame) {
  std::vector<std::uint8_t> pixels(66 * 70 * 4, 0);
  // Leftover pixels are dropped: 66 / 4 gives 16 and 70 / 4 gives 17. A width of 3 leaves no
  // column at all, so the result below is empty.
  BlurImage image = Blur{}.Run(pixels.data(), 66, 70, 66 * 4);
  EXPECT_EQ(image.w, 16);
  EXPECT_EQ(image.h, 17);
  EXPECT_EQ(Blur{}.Run(pixels.data(), 3, 70, 3 * 4).rgba.size(), 0u);
}

TEST(Blur, SpreadsABrightPixelWithoutLosingItsLight) {
  std::vector<std::uint8_t> pixels = BlackWithOneWhitePixel(64, 64, 32, 32);
  Spread shrunk, blurred;
  {
    Blur noPasses;
    // With no passes only the shrinking is left, which gives the unblurred picture to compare
    // with.
    noPasses.iterations = 0;
    shrunk = RedSpread(noPasses.Run(pixels.data(), 64, 64, 64 * 4));
  }
  blurred = RedSpread(Blur{}.Run(pixels.data(), 64, 64, 64 * 4));
  // Shrinking averages 4x4 pixels into one.
  EXPECT_NEAR(shrunk.total, 1.f / 16, 1e-4f);
  EXPECT_EQ(shrunk.touched, 1);
  EXPECT_NEAR(blurred.total, 1.f / 16, 1e-3f);
  EXPECT_GE(blurred.touched, 25);
  EXPECT_LT(blurred.peak, shrunk.peak / 4);
}

TEST(Blur, WiderSpreadReachesFurther) {
  std::vector<std::uint8_t> pixels = BlackWithOneWhitePixel(128, 128, 64, 64);
  Blur narrow, wide;
  narrow.blurSpread = 0.f;
  wide.blurSpread = 1.5f;
  EXPECT_GT(RedSpread(wide.Run(pixels.data(), 128, 128, 128 * 4)).touched,
            RedSpread(narrow.Run(pixels.data(), 128, 128, 128 * 4)).touched);
}

TEST(Blur, ApplyReplacesTheFrameWithItsBlurredCopy) {
  Canvas canvas{128, 128};
  SDL_SetRenderDrawColor(canvas.Renderer(), 255, 255, 255, 255);
  // Covers 62 to 65 each way and so straddles four 4x4 blocks, lighting a quarter of each.
  SDL_Rect dot{62, 62, 4, 4};
  SDL_RenderFillRect(canvas.Renderer(), &dot);
  Blur blur;
  blur.Apply(canvas.Renderer());
  EXPECT_LT(canvas.At(63, 63).r, 128);
  EXPECT_GT(canvas.At(63, 63).r, 0);
  EXPECT_GT(canvas.At(63 + 8, 63).r, 0);
  EXPECT_GT(canvas.At(63, 63 - 8).r, 0);
  EXPECT_EQ(canvas.At(5, 5).r, 0);
  EXPECT_EQ(canvas.At(120, 120).r, 0);
}

}  // namespace
}  // namespace eng::sdl
