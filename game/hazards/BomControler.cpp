/*
 * Turns a touch by another bomb, an obstacle or a laser into one shared blast routine,
 * `ShowBombEffect`, which other hazards also call directly. The touch handler first deals with
 * what is particular to the thing that touched, then sets the blast off. `ismove` carries an
 * obstacle hit over to the frame step, which does the sliding.
 */
#include "game/hazards/BomControler.h"

#include "engine/core/Activation.h"
#include "engine/core/FieldTypes.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/hazards/HeroLink.h"
#include "game/hazards/OwnSource.h"

PE_COMPONENT(BomControler, eng::Component) {
  t.Field("Effect", &BomControler::Effect);
  t.Field("BombSprite", &BomControler::BombSprite);
  t.Field("audiosource", &BomControler::audiosource);
  t.Field("BombBlast", &BomControler::BombBlast);
  t.Field("DisableObj", &BomControler::DisableObj);
  t.Field("DisableBombCollider", &BomControler::DisableBombCollider);
  t.Field("colObject", &BomControler::colObject);
  t.Field("MoveObject", &BomControler::MoveObject);
  t.Field("moveposi", &BomControler::moveposi);
  t.Field("ismove", &BomControler::ismove);
  t.Method("ShowBombEffect", &BomControler::ShowBombEffect);
  t.Method("HideCollisionObject", &BomControler::HideCollisionObject);
}

void BomControler::Started() {
  if (!audiosource) audiosource = hazards::AddOwnSource(object(), 10);
}

void BomControler::TriggerEnter(eng::Collider2D& other) {
  eng::Object& o = other.object();
  // Each test stands on its own: a thing that is two of these sets the bomb off twice.
  if (o.tag == "Bomb") {
    // The other bomb is set off directly, without waiting for its own trigger. A blast object
    // tagged as a bomb but lacking this component sets off only this one.
    if (auto* bomb = o.GetComponent<BomControler>(); bomb && bomb != this) bomb->ShowBombEffect();
    ShowBombEffect();
  }
  if (o.tag == "Obstacle") {
    ismove = true;
    ShowBombEffect();
  }
  if (o.name == "Laser") {
    // Remembered for the delayed call, which has no argument: the beam's collider goes off at
    // once, its object half a second later.
    colObject = &o;
    Invoke("HideCollisionObject", 0.5f);
    if (auto* beam = o.GetComponent<eng::Collider2D>()) beam->SetEnabled(false);
    ShowBombEffect();
  }
}

// Keeps no record of earlier calls, so each call plays the blast sound again.
void BomControler::ShowBombEffect() {
  if (BombSprite) BombSprite->SetEnabled(false);
  eng::SetActive(Effect, true);
  hazards::Play(nullptr, BombBlast, false, 1);
  if (DisableBombCollider) {
    for (auto* c : object().GetComponents<eng::Collider2D>()) c->SetEnabled(false);
    // Left without a collider, a falling bomb would drop through the floor for ever, and its
    // blast with it: it stays where it went off.
    if (auto* body = GetComponent<eng::Rigidbody2D>()) body->SetSimulated(false);
  }
  eng::SetActive(DisableObj, false);
}

void BomControler::HideCollisionObject() { eng::SetActive(colObject, false); }

void BomControler::Frame() {
  if (!ismove || !MoveObject || !moveposi) return;
  // The share is taken of the remaining distance, so the piece slows as it nears: at 0.02 s a
  // frame it is 0.1, and 10 units left become 9, then 8.1.
  MoveObject->SetPosition(
      eng::Approach(MoveObject->position(), moveposi->position(), world().time().deltaTime * kSlideRate));
}
