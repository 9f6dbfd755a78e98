#include "game/pieces/DragTheObject.h"

#include <cmath>

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "game/pieces/PieceActions.h"

PE_COMPONENT(DragTheObject, eng::Component) {
  t.Field("initPoint", &DragTheObject::initPoint);
  t.Field("targetpoint", &DragTheObject::targetpoint);
  t.Field("_objectholded", &DragTheObject::_objectholded);
  t.Field("_issnapp", &DragTheObject::_issnapp);
  t.Field("Cameraobj", &DragTheObject::Cameraobj);
  t.Field("Effects", &DragTheObject::Effects);
  t.Field("Limitvalues", &DragTheObject::Limitvalues);
  t.Field("Moveindexvalue", &DragTheObject::Moveindexvalue);
  t.Field("Issucess", &DragTheObject::Issucess);
  t.Field("PlayerAnim", &DragTheObject::PlayerAnim);
  t.Field("DisableObjects", &DragTheObject::DisableObjects);
  t.Method("OnMouseClick", &DragTheObject::OnMouseClick);
  t.Method("SnapTargetPoint", &DragTheObject::SnapTargetPoint);
  t.Method("SnapInittPoint", &DragTheObject::SnapInittPoint);
  t.Method("OnSuccess", &DragTheObject::OnSuccess);
  t.Method("Moveplayernow", &DragTheObject::Moveplayernow);
  t.Method("SetPlayerIdleAnim", &DragTheObject::SetPlayerIdleAnim);
  t.Method("Restrictgas", &DragTheObject::Restrictgas);
}

namespace {
constexpr float kPointerDepth = 10;
}  // namespace

eng::Vec3 DragTheObject::GetMouseWorldPos() const {
  eng::Vec3 screen = eng::Input::mousePosition();
  screen.z = kPointerDepth;
  // A piece placed from its prefab knows no scene camera; the level's main camera serves.
  eng::Camera* camera = Cameraobj ? Cameraobj.get() : eng::Camera::main();
  return camera ? camera->ScreenToWorldPoint(screen) : screen;
}

eng::Vec3 DragTheObject::GetMouseDiffVec(eng::Vec3 point) const {
  return (GetMouseWorldPos() - point).Normalized();
}

// Only the turn about z is kept: the piece lies in the level's plane.
void DragTheObject::PointUpAt(eng::Vec3 direction) {
  if (std::abs(direction.x) < 1e-6f && std::abs(direction.y) < 1e-6f) return;
  float z = std::atan2(-direction.x, direction.y) * eng::kRad2Deg;
  object().SetEulerAngles({0, 0, z});
}

void DragTheObject::Frame() {
  if (Issucess) return;
  if (eng::Input::GetMouseButtonUp(0)) {
    _objectholded = false;
    float d = 0;
    if (targetpoint) {
      eng::Vec3 line = (object().position() - targetpoint->position()).Normalized();
      d = std::abs(eng::Dot(line, object().up()));
    }
    if (d >= kTargetBand) {
      _issnapp = true;
      SnapTargetPoint();
    } else if (d <= kRestBand) {
      _issnapp = true;
      SnapInittPoint();
    }
  }
  if (_objectholded) PointUpAt(GetMouseDiffVec(object().position()));
}

void DragTheObject::OnMouseClick() {
  _objectholded = true;
  _issnapp = false;
}

void DragTheObject::SnapTargetPoint() {
  if (targetpoint) PointUpAt(targetpoint->position() - object().position());
  pieces::PlayPinSound();
  OnSuccess();
}

void DragTheObject::SnapInittPoint() {
  if (initPoint) PointUpAt(initPoint->position() - object().position());
  pieces::PlayPinSound();
}

void DragTheObject::OnSuccess() {
  if (Issucess) return;
  for (size_t i = 0; i < Effects.size() && i < Limitvalues.size(); ++i)
    if (Effects[i])
      if (auto* ps = Effects[i]->GetComponent<eng::ParticleSystem>()) ps->startLifetime = Limitvalues[i];
  eng::SetActive(DisableObjects, false);
  pieces::HideHintsOnFirstLevel(*this);
  Issucess = true;
  Invoke("Moveplayernow", 1);
}

void DragTheObject::Moveplayernow() {
  if (!pieces::HeroExists()) return;
  if (Moveindexvalue >= 1) pieces::MoveHero(Moveindexvalue);
  pieces::SetHeroAnim(MoveThePin::AnimName(PlayerAnim));
  CancelInvoke("SetPlayerIdleAnim");
  Invoke("SetPlayerIdleAnim", 1);
}

void DragTheObject::SetPlayerIdleAnim() { pieces::SetHeroAnim("Idle"); }

void DragTheObject::Restrictgas() {
  for (size_t i = 0; i < Effects.size() && i < Limitvalues.size(); ++i) {
    if (!Effects[i]) continue;
    auto* ps = Effects[i]->GetComponent<eng::ParticleSystem>();
    if (!ps) continue;
    ps->SetEmitting(true);
    ps->gravityModifier = 0.5f;
    ps->startLifetime = Limitvalues[i];
    ps->maxParticles /= 10;
  }
}
