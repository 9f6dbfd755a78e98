#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture.h"

// The session manager: it lives in the start-up scene and outlives every later scene. At start
// it plays the splash, counts the session, opens the welcome page on a first run and loads the
// first game scene exactly once; for the rest of the session the pages talk to it (page events,
// the upgrade-unlock step, reward videos, the privacy and terms pages, toasts). Pages that find
// no `instance` skip what they would have asked of it.
class AdManager : public eng::Component {
 public:
  static inline eng::Handle<AdManager> instance;

  // Stored and passed as ints.
  enum PageType {
    Menu = 0, LvlSelection = 1, Upgrade = 2, InGame = 3, LC = 4, LF = 5, PreLF = 6,
    PLFToLF = 7, PLFToGame = 8, PauseReset = 9, LCPage = 10, LFPage = 11
  };
  enum class RewardType { WelcomeGift = 0, Coins = 1, DoubleCoins = 2, Resume = 3, WatchVideoAgain = 4, fullNitro = 5 };
  enum class RewardDescType { WelcomeGift = 0, WatchVideo = 1, Sharing = 2, Rating = 3, Notification = 4, Other = 5 };
  enum class GameCategory { Driving = 0, Simulation = 1, Action = 2, Racing = 3, Casual = 4, Tapping = 5, Match3 = 6, Other = 7 };
  enum class GameResolution { LandScape = 0, Portrait = 1 };

  // What the session manager asks of the parts that sit on top of it: the welcome page, the
  // web view's toast, the remote configuration and the reward operation. Each part fills in its
  // calls when it is created and clears them when it goes; an empty call is a part that is not
  // in the game, and the session manager does without it.
  struct SessionPartCalls {
    std::function<void()> OpenWelcomePage;
    std::function<void(const std::string&)> ShowToastMsg;
    std::function<bool()> IsXmlDataLoaded;
    std::function<bool()> IsWelcomePageShowing;
    std::function<void()> ShowMoreGames;
    std::function<void()> HideMoreGames;
    std::function<void(int, RewardDescType, RewardType)> AddCoins;
    std::function<void(bool)> VideoRewardCallback;
    // The engagement popups.
    std::function<void()> OpenRatePopUp;
    std::function<void()> CloseRatePopUp;
    std::function<void()> OpenSharePopUp;
    std::function<void()> OpenSocialBtns;
    std::function<void()> CloseSocialBtns;
    // Shares a link; `done` gets true once it has gone out.
    std::function<void(const std::string&, std::function<void(bool)>)> ShareLink;
    // The cross-promotion's menu ad with the picture at an index; false when that picture has
    // not arrived (nothing shows then).
    std::function<bool(int)> ShowMenuAd;
  };
  static inline SessionPartCalls Parts;

  // Called once with true when the video was watched to its reward, false when it was cut short.
  using RewardVideoCallback = std::function<void(bool)>;
  using UpgradeUnlockCallback = std::function<void()>;
  using RatePopupCallback = std::function<void()>;
  // A caller waiting for the rate popup to close, or empty.
  RatePopupCallback RateSuccessEvent;
  // The level-complete button waiting for the watch-video upgrade popup to close, or empty.
  UpgradeUnlockCallback UpgradeSuccessEvent;

  static inline const std::string kVideoNotReady = "--------- Video not ready to display";
  static inline const std::string kVideoNotReadyShort = "Video not ready to display";
  static inline const std::string kSessionCount = "SessionCount";
  static inline const std::string kLevelsPageNavigationCount = "LevelsPageNavigationCount";
  static inline const std::string kUpgradePageNavigationCount = "UpgradePageNavigationCount";
  static inline const std::string kMenuPageNavigationCount = "MenuPageNavigationCount";
  static inline const std::string kIsGotWelcomeGift = "IsGotWelcomeGift";
  static inline const std::string kLoadFirstScene = "LoadFirstScene";
  static inline const std::string kOpenMenuScene = "OpenMenuScene";
  static inline const std::string kIsRated = "IsRated";
  static inline const std::string kIsFBShared = "IsFBShared";
  static inline const std::string kTrue = "true";
  static inline const std::string kShowRatePopUp = "ShowRatePopUp";
  static inline const std::string kShowSharePopUp = "ShowSharePopUp";
  static inline const std::string kFacebookUsed = "FacebookUsed";
  static inline const std::string kYoutubeUsed = "YoutubeUsed";
  static inline const std::string kTwitterUsed = "TwitterUsed";
  static inline const std::string kInstagramUsed = "InstagramUsed";
  // Levels up to this one keep first-occurrence markers of their own.
  static constexpr int kLastMarkedLevel = 9;
  static constexpr float kEngagementRewardWait = 2.0f;
  static constexpr int kFirstGameScene = 1;
  // A returning player's wait before the first-scene call, and the routine's own first wait.
  static constexpr float kFirstSceneWait = 4.0f;
  static constexpr float kMenuSceneSettle = 1.0f;
  // The first-scene call once the configuration has been dealt with.
  static constexpr float kAfterConfigurationWait = 0.3f;

