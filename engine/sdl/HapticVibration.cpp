/*
 * Sends vibration requests to a rumble device, or to log_ when the constructor found none. A
 * single Vibrate buzzes at once, while a pattern is stored and stepped through by Update, which
 * has to be called regularly for it to advance.
 */
#include "engine/sdl/HapticVibration.h"

#include "engine/core/Log.h"

namespace eng::sdl {

namespace {
constexpr float kStrength = 0.75f;
}

HapticVibration::HapticVibration() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
  for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    // A device that opens but can't rumble is closed again and the search goes on.
    if (h && SDL_HapticRumbleInit(h) == 0) {
      haptic_ = h;
      Log(std::string("vibrate: using ") + (SDL_HapticName(i) ? SDL_HapticName(i) : "a rumble device"));
    } else if (h) {
      SDL_HapticClose(h);
    }
  }
}

HapticVibration::~HapticVibration() {
  if (haptic_) SDL_HapticClose(haptic_);
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void HapticVibration::Rumble(int milliseconds) {
  if (milliseconds > 0) SDL_HapticRumblePlay(haptic_, kStrength, Uint32(milliseconds));
}

void HapticVibration::Vibrate(int milliseconds) {
  if (!haptic_) return log_.Vibrate(milliseconds);
  // Drops a running pattern, whose later steps would otherwise cut into this buzz.
  pattern_.clear();
  Rumble(milliseconds);
}

void HapticVibration::Vibrate(const std::vector<int>& patternMs, int repeat) {
  if (!haptic_) return log_.Vibrate(patternMs, repeat);
  SDL_HapticRumbleStop(haptic_);
  pattern_ = patternMs;
  // A repeat index outside the pattern becomes -1, which means play once.
  repeat_ = repeat >= 0 && repeat < int(patternMs.size()) ? repeat : -1;
  step_ = 0;
  stepLeft_ = pattern_.empty() ? 0 : float(pattern_[0]) / 1000.f;
  // The pattern starts with a pause; a pause of zero starts the first buzz at once.
  if (!pattern_.empty() && pattern_[0] <= 0) Update(0);
}

void HapticVibration::Cancel() {
  if (!haptic_) return log_.Cancel();
  pattern_.clear();
  SDL_HapticRumbleStop(haptic_);
}

void HapticVibration::Update(float realDt) {
  if (!haptic_ || pattern_.empty()) return;
  stepLeft_ -= realDt;
  while (stepLeft_ <= 0 && !pattern_.empty()) {
    ++step_;
    if (step_ >= pattern_.size()) {
      if (repeat_ < 0) {
        pattern_.clear();
        return;
      }
      step_ = std::size_t(repeat_);
    }
    int ms = pattern_[step_];
    if (step_ % 2 == 1) Rumble(ms);  // odd entries buzz, even ones wait
    // Adding keeps the overshoot: with 0.05 s overdue, a 100 ms entry leaves 0.05 s. The 1 ms
    // minimum lets a repeating pattern of zeros end this loop.
    stepLeft_ += float(std::max(ms, 1)) / 1000.f;
  }
}

}  // namespace eng::sdl
