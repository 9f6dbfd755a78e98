/*
 * Registers the first instance created and switches its object off at each enabling.
 */
#include "game/remote/MiniVideoAdController.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"

PE_COMPONENT(MiniVideoAdController, eng::Component) {}

void MiniVideoAdController::Created() {
  if (!_instance) _instance = this;
}

void MiniVideoAdController::Enabled() { object().SetActive(false); }
