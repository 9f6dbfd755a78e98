#pragma once

#include <string>

#include "engine/core/Component.h"

// A like button without a reward: it shares the game's link and marks the first press.
class FBLikeNewHandler : public eng::Component {
 public:
  static inline const std::string kFBlikeEvent = "FBlikeEvent";
  void LikeBtnClick();
};
