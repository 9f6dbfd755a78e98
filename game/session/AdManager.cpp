/*
 * Runs the session around the game: start-up and the first scene, page events, menu ads, rating
 * and share popups, engagement rewards and the rotation of reward videos. Popups and reward code
 * are reached through function slots in Parts, which may be empty. Page events enter through
 * RunActions. A reward video goes from ShowVideoAtRotation to a network handler, and
 * VideoWatchedSuccessfully passes its result to the waiting callback or to the coin reward.
 * Start-up hangs on the stored welcome-gift key: without it LoadFirstScene goes no further.
 */
#include "game/session/AdManager.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <utility>

#include "engine/core/ContentDir.h"
#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdl/FullscreenVideo.h"
#include "game/core/Settingspagehandler.h"
#include "game/core/StoreManager.h"
#include "game/core/UpdateMyCoins.h"
#include "game/session/AllAdsHandler.h"
#include "game/session/FacebookAdHandler.h"
#include "game/session/Firebasesetup.h"

namespace {

const std::string kConfigurationFolder = "ads2018/";
const std::string kCommonDocument = "allcomman.xml";
const std::string kLinkFailed = "The page could not be opened";

bool Contains(const std::vector<int>& levels, int level) { return std::ranges::find(levels, level) != levels.end(); }

// These flags are stored as text, so a missing key or any text other than kTrue counts as not
// done.
bool IsTrue(const std::string& key) { return eng::prefs().GetString(key, "false") == AdManager::kTrue; }

void OpenPage(const std::string& what, const std::string& url) {
  eng::Log(what + " button click url=" + url);
  if (!eng::services().links->Open(url)) AdManager::ShowToast(kLinkFailed);
}

}  // namespace

PE_COMPONENT(AdManager, eng::Component) {
  t.Field("RunsStartUp", &AdManager::RunsStartUp);
  t.Field("Loading", &AdManager::Loading);
  t.Field("Canvasobj", &AdManager::Canvasobj);
  t.Field("Game_Category", &AdManager::Game_Category);
  t.Field("Game_Resolution", &AdManager::Game_Resolution);
  t.Field("WelcomeGiftReward", &AdManager::WelcomeGiftReward);
  t.Field("RewardToWatchAnotherVideo", &AdManager::RewardToWatchAnotherVideo);
  t.Field("SplashVideo", &AdManager::SplashVideo);
  t.Field("ConfigurationHost", &AdManager::ConfigurationHost);
  t.Field("Privacypolicyurl", &AdManager::Privacypolicyurl);
  t.Field("Termofserviceurl", &AdManager::Termofserviceurl);
  t.Field("ShareUrl", &AdManager::ShareUrl);
  t.Field("MoreGamesUrl", &AdManager::MoreGamesUrl);
  t.Field("FacebookPageUrl", &AdManager::FacebookPageUrl);
  t.Field("YoutubeChannelUrl", &AdManager::YoutubeChannelUrl);
  t.Field("TwitterPageUrl", &AdManager::TwitterPageUrl);
  t.Field("InstagramPageUrl", &AdManager::InstagramPageUrl);
  t.Field("PopUpDelayTime", &AdManager::PopUpDelayTime);
  t.Field("RatingPopInLevels", &AdManager::RatingPopInLevels);
  t.Field("SharingPopInLevels", &AdManager::SharingPopInLevels);
  t.Field("RateCoins", &AdManager::RateCoins);
  t.Field("ShareCoins", &AdManager::ShareCoins);
  t.Field("IsAppReviewOn", &AdManager::IsAppReviewOn);
  t.Field("IsMenuAdOnlyOnce", &AdManager::IsMenuAdOnlyOnce);
  t.Field("MenuAdInPages", &AdManager::MenuAdInPages);
  t.Field("RotationVideoAdsList", &AdManager::RotationVideoAdsList);
  t.Field("Sessionpopupopened", &AdManager::Sessionpopupopened);
  t.Field("IsMenuadloaded", &AdManager::IsMenuadloaded);
  t.Method("UpgradeUnlockPopupCheckDone", &AdManager::UpgradeUnlockPopupCheckDone);
  t.Method("OpenWelcomePage", &AdManager::OpenWelcomePage);
  t.Method(AdManager::kLoadFirstScene, &AdManager::LoadFirstScene);
  t.Method("CheckWelcomepageClose", &AdManager::CheckWelcomepageClose);
  t.Method("SetDefaultValues", &AdManager::SetDefaultValues);
  t.Method("SetInitialValues", &AdManager::SetInitialValues);
  t.Method("SetInitialAdIndex", &AdManager::SetInitialAdIndex);
  t.Method("ShowLCMoreGames", &AdManager::ShowLCMoreGames);
  t.Method("HideLCMoreGames", &AdManager::HideLCMoreGames);
  t.Method("Privacypolicybuttonfunction", &AdManager::Privacypolicybuttonfunction);
  t.Method("Termsofserviceuttonfunction", &AdManager::Termsofserviceuttonfunction);
  t.Method(AdManager::kShowRatePopUp, &AdManager::ShowRatePopUp);
  t.Method(AdManager::kShowSharePopUp, &AdManager::ShowSharePopUp);
  t.Method("ShowSocialBtns", &AdManager::ShowSocialBtns);
  t.Method("HideSocialBtns", &AdManager::HideSocialBtns);
  t.Method("ShowMoreGames", &AdManager::ShowMoreGames);
  t.Method("ShareIT", &AdManager::ShareIT);
  t.Method("CloseAllactivepopups", &AdManager::CloseAllactivepopups);
  t.Method("GoToPush", &AdManager::GoToPush);
}

