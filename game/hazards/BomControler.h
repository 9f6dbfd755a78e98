#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

// A bomb. Another bomb (or a blast), an obstacle or a laser touching it sets it off: its
// picture goes, its blast shows and sounds, its colliders switch off and the object it holds
// shut is removed. A bomb an obstacle set off may also slide a piece out of the way.
class BomControler : public eng::Component {
 public:
  eng::Handle<eng::Object> Effect;
  eng::Handle<eng::SpriteRenderer> BombSprite;
  eng::Handle<eng::AudioSource> audiosource;
  const eng::AudioClip* BombBlast = nullptr;
  eng::Handle<eng::Object> DisableObj;
  bool DisableBombCollider = true;
  eng::Handle<eng::Object> colObject;  // the laser that set it off
  eng::Handle<eng::Object> MoveObject;
  eng::Handle<eng::Object> moveposi;
  bool ismove = false;

  // How fast `MoveObject` closes on `moveposi`: this share of what is left, per second.
  static constexpr float kSlideRate = 5;

  void ShowBombEffect();
  void HideCollisionObject();

  void TriggerEnter(eng::Collider2D& other) override;

 protected:
  void Started() override;
  void Frame() override;
};
