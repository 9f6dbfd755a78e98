#pragma once

#include <string>

#include "engine/render/ImageEffect.h"

// The full-screen cone blur of the camera it sits on (the picture is shrunk to a quarter and
// blurred `iterations` times with taps spreading by `blurSpread`). The look is the front end's;
// `blurShader` names it and is kept for the scene.
class BlurController : public eng::BlurEffect {
 public:
  std::string blurShader;
};
