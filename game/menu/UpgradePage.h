#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// The menu's roster: pages through a row of heroes one at a time, shows which are unlocked and
// prints the coin price of the others. Its play button leads to level selection for an unlocked
// hero.
class UpgradePage : public eng::Component {
 public:
  static inline const std::string kUnlock = "Unlock";
  static inline const std::string kLock = "Lock";

  std::vector<eng::Handle<eng::Object>> AllUpgrades;  // one per item, each with a button
  // The first-time state of each item: only the first is unlocked.
  std::array<std::string, 15> UpgradeLocks = FirstLocks();
  eng::Handle<eng::Text> PlayText;
  int Index = 0;  // the item shown
  // Optional: the lock badge shown over a locked item, and the play button, which only takes
  // presses (and only looks pressable) for an unlocked one.
  eng::Handle<eng::Object> Lockmark;
  eng::Handle<eng::Button> PlayButton;


  void Open();
  void Close();
  void Next();
  void Prev();
  void ShowLevelSelection();
  void ShowLevelselection();

  bool IsUnlocked(int item) const;

 private:
  static std::array<std::string, 15> FirstLocks();
  void AssignLocks();
  void ShowCurrent();
};
