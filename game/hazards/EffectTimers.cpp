/*
 * Two timers acting on their own object: one schedules its destruction once at start, the other
 * schedules a switch-off by method name each time it is enabled.
 */
#include "game/hazards/EffectTimers.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

PE_COMPONENT(AutoDestroy, eng::Component) { t.Field("duration", &AutoDestroy::duration); }

void AutoDestroy::Started() { world().Destroy(&object(), duration); }

PE_COMPONENT(Disableit, eng::Component) {
  t.Field("Timervalue", &Disableit::Timervalue);
  t.Method("Disableitnow", &Disableit::Disableitnow);
}

void Disableit::Enabled() { Invoke("Disableitnow", Timervalue); }

void Disableit::Disableitnow() { object().SetActive(false); }
