#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace eng {

// A full-screen effect on a camera's picture, applied by the front end after the camera has
// drawn, in the order of the camera object's components, while enabled.
class ImageEffect : public Component {};

class Camera;
// The effects a camera's picture goes through, in order.
std::vector<ImageEffect*> ImageEffects(const Camera& camera);

// The cone blur behind pages and popups: the picture is shrunk to a quarter and blurred
// `iterations` times with taps spreading by `blurSpread` per pass.
class BlurEffect : public ImageEffect {
 public:
  int iterations = 3;
  float blurSpread = 0.6f;
};

}  // namespace eng
