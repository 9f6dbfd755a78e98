/*
 * Casts the beam's rays and acts on what they meet. Frame runs the 3D cast unless OneShot is set,
 * then the 2D cast if isRacast2d is set. The 3D cast also resizes the line, moves the markers and
 * hands its hit to Struck for impact and push. Spawn and Despawn start and stop the texture
 * animation and plasma loop; a pack beam spawns from Started the first time and from Enabled
 * later. Created must fetch the line renderer first, since all drawing goes through that handle.
 */
#include "game/hazards/LaserBeam.h"

#include <random>

#include "engine/core/FieldTypes.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/hazards/AngryFishControler.h"
#include "game/hazards/CrocodileControler.h"
#include "game/hazards/HeroLink.h"
#include "game/hazards/SharkControler.h"

PE_COMPONENT(LaserBeam, eng::Component) {
  t.Field("layerMask", &LaserBeam::layerMask);
  t.Field("fxType", &LaserBeam::fxType);
  t.Field("OneShot", &LaserBeam::OneShot);
  t.Field("BeamFrames", &LaserBeam::BeamFrames);
  t.Field("FrameStep", &LaserBeam::FrameStep);
  t.Field("beamScale", &LaserBeam::beamScale);
  t.Field("MaxBeamLength", &LaserBeam::MaxBeamLength);
  t.Field("AnimateUV", &LaserBeam::AnimateUV);
  t.Field("UVTime", &LaserBeam::UVTime);
  t.Field("rayImpact", &LaserBeam::rayImpact);
  t.Field("rayMuzzle", &LaserBeam::rayMuzzle);
  t.Field("beamLength", &LaserBeam::beamLength);
  t.Field("isRacast2d", &LaserBeam::isRacast2d);
  t.Field("RayCastDir", &LaserBeam::RayCastDir);
  t.Field("RailImpact", &LaserBeam::RailImpact);
  t.Field("ImpactLife", &LaserBeam::ImpactLife);
  t.Field("SpawnedByPack", &LaserBeam::SpawnedByPack);
  t.Field("HumSound", &LaserBeam::HumSound);
  t.Field("SparkSound", &LaserBeam::SparkSound);
  t.Field("ZapSound", &LaserBeam::ZapSound);
  t.Field("RailSound", &LaserBeam::RailSound);
  t.Field("PlasmaLoop", &LaserBeam::PlasmaLoop);
  t.Field("audiosource", &LaserBeam::audiosource);
  t.Method("Raycast", &LaserBeam::Raycast);
  t.Method("Spawn", &LaserBeam::Spawn);
  t.Method("Despawn", &LaserBeam::Despawn);
  t.Method("NextFrame", &LaserBeam::NextFrame);
  t.Method("Raycast2D", &LaserBeam::Raycast2D);
}

void LaserBeam::ContentLoaded() {
  if (!GetComponent<eng::LineRenderer>())
    throw eng::FieldError("LaserBeam needs a LineRenderer on its own object to draw the beam");
}

void LaserBeam::Created() {
  lineRenderer = GetComponent<eng::LineRenderer>();
  if (eng::Material* m = BeamMaterial(); m && !AnimateUV && !BeamFrames.empty() && BeamFrames[0])
    m->mainTexture = BeamFrames[0];
  static std::minstd_rand random{std::random_device{}()};
  // A random phase keeps several beams from scrolling their textures in step.
  initialBeamOffset = std::uniform_real_distribution<float>(0.f, 5.f)(random);
  // Rounding in float can make the distribution return its upper bound, so 5 is folded back to 0
  // and the range stays [0, 5).
  if (initialBeamOffset >= 5.f) initialBeamOffset = 0.f;
  // All bits set except bit 8, so the 2D ray ignores that one layer. This replaces any earlier
  // value of the mask.
  layerMask2D = ~(1 << kUnshieldingLayer);
}

eng::Material* LaserBeam::BeamMaterial() {
  // The shared list is checked before material() is asked for, so a line without a first material
  // yields null and callers skip their texture work.
  if (!lineRenderer || lineRenderer->sharedMaterials.empty() || !lineRenderer->sharedMaterials[0])
    return nullptr;
  return &lineRenderer->material();
}

