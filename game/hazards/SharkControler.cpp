/*
 * Swims an object along a list of points and handles its bite and its death. SetPath loads the
 * points and raises Startactionnow, without which Frame moves nothing. The two named zones flip
 * isReach, which decides whether a looping shark steps up or down the list. Isdead is the latch
 * they all share: a bite and a death both set it, and from then on Frame, SetPath and KillShark
 * return early.
 */
#include "game/hazards/SharkControler.h"

#include <algorithm>

#include "engine/core/Activation.h"
#include "engine/core/FieldTypes.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/hazards/BomControler.h"
#include "game/hazards/CreaturePath.h"
#include "game/hazards/GasPoison.h"
#include "game/hazards/HeroLink.h"

PE_COMPONENT(SharkControler, Interactableobj) {
  t.Field("Anim", &SharkControler::Anim);
  t.Field("WayPoints", &SharkControler::WayPoints);
  t.Field("Path", &SharkControler::Path);
  t.Field("Pathindexvalue", &SharkControler::Pathindexvalue);
  t.Field("Speedvalue", &SharkControler::Speedvalue);
  t.Field("Effect", &SharkControler::Effect);
  t.Field("DisableObj", &SharkControler::DisableObj);
  t.Field("DisableAfterMove", &SharkControler::DisableAfterMove);
  t.Field("BloodEffect", &SharkControler::BloodEffect);
  t.Field("EnableObjAfterDie", &SharkControler::EnableObjAfterDie);
  t.Field("isLock", &SharkControler::isLock);
  t.Field("ScaleVal", &SharkControler::ScaleVal);
  t.Field("audiosource", &SharkControler::audiosource);
  t.Field("SharkTeethSound", &SharkControler::SharkTeethSound);
  t.Field("SharkTeethBite", &SharkControler::SharkTeethBite);
  t.Field("LavaFall", &SharkControler::LavaFall);
  t.Field("AccidSpray", &SharkControler::AccidSpray);
  t.Field("Chopped", &SharkControler::Chopped);
  t.Field("BomSound", &SharkControler::BomSound);
  t.Field("IsMoveloop", &SharkControler::IsMoveloop);
  t.Field("isReach", &SharkControler::isReach);
  t.Field("hits", &SharkControler::hits);
  t.Field("gasObj", &SharkControler::gasObj);
  t.Field("burnStarted", &SharkControler::burnStarted);
  t.Method("KillShark", &SharkControler::KillShark);
  t.Method("DestroySelf", &SharkControler::DestroySelf);
  t.Method("AfterDieAnim", &SharkControler::AfterDieAnim);
}

void SharkControler::Started() {
  eng::SetActive(Effect, false);
  // The scale at start is the reference for facing forward. Turns mirror x from this copy and not
  // from the current scale, so entering the same zone twice cannot flip the shark back.
  ScaleVal = object().localScale();
  if (!audiosource) {
    auto* source = object().AddComponent<eng::AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = 1;
    source->rolloffMode = eng::AudioRolloffMode::Linear;
    source->minDistance = 3;
    source->maxDistance = 7;
    audiosource = source;
  }
  hazards::Play(audiosource.get(), SharkTeethSound);
  // If the flag is already up at start, the shark takes the first group without waiting for a call
  // to SetPath.
  if (Startactionnow) SetPath(0, false);
  if (IsMoveloop) Trigger("Idle");
}

void SharkControler::Trigger(const std::string& name) {
  if (Anim) Anim->SetTrigger(name);
}

void SharkControler::SetPath(int group, bool reverse) {
  // A dead shark stays where it died, facing the way it died.
  if (Isdead) return;
  // A group outside the list changes nothing: the present path, index and speed all stay.
  if (group < 0 || size_t(group) >= WayPoints.size()) return;
  Path.clear();
  // An empty handle leaves Path cleared. Frame then stops at its range check, so the shark stays
  // put although Startactionnow is raised below.
  if (eng::Object* g = WayPoints[size_t(group)].get()) {
    Path = hazards::WaypointsOf(*g);
    Speedvalue = hazards::SpeedOf(*g, Speedvalue);
  }
  Pathindexvalue = 0;
  Startactionnow = true;
  eng::Vec3 s = ScaleVal;
  if (reverse) s.x = -s.x;
  object().SetLocalScale(s);
}

