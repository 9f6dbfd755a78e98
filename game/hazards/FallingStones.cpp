/*
 * Releases the heap's child bodies by making them dynamic: from Frame while Startactionnow is set,
 * or with a push through FallStone.
 */
#include "game/hazards/FallingStones.h"

#include "engine/core/FieldTypes.h"
#include "engine/physics/Rigidbody2D.h"

PE_COMPONENT(FallingStones, Interactableobj) {
  t.Method("FallStone", &FallingStones::FallStone);
}

namespace {

template <class F>
void EachStone(eng::Object& heap, const F& f) {
  for (auto& child : heap.children())
    if (auto* body = child->GetComponent<eng::Rigidbody2D>()) f(*body);
}

}  // namespace

void FallingStones::Frame() {
  if (!Startactionnow) return;
  EachStone(object(), [](eng::Rigidbody2D& body) {
    // The flag stays set, so this runs again next frame; the check leaves stones already falling
    // alone.
    if (body.bodyType != eng::BodyType::Dynamic) body.SetBodyType(eng::BodyType::Dynamic);
  });
}

void FallingStones::FallStone() {
  const eng::Vec3 at = object().position();
  EachStone(object(), [&](eng::Rigidbody2D& body) {
    body.SetBodyType(eng::BodyType::Dynamic);
    body.AddImpulseAtPosition({1, 0}, {at.x, at.y});
  });
}
