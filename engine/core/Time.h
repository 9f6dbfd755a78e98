#pragma once

namespace eng {

struct Time {
  static constexpr float kFixedDeltaTime = 0.02f;
  // A long stall (a breakpoint, a slow load) is not made up for with a burst of physics steps.
  static constexpr float kMaximumDeltaTime = 0.25f;

  float timeScale = 1.f;
  float deltaTime = 0.f;          // scaled; the fixed step while physics steps run
  float unscaledDeltaTime = 0.f;
  double time = 0.0;              // scaled seconds since start
  double unscaledTime = 0.0;      // real seconds since start
  double fixedTime = 0.0;
  long frameCount = 0;
};

}  // namespace eng
