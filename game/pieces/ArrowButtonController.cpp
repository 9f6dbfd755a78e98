#include "game/pieces/ArrowButtonController.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/hazards/BomControler.h"

PE_COMPONENT(ArrowButtonController, eng::Component) {
  t.Field("Arrow", &ArrowButtonController::Arrow);
  t.Field("ishit", &ArrowButtonController::ishit);
  t.Field("EndPoint", &ArrowButtonController::EndPoint);
  t.Field("Speed", &ArrowButtonController::Speed);
}

void ArrowButtonController::TriggerEnter(eng::Collider2D& other) {
  const std::string& tag = other.object().tag;
  if (tag == "Obstacle") {
    ishit = true;
  } else if (tag == "Bomb") {
    ishit = true;
    if (auto* bomb = other.object().GetComponent<BomControler>()) bomb->ShowBombEffect();
  } else {
    return;
  }
  ReleaseArrows();
  object().SetLocalScale({1, 0.3f, 1});
}

void ArrowButtonController::ReleaseArrows() {
  for (const auto& arrow : Arrow)
    if (arrow)
      if (auto* body = arrow->GetComponent<eng::Rigidbody2D>()) body->SetBodyType(eng::BodyType::Dynamic);
}

void ArrowButtonController::Frame() {
  if (!ishit) return;
  float t = world().time().deltaTime * Speed;
  // An arrow without an end point stays where it is.
  for (size_t i = 0; i < Arrow.size() && i < EndPoint.size(); ++i)
    if (Arrow[i] && EndPoint[i])
      Arrow[i]->SetPosition(eng::Approach(Arrow[i]->position(), EndPoint[i]->position(), t));
}