eng::Vec3 LaserBeam::Forward() const { return object().rotation() * eng::Vec3{0, 0, 1}; }

eng::Vec2 LaserBeam::Axis(RayDirection d) {
  switch (d) {
    case RayDirection::up: return {0, 1};
    case RayDirection::down: return {0, -1};
    case RayDirection::Right: return {1, 0};
    case RayDirection::Left: return {-1, 0};
  }
  // Reached when the value matches no enumerator, as a number loaded from data might; the ray then
  // points up.
  return {0, 1};
}

void LaserBeam::Frame() {
  if (AnimateUV) {
    if (eng::Material* m = BeamMaterial())
      m->mainTextureOffset = {float(world().time().time) * UVTime + initialBeamOffset, 0};
  }
  // A OneShot beam casts from Spawn instead. The 2D ray below does not look at OneShot and repeats
  // each frame.
  if (!OneShot) Raycast();
  if (isRacast2d) Raycast2D();
}

void LaserBeam::Raycast() {
  const eng::Vec3 from = object().position();
  const eng::Vec3 forward = Forward();
  eng::RaycastHit3D hit;
  if (eng::Physics3D::Raycast(from, forward, MaxBeamLength, hit, layerMask)) {
    hitPoint = hit;
    beamLength = eng::Distance(from, hit.point);
    eng::Object* target = hit.collider ? &hit.collider->object() : nullptr;
    // The spark sounds when the target changes, not on each frame of contact. A miss clears
    // lastHit_, so meeting the same object again sparks again.
    if (target != lastHit_) hazards::Play(SparkSound);
    lastHit_ = target;
    if (target && target->tag == "Shark") {
      // A zone that holds creatures takes the laser for all of them.
      if (const eng::TypeInfo* zone = eng::Registry::Get().Find("CheckTrigger"))
        if (eng::Component* c = target->GetComponent(*zone)) c->Call("KillTheFish");
    } else if (target && target->tag == "Player" && hazards::HeroExists()) {
      // The zap depends on the hero still living and is decided before the hit is reported; the
      // report itself goes out on each cast that meets the hero.
      if (!hazards::HeroIsDead()) hazards::Play(ZapSound);
      hazards::HeroLaserHit();
    }
    Struck(hit, forward);
    // Set half a unit back towards the emitter, so the marker sits in front of the struck surface.
    if (rayImpact) rayImpact->SetPosition(hit.point - forward * 0.5f);
  } else {
    lastHit_ = nullptr;
    beamLength = MaxBeamLength;
    if (rayImpact) rayImpact->SetPosition(from + forward * beamLength);
  }
  if (lineRenderer) {
    if (lineRenderer->positionCount() < 2) lineRenderer->SetPositionCount(2);
    // The end point lies on local z at the measured length; point 0 is left where it was.
    lineRenderer->SetPosition(1, {0, 0, beamLength});
  }
  if (rayMuzzle) rayMuzzle->SetPosition(from + forward * 0.1f);
  // Tiling grows with length, so the texture is not stretched: at beamScale 1 a beam of length 10
  // shows one repeat and one of length 5 shows half.
  if (eng::Material* m = BeamMaterial()) m->mainTextureScale = {beamLength * beamScale / 10.f, 1};
}

void LaserBeam::Raycast2D() {
  const eng::Vec3 p = object().position();
  // Creatures touch through trigger colliders, so the ray must see triggers too; zones that
  // should let the beam through sit on the unshielding layer.
  hit2d = eng::Physics2D::Raycast({p.x, p.y}, Axis(RayCastDir), kReach2D, layerMask2D, true);
  eng::Object* target = hit2d.object();
  if (!target) return;
  if (target->tag == "Player") {
    if (hazards::HeroExists()) {
      if (!hazards::HeroIsDead()) hazards::Play(ZapSound);
      hazards::HeroLaserHit();
    }
  } else if (target->tag == "Shark") {
    // The fish plays its own laser sound; the shark and the crocodile get the beam's zap.
    if (auto* fish = target->GetComponent<AngryFishControler>()) fish->KillTheFish();
    if (auto* shark = target->GetComponent<SharkControler>()) {
      // Isdead is read before the kill call, so a shark already dead gets no second zap.
      if (!shark->Isdead) hazards::Play(ZapSound);
      shark->KillShark("");
    }
    if (auto* croc = target->GetComponent<CrocodileControler>()) {
      if (!croc->Isdead) hazards::Play(ZapSound);
      croc->KillCrocodile();
    }
  }
}