std::string AdManager::CategoryDocument(GameCategory category) {
  switch (category) {
    case GameCategory::Driving: return "Driving.xml";
    case GameCategory::Simulation: return "Simulation.xml";
    case GameCategory::Action: return "Action.xml";
    case GameCategory::Racing: return "Racing.xml";
    case GameCategory::Casual: return "Casual.xml";
    case GameCategory::Tapping: return "Tapping.xml";
    case GameCategory::Match3: return "Match3.xml";
    case GameCategory::Other: return "Innovative.xml";
  }
  // Reached only by a value outside the enumeration. The empty name makes Created leave MenuAdUrl
  // empty instead of pointing at a folder.
  return {};
}

void AdManager::Created() {
  if (AdManager* serving = instance.get(); serving && serving != this) {
    // A level scene's copy, and the start-up scene's manager has come through the load: that
    // one keeps serving. Switched off now, the copy's other components never start.
    object().SetActive(false);
    world().Destroy(&object());
    return;
  }
  instance = this;
  SetDefaultValues();
  // A non-empty HostOverride wins over the host set in the scene. The parts are joined without
  // adding a slash, so the host must end with one: host H gives H followed by
  // ads2018/allcomman.xml.
  const std::string host = ResolveHost(HostOverride.empty() ? ConfigurationHost : HostOverride);
  AllCommonUrl = host + kConfigurationFolder + kCommonDocument;
  const std::string category = CategoryDocument(Game_Category);
  MenuAdUrl = category.empty() ? std::string() : host + kConfigurationFolder + category;
  // The slots look the manager up when they are called rather than capturing this one, so they do
  // nothing once the instance is gone.
  Settingspagehandler::SessionManager.Privacypolicybuttonfunction = [] {
    if (AdManager* ads = instance.get()) ads->Privacypolicybuttonfunction();
  };
  Settingspagehandler::SessionManager.ShowRatePopUp = [] {
    if (AdManager* ads = instance.get()) ads->ShowRatePopUp();
  };
  if (!RunsStartUp) {
    // Already in a game scene: there is no first scene to load.
    IsMenuLoaded = true;
    return;
  }
  // A splash that cannot be played is skipped with the player's one log line; start-up goes on.
  if (!SplashVideo.empty()) eng::PlayFullscreenVideo(SplashVideo);
  eng::services().app->KeepScreenAwake(true);
  if (auto* scenes = world().Get<eng::SceneManager>()) {
    scenes->OnSceneLoaded(*this, [this](const std::string& scene) {
      if (listening_) OnSceneLoaded(scene);
    });
    // Enabled copies this flag into listening_, so scene news is acted on only after an enable
    // that follows the subscription. Disabling mutes the listener without removing it.
    subscribed_ = true;
  }
}