  // Set in the scene.
  // True on the start-up scene's manager. A level scene opened by itself (a development run, a
  // test) carries a copy without start-up that only serves its pages; once the start-up
  // scene's manager is alive, that copy switches itself off and goes.
  bool RunsStartUp = false;
  eng::Handle<eng::Object> Loading;    // overlay shown while the first game scene is prepared
  eng::Handle<eng::Object> Canvasobj;  // canvas whose children are the session popups
  GameCategory Game_Category = GameCategory::Casual;
  GameResolution Game_Resolution = GameResolution::Portrait;
  int WelcomeGiftReward = 0;
  int RewardToWatchAnotherVideo = 0;  // coins of the claim popup's extra video
  std::string SplashVideo;  // under the content folder; empty: no splash
  // The maker's hosts; settings. The configuration's default is the embedded documents.
  std::string ConfigurationHost = "embedded:remote/";
  std::string Privacypolicyurl = "https://www.quorbel.com/privacypolicynew.html";
  std::string Termofserviceurl = "https://www.quorbel.com/termsofservicenew.html";
  std::string MoreGamesUrl = "https://play.google.com/store/apps/dev?id=quorbel";
  std::string FacebookPageUrl = "https://www.facebook.com/quorbel";
  std::string YoutubeChannelUrl = "https://www.youtube.com/@quorbel";
  std::string TwitterPageUrl = "https://twitter.com/quorbel";
  std::string InstagramPageUrl = "https://www.instagram.com/quorbel";

  std::vector<eng::Handle<eng::Object>> Allpopups;
  int SessionCount = 0;
  bool IsMenuLoaded = false;  // the first game scene has been asked for; never cleared
  bool IsMenuadloaded = false;       // the menu-ad popup is up; timed popups hold their timers
  bool Sessionpopupopened = false;   // a session popup (daily reward, upgrade) opened this session
  std::string AllCommonUrl;  // filled from the host when created
  std::string MenuAdUrl;     // the category document, chosen from `Game_Category`
  float PopUpDelayTime = 1.0f;
  float menuAdDelay = 1.0f;
  int CurrentMenuAdIndex = -1;
  bool IsMenuAdOpenedInMenu = false, IsMenuAdOpenedInLvlSelection = false, IsMenuAdOpenedInUpgrade = false,
       IsMenuAdOpenedInLC = false, IsMenuAdOpenedInLF = false;

  // The values the remote configuration overwrites once it has been read; until then, and when
  // it cannot be read, these defaults hold.
  std::vector<int> RatingPopInLevels;
  std::vector<int> SharingPopInLevels;
  std::vector<int> Watchvideoupgradelevelcomplete;
  int RateCoins = 0;
  int ShareCoins = 0;
  int IsAppReviewOn = 0;
  // Network codes in the order requests use them; codes other than 2, 3 and 4 show nothing.
  std::vector<int> RotationVideoAdsList = {1, 2, 3};
  std::string RateDesc, ShareDesc;
  std::string ShareUrl = "https://www.quorbel.com/pinescape";
  int IsMoreGamesOn = 0;
  int IsMenuAdOnlyOnce = 1;
  std::vector<int> MenuAdInPages = {1, 0, 0, 0, 0};
  std::string MgLink, ExitLink;
  std::vector<std::string> MenuAdImgLink, MenuAdLinkTo, MgImgLinkList, MgLinkToList;
  // Promotion pictures in document order; an entry stays empty until its download succeeds.
  std::vector<std::shared_ptr<eng::Texture>> MenuAdTextures, MgImgList;
  // The short promotion videos of the level pages: addresses, store links, entries on disk.
  std::vector<std::string> MiniGameAdsVidoLinkList, MiniGameAdsLinkToList;
  std::vector<int> MiniGameAdsDownloadedIndexList;

  // A host setting that starts with this names a folder of the content instead (the embedded
  // documents a player without a network starts on).
  static inline const std::string kEmbeddedHost = "embedded:";
  // Set from the command line: the configuration host to use instead of the scene's.
  static inline std::string HostOverride;
  // `host` as an address: "embedded:remote/" becomes a file address in the content folder.
  std::string ResolveHost(const std::string& host) const;
  // Moves the menu-ad rotation to the next entry that holds a picture.
  void SetCurrentMenuAdIndex();
  // The more-games panel, for the controls of the scenes.
  // Loads the scene "PushController" when the game has one.
  void GoToPush();
  static inline const std::string kPushScene = "PushController";
  void ShowLCMoreGames();
  void HideLCMoreGames();

  // Reward videos. Each request takes the network at the next place of the rotation; each
  // network falls back on the others when it has nothing ready, and when none has, a toast says
  // so and the callback is never called.
  int VideoRewardCoins = 0;
  RewardType VideoRewardType = RewardType::Coins;
  int AdIndexAtVideoRAdsList = 0;
  // The request waiting for its video to end, or empty.
  RewardVideoCallback RewardSuccessEvent;

