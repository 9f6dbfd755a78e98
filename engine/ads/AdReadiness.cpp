/*
 * Turns a short text into the behaviour of networks 2, 3 and 4. Text without an equals sign is one
 * mode for all three; otherwise it is read as comma-separated pairs. Both paths fill a local copy
 * first, so a failure sets the error and leaves the caller's settings as they were.
 */
#include "engine/ads/AdReadiness.h"

#include <algorithm>
#include <optional>

namespace eng {

namespace {

std::optional<AdReadiness> ModeOf(std::string_view word) {
  if (word == "ready") return AdReadiness::Ready;
  if (word == "slow") return AdReadiness::Slow;
  if (word == "never") return AdReadiness::Never;
  if (word == "failing") return AdReadiness::Failing;
  return std::nullopt;
}

const char* kModes = "ready, slow, never or failing";

}  // namespace

bool ParseAdReadiness(std::string_view text, AdReadinessSettings& out, std::string& error) {
  AdReadinessSettings parsed;
  if (text.find('=') == std::string_view::npos) {
    std::optional<AdReadiness> mode = ModeOf(text);
    if (!mode) {
      error = "\"" + std::string(text) + "\" is not " + kModes;
      return false;
    }
    parsed.two = parsed.three = parsed.four = *mode;
    out = parsed;
    return true;
  }
  while (!text.empty()) {
    std::string_view part = text.substr(0, text.find(','));
    // The extra one skips the comma, and min covers the last part, which has none:
    // "2=ready,3=never" loses 8 characters, then the remaining 7.
    text.remove_prefix(std::min(text.size(), part.size() + 1));
    std::size_t eq = part.find('=');
    std::string_view code = part.substr(0, eq);
    std::optional<AdReadiness> mode = eq == std::string_view::npos ? std::nullopt : ModeOf(part.substr(eq + 1));
    // A network named twice keeps its last mode.
    AdReadiness* slot = code == "2" ? &parsed.two : code == "3" ? &parsed.three : code == "4" ? &parsed.four : nullptr;
    if (!slot) {
      error = "\"" + std::string(part) + "\": the networks are 2, 3 and 4";
      return false;
    }
    if (!mode) {
      error = "\"" + std::string(part) + "\": the network's mode is " + kModes;
      return false;
    }
    *slot = *mode;
  }
  out = parsed;
  return true;
}

}  // namespace eng