void SharkControler::Frame() {
  if (isLock || Isdead || hazards::HeroIsDead() || !Startactionnow) return;
  // This also rejects an empty path, so `last` is at least 0 and the indexing below stays in
  // range.
  if (Pathindexvalue < 0 || size_t(Pathindexvalue) >= Path.size()) return;
  const int last = int(Path.size()) - 1;
  // The lambda reads Pathindexvalue at the time of each call, so the second call below measures
  // against the new point if the index has just moved.
  auto close = [this] {
    return eng::Distance(object().position(), Path[size_t(Pathindexvalue)]) < hazards::kWaypointReach;
  };
  if (close()) {
    // The index is held inside the list. With three points it goes 0, 1, 2 and stays at 2, or on
    // the way back 2, 1, 0 and stays at 0. The turn itself comes from isReach, set by the zones,
    // and not from running out of points.
    if (IsMoveloop && isReach)
      Pathindexvalue = std::max(Pathindexvalue - 1, 0);
    else
      Pathindexvalue = std::min(Pathindexvalue + 1, last);
  }
  // Scaling by the frame time makes the speed a distance per second: at 5 and a frame of 0.02 s
  // the step is 0.1.
  hazards::SwimTowards(object(), Path[size_t(Pathindexvalue)], Speedvalue * world().time().deltaTime);
  // Tested after the move, so the swim ends in the same frame that brings the shark within reach
  // of the last point. A looping shark never ends here.
  if (!IsMoveloop && Pathindexvalue == last && close()) {
    Speedvalue = 0;
    Startactionnow = false;
  }
}

void SharkControler::TriggerEnter(eng::Collider2D& other) {
  eng::Object& o = other.object();
  if (o.name == "InitPoint") {
    isReach = false;
    object().SetLocalScale(ScaleVal);
    return;
  }
  if (o.name == "EndPoint") {
    isReach = true;
    eng::Vec3 s = ScaleVal;
    s.x = -s.x;
    object().SetLocalScale(s);
    return;
  }
  if (Isdead) return;
  const std::string tag = o.tag;
  if (tag == "Player") {
    Bite();
    return;
  }
  if (tag != "Lava" && tag != "Obstacle" && tag != "Bomb" && tag != "Arrow") return;
  // The test is for the component and not for the "Bomb" tag, so an object with one of the other
  // accepted tags goes off too if it carries one.
  if (auto* bomb = o.GetComponent<BomControler>()) bomb->ShowBombEffect();
  KillShark(tag);
  if (tag == "Lava") {
    hazards::Play(LavaFall);
  } else if (tag == "Bomb") {
    hazards::Play(BomSound);
  } else if (tag == "Arrow") {
    o.SetActive(false);
  }
}

void SharkControler::Bite() {
  if (hazards::HeroIsDead()) return;
  Trigger("Bite");
  hazards::KillHero();
  hazards::Play(audiosource.get(), SharkTeethBite);
  // While this is set KillShark also returns early, so a shark that has bitten does not go on to
  // its death animation.
  Isdead = true;  // it has eaten: it stops where it is
}

// The cause only selects the effect: lava and bombs show the burn, obstacles and arrows show blood
// and play the chop. Another string, such as the empty one from DestroySelf, skips both, yet the
// animation, the colliders and DisableObj are still dealt with. Isdead is set first so that a
// second hit cannot repeat any of it.
void SharkControler::KillShark(std::string cause) {
  if (Isdead) return;
  Isdead = true;
  if (cause == "Lava" || cause == "Bomb") {
    eng::SetActive(Effect, true);
  } else if (cause == "Obstacle" || cause == "Arrow") {
    eng::SetActive(BloodEffect, true);
    hazards::Play(Chopped);
  }
  Trigger("Die");
  hazards::DisableColliders(object());
  eng::SetActive(DisableObj, false);
}

void SharkControler::ParticleCollision(eng::Object& other) {
  // Overwritten on each hit, so DestroySelf looks at whichever object was stored last when it
  // runs.
  gasObj = &other;
  ++hits;
  // A cloud can hit many times; the count and the flag together let only the first hit schedule
  // the death.
  if (hits == 1 && !burnStarted) {
    Invoke("DestroySelf", 0);
    burnStarted = true;
  }
}

void SharkControler::DestroySelf() {
  if (gasObj && gasObj->tag != "Laser") {
    // A laser is left alone, while a cloud starts to fade away. The routine is started on the
    // cloud's own component and not on the shark.
    if (auto* gas = gasObj->GetComponent<GasPoison>()) gas->StartRoutine(gas->DestroyGradually());
  }
  hazards::Play(AccidSpray);
  KillShark("");
}

void SharkControler::AfterDieAnim() {
  eng::SetActive(DisableAfterMove, false);
  for (auto& o : EnableObjAfterDie) eng::SetActive(o, true);
}
