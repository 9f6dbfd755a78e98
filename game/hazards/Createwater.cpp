/*
 * Queues one delayed call per drop at start; each call places a copy of the template near this
 * object.
 */
#include "game/hazards/Createwater.h"

#include <cmath>

#include "engine/core/FieldTypes.h"
#include "engine/core/World.h"

PE_COMPONENT(Createwater, eng::Component) {
  t.Field("Watersample", &Createwater::Watersample);
  t.Field("LiquidCount", &Createwater::LiquidCount);
  t.Method("createnow", &Createwater::createnow);
}

void Createwater::Started() {
  // With 25 drops the calls fall from 0 to 0.24 s.
  for (int i = 0; i < LiquidCount; ++i) Invoke("createnow", float(i) * kInterval);
}

void Createwater::createnow() {
  if (!Watersample) return;
  constexpr float kGoldenAngle = 2.39996f;  // radians: successive drops never line up
  eng::Vec3 scatter;
  // The first drop gets no scatter; the second, at 2.4 radians, is shifted by about (-0.03,
  // 0.027).
  if (made_ > 0) {
    float a = float(made_) * kGoldenAngle;
    scatter = {kScatter * std::cos(a), kScatter * std::sin(a), 0.f};
  }
  ++made_;
  world().Instantiate(*Watersample, object().position() + kSpawnOffset + scatter, eng::Quat{}, nullptr);
}
