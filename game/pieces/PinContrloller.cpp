/*
 * Sends back each registered pin still flagged as the last move, skipping handles that no longer
 * hold one.
 */
#include "game/pieces/PinContrloller.h"

#include "engine/core/FieldTypes.h"

PE_COMPONENT(PinContrloller, eng::Component) {
  t.Method("UndoLastmove", &PinContrloller::UndoLastmove);
}

void PinContrloller::Created() { instance = this; }

void PinContrloller::UndoLastmove() {
  for (const auto& pin : AllPins)
    if (pin && pin->isLastMove) pin->MoveToIdle();
}
