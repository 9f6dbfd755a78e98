#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The chest round's animator and how far the camera stands off for it, kept for the scene.
class Chestboxanim : public eng::Component {
 public:
  eng::Handle<eng::Animator> Checkboxanim;
  float Cameraoffsetvalue = 4;
};
