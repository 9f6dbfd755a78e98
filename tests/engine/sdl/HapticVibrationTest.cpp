/*
 * Calls the vibration methods on a machine without a rumble device and checks the log line each
 * leaves; where a device exists the case is skipped.
 */
#include "engine/sdl/HapticVibration.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace eng::sdl {
namespace {

TEST(HapticVibration, WithoutARumbleDeviceWritesTheLogLines) {
  ScopedLogCapture log;
  HapticVibration vibration;
  if (vibration.HasDevice()) GTEST_SKIP() << "this machine has a rumble device";
  vibration.Vibrate(40);
  vibration.Vibrate({0, 100, 50, 100}, -1);
  vibration.Cancel();
  EXPECT_TRUE(log.Contains("vibrate: 40 ms"));
  EXPECT_TRUE(log.Contains("vibrate: pattern 0 100 50 100, repeat -1"));
  EXPECT_TRUE(log.Contains("vibrate: cancel"));
}

}  // namespace
}  // namespace eng::sdl
