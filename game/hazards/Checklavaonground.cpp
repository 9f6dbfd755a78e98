/*
 * Removes what lands on the surface and, for the first lava or water, queues three delayed calls
 * that swap the glow for smoke and finally switch `DisableObj` off. `islavaonground` is the latch
 * that keeps the sequence from being queued twice.
 */
#include "game/hazards/Checklavaonground.h"

#include "engine/core/Activation.h"
#include "engine/core/FieldTypes.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

PE_COMPONENT(Checklavaonground, eng::Component) {
  t.Field("Smokeobj", &Checklavaonground::Smokeobj);
  t.Field("Lavasmoke", &Checklavaonground::Lavasmoke);
  t.Field("DisableObj", &Checklavaonground::DisableObj);
  t.Field("DisableTime", &Checklavaonground::DisableTime);
  t.Field("islavaonground", &Checklavaonground::islavaonground);
  t.Method("Showsmokeobj", &Checklavaonground::Showsmokeobj);
  t.Method("Hidelavasmoke", &Checklavaonground::Hidelavasmoke);
  t.Method("DisableObject", &Checklavaonground::DisableObject);
}

void Checklavaonground::CollisionEnter(const eng::Collision2D& collision) {
  // Prefers the rigidbody's object, so that a body whose collider sits on a child is judged by its
  // own tag and removed whole.
  eng::Object& other = collision.rigidbody ? collision.rigidbody->object() : collision.object();
  // Read before the object goes: switching it off may run its own code.
  const std::string tag = other.tag;
  // Stands before the latch test, so later arrivals still vanish once the sequence has run.
  if (tag != "Player") other.SetActive(false);
  if (islavaonground) return;
  if (tag == "Lava") {
    StartSequence();
    // Lava hides the glow at once; water leaves it to the one-second call.
    eng::SetActive(Lavasmoke, false);
    islavaonground = true;
  } else if (tag == "water") {
    StartSequence();
    islavaonground = true;
  }
}

// All three delays count from the landing: with `DisableTime` 3, smoke shows at 0.5 s, the glow
// goes at 1 s and `DisableObj` at 3 s.
void Checklavaonground::StartSequence() {
  Invoke("Showsmokeobj", kSmokeDelay);
  Invoke("Hidelavasmoke", kHideGlowDelay);
  Invoke("DisableObject", DisableTime);
}

void Checklavaonground::Showsmokeobj() { eng::SetActive(Smokeobj, true); }
void Checklavaonground::Hidelavasmoke() { eng::SetActive(Lavasmoke, false); }
void Checklavaonground::DisableObject() { eng::SetActive(DisableObj, false); }
