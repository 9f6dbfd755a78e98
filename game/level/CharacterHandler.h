#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

// Spawns the selected character's hero at the level's start, or swaps the live hero for
// another character in place, keeping its walk.
class CharacterHandler : public eng::Component {
 public:
  static inline eng::Handle<CharacterHandler> instance;
  std::vector<eng::Handle<eng::Object>> AllPlayers;  // entry i is character i + 1
  eng::Handle<eng::Object> Player;
  // What a swap hands from the old hero to the new one.
  eng::Vec3 playerPosi;
  eng::Handle<eng::Object> Parent;
  int Pathindexvalue = 0;
  float Assignspeedvalue = 0;
  std::vector<eng::Vec3> Path;

  static constexpr float kSpawnDelay = 0.1f;

  void CreatePlayer();

 protected:
  void Created() override;

 private:
  const eng::Object* SelectedTemplate() const;
  float cameraOffset = 0;
};