void AdManager::Enabled() { listening_ = subscribed_; }

void AdManager::Disabled() { listening_ = false; }

void AdManager::Destroyed() {
  // A duplicate that Created turned away also ends here, and it must not empty the slots of the
  // manager still serving.
  if (instance.get() != this) return;
  Settingspagehandler::SessionManager.Privacypolicybuttonfunction = nullptr;
  Settingspagehandler::SessionManager.ShowRatePopUp = nullptr;
}

void AdManager::Started() {
  // A manager placed in a game scene sets up the ads and stops: it shows no loading overlay or
  // welcome page and does not count a session.
  if (!RunsStartUp) {
    SetInitialAdIndex(false);
    SetInitialValues();
    return;
  }
  // The overlay goes up before OpenWelcomePage because that method takes it down again when the
  // welcome page is due. The other order would leave the overlay over the page.
  ShowLoading(true);
  OpenWelcomePage();
  CountSession();
  object().name = "AdManager";
  SetInitialAdIndex(false);
  SetInitialValues();
  CollectPopups();
  eng::prefs().SetInt(kLevelsPageNavigationCount, 0);
  eng::prefs().SetInt(kUpgradePageNavigationCount, 0);
}

void AdManager::CountSession() {
  eng::Prefs& prefs = eng::prefs();
  // A value that is not a number reads as the default, and the store says so in the log.
  int previous = prefs.GetInt(kSessionCount, 0);
  if (previous < 0) {
    eng::LogWarning("start-up: the stored \"" + kSessionCount + "\" is " + std::to_string(previous) +
                    ", not a count of sessions; counting from 0 again");
    previous = 0;
  }
  // At the largest int the count stays put, because one more would overflow, which is undefined
  // for signed integers.
  if (previous < std::numeric_limits<int>::max()) ++previous;
  eng::prefs().SetInt(kSessionCount, previous);
  SessionCount = eng::prefs().GetInt(kSessionCount, previous);
}

void AdManager::CollectPopups() {
  Allpopups.clear();
  eng::Object* canvas = Canvasobj.get();
  if (!canvas) return;
  // The canvas's last three children are not popups.
  const size_t count = canvas->ChildCount();
  // Written as i + 3 < count because count is unsigned: with two children, count - 3 would wrap to
  // a huge number. Five children give popups 0 and 1; three or fewer give none.
  for (size_t i = 0; i + 3 < count; ++i) Allpopups.emplace_back(canvas->Child(i));
}

void AdManager::ShowLoading(bool shown) {
  if (eng::Object* overlay = Loading.get()) overlay->SetActive(shown);
}

void AdManager::OpenWelcomePage() {
  // The key's presence decides, not its value. When it is there the first scene is scheduled; when
  // it is not, nothing is scheduled and start-up goes on from CheckWelcomepageClose.
  if (eng::prefs().HasKey(kIsGotWelcomeGift)) {
    CancelInvoke(kLoadFirstScene);
    Invoke(kLoadFirstScene, kFirstSceneWait);
    return;
  }
  ShowLoading(false);
  if (Parts.OpenWelcomePage) Parts.OpenWelcomePage();
}

void AdManager::LoadFirstScene() {
  // The overlay comes down first, so both early returns leave the screen uncovered. It goes up
  // again just when the scene is really going to load.
  ShowLoading(false);
  if (!eng::prefs().HasKey(kIsGotWelcomeGift)) return;
  if (IsMenuLoaded) return;
  ShowLoading(true);
  StartRoutine(OpenMenuScene(kFirstSceneWait, false));
}

// More than one of these routines can be waiting at a time, so the flag is checked after both
// waits and set before the load. The first to get through loads the scene and the others end.
eng::Routine AdManager::OpenMenuScene(float waitTime, bool /*IsFromXml*/) {
  co_await eng::WaitSeconds{waitTime};
  if (IsMenuLoaded) co_return;
  CancelInvoke(kOpenMenuScene);
  co_await eng::WaitSeconds{kMenuSceneSettle};
  if (IsMenuLoaded) co_return;
  IsMenuLoaded = true;
  if (auto* scenes = world().Get<eng::SceneManager>()) scenes->LoadScene(kFirstGameScene);
}

