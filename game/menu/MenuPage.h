#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

// The menu-template start page with its play button.
class MenuPage : public eng::Component {
 public:
  eng::Handle<eng::Object> Levelselection;  // shown by the play button

  void Open();
  void Close();
  void StartGame();
};
