/*
 * Adds a fully positional source with linear rolloff. Each call adds another, so the caller should
 * keep the returned pointer.
 */
#include "game/hazards/OwnSource.h"

#include "engine/audio/AudioSource.h"

namespace hazards {

eng::AudioSource* AddOwnSource(eng::Object& object, float maxDistance) {
  auto* source = object.AddComponent<eng::AudioSource>();
  source->playOnAwake = false;
  source->spatialBlend = 1;
  source->rolloffMode = eng::AudioRolloffMode::Linear;
  source->minDistance = 3;
  source->maxDistance = maxDistance;
  return source;
}

}  // namespace hazards
