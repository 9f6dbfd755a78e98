#pragma once

#include <cstdint>
#include <vector>

// The device's vibrator, through the platform's vibration service. The hero's death is its
// only caller today (1000 ms); whether to vibrate at all is the caller's switch to check.
class Vibration {
 public:
  static void Vibrate(int64_t milliseconds);
  // A short buzz of the service's default length.
  static void Vibrate();
  // Alternating off and on durations in ms; `repeat` is the index to loop from, -1 for once.
  static void Vibrate(const std::vector<int64_t>& pattern, int32_t repeat);
  static bool HasVibrator();
  static void Cancel();

  static constexpr int64_t kDefaultMilliseconds = 400;
};
