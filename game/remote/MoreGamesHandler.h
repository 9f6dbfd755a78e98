#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

// The more-games panel: one tile of another of the maker's games at a time, the next one at
// each opening, carrying on across launches.
class MoreGamesHandler : public eng::Component {
 public:
  static inline eng::Handle<MoreGamesHandler> instance;
  static inline const std::string kLastShownMGIndex = "LastShownMGIndex";

  // Set in the scene: the tiles, each with a raw image and a button.
  std::vector<eng::Handle<eng::Object>> MGList;
  bool IsCreatedMGList = false;
  int MgListCount = 0;

  void CreateMGList(int count);
  void Open();
  void SetMGList();
  void Close();
  void MGBtnClick(int index);

 protected:
  void Created() override;
  void Destroyed() override;
};
