/*
 * Walks the hero along the waypoints of one checkpoint at a time and turns what he touches into
 * death, victory or attachment to a moving piece. Movetonextpointfunc copies path, speed and
 * camera values from a checkpoint and moves the registry's index on; each physics step then
 * advances the walk until the last waypoint ends it. Isdead and Stopnow are the two end states:
 * either one halts the walk, and the hazard handlers check both, so a dead hero cannot win and a
 * winner cannot die. Voices, the fail page and the camera's return to following come later through
 * Invoke, by method name.
 */
#include "game/level/Playercontroller.h"

#include <algorithm>

#include "engine/core/Activation.h"
#include "engine/core/FieldTypes.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/Settingspagehandler.h"
#include "game/core/SoundManager.h"
#include "game/core/Vibration.h"
#include "game/hazards/BomControler.h"
#include "game/hazards/GasPoison.h"
#include "game/level/Camfollow.h"
#include "game/level/Checkpoint.h"
#include "game/level/IngameUIhandler.h"
#include "game/level/Levelshandler.h"
#include "game/level/Pointhandler.h"

PE_COMPONENT(Playercontroller, eng::Component) {
  t.Field("Playeranim", &Playercontroller::Playeranim);
  t.Field("Assignspeedvalue", &Playercontroller::Assignspeedvalue);
  t.Field("Movetonextpoint", &Playercontroller::Movetonextpoint);
  t.Field("Nextpoint", &Playercontroller::Nextpoint);
  t.Field("_pointhandlerref", &Playercontroller::_pointhandlerref);
  t.Field("_Camfollowref", &Playercontroller::_Camfollowref);
  t.Field("Cameraoffsetvalue", &Playercontroller::Cameraoffsetvalue);
  t.Field("Path", &Playercontroller::Path);
  t.Field("Pathindexvalue", &Playercontroller::Pathindexvalue);
  t.Field("Speedvalue", &Playercontroller::Speedvalue);
  t.Field("Waterspalshparticle", &Playercontroller::Waterspalshparticle);
  t.Field("ShockEffect", &Playercontroller::ShockEffect);
  t.Field("WaterBubbles", &Playercontroller::WaterBubbles);
  t.Field("Stopnow", &Playercontroller::Stopnow);
  t.Field("Blood", &Playercontroller::Blood);
  t.Field("hits", &Playercontroller::hits);
  t.Field("gasObj", &Playercontroller::gasObj);
  t.Field("burnStarted", &Playercontroller::burnStarted);
  t.Method("SetPlayerInitPosi", &Playercontroller::SetPlayerInitPosi);
  t.Method("SetPlayerPath", &Playercontroller::SetPlayerPath);
  t.Method("MovePlayer", &Playercontroller::MovePlayer);
  t.Method("Movetonextpointfunc", &Playercontroller::Movetonextpointfunc);
  t.Method("Changetargetnow", &Playercontroller::Changetargetnow);
  t.Method("SetPlayerAnim", &Playercontroller::SetPlayerAnim);
  t.Method("LaserHit", &Playercontroller::LaserHit);
  t.Method("Showlevelfail", &Playercontroller::Showlevelfail);
  t.Method("Showlevelcomplete", &Playercontroller::Showlevelcomplete);
  t.Method("Showwatersplash", &Playercontroller::Showwatersplash);
  t.Method("EnableFollownow", &Playercontroller::EnableFollownow);
  t.Method("ScareSound", &Playercontroller::ScareSound);
  t.Method("ScreamSound", &Playercontroller::ScreamSound);
  t.Method("HappySound", &Playercontroller::HappySound);
  t.Method("HappyFinishSound", &Playercontroller::HappyFinishSound);
  t.Method("DestroySelf", &Playercontroller::DestroySelf);
}

namespace {

using Clip = const eng::AudioClip* SoundManager::*;

// Takes a pointer to member, so a caller can name a clip without holding a sound manager; the clip
// is read only once a manager is known to exist.
void PlayCharacter(Clip clip, float volume) {
  if (SoundManager* sound = SoundManager::Obj.get()) sound->PlayCharacterSound(sound->*clip, volume);
}

}  // namespace

