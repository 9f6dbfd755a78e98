#pragma once

#include <string>
#include <string_view>

namespace eng {

// How a desktop advertising network behaves, chosen by the player or a test.
enum class AdReadiness {
  Ready,    // a load is answered in the next frame
  Slow,     // a load takes kSlowLoadSeconds
  Never,    // loads are never answered; shows fail
  Failing,  // loads and shows fail with "no fill"
};

inline constexpr double kSlowLoadSeconds = 5.0;

struct AdReadinessSettings {
  AdReadiness two = AdReadiness::Ready;
  AdReadiness three = AdReadiness::Ready;
  AdReadiness four = AdReadiness::Ready;

  bool operator==(const AdReadinessSettings&) const = default;
};

// "ready", "slow", "never" or "failing" for every network, or a list for some of them, such as
// "2=ready,3=never,4=slow" (the others stay ready). False, with `error` naming the part, on
// anything else.
bool ParseAdReadiness(std::string_view text, AdReadinessSettings& out, std::string& error);

}  // namespace eng
