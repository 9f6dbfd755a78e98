/*
 * Two vibration back ends without hardware: one writes each call to the log, the other stores it
 * for later inspection.
 */
#include "engine/platform/Vibration.h"

#include "engine/core/Log.h"

namespace eng {

void LogVibration::Vibrate(int milliseconds) {
  Log("vibrate: " + std::to_string(milliseconds) + " ms");
}

// The pattern {0, 50} with repeat -1 logs "vibrate: pattern 0 50, repeat -1".
void LogVibration::Vibrate(const std::vector<int>& patternMs, int repeat) {
  std::string text = "vibrate: pattern";
  for (int ms : patternMs) text += " " + std::to_string(ms);
  Log(text + ", repeat " + std::to_string(repeat));
}

void LogVibration::Cancel() { Log("vibrate: cancel"); }

void RecordingVibration::Vibrate(int milliseconds) {
  calls_.push_back({Kind::Once, milliseconds, {}, -1});
}

void RecordingVibration::Vibrate(const std::vector<int>& patternMs, int repeat) {
  calls_.push_back({Kind::Pattern, 0, patternMs, repeat});
}

void RecordingVibration::Cancel() { calls_.push_back({Kind::Cancel, 0, {}, -1}); }

}  // namespace eng
