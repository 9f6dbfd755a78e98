#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/pieces/DragTheObject.h"

// The touch area of a turning piece, kept on its own object so it can be larger than the piece.
class MouseDetector : public eng::Component {
 public:
  eng::Handle<DragTheObject> main;

  void PointerDown() override;
};