  // Start-up.
  // First-run branch: the welcome page until the player has accepted, else the first-scene call.
  void OpenWelcomePage();
  // Starts the first-scene routine unless the welcome page still waits or the scene was asked for.
  void LoadFirstScene();
  // Waits, then loads the first game scene unless another routine has already done so; the
  // caller starts it. `IsFromXml` only says who started it.
  eng::Routine OpenMenuScene(float waitTime, bool IsFromXml);
  // The welcome page has closed.
  void CheckWelcomepageClose();
  void OnSceneLoaded(const std::string& scene);
  void SetDefaultValues();
  // Clears what the video adapters switch on from the configuration.
  void SetInitialValues();
  // Back to the start of the rotation; with `IsGotXmlData` the configuration has been dealt
  // with (read, or not to be had): the networks it switched on are initialised and the
  // first-scene call moves up.
  void SetInitialAdIndex(bool IsGotXmlData);
  void setNextVideoAdIndex();
  // The category document of a game category; empty for a value outside the enumeration.
  static std::string CategoryDocument(GameCategory category);

  // A page event: a page opening, a level starting or being left. `score` is ignored.
  virtual void RunActions(int CurrentPage, int LvlNo, int score);
  // The rate-or-share decision after a completed level: true when a popup was scheduled.
  bool CheckAndDisplayPopUp(int LvlNo);
  void ShowRatePopUp();
  void ShowSharePopUp();
  void ShowRatePopWithCallback(int LvlNo, RatePopupCallback callback);
  bool CheckAndDisplayRatePopUp(int LvlNo);
  // The rate popup has closed: the waiting caller goes on, once.
  void RatePopupCheckDone();
  void ShowSocialBtns();
  void HideSocialBtns();
  // The store page that lists the maker's games.
  void ShowMoreGames();
  // Hides every session popup that is shown; the rate popup closes itself.
  void CloseAllactivepopups();
  bool Checkanyactivepopupmethod() const;

  // The maker's pages; each pays `rewardCoins` 2 s later when it is 1 or more.
  void FBLike(int rewardCoins);
  void YoutubeSubscribe(int rewardCoins);
  void TwitterFollow(int rewardCoins);
  void InstagramFollow(int rewardCoins);
  // Shares `ShareUrl`; the reward and `done` (true once shared) follow only a share that went out.
  void FacebookShare(int rewardCoins, std::function<void(bool)> done = nullptr);
  void ShareIT();

  // The step before a level-complete button leaves the page; it continues at once.
  void CheckUpgradeUnlockPopup(int LvlNo, UpgradeUnlockCallback callback);
  // The watch-video upgrade popup has closed: the waiting button goes on, once.
  void UpgradeUnlockPopupCheckDone();

  // Pays `coins` through the reward operation after `waitTime` seconds. Start it on the session
  // manager, which outlives the popup that asked, so that it completes when that popup closes.
  eng::Routine AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc);

  // Preloads the networks of the rotation that need it.
  void RequestRewardVideo();
  // Shows one reward video; the callback gets its outcome. Ignored while a video is on screen.
  void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback);
  // The same without a callback: a watched video pays `coins` when `type` is Coins.
  void ShowRewardVideo(int coins, RewardType type);
  // Asks the session manager for a reward video on behalf of `page` and hands the outcome to
  // `then` if the page still exists when the video ends; nothing without a session manager.
  static void ShowRewardVideoFor(eng::Component& page, RewardVideoCallback then);
  // A video has ended: hands the outcome to the waiting request, once.
  void VideoWatchedSuccessfully(bool isRewarded);

  void Privacypolicybuttonfunction();
  void Termsofserviceuttonfunction();

  static void ShowToast(const std::string& msg);
  static bool isWifi_OR_Data_Availble();

 protected:
  void Created() override;
  void Enabled() override;
  void Started() override;
  void Disabled() override;
  void Destroyed() override;

 private:
  void CountSession();
  static void StoreMarker(const std::string& key);
  static std::string LevelMarker(int LvlNo, const char* suffix, const std::string& later);
  // Page `page`'s menu ad when the configuration and the picture allow it; true when shown.
  bool ShowMenuAdOn(int page, bool& openedFlag, bool setFlag);
  // The popup asked for by name; waits while another session popup is on screen.
  void OpenWhenFree(const std::string& method, const std::function<void()>& open);
  void OpenSocialPage(const std::string& key, const std::string& url, int rewardCoins);
  void PayLater(int coins, RewardDescType desc);
  void CollectPopups();
  void ShowLoading(bool shown);
  // Calls the first game scene again after `delay` seconds.
  void RescheduleFirstScene(float delay);
  void ShowVideoAtRotation();
  void PayVideoReward(bool isRewarded);
  // The menu ad on page `page` (0 to 4) when the configuration asks for it and its picture is in.
  bool subscribed_ = false;
  bool listening_ = false;
};
