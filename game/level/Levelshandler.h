#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

// Activates the one level of the scene that the saved level number names.
class Levelshandler : public eng::Component {
 public:
  static inline eng::Handle<Levelshandler> Obj;
  // The level being played, 1-based; always within 1..number of levels once a scene has loaded.
  static inline int Levelnumber = 1;
  std::vector<eng::Handle<eng::Object>> Alllevels;  // entry i is level i + 1

  int NumberOfLevels() const { return int(Alllevels.size()); }
  // The level that a stored "LEVELSUNLOCK" of `stored` plays in a game of `count` levels. Past
  // the last level every level has been passed, and the game goes round again from level 1;
  // a number below 1 is damage and plays level 1 as well.
  static int LevelToPlay(int stored, int count);
  // Where the hero of the current level is placed when spawned.
  eng::Vec3 GetPlayerPosi() const;
  void HideLevel();

 protected:
  void Created() override;

 private:
  eng::Object* CurrentLevel() const;
};
