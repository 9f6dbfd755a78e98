/*
 * Adds up frame time multiplied by speed and writes the sum to an assigned material as its x
 * offset, with y held at 0; a speed of 0.5 moves it by 0.5 per second.
 */
#include "game/hazards/TileOffsetMove.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

PE_COMPONENT(TileOffsetMove, eng::Component) {
  t.Field("thisMat", &TileOffsetMove::thisMat);
  t.Field("offsetChange", &TileOffsetMove::offsetChange);
  t.Field("speed", &TileOffsetMove::speed);
}

void TileOffsetMove::Frame() {
  offsetChange += world().time().deltaTime * speed;
  if (thisMat) thisMat->mainTextureOffset = {offsetChange, 0};
}