void Playercontroller::Created() { Obj = this; }

void Playercontroller::Started() {
  // The camera gets the registered hero, which is this one unless another has been created since.
  if (Camfollow* cam = Camfollow::Obj.get()) cam->GetPlayer(Obj ? Obj.get() : this);
  Isdead = false;
  Movetonextpoint = false;
  eng::SetActive(ShockEffect, false);
  // A reference already set through the fields is replaced only when the static handle has
  // something to offer.
  if (Pointhandler::Obj) _pointhandlerref = Pointhandler::Obj;
  if (Camfollow::Obj) _Camfollowref = Camfollow::Obj;
}

// Pieces may send the hero before it has started, so the statics stand in for the references.
Camfollow* Playercontroller::Camera() const {
  return _Camfollowref ? _Camfollowref.get() : Camfollow::Obj.get();
}

eng::ParticleSystem* Playercontroller::Bubbles() const {
  return WaterBubbles ? WaterBubbles->GetComponent<eng::ParticleSystem>() : nullptr;
}

Pointhandler* Playercontroller::Registry() const {
  return _pointhandlerref ? _pointhandlerref.get() : Pointhandler::Obj.get();
}

void Playercontroller::SetPlayerInitPosi() {
  if (Levelshandler* levels = Levelshandler::Obj.get()) object().SetPosition(levels->GetPlayerPosi());
}

void Playercontroller::SetPlayerPath() { Invoke("MovePlayer", kFirstWalkDelay); }

// Loads the path first and then puts the hero on its first waypoint, so the opening walk starts
// there and not at the spawn position.
void Playercontroller::MovePlayer() {
  Pointhandler* reg = Registry();
  Movetonextpointfunc(reg ? reg->Currentindexvalue : 0);
  if (!Path.empty()) object().SetPosition(Path.front());
  if (Levelshandler::Levelnumber == 1) {
    // Trigger is used directly because SetPlayerAnim would also queue the delayed scare voice;
    // here the scream sounds at once.
    Trigger("Scare");
    PlayCharacter(&SoundManager::Scream, 0.75f);
  }
}

// A bad index or an empty slot returns before anything is changed, so a walk in progress and the
// registry's index both survive a failed call.
void Playercontroller::Movetonextpointfunc(int checkpoint) {
  Pointhandler* reg = Registry();
  if (!reg || checkpoint < 0 || checkpoint >= int(reg->Allpoints.size())) return;
  Checkpoint* cp = reg->Allpoints[checkpoint].get();
  if (!cp) return;
  Camfollow* cam = Camera();

  Assignspeedvalue = cp->Assignspeedtoplayer;
  Cameraoffsetvalue = cp->CameraXoffsetvalue;
  if (cam) cam->Yvalue = cp->Yvalue;
  Nextpoint = &cp->object();

  Path.clear();
  if (auto* bubbles = Bubbles()) bubbles->Play();
  Path = cp->Waypoints();
  Pathindexvalue = 0;
  Movetonextpoint = true;

  // A nonzero offset is what the end of an earlier walk left behind. Following pauses until
  // EnableFollownow runs.
  if (cam && cam->Xoffsetvalue != 0) {
    // The view re-centres on the hero before it follows the new walk.
    cam->Xoffsetvalue = 0;
    cam->Follownow = false;
    Invoke("EnableFollownow", 1.f);
  }
  // Steps on from the present index, whatever checkpoint was asked for. Starting at 0, the first
  // walk uses entry 0 and leaves 1, the value by which Walk recognises the first walk.
  reg->Currentindexvalue += 1;
  if (cam) cam->Cameraorthographicsizevalue = cp->Cameraorthographicvalue;
}

