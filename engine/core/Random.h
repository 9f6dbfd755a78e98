#pragma once

#include <cstdint>
#include <random>

#include "engine/core/Service.h"

namespace eng {

class World;

// Uniform random numbers for one world: seeded from the device, or fixed by a test so that
// draws repeat.
class Random : public Service {
 public:
  explicit Random(uint32_t seed) : dice_(seed) {}
  // The world's generator, installed with a device seed on first use.
  static Random& Of(World& world);

  void Seed(uint32_t seed) { dice_.seed(seed); }
  // An integer in [lo, hiExclusive); lo when the range is empty.
  int Range(int lo, int hiExclusive);
  // A float in [lo, hi].
  float Range(float lo, float hi);

 private:
  std::mt19937 dice_;
};

}  // namespace eng
