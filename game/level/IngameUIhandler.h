#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The level's overlay and the hub between the hero and the end pages: the level number, the
// chest keys held, the skip, restart, settings and roster buttons, and the win sequence.
class IngameUIhandler : public eng::Component {
 public:
  eng::Handle<eng::Object> SkipButton;  // hidden on the last level
  static inline eng::Handle<IngameUIhandler> _instance;
  static IngameUIhandler* Instance() { return _instance.get(); }
  // Opens the character roster page, which fills this in when it is created and clears it when
  // it goes. Empty: there is no roster page to open.
  static inline std::function<void()> OpenUpgradePage;
  eng::Handle<eng::Object> KeySpawn;  // the key that flies into its slot on an award
  std::vector<eng::Handle<eng::Image>> Allkeys;  // slot i shows when more than i keys are held
  int Keycount = 0;
  std::vector<eng::Handle<eng::Image>> Allstars;
  eng::Handle<eng::Text> Currentlevelnumbertext;
  bool Isskiplevel = false;  // a skip video was earned; taken up in the next frame

  static constexpr int kMaxKeys = 3;
  static constexpr int kKeyEveryLevels = 3;
  static constexpr float kStarInterval = 0.5f;
  static constexpr float kKeyFlySeconds = 1.f;
  static constexpr float kKeyShowDelay = 0.1f;

  void Skiplevel();
  void ResetGame();
  void Showsettingspage();
  void Showupgradepage();
  void Showkeys();
  // The hero reached the exit: the win sequence.
  void ShowLevelCompletePage();
  // Reached by the delayed call of that name, 2 s after a death.
  void ShowLevelFailPage();
  void Showstars(int i);
  eng::Routine ShowStarsAndComplete();
  eng::Routine ShowKeyEffect();

 protected:
  void Created() override;
  void Started() override;
  void Frame() override;
};
