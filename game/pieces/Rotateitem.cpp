/*
 * Adds a small turn about the chosen axis every frame, scaled by the frame's length: a `Speed` of
 * 90 turns 1.8 degrees in 0.02 s.
 */
#include "game/pieces/Rotateitem.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

PE_COMPONENT(Rotateitem, eng::Component) {
  t.Field("Currentdirection", &Rotateitem::Currentdirection);
  t.Field("Speed", &Rotateitem::Speed);
}

void Rotateitem::AfterFrame() {
  float step = Speed * world().time().deltaTime;
  eng::Quat turn = Currentdirection == Direction::Xdir   ? eng::Quat::Euler(step, 0, 0)
                   : Currentdirection == Direction::Ydir ? eng::Quat::Euler(0, step, 0)
                                                         : eng::Quat::Euler(0, 0, step);
  // The turn is multiplied on the right, which makes it about the object's own axis.
  object().SetLocalRotation(object().localRotation() * turn);
}