namespace {

// Something the hero cannot walk through: a solid collider that holds its place (a wall, a gate,
// a pin bar), not one of the hazards that fall or swim into him, nor the hero himself.
bool Stands(const eng::Collider2D& c, const eng::Object& hero) {
  if (c.isTrigger) return false;
  const eng::Object& o = c.object();
  // Climbs the parents, so a collider on any child of the hero counts as the hero too.
  for (const eng::Object* p = &o; p; p = p->parent())
    if (p == &hero) return false;
  static const char* const kMet[] = {"Player", "Lava", "water", "Bomb", "Obstacle", "stones", "Shark", "Arrow"};
  for (const char* tag : kMet)
    if (o.tag == tag) return false;
  // No body, or one that is not dynamic, counts as holding its place; only bodies moved by the
  // simulation are let through.
  const eng::Rigidbody2D* body = c.attachedRigidbody();
  return !body || body->bodyType != eng::BodyType::Dynamic;
}

// Whether the line from `from` to `to` crosses a collider that stands.
bool Blocked(eng::Vec2 from, eng::Vec2 to, const eng::Object& hero) {
  eng::Vec2 d = to - from;
  float left = d.Length();
  // Also keeps the division below away from zero when two waypoints coincide.
  if (left <= 1e-4f) return false;
  eng::Vec2 dir = d * (1 / left);
  // A ray stops at the first thing; past a drop or a creature it looks on for a wall behind.
  for (int guard = 0; guard < 32 && left > 0; ++guard) {
    eng::RaycastHit2D hit = eng::Physics2D::Raycast(from, dir, left);
    if (!hit) return false;
    if (Stands(*hit.collider, hero)) return true;
    // The extra 0.01 carries the next ray beyond this hit, and makes progress even at distance 0.
    // With 5 left and a hit at 2, the search goes on from 2.01 with 2.99 left.
    const float step = hit.distance + 0.01f;
    from = from + dir * step;
    left -= step;
  }
  return false;
}

}  // namespace

// Tests the legs from the hero's present position through each waypoint in turn, without starting
// the walk. A missing registry or checkpoint counts as clear, since there is nothing to be blocked
// on.
bool Playercontroller::WayIsClear(int checkpoint) const {
  Pointhandler* reg = Registry();
  if (!reg || checkpoint < 0 || checkpoint >= int(reg->Allpoints.size())) return true;
  Checkpoint* cp = reg->Allpoints[size_t(checkpoint)].get();
  if (!cp) return true;
  const eng::Object& hero = object();
  eng::Vec3 here = hero.position();
  for (const eng::Vec3& next : cp->Waypoints()) {
    // Three parallel lines cover the hero's height, so a low bar and a high one are both found.
    // For a leg at height 2 they run at 2.3, 2.75 and 3.2.
    for (float up : {0.3f, 0.75f, 1.2f})
      if (Blocked({here.x, here.y + up}, {next.x, next.y + up}, hero)) return false;
    here = next;
  }
  return true;
}

void Playercontroller::Changetargetnow() { Movetonextpointfunc(Pointhandler::GetCurrentindexvalue()); }

void Playercontroller::PhysicsStep() { Walk(world().time().deltaTime); }

