#include "engine/render/ImageEffect.h"

#include "engine/core/FieldTypes.h"

using eng::BlurEffect;
using eng::ImageEffect;
PE_COMPONENT(ImageEffect, eng::Component) {}
PE_COMPONENT(BlurEffect, eng::ImageEffect) {
  t.Field("iterations", &BlurEffect::iterations);
  t.Field("blurSpread", &BlurEffect::blurSpread);
}
