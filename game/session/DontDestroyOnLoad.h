#pragma once

#include "engine/core/Component.h"

// Keeps its object (its whole tree, from the root) alive through every later scene load.
class DontDestroyOnLoad : public eng::Component {
 protected:
  void Created() override;
};
