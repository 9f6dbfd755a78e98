/*
 * Moves and turns its object from the keys held down in each frame, scaled by the frame time so
 * that speed does not depend on the frame rate.
 */
#include "tools/devaids/ObjectMove.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

PE_COMPONENT(ObjectMove, eng::Component) {
  t.Field("movementSpeed", &ObjectMove::movementSpeed);
  t.Field("clockwise", &ObjectMove::clockwise);
  t.Field("counterClockwise", &ObjectMove::counterClockwise);
}

void ObjectMove::Frame() {
  using eng::Input;
  using eng::Key;
  float dt = world().time().deltaTime;
  float step = movementSpeed * dt;
  eng::Object& o = object();
  // The chain lets one direction through per frame, W before S, A and D. The step is turned by the
  // object's rotation, so W follows its own forward axis. At speed 5 a frame of 0.02 moves it 0.1.
  if (Input::GetKey(Key::W))
    o.Translate(o.rotation() * eng::Vec3{0, 0, step});
  else if (Input::GetKey(Key::S))
    o.Translate(o.rotation() * eng::Vec3{0, 0, -step});
  else if (Input::GetKey(Key::A))
    o.Translate(o.rotation() * eng::Vec3{-step, 0, 0});
  else if (Input::GetKey(Key::D))
    o.Translate(o.rotation() * eng::Vec3{step, 0, 0});
  // Turning is a separate chain, so it combines with moving. `counterClockwise` is negative by
  // default, which lets both branches share one formula.
  if (Input::GetKey(Key::E))
    o.SetLocalRotation(o.localRotation() * eng::Quat::Euler(0, clockwise * dt, 0));
  else if (Input::GetKey(Key::Q))
    o.SetLocalRotation(o.localRotation() * eng::Quat::Euler(0, counterClockwise * dt, 0));
}
