#pragma once

#include "engine/core/Component.h"

namespace eng {
class Collider2D;
}

// A zone that gives the hero a reaction the first time it walks in (a cheer near the exit, a
// fright by a drop), then closes.
class SetPlayerAnimation : public eng::Component {
 public:
  enum class PlayerAnimType { Idle = 0, Scare = 1, Happy = 2, Finish = 3 };
  PlayerAnimType PlayerAnim = PlayerAnimType::Idle;

  static const char* AnimName(PlayerAnimType type);

  void TriggerEnter(eng::Collider2D& other) override;
};
