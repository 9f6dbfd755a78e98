#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

// The session manager the pages talk to: page events, the upgrade-unlock step of the
// level-complete buttons and reward videos. It lives in the start-up scene and outlives every
// level scene; pages that find no `instance` skip what they would have asked of it.
class AdManager : public eng::Component {
 public:
  static inline eng::Handle<AdManager> instance;

  // Stored and passed as ints.
  enum PageType {
    Menu = 0, LvlSelection = 1, Upgrade = 2, InGame = 3, LC = 4, LF = 5, PreLF = 6,
    PLFToLF = 7, PLFToGame = 8, PauseReset = 9, LCPage = 10, LFPage = 11
  };

  using UpgradeUnlockCallback = std::function<void()>;
  // Which thank-you line the coin claim popup shows; stored and passed as an int.
  enum class RewardDescType { WelcomeGift = 0, WatchVideo = 1, Sharing = 2, Rating = 3, Notification = 4, Other = 5 };

  // Coins of the claim popup's extra video; set in the scene.
  int RewardToWatchAnotherVideo = 0;
  // A session popup (daily reward, watch-video upgrade) has opened this session.
  bool Sessionpopupopened = false;
  // The menu-ad popup is up; timed popups hold their timers meanwhile.
  bool IsMenuadloaded = false;
  // The level-complete button waiting for the watch-video upgrade popup to close, or empty.
  UpgradeUnlockCallback UpgradeSuccessEvent;

  // A page event: a page opening, a level starting or being left. `score` is ignored.
  virtual void RunActions(int CurrentPage, int LvlNo, int score);
  // The step before a level-complete button leaves the page; it continues at once.
  void CheckUpgradeUnlockPopup(int LvlNo, UpgradeUnlockCallback callback);
  // The watch-video upgrade popup has closed: the waiting button goes on, once.
  void UpgradeUnlockPopupCheckDone();

  // Pays `coins` through the reward operation after `waitTime` seconds. Start it on the session
  // manager, which outlives the popup that asked, so that it completes when that popup closes.
  eng::Routine AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc);

  // Reward videos. Each request takes the network at the next place of the rotation; each
  // network falls back on the others when it has nothing ready, and when none has, a toast says
  // so and the callback is never called.

  // What a reward is; stored and passed as an int.
  enum class RewardType { WelcomeGift = 0, Coins = 1, DoubleCoins = 2, Resume = 3, WatchVideoAgain = 4, fullNitro = 5 };
  // Called once with true when the video was watched to its reward, false when it was cut short.
  using RewardVideoCallback = std::function<void(bool)>;

  static inline const std::string kVideoNotReady = "--------- Video not ready to display";
  static inline const std::string kVideoNotReadyShort = "Video not ready to display";

  // Network codes in the order requests use them; codes other than 2, 3 and 4 show nothing.
  std::vector<int> RotationVideoAdsList{1, 2, 3};
  int AdIndexAtVideoRAdsList = 0;
  // The request waiting for its video to end, or empty.
  RewardVideoCallback RewardSuccessEvent;
  int VideoRewardCoins = 0;
  RewardType VideoRewardType = RewardType::Coins;

  // Back to the start of the rotation; with the configuration read, the networks it switched
  // on are initialised and the first scene is called again shortly.
  void SetInitialAdIndex(bool IsGotXmlData);
  void setNextVideoAdIndex();
  // Preloads the networks of the rotation that need it.
  void RequestRewardVideo();
  // Shows one reward video; the callback gets its outcome. Ignored while a video is on screen.
  void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback);
  // The same without a callback: a watched video pays `coins` when `type` is Coins.
  void ShowRewardVideo(int coins, RewardType type);
  // A video has ended: hands the outcome to the waiting request, once.
  void VideoWatchedSuccessfully(bool isRewarded);

  static void ShowToast(const std::string& msg);

 protected:
  void Created() override;

 private:
  // Start-up's: calls the first game scene again after `delay` seconds.
  void RescheduleFirstScene(float delay);
  void ShowVideoAtRotation();
  void PayVideoReward(bool isRewarded);
};
