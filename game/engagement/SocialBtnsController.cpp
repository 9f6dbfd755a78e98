/*
 * Offers one social page button at a time, rotating through types 0 to 3. The stored
 * kScocialBtnType says where the next search begins, and the per-network used keys say which pages
 * to skip. Opening and each click end in GetBtnDisplay, which hides the row, finds the next unused
 * page and stores the type after it. This code only reads the used keys; the page actions
 * themselves belong to the session manager.
 */
#include "game/engagement/SocialBtnsController.h"

#include "engine/core/FieldTypes.h"
#include "engine/prefs/Prefs.h"
#include "game/session/AdManager.h"

PE_COMPONENT(SocialBtnsController, eng::Component) {
  t.Field("FacebookBtn", &SocialBtnsController::FacebookBtn);
  t.Field("YoutubeBtn", &SocialBtnsController::YoutubeBtn);
  t.Field("TwitterBtn", &SocialBtnsController::TwitterBtn);
  t.Field("InstagramBtn", &SocialBtnsController::InstagramBtn);
  t.Field("FBCoinsTxt", &SocialBtnsController::FBCoinsTxt);
  t.Field("YoutubeCoinsTxt", &SocialBtnsController::YoutubeCoinsTxt);
  t.Field("TwitterCoinsTxt", &SocialBtnsController::TwitterCoinsTxt);
  t.Field("InstagramCoinsTxt", &SocialBtnsController::InstagramCoinsTxt);
  t.Field("FBRewardCoins", &SocialBtnsController::FBRewardCoins);
  t.Field("YoutubeRewardCoins", &SocialBtnsController::YoutubeRewardCoins);
  t.Field("TwitterRewardCoins", &SocialBtnsController::TwitterRewardCoins);
  t.Field("InstagramRewardCoins", &SocialBtnsController::InstagramRewardCoins);
  t.Method("Open", &SocialBtnsController::Open);
  t.Method("Close", &SocialBtnsController::Close);
  t.Method("FacebookBtnClick", &SocialBtnsController::FacebookBtnClick);
  t.Method("YoutubeBtnClick", &SocialBtnsController::YoutubeBtnClick);
  t.Method("TwitterBtnClick", &SocialBtnsController::TwitterBtnClick);
  t.Method("InstagramBtnClick", &SocialBtnsController::InstagramBtnClick);
}

namespace {

// A key that was never written reads as "false", so a new player starts with all four pages on
// offer.
bool Used(const std::string& key) { return eng::prefs().GetString(key, "false") == AdManager::kTrue; }

void Write(const eng::Handle<eng::Text>& label, int coins) {
  if (eng::Text* text = label.get()) text->text = "+" + std::to_string(coins);
}

}  // namespace

void SocialBtnsController::Created() {
  instance = this;
  AdManager::Parts.OpenSocialBtns = [this] { Open(); };
  AdManager::Parts.CloseSocialBtns = [this] { Close(); };
}

void SocialBtnsController::Destroyed() {
  // A replaced instance must not clear hooks that now point to its successor.
  if (instance.get() != this) return;
  AdManager::Parts.OpenSocialBtns = nullptr;
  AdManager::Parts.CloseSocialBtns = nullptr;
}

void SocialBtnsController::Enabled() { Open(); }

void SocialBtnsController::Open() {
  // An inactive object is only switched on here; Enabled then calls Open again, and that second
  // call finds it active and fills in the labels and the button.
  if (!object().activeSelf()) {
    object().SetActive(true);  // Enabled opens it
    return;
  }
  Write(FBCoinsTxt, FBRewardCoins);
  Write(YoutubeCoinsTxt, YoutubeRewardCoins);
  Write(TwitterCoinsTxt, TwitterRewardCoins);
  Write(InstagramCoinsTxt, InstagramRewardCoins);
  BtnType = eng::prefs().GetInt(kScocialBtnType, 0);
  HideAll();
  GetBtnDisplay();
}

void SocialBtnsController::Close() { object().SetActive(false); }

// The numbers here must match the order of the keys in UsedKey, or a button would be judged by
// another network's flag.
eng::Object* SocialBtnsController::Button(int type) const {
  switch (type) {
    case 0: return FacebookBtn.get();
    case 1: return YoutubeBtn.get();
    case 2: return TwitterBtn.get();
    case 3: return InstagramBtn.get();
  }
  return nullptr;
}

// There is no range check, so callers must pass 0 to kNetworks - 1; GetBtnDisplay corrects the
// stored value before using it.
const std::string& SocialBtnsController::UsedKey(int type) {
  static const std::string* keys[kNetworks] = {&AdManager::kFacebookUsed, &AdManager::kYoutubeUsed,
                                               &AdManager::kTwitterUsed, &AdManager::kInstagramUsed};
  return *keys[type];
}

void SocialBtnsController::HideAll() {
  for (int type = 0; type < kNetworks; ++type)
    if (eng::Object* button = Button(type)) button->SetActive(false);
}

// With 2 stored, Twitter used and Instagram unused, the first pass moves to 3 and the second shows
// Instagram and stores 4. The next call finds 4 out of range and begins again at 0.
void SocialBtnsController::GetBtnDisplay() {
  HideAll();
  IsFoundPossibility = false;
  bool allUsed = true;
  for (int type = 0; type < kNetworks; ++type) allUsed = allUsed && Used(UsedKey(type));
  // HideAll has already run, so once all pages are used the row stays empty.
  if (allUsed) return;
  BtnType = eng::prefs().GetInt(kScocialBtnType, 0);
  // A stored value out of range (4 after Instagram, or a damaged one) starts over at Facebook.
  if (BtnType < 0 || BtnType >= kNetworks) BtnType = 0;
  // Four passes with wrap-around test each network once, and at least one is unused here, so the
  // search finds a page.
  for (int pass = 0; pass < kNetworks; ++pass) {
    if (!Used(UsedKey(BtnType))) {
      if (eng::Object* button = Button(BtnType)) button->SetActive(true);
      IsFoundPossibility = true;
      eng::prefs().SetInt(kScocialBtnType, BtnType + 1);
      return;
    }
    BtnType = BtnType + 1 > kNetworks - 1 ? 0 : BtnType + 1;
    eng::prefs().SetInt(kScocialBtnType, BtnType);
  }
}

int SocialBtnsController::Shown() const {
  for (int type = 0; type < kNetworks; ++type)
    if (eng::Object* button = Button(type); button && button->activeSelf()) return type;
  return -1;
}

// Showing Facebook stored 1, so the refresh starts looking at YouTube and the row moves on even
// when no session manager is present. The other three clicks work the same way.
void SocialBtnsController::FacebookBtnClick() {
  if (AdManager* ads = AdManager::instance.get()) ads->FBLike(FBRewardCoins);
  GetBtnDisplay();
}

void SocialBtnsController::YoutubeBtnClick() {
  if (AdManager* ads = AdManager::instance.get()) ads->YoutubeSubscribe(YoutubeRewardCoins);
  GetBtnDisplay();
}

void SocialBtnsController::TwitterBtnClick() {
  if (AdManager* ads = AdManager::instance.get()) ads->TwitterFollow(TwitterRewardCoins);
  GetBtnDisplay();
}

void SocialBtnsController::InstagramBtnClick() {
  if (AdManager* ads = AdManager::instance.get()) ads->InstagramFollow(InstagramRewardCoins);
  GetBtnDisplay();
}
