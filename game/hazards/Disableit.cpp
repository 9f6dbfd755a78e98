/*
 * Queues a delayed switch-off of its own object at each enable.
 */
#include "game/hazards/Disableit.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"

PE_COMPONENT(Disableit, eng::Component) {
  t.Field("Timervalue", &Disableit::Timervalue);
  t.Method("Disableitnow", &Disableit::Disableitnow);
}

// With 5 s, enables at 0 and 3 s end at 5 s.
void Disableit::Enabled() { Invoke("Disableitnow", Timervalue); }

void Disableit::Disableitnow() { object().SetActive(false); }