void AdManager::CheckWelcomepageClose() {
  // The welcome page can close without the player's consent (its gift button): it opens again,
  // since the first game scene waits for that consent and nothing else would be on screen.
  if (!eng::prefs().HasKey(kIsGotWelcomeGift)) {
    OpenWelcomePage();
    return;
  }
  // With the configuration already in, the scheduled wait is skipped. Otherwise the call is
  // scheduled, and SetInitialAdIndex replaces that wait with its own when the configuration
  // arrives.
  if (Parts.IsXmlDataLoaded && Parts.IsXmlDataLoaded()) {
    CancelInvoke(kLoadFirstScene);
    LoadFirstScene();
    return;
  }
  ShowLoading(true);
  CancelInvoke(kLoadFirstScene);
  Invoke(kLoadFirstScene, kFirstSceneWait);
}

void AdManager::OnSceneLoaded(const std::string& scene) {
  auto* scenes = world().Get<eng::SceneManager>();
  // Other scenes leave the overlay as it is; only the first game scene ends start-up's loading
  // display.
  if (scenes && scenes->BuildIndexOf(scene) == kFirstGameScene) ShowLoading(false);
}

void AdManager::SetInitialValues() {
  if (AllAdsHandler* all = AllAdsHandler::instance.get()) all->IsFBAdsOn = 0;
}

std::string AdManager::ResolveHost(const std::string& host) const {
  // Searching backwards from position 0 tests for a prefix, so a host that merely contains the
  // marker further on is returned unchanged.
  if (host.rfind(kEmbeddedHost, 0) != 0) return host;
  std::filesystem::path root = eng::ContentDir();
  if (auto* scenes = world().Get<eng::SceneManager>()) root = scenes->loader().root();
  return "file://" + std::filesystem::absolute(root).string() + "/" + host.substr(kEmbeddedHost.size());
}

void AdManager::SetCurrentMenuAdIndex() {
  const int count = int(MenuAdTextures.size());
  // Guarantees that the loop below ends: it goes round the list until it meets a picture, and with
  // none it would never stop.
  if (std::ranges::none_of(MenuAdTextures, [](const auto& t) { return t != nullptr; })) return;
  // Steps to the next picture, wrapping at the end and passing over empty places. With three
  // places and the middle one empty, index 0 moves to 1, then on to 2, and the next call wraps to
  // 0.
  CurrentMenuAdIndex = CurrentMenuAdIndex + 1 >= count ? 0 : CurrentMenuAdIndex + 1;
  while (!MenuAdTextures[std::size_t(CurrentMenuAdIndex)]) {
    eng::Log("MenuAdTexture null");
    CurrentMenuAdIndex = CurrentMenuAdIndex + 1 >= count ? 0 : CurrentMenuAdIndex + 1;
  }
  eng::Log("CurrentMenuAdIndex=" + std::to_string(CurrentMenuAdIndex));
}

void AdManager::SetDefaultValues() {
  // Minus one means that no picture has been chosen; ShowMenuAdOn shows nothing until
  // SetCurrentMenuAdIndex has found one.
  CurrentMenuAdIndex = -1;
  IsMoreGamesOn = 0;
  Sessionpopupopened = false;
}

