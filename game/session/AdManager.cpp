#include "game/session/AdManager.h"

#include <limits>
#include <utility>

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdl/FullscreenVideo.h"
#include "game/core/Settingspagehandler.h"
#include "game/engagement/WebViewController.h"
#include "game/engagement/WelcomePageHandler.h"
#include "game/remote/XMLLoadHandler.h"

namespace {

const std::string kConfigurationFolder = "ads2018/";
const std::string kCommonDocument = "allcomman.xml";
const std::string kLinkFailed = "The page could not be opened";

void OpenPage(const std::string& what, const std::string& url) {
  eng::Log(what + " button click url=" + url);
  if (!eng::services().links->Open(url)) AdManager::ShowToast(kLinkFailed);
}

}  // namespace

PE_COMPONENT(AdManager, eng::Component) {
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
  t.Method("OpenWelcomePage", &AdManager::OpenWelcomePage);
  t.Method(AdManager::kLoadFirstScene, &AdManager::LoadFirstScene);
  t.Method("CheckWelcomepageClose", &AdManager::CheckWelcomepageClose);
  t.Method("SetDefaultValues", &AdManager::SetDefaultValues);
  t.Method("SetInitialAdIndex", &AdManager::SetInitialAdIndex);
  t.Method("Privacypolicybuttonfunction", &AdManager::Privacypolicybuttonfunction);
  t.Method("Termsofserviceuttonfunction", &AdManager::Termsofserviceuttonfunction);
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
  return {};
}

void AdManager::Created() {
  instance = this;
  SetDefaultValues();
  AllCommonUrl = ConfigurationHost + kConfigurationFolder + kCommonDocument;
  const std::string category = CategoryDocument(Game_Category);
  MenuAdUrl = category.empty() ? std::string() : ConfigurationHost + kConfigurationFolder + category;
  // A splash that cannot be played is skipped with the player's one log line; start-up goes on.
  if (!SplashVideo.empty()) eng::PlayFullscreenVideo(SplashVideo);
  eng::services().app->KeepScreenAwake(true);

  Settingspagehandler::SessionManager.Privacypolicybuttonfunction = [] {
    if (AdManager* ads = instance.get()) ads->Privacypolicybuttonfunction();
  };
  if (auto* scenes = world().Get<eng::SceneManager>()) {
    scenes->OnSceneLoaded(*this, [this](const std::string& scene) {
      if (listening_) OnSceneLoaded(scene);
    });
    subscribed_ = true;
  }
}

void AdManager::Enabled() { listening_ = subscribed_; }

void AdManager::Disabled() { listening_ = false; }

void AdManager::Destroyed() {
  Settingspagehandler::SessionManager.Privacypolicybuttonfunction = nullptr;
}

void AdManager::Started() {
  ShowLoading(true);
  OpenWelcomePage();
  CountSession();
  object().name = "AdManager";
  SetInitialAdIndex(false);
  CollectPopups();
  eng::prefs().SetInt(kLevelsPageNavigationCount, 0);
  eng::prefs().SetInt(kUpgradePageNavigationCount, 0);
}

void AdManager::CountSession() {
  int previous = eng::prefs().GetInt(kSessionCount, 0);
  if (previous < 0) {
    eng::LogWarning("start-up: the stored \"" + kSessionCount + "\" is " + std::to_string(previous) +
                    ", not a count of sessions; counting from 0 again");
    previous = 0;
  }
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
  for (size_t i = 0; i + 3 < count; ++i) Allpopups.emplace_back(canvas->Child(i));
}

void AdManager::ShowLoading(bool shown) {
  if (eng::Object* overlay = Loading.get()) overlay->SetActive(shown);
}

void AdManager::OpenWelcomePage() {
  if (eng::prefs().HasKey(kIsGotWelcomeGift)) {
    CancelInvoke(kLoadFirstScene);
    Invoke(kLoadFirstScene, kFirstSceneWait);
    return;
  }
  ShowLoading(false);
  if (WelcomePageHandler* page = WelcomePageHandler::instance.get()) page->Open();
}

void AdManager::LoadFirstScene() {
  ShowLoading(false);
  if (!eng::prefs().HasKey(kIsGotWelcomeGift)) return;
  if (IsMenuLoaded) return;
  ShowLoading(true);
  StartRoutine(OpenMenuScene(kFirstSceneWait, false));
}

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
  XMLLoadHandler* configuration = XMLLoadHandler::instance.get();
  if (configuration && configuration->IsXmlDataLoaded) {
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
  if (scenes && scenes->BuildIndexOf(scene) == kFirstGameScene) ShowLoading(false);
}

void AdManager::SetDefaultValues() {
  CurrentMenuAdIndex = -1;
  IsMoreGamesOn = 0;
  Sessionpopupopened = false;
}

void AdManager::SetInitialAdIndex(bool IsGotXmlData) {
  AdIndexAtVideoRAdsList = -1;
  setNextVideoAdIndex();
  if (IsGotXmlData) {
    CancelInvoke(kLoadFirstScene);
    Invoke(kLoadFirstScene, kAfterConfigurationWait);
  }
}

void AdManager::setNextVideoAdIndex() {
  ++AdIndexAtVideoRAdsList;
  if (AdIndexAtVideoRAdsList >= int(RotationVideoAdsList.size())) AdIndexAtVideoRAdsList = 0;
}

void AdManager::RunActions(int CurrentPage, int LvlNo, int /*score*/) {
  eng::Log("page event " + std::to_string(CurrentPage) + " at level " + std::to_string(LvlNo));
}

void AdManager::CheckUpgradeUnlockPopup(int /*LvlNo*/, UpgradeUnlockCallback callback) {
  if (callback) callback();
}

void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
  // A request that never got its answer is replaced, not answered.
  RewardSuccessEvent = std::move(SuccessCallback);
  if (!ShowReadyVideo()) ShowToast(kVideoNotReady);
}

void AdManager::VideoWatchedSuccessfully(bool isRewarded) {
  RewardVideoCallback callback = std::move(RewardSuccessEvent);
  RewardSuccessEvent = nullptr;
  if (callback) callback(isRewarded);
}

bool AdManager::ShowReadyVideo() { return false; }

void AdManager::Privacypolicybuttonfunction() { OpenPage("privacypolicy", Privacypolicyurl); }

void AdManager::Termsofserviceuttonfunction() { OpenPage("Termsofservice", Termofserviceurl); }

void AdManager::ShowToast(const std::string& msg) {
  if (WebViewController* web = WebViewController::instance.get())
    web->ShowToastMsg(msg);
  else
    eng::services().toast->ShowToast(msg);
}

bool AdManager::isWifi_OR_Data_Availble() { return eng::services().reachability->IsOnline(); }
