/*
 * Swims a fish along a list of waypoints and kills it when a hazard touches it. FillPath loads a
 * waypoint group, SetPath or WakeOnPath sets it moving, and Frame advances it until the last
 * point. Deaths arrive through TriggerEnter, KillTheFish or ParticleCollision, and each sets both
 * Isdead and killed_. Isdead stops movement and further contacts and can be cleared by WakeOnPath;
 * killed_ is never cleared here and bars any new path.
 */
#include "game/hazards/AngryFishControler.h"

#include "engine/core/Activation.h"
#include "engine/core/FieldTypes.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/hazards/BomControler.h"
#include "game/hazards/CreaturePath.h"
#include "game/hazards/GasPoison.h"
#include "game/hazards/HeroLink.h"

PE_COMPONENT(AngryFishControler, Interactableobj) {
  t.Field("Anim", &AngryFishControler::Anim);
  t.Field("WayPoints", &AngryFishControler::WayPoints);
  t.Field("Path", &AngryFishControler::Path);
  t.Field("Pathindexvalue", &AngryFishControler::Pathindexvalue);
  t.Field("Speedvalue", &AngryFishControler::Speedvalue);
  t.Field("Effect", &AngryFishControler::Effect);
  t.Field("BloodEffect", &AngryFishControler::BloodEffect);
  t.Field("DisableObj", &AngryFishControler::DisableObj);
  t.Field("DisableAfterMove", &AngryFishControler::DisableAfterMove);
  t.Field("DisableTime", &AngryFishControler::DisableTime);
  t.Field("AccidFall", &AngryFishControler::AccidFall);
  t.Field("AccidSpray", &AngryFishControler::AccidSpray);
  t.Field("LaserSound", &AngryFishControler::LaserSound);
  t.Field("ChoppedSound", &AngryFishControler::ChoppedSound);
  t.Field("hits", &AngryFishControler::hits);
  t.Field("gasObj", &AngryFishControler::gasObj);
  t.Field("burnStarted", &AngryFishControler::burnStarted);
  t.Method("KillTheFish", &AngryFishControler::KillTheFish);
  t.Method("DestroySelf", &AngryFishControler::DestroySelf);
  t.Method("DisableObject", &AngryFishControler::DisableObject);
  t.Method("AfterDieAnim", &AngryFishControler::AfterDieAnim);
}

void AngryFishControler::Started() {
  InitiPath(0);
  eng::SetActive(Effect, false);
}

void AngryFishControler::Trigger(const std::string& name) {
  if (Anim) Anim->SetTrigger(name);
}

// A group out of range returns false and leaves the current path untouched. A valid index whose
// object is gone still returns true with an empty path, on which Frame does nothing.
bool AngryFishControler::FillPath(int group) {
  if (group < 0 || size_t(group) >= WayPoints.size()) return false;
  Path.clear();
  if (eng::Object* g = WayPoints[size_t(group)].get()) {
    Path = hazards::WaypointsOf(*g);
    Speedvalue = hazards::SpeedOf(*g, Speedvalue);
  }
  Pathindexvalue = 0;
  return true;
}

// Loads the path without setting Startactionnow, so this alone does not start the fish.
void AngryFishControler::InitiPath(int group) { FillPath(group); }

void AngryFishControler::SetPath(int group) {
  if (killed_) return;
  if (FillPath(group)) Startactionnow = true;
}

// Unlike SetPath, this starts the fish even when the group is out of range, on whatever path it
// already has. Clearing Isdead wakes a fish that was marked dead without having been killed.
void AngryFishControler::WakeOnPath(int group) {
  if (killed_) return;
  SetPath(group);
  Startactionnow = true;
  Isdead = false;
}