// Struck applies this once per cast, so a continuous beam pushes again each frame while a OneShot
// beam pushes once per spawn. Zero means no push.
float LaserBeam::PushForce(BeamType type) {
  switch (type) {
    case BeamType::railGun: return 7.f;
    case BeamType::plasmaBeamHeavy: return 2.f;
    case BeamType::plasmaBeam: return 0.5f;
    default: return 0.f;
  }
}

// The pack's reaction to a hit: the rail gun's impact, and a push along the beam. The game's
// rigid bodies are 2D ones, so the push goes to the body of what was struck, in the plane.
void LaserBeam::Struck(const eng::RaycastHit3D& hit, eng::Vec3 forward) {
  if (fxType == BeamType::railGun) {
    if (RailImpact) {
      eng::Object* spark = world().Instantiate(*RailImpact, hit.point + hit.normal * 0.2f, eng::Quat{}, nullptr);
      spark->SetActive(true);
      world().Destroy(spark, ImpactLife);
    }
    hazards::Play(RailSound);
  }
  float force = PushForce(fxType);
  if (force <= 0 || !hit.collider) return;
  // Climbs from the struck object to the nearest ancestor with a 2D body and pushes that one
  // alone, since a collider may sit on a child of the body.
  for (eng::Object* o = &hit.collider->object(); o; o = o->parent())
    if (auto* rb = o->GetComponent<eng::Rigidbody2D>()) {
      // Dropping z weakens a beam tilted out of the plane: a plasmaBeam with forward (0.6, 0, 0.8)
      // pushes with (0.3, 0), and one pointing straight along z pushes with nothing.
      rb->AddForceAtPosition(eng::Vec2{forward.x, forward.y} * force, {hit.point.x, hit.point.y});
      break;
    }
}

// Adds the source on first need, so a beam without looping sounds gets no extra component.
eng::AudioSource& LaserBeam::Source() {
  if (!audiosource) audiosource = object().AddComponent<eng::AudioSource>();
  return *audiosource;
}

void LaserBeam::Started() {
  begun_ = true;
  Hum();
  if (SpawnedByPack) Spawn();
}

void LaserBeam::Enabled() {
  if (!begun_) return;  // Started does it once the level is built
  Hum();
  if (SpawnedByPack) Spawn();
}

void LaserBeam::Disabled() {
  if (spawned_) Despawn();
  // The source may be playing another clip by now, so it is stopped here only while it still holds
  // the hum.
  if (audiosource && HumSound && audiosource->clip == HumSound) audiosource->Stop();
}

void LaserBeam::Hum() {
  if (HumSound && !IsPlasma(fxType)) hazards::Play(&Source(), HumSound, true, 1.f);
}

void LaserBeam::Spawn() {
  spawned_ = true;
  // For OneShot this is the cast that sizes the line and applies the hit, as Frame skips it.
  if (OneShot) Raycast();
  frame_ = 0;
  // Drops a repeat left from an earlier spawn; two running at once would advance the frames at
  // double speed.
  CancelInvoke("NextFrame");
  if (BeamFrames.size() >= 2 && FrameStep > 0) InvokeRepeating("NextFrame", FrameStep, FrameStep);
  if (IsPlasma(fxType) && PlasmaLoop) hazards::Play(&Source(), PlasmaLoop, true, 1.f);
}

void LaserBeam::Despawn() {
  spawned_ = false;
  CancelInvoke("NextFrame");
  if (audiosource && PlasmaLoop && audiosource->clip == PlasmaLoop) audiosource->Stop();
}

void LaserBeam::NextFrame() {
  if (BeamFrames.empty()) return;
  // Wraps to the start: with four textures, 3 is followed by 0. An empty entry keeps the previous
  // texture on screen but still takes its step.
  frame_ = (frame_ + 1) % BeamFrames.size();
  if (eng::Material* m = BeamMaterial(); m && BeamFrames[frame_]) m->mainTexture = BeamFrames[frame_];
}
