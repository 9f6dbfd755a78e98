/*
 * Sends the hero to checkpoint `ChangeMovePath` when a collider tagged "Player" enters. Without a
 * hero, or with an index below 1, nothing happens.
 */
#include "game/pieces/PinController.h"

#include "engine/core/FieldTypes.h"
#include "engine/input/Collider3D.h"
#include "game/pieces/PieceActions.h"

PE_COMPONENT(PinController, eng::Component) {
  t.Field("PinReff", &PinController::PinReff);
  t.Field("ChangeMovePath", &PinController::ChangeMovePath);
}

void PinController::TriggerEnter3D(eng::Collider3D& other) {
  if (other.object().tag == "Player" && pieces::HeroExists() && ChangeMovePath >= 1)
    pieces::MoveHero(ChangeMovePath);
}
