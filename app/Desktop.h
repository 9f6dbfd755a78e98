#pragma once

#include "app/Options.h"

namespace eng {
class Runtime;
}

// Drives a run of the game frame by frame (autoplay): it loads the first scene and is told
// before and after every frame.
class FrameHook {
 public:
  virtual ~FrameHook() = default;
  virtual void Begin(eng::Runtime& runtime) = 0;
  virtual void BeforeFrame(eng::Runtime& runtime) = 0;
  virtual bool AfterFrame(eng::Runtime& runtime) = 0;  // false: the run is over
  virtual int Status() const = 0;
};

// Runs the game as the options say; returns the process exit status.
int RunGame(const Options& options, FrameHook* hook = nullptr);
