#pragma once

#include "engine/core/Component.h"

// The reach of a bomb's blast, on the effect object a bomb shows when it goes off. The object is
// tagged like a bomb, so whatever the blast reaches takes it for one: creatures and the hero die,
// wood breaks, blades are wrecked and other bombs go off. Its triggers are live for a moment
// only; the smoke and debris stay to play out.
class BlastWave : public eng::Component {
 public:
  float Reach = 0.25f;  // seconds the blast's triggers stay live

  void EndReach();

 protected:
  void Enabled() override;
};
