#include "game/core/Vibration.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace {

int ToServiceMs(int64_t ms) { return int(std::clamp<int64_t>(ms, 0, INT_MAX)); }

}  // namespace

// The service is looked up at every call rather than kept: the platform may swap it (the
// front end's rumble, test stand-ins) while the game runs.
void Vibration::Vibrate(int64_t milliseconds) {
  eng::services().vibration->Vibrate(ToServiceMs(milliseconds));
}

void Vibration::Vibrate() { Vibrate(kDefaultMilliseconds); }

void Vibration::Vibrate(const std::vector<int64_t>& pattern, int32_t repeat) {
  std::vector<int> ms;
  ms.reserve(pattern.size());
  for (int64_t v : pattern) ms.push_back(ToServiceMs(v));
  if (repeat < -1 || repeat >= int32_t(ms.size())) {
    eng::LogWarning("vibration: repeat index " + std::to_string(repeat) + " is outside the " +
                    std::to_string(ms.size()) + "-step pattern; vibrating it once");
    repeat = -1;
  }
  eng::services().vibration->Vibrate(ms, repeat);
}

bool Vibration::HasVibrator() { return true; }

void Vibration::Cancel() { eng::services().vibration->Cancel(); }
