#pragma once

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"

namespace levelcheck {

// What a play of a level stands on while it lives: stand-in platform services, a saved progress
// of its own in memory holding the level to play, the first hero chosen, and the game's log
// lines kept rather than printed. The progress of whoever runs the checker is left alone.
class PlayStage {
 public:
  explicit PlayStage(int level);
  ~PlayStage();
  PlayStage(const PlayStage&) = delete;
  PlayStage& operator=(const PlayStage&) = delete;

 private:
  std::unique_ptr<eng::Prefs> store_;
  eng::ScopedPrefs usingStore_;
  int character_;
  eng::StandInServices services_;
  eng::ScopedLogCapture log_;
};

}  // namespace levelcheck
