#include "game/core/Vibration.h"

void Vibration::Vibrate(int64_t) {}
void Vibration::Vibrate() {}
void Vibration::Vibrate(const std::vector<int64_t>&, int32_t) {}
bool Vibration::HasVibrator() { return true; }
void Vibration::Cancel() {}
