#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

class AngryFishControler;
class FallingStones;
class SharkControler;

// An invisible zone. The hero walking in sends its shark and fish off; a shark swimming in
// takes the zone's path; a bomb landing in it goes off and drops its stones; a bomb or an arrow
// switches an object on. Whatever fired it may switch an object off a little later.
class CheckTrigger : public eng::Component {
 public:
  eng::Handle<SharkControler> Sharkreff;
  int SharkPathIndex = 0;
  eng::Handle<AngryFishControler> AngryFishReff;
  int AngryFishPathIndex = 0;
  eng::Handle<FallingStones> fallingstoneReff;
  eng::Handle<eng::Object> DisableObject;
  eng::Handle<eng::Object> EnableObject;
  float DisableTime = 0;

  // A laser through the zone kills the creatures it holds.
  void KillTheFish();
  void DisableObjects();

  void TriggerEnter(eng::Collider2D& other) override;
};
