#pragma once

#include <SDL.h>

#include <vector>

#include "engine/platform/Vibration.h"

namespace eng::sdl {

// Vibration through the first rumble device SDL finds (a game controller or a phone's motor);
// without one, the log lines of the desktop default. Patterns are played by Update, once per
// frame with real seconds.
class HapticVibration final : public Vibration {
 public:
  HapticVibration();
  ~HapticVibration() override;
  HapticVibration(const HapticVibration&) = delete;
  HapticVibration& operator=(const HapticVibration&) = delete;

  bool HasDevice() const { return haptic_ != nullptr; }

  void Vibrate(int milliseconds) override;
  void Vibrate(const std::vector<int>& patternMs, int repeat) override;
  void Cancel() override;
  void Update(float realDt);

 private:
  void Rumble(int milliseconds);

  SDL_Haptic* haptic_ = nullptr;
  LogVibration log_;
  std::vector<int> pattern_;
  int repeat_ = -1;
  std::size_t step_ = 0;
  float stepLeft_ = 0;
};

}  // namespace eng::sdl