void AngryFishControler::Frame() {
  if (Isdead || !Startactionnow) return;
  if (Pathindexvalue < 0 || size_t(Pathindexvalue) >= Path.size()) return;
  auto close = [this] {
    return eng::Distance(object().position(), Path[size_t(Pathindexvalue)]) < hazards::kWaypointReach;
  };
  // At most one waypoint is passed per frame. If this was the last one, the index now equals the
  // path size, so the next check skips the swim and the arrival test below ends the trip.
  if (close()) ++Pathindexvalue;
  if (size_t(Pathindexvalue) < Path.size())
    hazards::SwimTowards(object(), Path[size_t(Pathindexvalue)], Speedvalue * world().time().deltaTime);
  // The subtraction cannot wrap, because an empty path has already returned above.
  const size_t last = Path.size() - 1;
  // With three points, last is 2: the fish stops once the index is 2 or more and it is within
  // reach of that point. Distance alone would not do, since a path may pass near its end early on.
  if (size_t(Pathindexvalue) >= last && eng::Distance(object().position(), Path[last]) < hazards::kWaypointReach) {
    Startactionnow = false;
    Pathindexvalue = 0;
    Speedvalue = 0;
  }
}

void AngryFishControler::TriggerEnter(eng::Collider2D& other) {
  if (Isdead) return;
  eng::Object& o = other.object();
  const std::string tag = o.tag;
  // Touching the hero kills the hero but leaves the fish alive and still swimming.
  if (tag == "Player") {
    Trigger("Bite");
    hazards::KillHero();
    return;
  }
  if (tag != "Lava" && tag != "Obstacle" && tag != "Bomb" && tag != "Arrow") return;
  Isdead = true;
  killed_ = true;
  Startactionnow = false;
  eng::SetActive(Effect, true);
  Trigger("Die");
  hazards::DisableColliders(object(), true);
  Invoke("DisableObject", DisableTime);
  if (tag == "Lava") {
    hazards::Play(AccidFall);
  } else if (tag == "Obstacle") {
    eng::SetActive(BloodEffect, true);
    hazards::Play(ChoppedSound);
  } else if (tag == "Bomb") {
    if (auto* bomb = o.GetComponent<BomControler>()) bomb->ShowBombEffect();
  } else {
    eng::SetActive(BloodEffect, true);
    // The arrow is switched off on impact, so it cannot go on to hit something else.
    o.SetActive(false);
    hazards::Play(ChoppedSound);
  }
}

// Does not check for an earlier death itself; both callers test Isdead first, so the animation is
// not triggered twice.
void AngryFishControler::Die() {
  Isdead = true;
  killed_ = true;
  Startactionnow = false;
  eng::SetActive(Effect, true);
  Trigger("Die");
  hazards::DisableColliders(object());
}

void AngryFishControler::KillTheFish() {
  if (Isdead) return;
  Die();
  hazards::Play(LaserSound);
  Invoke("DisableObject", DisableTime);
}

void AngryFishControler::ParticleCollision(eng::Object& other) {
  gasObj = &other;
  ++hits;
  // Particles can hit many times, but only the first hit schedules DestroySelf. gasObj is updated
  // on each hit, so DestroySelf works with the latest source.
  if (hits == 1 && !burnStarted) {
    Invoke("DestroySelf", 0);
    burnStarted = true;
  }
}

void AngryFishControler::DestroySelf() {
  // This comes before the Isdead check, so gas that reaches an already dead fish still fades. A
  // source tagged "Laser" is left alone.
  if (gasObj && gasObj->tag != "Laser") {
    if (auto* gas = gasObj->GetComponent<GasPoison>()) gas->StartRoutine(gas->DestroyGradually());
  }
  if (Isdead) return;
  Die();
  hazards::Play(AccidSpray);
  // Here the object is hidden at once, while the other deaths wait for DisableTime.
  eng::SetActive(DisableObj, false);
}

void AngryFishControler::DisableObject() { eng::SetActive(DisableObj, false); }
void AngryFishControler::AfterDieAnim() { eng::SetActive(DisableAfterMove, false); }
