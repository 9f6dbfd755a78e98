#pragma once

#include "engine/core/Object.h"

namespace eng {
class AudioSource;
}

namespace hazards {

// Adds to `object` the positional source a bomb, a blade or a plant plays on: heard fully within
// three units, fading linearly to nothing at `maxDistance`.
eng::AudioSource* AddOwnSource(eng::Object& object, float maxDistance);

}  // namespace hazards
