#pragma once

#include "game/hazards/MoveEffectHandler.h"

// The same slide for the gun's parts, in the world, when `ShowGunAssembleAnim` is called.
class MoveEffectHandlerGun : public MoveEffectHandler {
 public:
  void ShowGunAssembleAnim();

 protected:
  void Enabled() override {}
};
