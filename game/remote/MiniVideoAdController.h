#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The place of the mini promotion video on the end pages. This game plays no promotion videos
// there, so it hides itself whenever it becomes active.
class MiniVideoAdController : public eng::Component {
 public:
  static inline eng::Handle<MiniVideoAdController> _instance;
  static MiniVideoAdController* Instance() { return _instance.get(); }

 protected:
  void Created() override;
  void Enabled() override;
};
