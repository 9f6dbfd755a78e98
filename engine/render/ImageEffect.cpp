/*
 * Collects the effects on a camera's object that are active and enabled, keeping the order
 * GetComponents gives; the list is built afresh on each call, so switching an effect shows in the
 * next one.
 */
#include "engine/render/ImageEffect.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace eng {

std::vector<ImageEffect*> ImageEffects(const Camera& camera) {
  std::vector<ImageEffect*> out;
  for (ImageEffect* e : camera.object().GetComponents<ImageEffect>())
    if (e->IsActiveAndEnabled()) out.push_back(e);
  return out;
}

}  // namespace eng

using eng::BlurEffect;
using eng::ImageEffect;
PE_COMPONENT(ImageEffect, eng::Component) {}
PE_COMPONENT(BlurEffect, eng::ImageEffect) {
  t.Field("iterations", &BlurEffect::iterations);
  t.Field("blurSpread", &BlurEffect::blurSpread);
}
