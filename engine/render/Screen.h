#pragma once

namespace eng {

// The drawable area in pixels. Screen positions have their origin at the bottom left, y up;
// the front end converts its window events into them. Headless runs see the reference canvas.
struct Screen {
  static constexpr int kReferenceWidth = 1080;
  static constexpr int kReferenceHeight = 1920;
  static inline int width = kReferenceWidth;
  static inline int height = kReferenceHeight;
};

}  // namespace eng