void Playercontroller::Walk(float dt) {
  // An empty path must leave here, because the last index below would be -1 and the clamp would
  // get an upper bound under its lower one.
  if (Isdead || Stopnow || Path.empty()) return;

  // A frame can hold several physics steps; the press of the development key counts once.
  long frame = world().time().frameCount;
  if (Devkeys && frame != shortcutFrame_ && eng::Input::GetKeyDown(eng::Key::F)) {
    shortcutFrame_ = frame;
    Pointhandler* reg = Registry();
    Movetonextpointfunc(reg ? reg->Currentindexvalue : 0);
    // The checkpoint just loaded may have no waypoints, so the test is repeated for the new path.
    if (Path.empty()) return;
  }
  if (!Movetonextpoint) return;

  const int last = int(Path.size()) - 1;
  // The index is also a registered field, so it is brought into the path before it is used.
  Pathindexvalue = std::clamp(Pathindexvalue, 0, last);
  eng::Vec3 here = object().position();
  // Moves on by at most one waypoint a step and stops at the last, which is left to the arrival
  // test below.
  if (eng::Distance(here, Path[Pathindexvalue]) < kReachDistance && Pathindexvalue < last)
    ++Pathindexvalue;

  Pointhandler* reg = Registry();
  // The index already moved on when the walk was loaded, so 1 means that the walk of entry 0 is
  // under way.
  bool firstWalk = reg && reg->Currentindexvalue == 1;
  if (firstWalk || Levelshandler::Levelnumber != 1) {
    Speedvalue = Assignspeedvalue;
    // Showwatersplash acts on level 1 alone, so in effect the splash belongs to the last leg of
    // that level's first walk.
    if (Pathindexvalue == last) Showwatersplash();
  } else {
    // Later walks on level 1 build up speed from the 0 left by the previous arrival. The assigned
    // speed is the ceiling, and a negative result becomes 0.
    Speedvalue = std::max(0.f, std::min(Speedvalue + kLevelOneAcceleration * dt, Assignspeedvalue));
  }

  here = eng::MoveTowards(here, Path[Pathindexvalue], Speedvalue * dt);
  object().SetPosition(here);

  // Arrival ends the walk but keeps the path. The camera offset set here is what makes the next
  // walk re-centre the view first.
  if (Pathindexvalue == last && eng::Distance(here, Path[last]) < kReachDistance) {
    Speedvalue = 0;
    Movetonextpoint = false;
    Assignspeedvalue = 0;
    if (Camfollow* cam = Camera()) cam->Xoffsetvalue = Cameraoffsetvalue;
    if (auto* bubbles = Bubbles()) bubbles->Stop();
  }
}

void Playercontroller::Trigger(const std::string& name) {
  if (Playeranim) Playeranim->SetTrigger(name);
}

void Playercontroller::SetPlayerAnim(std::string name) {
  // A dead hero takes no further reactions, which is why callers that want the death animation set
  // Isdead after this call.
  if (Isdead) return;
  Trigger(name);
  // Each reaction has its voice a moment later; a repeated reaction restarts that wait.
  auto later = [this](const char* call, float delay) {
    CancelInvoke(call);
    Invoke(call, delay);
  };
  if (name == "Scare") {
    later("ScareSound", 0.7f);
  } else if (name == "Die") {
    if (!Settingspagehandler::GetVibration()) Vibration::Vibrate(kDeathVibrationMs);
    later("ScreamSound", 0.3f);
  } else if (name == "Happy") {
    later("HappySound", 0.5f);
  } else if (name == "Finish") {
    later("HappyFinishSound", 0.3f);
  }
}

void Playercontroller::ScareSound() { PlayCharacter(&SoundManager::Scare, 1.f); }
void Playercontroller::ScreamSound() { PlayCharacter(&SoundManager::Scream, 0.75f); }
void Playercontroller::HappySound() { PlayCharacter(&SoundManager::Happy, 1.f); }
void Playercontroller::HappyFinishSound() { PlayCharacter(&SoundManager::Happy2, 1.f); }

void Playercontroller::Showlevelfail() {
  // The wait is queued on the HUD and not on the hero.
  if (IngameUIhandler* hud = IngameUIhandler::Instance()) hud->Invoke("ShowLevelFailPage", kFailPageDelay);
}

void Playercontroller::Showlevelcomplete() {
  if (Stopnow) return;
  // Set before the page opens: it halts the walk, shuts out later hazards and lets the win be
  // reported once.
  Stopnow = true;
  if (IngameUIhandler* hud = IngameUIhandler::Instance()) hud->ShowLevelCompletePage();
}

void Playercontroller::Showwatersplash() {
  if (Waterspalshparticle && Levelshandler::Levelnumber == 1) Waterspalshparticle->SetActive(true);
}