// The first argument of ShowMenuAdOn is a position in MenuAdInPages, not the page value switched
// on. In the menu, level selection and upgrade pages an ad is marked as shown only if
// IsMenuAdOnlyOnce is 1; the level-complete and level-failed pages mark it regardless. Analytics
// hears of the event in every case, unknown pages included.
void AdManager::RunActions(int CurrentPage, int LvlNo, int /*score*/) {
  switch (CurrentPage) {
    case Menu:
      ShowMenuAdOn(0, IsMenuAdOpenedInMenu, IsMenuAdOnlyOnce == 1);
      RequestRewardVideo();
      StoreMarker("MenuEvent");
      break;
    case LvlSelection:
      RequestRewardVideo();
      ShowMenuAdOn(1, IsMenuAdOpenedInLvlSelection, IsMenuAdOnlyOnce == 1);
      StoreMarker("LevelSelectionEvent");
      break;
    case Upgrade:
      RequestRewardVideo();
      ShowMenuAdOn(2, IsMenuAdOpenedInUpgrade, IsMenuAdOnlyOnce == 1);
      StoreMarker("UpgradeEvent");
      break;
    case InGame:
      RequestRewardVideo();
      StoreMarker(LevelMarker(LvlNo, "_Start", "StartEvent"));
      break;
    case LC:
      CheckAndDisplayPopUp(LvlNo);
      break;
    case LCPage:
      StoreMarker(LevelMarker(LvlNo, "_Complete", "CompleteEvent"));
      ShowMenuAdOn(3, IsMenuAdOpenedInLC, true);
      break;
    case LFPage:
      StoreMarker(LevelMarker(LvlNo, "_Fail", "FailEvent"));
      ShowMenuAdOn(4, IsMenuAdOpenedInLF, true);
      break;
    default:
      break;
  }
  if (Firebasesetup* analytics = Firebasesetup::Instance()) analytics->SetGameAnalyticsEvent(CurrentPage, LvlNo);
}

void AdManager::StoreMarker(const std::string& key) {
  // A marker is written the first time and then left alone, so repeating a level or page does not
  // touch the store.
  if (!eng::prefs().HasKey(key)) eng::prefs().SetInt(key, 1);
}

std::string AdManager::LevelMarker(int LvlNo, const char* suffix, const std::string& later) {
  // Level numbers below 1 never come from a level; they count with the later levels.
  if (LvlNo >= 1 && LvlNo <= kLastMarkedLevel) return std::to_string(LvlNo) + suffix;
  return later;
}

bool AdManager::ShowMenuAdOn(int page, bool& openedFlag, bool setFlag) {
  // A page beyond the end of the list counts as switched off, so a short list from the scene is
  // allowed. There is no lower check: callers must pass 0 or more.
  if (page >= int(MenuAdInPages.size()) || MenuAdInPages[std::size_t(page)] != 1) return false;
  if (CurrentMenuAdIndex == -1 || openedFlag || !Parts.ShowMenuAd) return false;
  // A picture that has not arrived leaves the flag alone, so a later event can still show it.
  if (!Parts.ShowMenuAd(CurrentMenuAdIndex)) return false;
  if (setFlag) openedFlag = true;
  return true;
}

bool AdManager::CheckAndDisplayPopUp(int LvlNo) {
  const float delay = std::max(0.0f, PopUpDelayTime);
  // Rating comes first, and sharing is considered just when rating does not apply, so one call
  // schedules one popup at most. This path needs IsAppReviewOn to be 1, while
  // CheckAndDisplayRatePopUp needs 0, so the two do not both ask for a rating under the same
  // setting.
  if (IsAppReviewOn == 1 && isWifi_OR_Data_Availble() && Contains(RatingPopInLevels, LvlNo) && !IsTrue(kIsRated)) {
    Invoke(kShowRatePopUp, delay);
    return true;
  }
  if (isWifi_OR_Data_Availble() && Contains(SharingPopInLevels, LvlNo) && !IsTrue(kIsFBShared)) {
    Invoke(kShowSharePopUp, delay);
    return true;
  }
  return false;
}

void AdManager::OpenWhenFree(const std::string& method, const std::function<void()>& open) {
  if (!open) return;
  // Never over another session popup: the player finishes that one first.
  if (Checkanyactivepopupmethod()) {
    CancelInvoke(method);
    // The retry comes back through the same public method and checks again. The floor of 0.1
    // seconds keeps a zero delay from retrying without pause, and the cancel above keeps a single
    // retry pending.
    Invoke(method, std::max(0.1f, PopUpDelayTime));
    return;
  }
  open();
}

void AdManager::ShowRatePopUp() { OpenWhenFree(kShowRatePopUp, Parts.OpenRatePopUp); }

void AdManager::ShowSharePopUp() { OpenWhenFree(kShowSharePopUp, Parts.OpenSharePopUp); }

void AdManager::ShowRatePopWithCallback(int LvlNo, RatePopupCallback callback) {
  // Stored before the check, because the check calls it straight away when no popup is due. When
  // one is due, it waits for RatePopupCheckDone.
  RateSuccessEvent = std::move(callback);
  CheckAndDisplayRatePopUp(LvlNo);
}

