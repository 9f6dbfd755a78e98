#pragma once

#include <functional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Picture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The page after a won level: pays the award, shows the progress through the group of five
// levels and leads on to the next level, the boss fight, a retry or the chest round. The
// stored level advances here, when the player leaves through next level or boss fight.
class Levelcompletehandler : public eng::Component {
 public:
  static inline eng::Handle<Levelcompletehandler> _instance;
  static Levelcompletehandler* Instance() { return _instance.get(); }
  // Opens the new-hero reveal, which belongs to the character roster: the reveal fills this in
  // when it is created and clears it when it goes. Empty: there is no reveal to open.
  static inline std::function<void()> OpenNewCharacterReveal;
  // The chest round and the boss-fight card, filled in the same way by the pages themselves.
  // Without a boss card the boss-fight button leads straight to the next level.
  static inline std::function<void()> OpenChestRound;
  static inline std::function<void()> OpenBossFight;
  eng::Handle<eng::Object> Nextbutton;
  eng::Handle<eng::Object> Bossfightbutton;  // instead of the next button on levels 4, 9, 14...
  eng::Handle<eng::Object> ChestBoxButton;   // shown at three keys
  eng::Handle<eng::Object> WatchVideoBtn;    // its animator starts a second after opening
  eng::Handle<eng::Object> Effect;
  eng::Handle<eng::Image> ChestBoxImg;  // filled by keys held over three
  eng::Handle<eng::Object> MiniVideo;
  eng::Handle<eng::Object> CongratulationsPage;  // after the last level; optional
  eng::Sprite Completedimg, Pendingimg, Nextlevelimg;
  std::vector<eng::Handle<eng::Image>> Alllevelimgs;  // four stages of the group of five
  eng::Handle<eng::Text> Levelnumbertext;
  eng::Handle<eng::Text> Rewardtext;
  std::vector<eng::Handle<eng::Object>> AllStars;
  eng::Handle<eng::Image> FillBar;
  std::vector<eng::Handle<eng::Animator>> AllButtons;  // attention animations
  bool Isvideowatched = false;  // a coin video was earned; paid in the next frame
  eng::Handle<eng::Text> Availablecoinstext;
  // The panel that slides in and the buttons that grow in after `Growdelay`; optional.
  eng::Handle<eng::Object> PopUp;
  std::vector<eng::Handle<eng::Object>> Growbuttons;
  float Growdelay = 0.6f;

  static constexpr int kLevelAward = 500;
  static constexpr int kVideoReward = 1000;
  static constexpr int kGroupSize = 5;

  void Open();
  void Close();
  void Checkavailablecoins();
  void Checkchestboxstatus();
  eng::Routine ShowStars();
  void ShowMiniAd();
  void RandomTween();
  void CheckNewCharacterUlock();
  void Nextbuttonfunc();
  void Bossfightbuttonfunc();
  void Retrybuttonfunc();
  // The more-games panel of the session manager, over the page.
  void MoreGamesbuttonfunc();
  void ResetLevel();
  void OpenChestBox();
  void Watchvideofunc();

  // Level n is the last of the scene (false when there is no level handler).
  static bool IsLastLevel();
  // Hides the HUD's skip button under an end page.
  static void HideHudSkipButton();
  // Leaves level `n` for the next one: unlocks it and makes it the level to play. After the
  // last level the next one is level 1.
  static void Unlocknextlevel(int n);
  // Loads the level scene behind the loading page.
  static void LoadLevelScene();
  // Slides `panel` in from above and grows `buttons` in after `delay`, as every popup does.
  static void SlideIn(eng::Object* panel, const std::vector<eng::Handle<eng::Object>>& buttons,
                      float delay);

 protected:
  void Created() override;
  void Enabled() override;
  void Frame() override;

 private:
  void Setup();
  void Leave(int levelAfter);
  void ShowCongratulationsAlone(bool alone);
  std::vector<eng::Handle<eng::Object>> hiddenForCongratulations_;
};
