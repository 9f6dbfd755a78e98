#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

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

  // Called once with true when the video was watched to its reward, false when it was cut short.
  using RewardVideoCallback = std::function<void(bool)>;
  using UpgradeUnlockCallback = std::function<void()>;

  static inline const std::string kVideoNotReady = "--------- Video not ready to display";

  // The request waiting for its video to end, or empty.
  RewardVideoCallback RewardSuccessEvent;

  // A page event: a page opening, a level starting or being left. `score` is ignored.
  virtual void RunActions(int CurrentPage, int LvlNo, int score);
  // The step before a level-complete button leaves the page; it continues at once.
  void CheckUpgradeUnlockPopup(int LvlNo, UpgradeUnlockCallback callback);
  // Shows one reward video; the callback gets its outcome. With no video ready a toast says so
  // and the callback is never called.
  void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback);
  // Asks the session manager for a reward video on behalf of `page` and hands the outcome to
  // `then` if the page still exists when the video ends; nothing without a session manager.
  static void ShowRewardVideoFor(eng::Component& page, RewardVideoCallback then);
  // A video has ended: hands the outcome to the waiting request, once.
  void VideoWatchedSuccessfully(bool isRewarded);

  static void ShowToast(const std::string& msg);

 protected:
  void Created() override;
  // Shows the video of the first advertising network that has one ready; false when none has.
  // No network is part of the game yet.
  virtual bool ShowReadyVideo();
};