bool AdManager::CheckAndDisplayRatePopUp(int LvlNo) {
  if (isWifi_OR_Data_Availble() && Contains(RatingPopInLevels, LvlNo) && !IsTrue(kIsRated) && IsAppReviewOn == 0) {
    Invoke(kShowRatePopUp, std::max(0.0f, PopUpDelayTime));
    return true;
  }
  RatePopupCheckDone();
  return false;
}

void AdManager::RatePopupCheckDone() {
  if (!RateSuccessEvent) return;
  // Emptied before the call, so a callback that stores a new one does not have it wiped
  // afterwards, and a second report of the same popup does nothing.
  RatePopupCallback callback = std::exchange(RateSuccessEvent, nullptr);
  callback();
}

void AdManager::ShowSocialBtns() {
  if (Parts.OpenSocialBtns) Parts.OpenSocialBtns();
}

void AdManager::HideSocialBtns() {
  if (Parts.CloseSocialBtns) Parts.CloseSocialBtns();
}

void AdManager::ShowMoreGames() { OpenPage("moregames", MoreGamesUrl); }

void AdManager::CloseAllactivepopups() {
  for (auto& popup : Allpopups)
    if (eng::Object* shown = popup.get(); shown && shown->activeSelf()) shown->SetActive(false);
  // The rating popup is closed through its slot as well as by the loop over the collected canvas
  // children.
  if (Parts.CloseRatePopUp) Parts.CloseRatePopUp();
}

bool AdManager::Checkanyactivepopupmethod() const {
  return std::ranges::any_of(Allpopups, [](const eng::Handle<eng::Object>& popup) {
    // A popup that has been destroyed gives a null handle and counts as closed, so it cannot hold
    // up a waiting one.
    return popup.get() && popup->activeSelf();
  });
}

void AdManager::PayLater(int coins, RewardDescType desc) {
  // Zero and negative amounts start no routine, so an engagement without a reward opens no claim
  // popup.
  if (coins >= 1) StartRoutine(AddCoinsWithDelay(kEngagementRewardWait, coins, desc));
}

void AdManager::OpenSocialPage(const std::string& key, const std::string& url, int rewardCoins) {
  OpenPage("social", url);
  eng::prefs().SetString(key, kTrue);
  PayLater(rewardCoins, RewardDescType::Sharing);
}

void AdManager::FBLike(int rewardCoins) { OpenSocialPage(kFacebookUsed, FacebookPageUrl, rewardCoins); }

void AdManager::YoutubeSubscribe(int rewardCoins) { OpenSocialPage(kYoutubeUsed, YoutubeChannelUrl, rewardCoins); }

void AdManager::TwitterFollow(int rewardCoins) { OpenSocialPage(kTwitterUsed, TwitterPageUrl, rewardCoins); }

void AdManager::InstagramFollow(int rewardCoins) { OpenSocialPage(kInstagramUsed, InstagramPageUrl, rewardCoins); }

void AdManager::FacebookShare(int rewardCoins, std::function<void(bool)> done) {
  if (!Parts.ShareLink) {
    // Without a share slot the caller still gets an answer, so a page waiting for the result is
    // not left hanging.
    if (done) done(false);
    return;
  }
  // Sharing may finish after this manager is gone. The handle then gives null and no coins are
  // paid, but the caller is still told the result.
  eng::Handle<AdManager> self(this);
  Parts.ShareLink(ShareUrl, [self, rewardCoins, done = std::move(done)](bool shared) {
    AdManager* ads = self.get();
    if (shared && ads) ads->PayLater(rewardCoins, RewardDescType::Sharing);
    if (done) done(shared);
  });
}

void AdManager::ShareIT() {
  // The null callback makes this a plain share: no coins and no report.
  if (Parts.ShareLink) Parts.ShareLink(ShareUrl, nullptr);
}

