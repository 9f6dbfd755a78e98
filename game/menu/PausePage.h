#pragma once

#include "engine/core/Component.h"

// The pause page: while it is open the game's time stands still, so physics, animations,
// delayed calls and routines that run on scaled time all wait where they are.
class PausePage : public eng::Component {
 public:
  void Open();
  void Close();
  void ContinueTheGame();
  void Retry();
};
