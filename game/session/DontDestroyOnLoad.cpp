/*
 * Marks its object at creation, so that scene loads after that spare it.
 */
#include "game/session/DontDestroyOnLoad.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/World.h"

PE_COMPONENT(DontDestroyOnLoad, eng::Component) {}

void DontDestroyOnLoad::Created() { world().DontDestroyOnLoad(&object()); }