void AdManager::GoToPush() {
  auto* scenes = world().Get<eng::SceneManager>();
  // The push scene is not among this game's scenes: nothing is left for it, and the game stays
  // where it is rather than trying to load what is not there.
  if (!scenes || scenes->BuildIndexOf(kPushScene) < 0) {
    eng::LogWarning("session: there is no scene \"" + kPushScene + "\" to open");
    return;
  }
  scenes->LoadScene(kPushScene);
}

void AdManager::ShowLCMoreGames() {
  if (Parts.ShowMoreGames) Parts.ShowMoreGames();
}

void AdManager::HideLCMoreGames() {
  if (Parts.HideMoreGames) Parts.HideMoreGames();
}

void AdManager::CheckUpgradeUnlockPopup(int /*LvlNo*/, UpgradeUnlockCallback callback) {
  // Any continuation still stored is replaced, and the new one runs at once, before this method
  // returns. The level number plays no part.
  UpgradeSuccessEvent = std::move(callback);
  UpgradeUnlockPopupCheckDone();
}

void AdManager::UpgradeUnlockPopupCheckDone() {
  if (!UpgradeSuccessEvent) return;
  // Cleared before the call: the button it continues may load a scene or ask again.
  UpgradeUnlockCallback callback = std::exchange(UpgradeSuccessEvent, nullptr);
  callback();
}

eng::Routine AdManager::AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc) {
  co_await eng::WaitSeconds{waitTime};
  // The slot is read after the wait, so a reward handler created meanwhile is used. The fallback
  // credits the wallet without a claim popup.
  if (Parts.AddCoins)
    Parts.AddCoins(coins, TypeofDesc, RewardType::Coins);
  else
    StoreManager::ADDCOINS(coins);
}

// Reward videos.

void AdManager::SetInitialAdIndex(bool IsGotXmlData) {
  // Starting one before the list and stepping forward gives 0. An empty list also ends at 0, which
  // is why ShowVideoAtRotation checks the list's size separately.
  AdIndexAtVideoRAdsList = -1;
  setNextVideoAdIndex();
  AllAdsHandler* all = AllAdsHandler::instance.get();
  if (all) all->IsEnableTovraReward = std::ranges::count(RotationVideoAdsList, 3) > 0;
  if (RotationVideoAdsList.empty()) eng::LogWarning("reward videos: RotationVideoAdsList is empty, no video can show");
  for (int code : RotationVideoAdsList)
    if (code != 1 && (code < 2 || code > 4))
      eng::LogWarning("reward videos: RotationVideoAdsList has " + std::to_string(code) +
                      ", which names no network (2, 3 or 4); requests at its place show nothing");
  if (!IsGotXmlData) return;
  if (all) all->InitAdTypes();
  // Replaces the pending first-scene call with one timed from the configuration's arrival.
  // LoadFirstScene still checks the welcome-gift key and whether the menu is already loaded.
  RescheduleFirstScene(kAfterConfigurationWait);
}

void AdManager::setNextVideoAdIndex() {
  ++AdIndexAtVideoRAdsList;
  if (AdIndexAtVideoRAdsList >= int(RotationVideoAdsList.size())) AdIndexAtVideoRAdsList = 0;
}

void AdManager::RequestRewardVideo() {
  // Asks for videos ahead of time for codes 2 and 4; code 3 gets no request in this loop. A code
  // listed twice is requested twice.
  for (int code : RotationVideoAdsList) {
    if (code == 2) {
      AllAdsHandler* all = AllAdsHandler::instance.get();
      if (!all) {
        eng::LogError("reward videos: no AllAdsHandler to load network 2 with");
        return;
      }
      all->RequestAdmobRewardBasedVideo();
    } else if (code == 4) {
      FacebookAdHandler* fb = FacebookAdHandler::instance.get();
      if (!fb) {
        eng::LogError("reward videos: no FacebookAdHandler to load network 4 with");
        return;
      }
      fb->LoadFBRewardedVideo();
    }
  }
}

// A request while a video is on screen is ignored whole: it neither takes over the callback of
// the video on screen nor moves the rotation on.
void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
  AllAdsHandler* all = AllAdsHandler::instance.get();
  if (all && all->IsRewardVideoRequested) return;
  RewardSuccessEvent = std::move(SuccessCallback);
  ShowVideoAtRotation();
}

