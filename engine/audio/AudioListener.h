#pragma once

#include "engine/core/Component.h"

namespace eng {

// The ears of the scene, on the main camera: positional sources are heard from its object.
class AudioListener : public Component {
 public:
  // The master volume of the running world, 0 to 1, over every source.
  static float volume();
  static void SetVolume(float v);

 protected:
  void Created() override;
};

}  // namespace eng