void Playercontroller::EnableFollownow() {
  if (Camfollow* cam = Camera()) cam->Follownow = true;
}

// The order matters: with Isdead set first, SetPlayerAnim would return early and the death
// animation and scream would be lost.
void Playercontroller::Die() {
  SetPlayerAnim("Die");
  Showlevelfail();
  Isdead = true;
}

void Playercontroller::TriggerEnter(eng::Collider2D& other) {
  eng::Object& o = other.object();
  if (Isdead) return;
  const std::string& tag = o.tag;
  // A won level stays won: the hero standing in the exit zone is out of the hazards' reach.
  bool canDie = !Stopnow;
  if (tag == "Bomb") {
    if (!canDie) return;
    // The collider is switched off so that the same piece does not strike again.
    other.SetEnabled(false);
    SetPlayerAnim("Die");
    Showlevelfail();
    if (auto* bomb = o.GetComponent<BomControler>()) bomb->ShowBombEffect();
    Isdead = true;
  } else if (tag == "Obstacle") {
    if (!canDie) return;
    other.SetEnabled(false);
    Die();
  } else if (tag == "stones") {
    if (!canDie) return;
    other.SetEnabled(false);
    Die();
    eng::SetActive(Blood, true);
  } else if (tag == "Lava") {
    if (!canDie) return;
    // Lava keeps its collider, unlike the hazards above; Isdead alone prevents a second death.
    Die();
  } else if (tag == "Happy") {
    // Only the animation runs here; SetPlayerAnim would queue the happy voice as well.
    Trigger("Happy");
  } else if (tag == "pin") {
    AttachTo(o);
  } else if (tag == "Finish") {
    Trigger("Finish");
    if (Camfollow* cam = Camera()) cam->ShowCelebrationEffect();
    if (auto* zone = o.GetComponent<eng::Collider2D>()) zone->SetEnabled(false);
    Showlevelcomplete();
  }
}

// Contact that lasts keeps the hero attached, even if his parent has changed since he entered.
void Playercontroller::TriggerStay(eng::Collider2D& other) {
  if (!Isdead && other.object().tag == "pin") AttachTo(other.object());
}

void Playercontroller::AttachTo(eng::Object& piece) {
  eng::Object* holder = object().parent();
  // Staying on a piece repeats the attachment every step; the holder made the first time serves.
  if (!(holder && holder->name == "PlayerParent" && holder->parent() == &piece)) {
    holder = world().CreateObject("PlayerParent", &piece);
    holder->SetLocalScale({1, 1, 1});
    holder->SetPosition({0, 0, 0});
    object().SetParent(holder, true);
  }
  // Runs on every call, including those that reuse the holder, so the piece's collider is turned
  // back on while the hero touches it.
  if (auto* col = piece.GetComponent<eng::Collider2D>()) col->SetEnabled(true);
}

// A death of its own kind: shock sound and effect with the scare animation, in place of the
// animation, vibration and scream that Die brings.
void Playercontroller::LaserHit() {
  if (Isdead || Stopnow) return;
  PlayCharacter(&SoundManager::Shock, 1.f);
  eng::SetActive(ShockEffect, true);
  Trigger("Scare");
  Showlevelfail();
  Isdead = true;
}

void Playercontroller::ParticleCollision(eng::Object& other) {
  // The first particle contact remembers its source and schedules the death; this latch turns away
  // the stream of contacts that follows, so it is scheduled once.
  if (burnStarted) return;
  gasObj = &other;
  ++hits;
  if (hits > 0) {
    Invoke("DestroySelf", 0.2f);
    burnStarted = true;
  }
}

void Playercontroller::DestroySelf() {
  if (gasObj) {
    // The routine is started on the gas component, not on the hero, and the gas fades even if he
    // has already died or won.
    if (auto* gas = gasObj->GetComponent<GasPoison>()) gas->StartRoutine(gas->DestroyGradually());
  }
  // Checked again because the hero may have died or won during the delay since the first contact.
  if (!Isdead && !Stopnow) Die();
}