void AdManager::ShowRewardVideo(int coins, RewardType type) {
  AllAdsHandler* all = AllAdsHandler::instance.get();
  if (all && all->IsRewardVideoRequested) return;
  // Kept until the video ends, when the reward is worked out from these two fields. They are
  // written after the check above so that a request during a running video cannot change what that
  // video pays.
  VideoRewardCoins = coins;
  VideoRewardType = type;
  ShowVideoAtRotation();
}

void AdManager::ShowVideoAtRotation() {
  int count = int(RotationVideoAdsList.size());
  if (AdIndexAtVideoRAdsList < 0 || count == 0) return;
  // The configuration may have shortened the list since the index was set.
  if (AdIndexAtVideoRAdsList >= count) AdIndexAtVideoRAdsList = 0;
  int code = RotationVideoAdsList[std::size_t(AdIndexAtVideoRAdsList)];
  AllAdsHandler* all = AllAdsHandler::instance.get();
  FacebookAdHandler* fb = FacebookAdHandler::instance.get();
  // Handled before the branches for 2 and 3, which use the handler without checking it again.
  if ((code == 2 || code == 3) && !all) {
    ShowToast(code == 2 ? kVideoNotReady : kVideoNotReadyShort);
  } else if (code == 2) {
    all->ShowAdmobRewardBasedVideo();
  } else if (code == 3) {
    all->ShowTovraRewardedVideoAd();
  } else if (code == 4) {
    if (fb)
      fb->ShowFBRewardBasedVideo();
    else if (all)
      all->ShowOtherRewardedAd();
    else
      ShowToast(kVideoNotReadyShort);
  }
  // The rotation moves on whether or not a video appeared. With the list 2, 4, 3 and index 0, this
  // request goes to network 2 and the next one to 4, so a network that has nothing ready does not
  // block the others.
  setNextVideoAdIndex();
}

void AdManager::ShowRewardVideoFor(eng::Component& page, RewardVideoCallback then) {
  AdManager* ads = instance.get();
  if (!ads) return;
  // The page may be destroyed while the video plays. Its callback usually captures the page, so it
  // runs only while the handle is still live.
  eng::Handle<eng::Component> alive(&page);
  ads->ShowRewardVideoWithCallback([alive, then = std::move(then)](bool rewarded) {
    if (alive) then(rewarded);
  });
}

void AdManager::VideoWatchedSuccessfully(bool isRewarded) {
  // A request with a callback pays no coins here: the callback receives the result, false
  // included, and decides what it is worth.
  if (!RewardSuccessEvent) {
    PayVideoReward(isRewarded);
    return;
  }
  // Cleared before the call, so the callback may ask for another video.
  RewardVideoCallback callback = std::exchange(RewardSuccessEvent, nullptr);
  callback(isRewarded);
}

// The reward of a request made without a callback: the reward operation's when it is there
// (it thanks the player in the claim popup), else straight into the wallet.
void AdManager::PayVideoReward(bool isRewarded) {
  if (Parts.VideoRewardCallback) {
    Parts.VideoRewardCallback(isRewarded);
    return;
  }
  if (!isRewarded || VideoRewardType != RewardType::Coins) return;
  StoreManager::ADDCOINS(VideoRewardCoins);
  if (UpdateMyCoins* label = UpdateMyCoins::Obj.get()) label->UpdateCoins();
}

void AdManager::RescheduleFirstScene(float delay) {
  // Leaves a single pending call, so the new delay takes the place of the old one even when it is
  // shorter.
  CancelInvoke(kLoadFirstScene);
  Invoke(kLoadFirstScene, delay);
}

void AdManager::Privacypolicybuttonfunction() { OpenPage("privacypolicy", Privacypolicyurl); }

void AdManager::Termsofserviceuttonfunction() { OpenPage("Termsofservice", Termofserviceurl); }

void AdManager::ShowToast(const std::string& msg) {
  // Messages go to the game's own toast when that slot is filled, and to the platform's otherwise.
  if (Parts.ShowToastMsg)
    Parts.ShowToastMsg(msg);
  else
    eng::services().toast->ShowToast(msg);
}

bool AdManager::isWifi_OR_Data_Availble() { return eng::services().reachability->IsOnline(); }
