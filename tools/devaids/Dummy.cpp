/*
 * Lets a pointer drag `obj2` and measures the direction of the drag in degrees. Each frame first
 * updates the two points, then handles the arrow keys, and computes `angle` last, so the keys act
 * on the angle of the frame before.
 */
#include "tools/devaids/Dummy.h"

#include <cmath>

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

PE_COMPONENT(Dummy, eng::Component) {
  t.Field("Initipos", &Dummy::Initipos);
  t.Field("Dragpos", &Dummy::Dragpos);
  t.Field("screenPos", &Dummy::screenPos);
  t.Field("obj1", &Dummy::obj1);
  t.Field("obj2", &Dummy::obj2);
  t.Field("angle", &Dummy::angle);
  t.Field("angleOffset", &Dummy::angleOffset);
  t.Field("Effects", &Dummy::Effects);
  t.Field("Limitvalues", &Dummy::Limitvalues);
  t.Field("Moveindexvalue", &Dummy::Moveindexvalue);
  t.Field("Issucess", &Dummy::Issucess);
}

void Dummy::Frame() {
  using eng::Input;
  using eng::Key;
  eng::Vec3 pointer = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) Initipos = Dragpos = pointer;
  if (Input::GetMouseButton(0)) {
    float depth = obj2 ? obj2->position().z : 0;
    // The pointer's pixels become fractions of the screen, so 960 of 1920 gives 0.5. The depth is
    // taken from `obj2`, which therefore keeps its z.
    Dragpos = {pointer.x / float(eng::Screen::width), pointer.y / float(eng::Screen::height), depth};
    if (obj1) Initipos = obj1->position();
    if (obj2) obj2->SetPosition(Dragpos);
  }
  if (obj2 && angle > 270 && angle <= 360) {
    // Opposite keys held together cancel to 0.
    float vertical = float(Input::GetKey(Key::Up)) - float(Input::GetKey(Key::Down));
    float horizontal = float(Input::GetKey(Key::Right)) - float(Input::GetKey(Key::Left));
    obj2->Translate(obj2->right() * vertical + obj2->up() * horizontal);
  }
  eng::Vec3 d = Dragpos - Initipos;
  // Taking y and x separately lets atan2 tell all four quadrants apart and cope with x = 0.
  angle = eng::WrapDegrees(std::atan2(d.y, d.x) * 180.f / 3.14159265358979f);
}
