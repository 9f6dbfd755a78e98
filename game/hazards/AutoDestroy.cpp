/*
 * Hands its own object to the world for destruction at start, with `duration` as the delay.
 */
#include "game/hazards/AutoDestroy.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

PE_COMPONENT(AutoDestroy, eng::Component) { t.Field("duration", &AutoDestroy::duration); }

void AutoDestroy::Started() { world().Destroy(&object(), duration); }
