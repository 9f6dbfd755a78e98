#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/pieces/MoveThePin.h"

// The level's sliding pins, in the order they registered, and the undo of the last move.
class PinContrloller : public eng::Component {
 public:
  static inline eng::Handle<PinContrloller> instance;

  std::vector<eng::Handle<MoveThePin>> AllPins;

  // Returns the most recently moved pin to its place; what its move released stays released.
  void UndoLastmove();

 protected:
  void Created() override;
};
